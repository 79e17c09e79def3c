// Any bytes as the game mix file: the loader either refuses them with its message or gives a
// table of 312 rows, each starting on the frame (or off the disc) and ending inside it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/errors.h"
#include "game/gamemix.h"
#include "platform/win.h"

namespace {
struct Ended {};

// The file the bytes are written to, in memory where the host has it (a file rewritten on the
// disk thousands of times a second waits for the disk), removed when the run ends.
struct ScratchFile {
  std::string path;
  ScratchFile() {
    const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    path = std::string(folder) + "/orbel-fuzz-gamemix-" + std::to_string(getpid()) + ".sts";
  }
  ~ScratchFile() { std::remove(path.c_str()); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFile scratch = [] {
    SetErrorBoxFunction([](HWND, LPCSTR, LPCSTR, UINT) { return IDYES; });
    SetErrorEndHook([](ErrorEnd, int) { throw Ended{}; });
    return ScratchFile{};
  }();
  const std::string& path = scratch.path;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  try {
    int32_t* table = LoadGameMixFileAt(path.c_str());
    if (!table || table[0] != kGameMixRows) std::abort();
    for (int i = 1; i <= kGameMixRows; ++i) {
      const int64_t start = table[2 * i], length = table[2 * i + 1];
      if (start < -1 || start >= kGameMixRows || start + length > kGameMixRows) std::abort();
    }
    FreeGameMixTable(table);
  } catch (const Ended&) {
  }
  return 0;
}
