// Runs espeak-ng on a text and reads back the samples it spoke.
#include "datakit/speech.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "datakit/kit.h"
#include "datakit/wave.h"

namespace datakit {

namespace fs = std::filesystem;

// Passes the text to espeak-ng through a temporary file, reads the WAV it writes, and hands over
// the samples only once their rate and channel count are as expected. The process id and an atomic
// counter keep the file names of parallel calls apart.
bool Speak(const std::string& text, std::vector<int16_t>* samples, std::string* error) {
  static std::atomic<int> serial{0};
  const std::string stem = "orbel-kit-speech-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
  const fs::path in = fs::temp_directory_path() / (stem + ".txt"), out = fs::temp_directory_path() / (stem + ".wav");
  std::error_code ec;
  bool ok = WriteText(in, text, error) &&
            RunTool({"espeak-ng", "-v", "en-us", "-s", "150", "-w", out.string(), "-f", in.string()}, error);
  Wave wave;
  if (ok) ok = ReadWave(out, &wave, error);
  if (ok && (wave.rate != kSpeechRate || wave.channels != 1)) {
    *error = "espeak-ng spoke at " + std::to_string(wave.rate) + " Hz in " + std::to_string(wave.channels) + " channels";
    ok = false;
  }
  if (ok) *samples = std::move(wave.samples);
  // Both files go whether or not the run worked; ec absorbs a missing WAV without an exception.
  fs::remove(in, ec);
  fs::remove(out, ec);
  if (!ok) *error = "narration: " + *error;
  return ok;
}

}  // namespace datakit
