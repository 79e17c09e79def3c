// The context picons of the main window, headless on the test installation: the context list
// made over picon table 27000 beside one plain pass over the same records, and one tick of the
// picon timer (the next context picon, its building from the picon movies and its paint) beside
// the least a picon change must do, an alpha blend of the picon's 160 x 80 pixels and their copy
// to the window.
//
// ORBEL_BENCH_INSTALLATION=DIR takes the picon tables of another installation (its resources
// folder's generated script, compiled here) for the context list; the window stays the test
// installation's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "globe/tiling.h"
#include "imaging/picon.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "road_bench.h"
#include "tools/rc/rc.h"
#include "yardstick.h"

namespace {

// The road's main window with the picon movies open, as the program's start opens them.
OrbelWin* Road() {
  static OrbelWin* window = [] {
    OrbelWin* w = road_bench::Road();
    if (w) {
      exhibitPiconFrames.Open("exhib.avi", "exhbmask.avi");
      flagPiconFrames.Open("flag.avi", "flagmask.avi");
    }
    return w;
  }();
  return window;
}

// The resources of the installation ORBEL_BENCH_INSTALLATION names, or the program's own; null
// when that installation's script does not compile.
HINSTANCE PiconTables() {
  static HINSTANCE module = [] {
    const char* installation = std::getenv("ORBEL_BENCH_INSTALLATION");
    if (!installation || !*installation) return GetAppInstance();
    const std::string folder = std::string(installation) + "/resources";
    rc::Options options;
    options.include_dirs = {folder};
    rc::Result r = rc::CompileFile(folder + "/orbelgen.rc", options);
    return r.ok ? plat::RegisterResourceArchive(r.archive.data(), r.archive.size()) : HINSTANCE{};
  }();
  return module;
}

void BM_SetContextPiconList(benchmark::State& state) {
  OrbelWin* w = Road();
  if (!w || !theMainGlobe) {
    state.SkipWithError("no test installation");
    return;
  }
  HINSTANCE tables = PiconTables();
  if (!tables) {
    state.SkipWithError("the installation's resources do not compile");
    return;
  }
  const HINSTANCE program = AppInstance;
  AppInstance = tables;
  const BinaryAngle latitude = theMainGlobe->currentLatitude, longitude = theMainGlobe->currentLongitude;
  int records = 0;
  yardstick::Compare(
      state, 0, [&] { setContextPiconList(theMainGlobe); },
      [&] {
        // The table loaded, each record's distance from the view, the eight nearest kept.
        HRSRC resource = nullptr;
        HGLOBAL memory = nullptr;
        const PiconRecord* entries = LoadPiconResources(GetAppInstance(), &resource, &memory, 27000);
        double nearest[8];
        for (double& d : nearest) d = 1e300;
        records = 0;
        for (const PiconRecord* e = entries; e && !IsPiconListTerminator(e); ++e, ++records) {
          const double dlat = double(e->latitude - latitude);
          const double dlon = double(static_cast<int32_t>(static_cast<uint32_t>(e->longitude) - static_cast<uint32_t>(longitude)));
          double d = std::sqrt(dlat * dlat + dlon * dlon);
          for (double& slot : nearest)
            if (d < slot) std::swap(d, slot);
        }
        benchmark::DoNotOptimize(nearest);
        if (memory) FreePiconResources(memory);
      });
  AppInstance = program;
  const char* installation = std::getenv("ORBEL_BENCH_INSTALLATION");
  state.SetLabel(std::to_string(records) + " records" +
                 (installation && *installation ? std::string(" of ") + installation : std::string()));
}
BENCHMARK(BM_SetContextPiconList)->UseManualTime();

void BM_PiconTick(benchmark::State& state) {
  OrbelWin* w = Road();
  if (!w || !theMainGlobe || exhibitPiconFrames.ImageFrameCount() <= 0) {
    state.SkipWithError("no test installation or no picon movies");
    return;
  }
  HWND window = w->GetHandle();
  // The yardstick's picon: an image, its alpha and the back buffer's pixels under it.
  constexpr int kPixels = kPiconWidth * kPiconHeight;
  std::vector<uint32_t> image(kPixels, 0x00336699), back(kPixels, 0x00FFFFFF), out(kPixels);
  std::vector<uint8_t> alpha(kPixels);
  for (int i = 0; i < kPixels; ++i) alpha[i] = static_cast<uint8_t>(i * 7);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kPiconWidth;
  info.bmiHeader.biHeight = -kPiconHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  HDC screen = GetDC(window);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  ReleaseDC(window, screen);
  yardstick::Compare(
      state, 0,
      [&] {
        w->CycleContextPicon(w->modeParameters.mode);
        UpdateWindow(window);
      },
      [&] {
        auto* dst = static_cast<uint32_t*>(bits);
        for (int i = 0; i < kPixels; ++i) {
          const uint32_t a = alpha[i], s = image[i], b = back[i];
          uint32_t p = 0;
          for (int shift = 0; shift < 24; shift += 8) {
            const uint32_t c = ((s >> shift & 0xFF) * a + (b >> shift & 0xFF) * (255 - a)) / 255;
            p |= c << shift;
          }
          dst[i] = p;
        }
        HDC dc = GetDC(window);
        BitBlt(dc, kPiconLeft, kPiconTop, kPiconWidth, kPiconHeight, memory, 0, 0, SRCCOPY);
        ReleaseDC(window, dc);
      });
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
}
BENCHMARK(BM_PiconTick)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
