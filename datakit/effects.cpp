// The list of sound effects, each a sox command, and their writing into the sounds folder.
#include "datakit/effects.h"

#include <filesystem>

#include "datakit/wave.h"

namespace datakit {

namespace fs = std::filesystem;

std::vector<EffectSpec> SoundEffects() {
  std::vector<EffectSpec> effects;
  // A soft rising sweep, short enough that the change of mode waiting for it is not felt.
  effects.push_back({"trans.wav", {"synth", "0.28", "sine", "520:1040", "sine", "780:1560", "remix", "-",
                                   "fade", "q", "0.01", "0.28", "0.12", "gain", "-9"}});
  // Right answers: five bright rising chimes.
  const char* right[5][3] = {{"C5", "E5", "G5"}, {"D5", "F#5", "A5"}, {"E5", "G#5", "B5"}, {"F5", "A5", "C6"},
                             {"G5", "B5", "D6"}};
  for (int i = 0; i < 5; ++i)
    effects.push_back({"quizsnd" + std::to_string(i) + ".wav",
                       {"synth", "0.7", "pluck", right[i][0], "pluck", right[i][1], "pluck", right[i][2], "delay",
                        "0", "0.1", "0.2", "remix", "-", "fade", "0", "0.7", "0.3", "gain", "-6"}});
  // Wrong answers and time up: five low falling buzzes.
  const char* wrong[5][2] = {{"220:110", "0.5"}, {"196:98", "0.55"}, {"247:123", "0.45"}, {"175:87", "0.6"},
                             {"208:104", "0.5"}};
  for (int i = 0; i < 5; ++i)
    effects.push_back({"quizsnd" + std::to_string(5 + i) + ".wav",
                       {"synth", wrong[i][1], "sawtooth", wrong[i][0], "gain", "-14", "lowpass", "1200", "fade", "q",
                        "0.01", wrong[i][1], "0.15"}});
  return effects;
}

bool WriteSoundEffects(const Kit& kit, std::string* error) {
  const fs::path folder = kit.Folder("sounds");
  for (const EffectSpec& e : SoundEffects()) {
    const fs::path temporary = folder / (e.name + ".part.wav");
    std::vector<std::string> argv = {"sox", "-R", "-n", "-r", "22050", "-b", "16", "-c", "1", "-e", "signed-integer",
                                     temporary.string()};
    argv.insert(argv.end(), e.synth.begin(), e.synth.end());
    if (!RunTool(argv, error)) return false;
    // Rewritten by the kit so the header is the plain 44-byte one whatever sox's version adds.
    Wave wave;
    if (!ReadWave(temporary, &wave, error)) return false;
    std::error_code ec;
    fs::remove(temporary, ec);
    if (wave.channels != 1 || wave.rate != 22050) {
      *error = e.name + ": sox gave another format than mono 22,050 Hz";
      return false;
    }
    if (!WriteWave(folder / e.name, wave, error)) return false;
  }
  return true;
}

}  // namespace datakit
