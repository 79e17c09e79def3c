// Any bytes as the game mix file: the loader either refuses them with its message or gives a
// table of 312 rows, each starting on the frame (or off the disc) and ending inside it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/errors.h"
#include "game/gamemix.h"
#include "platform/win.h"
#include "tests/fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ScratchFile scratch = [] {
    fuzz::QuietErrors();
    return fuzz::ScratchFile("gamemix", ".sts");
  }();
  const std::string& path = scratch.path;
  if (!fuzz::WriteFile(path, data, size)) return 0;
  try {
    int32_t* table = LoadGameMixFileAt(path.c_str());
    if (!table || table[0] != kGameMixRows) std::abort();
    for (int i = 1; i <= kGameMixRows; ++i) {
      const int64_t start = table[2 * i], length = table[2 * i + 1];
      if (start < -1 || start >= kGameMixRows || start + length > kGameMixRows) std::abort();
    }
    FreeGameMixTable(table);
  } catch (const fuzz::ProgramEnded&) {
  }
  return 0;
}
