// The globe modes' music: three tunes of the OpenMSX set rendered by fluidsynth through the
// TimGM6mb General MIDI sound font, cut at a bar line, stereo 16-bit 22,050 Hz. The MIDI files
// go beside the sounds, as their licence asks.
#pragma once

#include <string>

#include "datakit/kit.h"

namespace datakit {

struct TuneSpec {
  const char* wav;   // "musicenv.wav"
  const char* midi;  // the OpenMSX tune
  bool loops;        // played repeating: no fade at the end
};
const TuneSpec* ModeTunes(int* count);

bool WriteModeMusic(const Kit& kit, std::string* error);

}  // namespace datakit
