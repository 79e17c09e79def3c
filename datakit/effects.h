// Short sound effects synthesised by sox (run with -R, so the same command gives the same
// bytes): the transition sound of every change of mode and the quiz game's answer sounds,
// mono 16-bit 22,050 Hz.
#pragma once

#include <string>
#include <vector>

#include "datakit/kit.h"

namespace datakit {

struct EffectSpec {
  std::string name;                 // "trans.wav"
  std::vector<std::string> synth;   // sox arguments after the output file
};
std::vector<EffectSpec> SoundEffects();

bool WriteSoundEffects(const Kit& kit, std::string* error);

}  // namespace datakit
