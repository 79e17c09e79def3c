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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string path = [] {
    SetErrorBoxFunction([](HWND, LPCSTR, LPCSTR, UINT) { return IDYES; });
    SetErrorEndHook([](ErrorEnd, int) { throw Ended{}; });
    return "/tmp/orbel-fuzz-gamemix-" + std::to_string(getpid()) + ".sts";
  }();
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
