// Any bytes as the world clock's blend tables (blends.sts): read into the six mix tables, or
// refused in part with the message, and a row of day and night pixels blended through what was
// read at every shade.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "globe/worldclock.h"
#include "media/filename.h"
#include "tests/fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::filesystem::path file = [] {
    fuzz::Setup();
    const std::filesystem::path& dir = fuzz::ScratchFolder("blends");
    std::filesystem::create_directories(dir / "stats");
    std::filesystem::current_path(dir);
    ResetInstallPaths();
    return dir / "stats" / "blends.sts";
  }();
  fuzz::WriteFile(file, data, size);
  try {
    LoadBlendTables();
  } catch (const fuzz::ProgramEnded&) {
    return 0;
  }
  uint8_t levels[256];
  BuildShadeLevels(levels);
  std::vector<uint8_t> day(256), night(256), shade(256);
  for (int i = 0; i < 256; ++i) {
    day[size_t(i)] = uint8_t(i);
    night[size_t(i)] = uint8_t(255 - i);
    shade[size_t(i)] = uint8_t(i);
  }
  uint8_t* d = day.data();
  uint8_t* n = night.data();
  uint8_t* m = shade.data();
  BlendNight8(&d, &n, 256, 1, &m, levels, theWorldClock.mixTables);
  return 0;
}
