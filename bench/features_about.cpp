// One tick of the About box's credits: the scroll step and the paint it asks for (the picture
// copied into the drawing, the lines in the window drawn over it, the drawing copied to the
// dialog), beside one plain copy of the same 400 x 300 picture. The box ticks every 30 ms; the aim
// is a tick under 2 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/program.h"
#include "app/registry.h"
#include "features/about.h"
#include "media/filename.h"
#include "platform/testing/testing.h"
#include "platform/user/menubar_hooks.h"
#include "platform/resource.h"
#include "platform/win.h"
#include "support/app_frame_fixture.h"
#include "tools/rc/rc.h"
#include "yardstick.h"

namespace {

namespace fs = std::filesystem;

void AboutTick(benchmark::State& state) {
  plat::testing::Start();
  plat::user::InstallDialogLayer();
  const fs::path dir = fs::temp_directory_path() / "orbel-bench-about";
  fs::create_directories(dir / "dibs");
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  app_test::WriteSolidBmp((dir / "dibs" / "about.bmp").string(), 400, 300, RGB(0, 0, 90));
  std::string credits;
  for (int i = 0; i < 120; ++i) credits += i % 6 == 0 ? "\r\nHeading of a part\r\n" : "A source and its licence, as the kit lists it\r\n";
  std::ofstream(dir / "credits", std::ios::binary) << credits;
  WritePrivateProfileString("Specific Files", "credits.", ".\\credits.", ".\\orbel.ini");
  ResetInstallPaths();
  RegisterObjectWindowClass();
  rc::Options options;
  options.include_dirs.push_back(std::string(ORBEL_SOURCE_DIR) + "/resources");
  const rc::Result compiled = rc::CompileFile(std::string(ORBEL_SOURCE_DIR) + "/resources/orbel.rc", options);
  if (!compiled.ok) {
    state.SkipWithError(compiled.error.c_str());
    return;
  }
  HINSTANCE module = plat::RegisterResourceArchive(compiled.archive.data(), compiled.archive.size());
  AppInstance = module;
  {
    AboutDlg dialog{WindowHandle(nullptr)};
    HWND window = dialog.CreateModeless();
    HDC screen = GetDC(window);
    HDC drawing = CreateCompatibleDC(screen);
    HBITMAP page = CreateCompatibleBitmap(screen, 400, 300);
    HGDIOBJ oldPage = SelectObject(drawing, page);
    HDC picture = CreateCompatibleDC(screen);
    HGDIOBJ oldPicture = SelectObject(picture, dialog.bitmap);
    dialog.position = 0;  // the window full of lines
    yardstick::Compare(
        state, 0,
        [&] {
          dialog.ScrollStep(0, 0);
          if (dialog.position > 600) dialog.position = 0;
          dialog.DrawInto(drawing);
          BitBlt(screen, 0, 0, 400, 300, drawing, 0, 0, SRCCOPY);
        },
        [&] { BitBlt(screen, 0, 0, 400, 300, picture, 0, 0, SRCCOPY); });
    state.counters["of_2ms_aim"] = state.counters["ours_us"] / 2000.0;
    SelectObject(picture, oldPicture);
    DeleteDC(picture);
    SelectObject(drawing, oldPage);
    DeleteObject(page);
    DeleteDC(drawing);
    ReleaseDC(window, screen);
    dialog.End(IDCANCEL);
  }
  plat::UnregisterResourceArchive(module);
  AppInstance = nullptr;
  fs::current_path(old);
  fs::remove_all(dir);
  plat::testing::Stop();
}
BENCHMARK(AboutTick)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
