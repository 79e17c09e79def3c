// Any bytes as the installation's palette file and colour lookup table (split as the first two
// bytes say): the program palette is loaded from them or refused with its message, and both are
// used as the imaging code uses them.
#include <cstdint>
#include <filesystem>

#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "media/filename.h"
#include "platform/win.h"
#include "tests/fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::filesystem::path stats = [] {
    fuzz::Setup();
    const std::filesystem::path& dir = fuzz::ScratchFolder("palette");
    std::filesystem::create_directories(dir / "stats");
    std::filesystem::current_path(dir);
    ResetInstallPaths();
    return dir / "stats";
  }();
  auto [palette, table] = fuzz::SplitInput(data, size);
  fuzz::WriteFile(stats / "orbelpal.sts", palette.data(), palette.size());
  fuzz::WriteFile(stats / "paltable.sts", table.data(), table.size());
  try {
    ResetProgramPalette();
    FreePaltable();
    LoadProgramPalette();
    HDC screen = GetDC(nullptr);
    RealizeProgramPalette(screen);
    ReleaseDC(nullptr, screen);
    uint8_t slots[4 * 256];
    GetProgramPaletteEntries(0, 256, slots);
    if (const uint8_t* lookup = GetPaltable()) {
      volatile unsigned sum = 0;
      for (int k = 0; k < 65536; k += 257) sum = sum + lookup[k];
    }
    BITMAPINFOHEADER deep{};
    deep.biBitCount = 24;
    for (int index : {0, 17, 255, -1}) ColourIndexToDibPixel(&deep, index);
  } catch (const fuzz::ProgramEnded&) {
  }
  return 0;
}
