#include "datakit/speech.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>

#include "datakit/kit.h"

namespace datakit {

namespace fs = std::filesystem;

bool RunTool(const std::vector<std::string>& argv, std::string* error) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int devnull = ::open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, 1);
      dup2(devnull, 2);
    }
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *error = argv[0] + (WIFEXITED(status) && WEXITSTATUS(status) == 127 ? std::string(" is missing (run scripts/setup)")
                                                                        : std::string(" failed"));
    return false;
  }
  return true;
}

bool ReadWavSamples(const std::vector<uint8_t>& b, std::vector<int16_t>* samples, int* rate, std::string* error) {
  auto u32 = [&](size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24; };
  auto u16 = [&](size_t at) { return unsigned(b[at] | b[at + 1] << 8); };
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(&b[8], "WAVE", 4) != 0) {
    *error = "not a WAV file";
    return false;
  }
  bool format = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = u32(at + 4);
    const size_t body = at + 8;
    if (std::memcmp(&b[at], "fmt ", 4) == 0 && body + 16 <= b.size()) {
      if (u16(body) != 1 || u16(body + 2) != 1 || u16(body + 14) != 16) {
        *error = "not 16-bit mono PCM";
        return false;
      }
      *rate = int(u32(body + 4));
      format = true;
    } else if (std::memcmp(&b[at], "data", 4) == 0 && format) {
      // A streaming writer may leave the size open; the data then runs to the end of the file.
      const size_t n = std::min<size_t>(size, b.size() - body) / 2;
      samples->resize(n);
      for (size_t i = 0; i < n; ++i) (*samples)[i] = int16_t(u16(body + 2 * i));
      return true;
    }
    at = body + size + (size & 1);
  }
  *error = "no sound data";
  return false;
}

bool Speak(const std::string& text, std::vector<int16_t>* samples, std::string* error) {
  static std::atomic<int> serial{0};
  const std::string stem = "orbel-kit-speech-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
  const fs::path in = fs::temp_directory_path() / (stem + ".txt"), out = fs::temp_directory_path() / (stem + ".wav");
  std::error_code ec;
  bool ok = WriteText(in, text, error) &&
            RunTool({"espeak-ng", "-v", "en-us", "-s", "150", "-w", out.string(), "-f", in.string()}, error);
  std::vector<uint8_t> wav;
  int rate = 0;
  if (ok) ok = ReadFile(out, &wav, error) && ReadWavSamples(wav, samples, &rate, error);
  if (ok && rate != kSpeechRate) {
    *error = "espeak-ng spoke at " + std::to_string(rate) + " Hz";
    ok = false;
  }
  fs::remove(in, ec);
  fs::remove(out, ec);
  if (!ok) *error = "narration: " + *error;
  return ok;
}

}  // namespace datakit
