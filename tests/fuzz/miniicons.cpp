// Any bytes as the mini icon strip (minicons.bmp) and its list of icon ids (RCDATA 27302),
// split as the first two bytes say: the icons are loaded or refused with the message, and every
// listed icon, and a few that are not listed, is cut from the strip and drawn.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/program.h"
#include "features/miniicons.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "platform/win.h"
#include "tests/fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::filesystem::path bitmaps = [] {
    fuzz::Setup();
    const std::filesystem::path& dir = fuzz::ScratchFolder("miniicons");
    std::filesystem::create_directories(dir / "stats");
    std::filesystem::create_directories(dir / "bitmaps");
    std::string pal = "JASC-PAL\r\n0100\r\n256\r\n";
    for (int i = 0; i < 256; ++i) pal += std::to_string(i) + " " + std::to_string(255 - i) + " 7\r\n";
    fuzz::WriteFile(dir / "stats" / "orbelpal.sts", reinterpret_cast<const uint8_t*>(pal.data()), pal.size());
    std::filesystem::current_path(dir);
    ResetInstallPaths();
    LoadProgramPalette();
    // The icons only ask whether the main window object exists; it is never read here.
    alignas(OrbelWin) static unsigned char window[sizeof(OrbelWin)];
    MainWindowObject = reinterpret_cast<OrbelWin*>(window);
    char path[260];
    FileName("minicons.bmp", path);
    return std::filesystem::path(path).parent_path();
  }();
  auto [strip, ids] = fuzz::SplitInput(data, size);
  char path[260];
  FileName("minicons.bmp", path);
  std::filesystem::remove(std::filesystem::path(path).replace_extension(".jpg"));
  fuzz::WriteFile(path, strip.data(), strip.size());
  fuzz::Module module({{10, 27302, {}, ids}});
  AppInstance = module.handle();
  try {
    LoadMiniIcons();
    HDC screen = GetDC(nullptr);
    std::vector<int> asked = {0, 300, 301, 196, -1, 32767};
    for (size_t i = 0; i + 1 < ids.size() && i < 128; i += 2) asked.push_back(int16_t(ids[i] | ids[i + 1] << 8));
    for (int id : asked) {
      if (HBITMAP icon = GetMiniIcon(id)) {
        HDC dc = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(dc, icon);
        BitBlt(screen, 0, 0, 16, 16, dc, 0, 0, SRCCOPY);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(icon);
      }
    }
    ReleaseDC(nullptr, screen);
  } catch (const fuzz::ProgramEnded&) {
  }
  UnloadMiniIcons();
  AppInstance = nullptr;
  (void)bitmaps;
  return 0;
}
