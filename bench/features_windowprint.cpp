// "&Print...": the window print of a 640 x 480 client area onto a 300-dpi A4 page of the file
// printer, from the command until the PDF is in place (maximise, copy, the Print dialog answered
// at once, the 24-bit DIB, the stretch into the picture box, the job), beside zlib compressing the
// same page's raster at its fastest setting, the least any printed page costs.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "features/printing.h"
#include "platform/png.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/user/menubar_hooks.h"
#include "platform/win.h"
#include "tools/rc/rc.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Bands and checks over the whole client area, so the page is not one flat colour.
LRESULT CALLBACK BandedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProc(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  for (int y = 0; y < 480; y += 16)
    for (int x = 0; x < 640; x += 16) {
      RECT r{x, y, x + 16, y + 16};
      HBRUSH brush = CreateSolidBrush(RGB(x * 255 / 640, y * 255 / 480, ((x + y) / 16) % 2 ? 200 : 40));
      FillRect(dc, &r, brush);
      DeleteObject(brush);
    }
  EndPaint(window, &paint);
  return 0;
}

void WindowPrintOnto300DpiPage(benchmark::State& state) {
  char tmpl[] = "/tmp/orbel-bench-windowprint-XXXXXX";
  const std::string folder = mkdtemp(tmpl);
  setenv("ORBEL_PRINT_FOLDER", folder.c_str(), 1);
  setenv("ORBEL_PRINT_CUPS", "0", 1);
  setenv("ORBEL_PRINT_DPI", "300", 1);
  setenv("ORBEL_PRINT_PNG", "0", 1);
  plat::testing::StartOptions options;
  options.width = 800;
  options.height = 600;
  plat::testing::Start(options);
  plat::user::InstallDialogLayer();
  plat::print::ReloadPrinters();

  // The program's resources, for the job's "Printing..." box.
  std::ifstream in(fs::path(ORBEL_SOURCE_DIR) / "resources" / "orbel.rc");
  std::stringstream script;
  script << in.rdbuf();
  rc::Result compiled =
      rc::CompileText(script.str(), "orbel.rc", (fs::path(ORBEL_SOURCE_DIR) / "resources").string(), rc::Options{});
  HINSTANCE module = compiled.ok ? plat::RegisterResourceArchive(compiled.archive.data(), compiled.archive.size()) : nullptr;
  if (!module) {
    state.SkipWithError("the program's resources do not compile");
    plat::testing::Stop();
    return;
  }
  AppInstance = module;
  WNDCLASS wc{};
  wc.lpfnWndProc = BandedProc;
  wc.hInstance = module;
  wc.lpszClassName = "BenchWindow";
  RegisterClass(&wc);
  HWND window = CreateWindow("BenchWindow", "3D Orbel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 648, 508, nullptr,
                             nullptr, module, nullptr);
  plat::testing::RunUntilIdle();

  // An A4 page, portrait.
  PrinterSetup& kept = KeptPrinterSetup();
  PRINTDLG pd{};
  pd.lStructSize = sizeof pd;
  pd.Flags = PD_RETURNDEFAULT;
  PrintDlg(&pd);
  auto* dm = static_cast<DEVMODE*>(GlobalLock(pd.hDevMode));
  dm->dmFields |= DM_PAPERSIZE | DM_ORIENTATION;
  dm->dmPaperSize = DMPAPER_A4;
  dm->dmOrientation = DMORIENT_PORTRAIT;
  GlobalUnlock(pd.hDevMode);
  kept.devMode = pd.hDevMode;
  kept.devNames = pd.hDevNames;

  auto printOnce = [&] {
    plat::testing::RunStepsWhenIdle({[] { plat::testing::PressButton(plat::testing::OpenDialog(), IDOK); }});
    const int printed = PrintWindowAsDib(window, nullptr, &kept.devMode, &kept.devNames);
    for (const auto& e : fs::directory_iterator(folder)) fs::remove(e.path());
    return printed;
  };

  // The yardstick's raster: the printed page itself, read back from its PNG once.
  setenv("ORBEL_PRINT_PNG", "1", 1);
  plat::print::ReloadPrinters();
  plat::testing::RunStepsWhenIdle({[] { plat::testing::PressButton(plat::testing::OpenDialog(), IDOK); }});
  PrintWindowAsDib(window, nullptr, &kept.devMode, &kept.devNames);
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  const std::string pdf = plat::print::LastOutputPath();
  plat::backend::ReadPng(pdf.substr(0, pdf.size() - 4) + "-page1.png", &pixels, &w, &h);
  for (const auto& e : fs::directory_iterator(folder)) fs::remove(e.path());
  setenv("ORBEL_PRINT_PNG", "0", 1);
  plat::print::ReloadPrinters();
  std::vector<uint8_t> rgb;
  rgb.reserve(pixels.size() * 3);
  for (uint32_t v : pixels) {
    rgb.push_back(uint8_t(v >> 16));
    rgb.push_back(uint8_t(v >> 8));
    rgb.push_back(uint8_t(v));
  }
  std::vector<uint8_t> packed(compressBound(uLong(rgb.size())));

  printOnce();  // warm
  double ours = 0, yard = 0;
  int printed = 1;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    printed &= printOnce();
    const auto t1 = Clock::now();
    uLongf n = uLongf(packed.size());
    compress2(packed.data(), &n, rgb.data(), uLong(rgb.size()), Z_BEST_SPEED);
    benchmark::DoNotOptimize(packed.data());
    const auto t2 = Clock::now();
    ours += Ms(t1 - t0);
    yard += Ms(t2 - t1);
  }
  if (!printed || pixels.empty()) state.SkipWithError("the window print did not print");
  const double k = double(state.iterations());
  state.counters["ours_ms"] = ours / k;
  state.counters["zlib_page_ms"] = yard / k;
  state.counters["ratio"] = ours / yard;
  state.counters["aim"] = 3;
  state.counters["page_w"] = w;
  state.counters["page_h"] = h;

  ReleasePrinterDC();
  FreePrinterSetup();
  DestroyWindow(window);
  UnregisterClass("BenchWindow", module);
  AppInstance = nullptr;
  plat::UnregisterResourceArchive(module);
  plat::testing::Stop();
  fs::remove_all(folder);
}
BENCHMARK(WindowPrintOnto300DpiPage)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
