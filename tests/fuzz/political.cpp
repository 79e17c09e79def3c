// Any bytes as the political colour table (POLICLUT.STS): read into the country colours of a
// palette screen and of a true-colour one, after the statistics ramp each time so that the table
// is read again.
#include <cstdint>
#include <filesystem>

#include "app/program.h"
#include "globe/colouring.h"
#include "imaging/palette.h"
#include "media/filename.h"
#include "tests/fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::filesystem::path file = [] {
    fuzz::Setup();
    const std::filesystem::path& dir = fuzz::ScratchFolder("political");
    std::filesystem::create_directories(dir / "stats");
    std::filesystem::current_path(dir);
    ResetInstallPaths();
    return dir / "stats" / "POLICLUT.STS";
  }();
  fuzz::WriteFile(file, data, size);
  try {
    for (int bits : {8, 32}) {
      DisplayBitsPerPixel = bits;
      BuildStatisticsRamp();
      const uint8_t* colours = LoadPoliticalTable();
      volatile unsigned sum = 0;
      for (int i = 0; colours && i < 256; ++i) sum = sum + colours[i];
    }
  } catch (const fuzz::ProgramEnded&) {
  }
  return 0;
}
