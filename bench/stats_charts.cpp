// The charts' redraws with 250 countries over 70 years: a year change on the shaded globe (the
// colour table rebuilt, a 312 x 312 frame coloured through it and put on the screen), a full draw
// of the line chart (spread over 70 years and six lines), the ranking table's rows built, sorted
// and the visible ones drawn, and the scatter chart's 200 flags. Each against one 60 Hz frame
// (16.7 ms), the budget of a redraw that follows a dragged year bar; the globe against 2 ms.
// Then one printed page of each chart that prints, on the 300-dpi A4 file printer from StartDoc
// until the document is in place, beside zlib compressing that page's raster in the same run.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <zlib.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/program.h"
#include "features/miniicons.h"
#include "imaging/palette.h"
#include "media/filename.h"
#include "platform/gdi/device.h"
#include "platform/print.h"
#include "platform/resource.h"
#include "globe/colouring.h"
#include "imaging/avireader.h"
#include "imaging/bbits.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "stats/linechart.h"
#include "stats/rankingchart.h"
#include "stats/scatter.h"
#include "stats/shadedchart.h"
#include "stats/statdata.h"
#include "road_bench.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 60;
constexpr double kGlobeAimMs = 2.0;
constexpr int kCountries = 250, kYears = 70;

// A statistic filled in place with 250 (or `countries`) countries over 1950-2019.
void Fill(Statistic* s, unsigned seed, int countries = kCountries) {
  FreeStatisticArrays(s);
  s->firstYear = 1950;
  s->lastYear = 1950 + kYears - 1;
  s->yearStep = 1;
  s->countryCount = uint16_t(countries);
  s->countryIds = static_cast<int16_t*>(AllocStatisticArray(size_t(countries) * sizeof(int16_t)));
  s->values = static_cast<float*>(AllocStatisticArray(size_t(countries) * kYears * sizeof(float)));
  for (int i = 0; i < countries; ++i) {
    s->countryIds[i] = int16_t(i + 1 < 125 ? i + 1 : i + 2);  // 1..251 without 125
    for (int j = 0; j < kYears; ++j)
      s->values[size_t(i) * kYears + size_t(j)] = float(10 + (i * 37 + seed) % 500 + j * (1 + (i % 5)));
  }
}

// The screen and the main window to draw on (made as start-up makes it, in the statistics mode),
// with the program palette and the mini flags loaded.
struct Screen {
  HWND window = nullptr;
  std::filesystem::path old;
  OrbelWin* object = nullptr;
  Screen() {
    // Printing, for the page benchmarks: the file printer at 300 dpi, pages written as PNGs too.
    char folder[] = "/tmp/orbel-bench-statsprint-XXXXXX";
    printFolder = mkdtemp(folder);
    setenv("ORBEL_PRINT_FOLDER", printFolder.c_str(), 1);
    setenv("ORBEL_PRINT_CUPS", "0", 1);
    setenv("ORBEL_PRINT_DPI", "300", 1);
    old = std::filesystem::current_path();
    if (!road_bench::StartRoad()) std::abort();
    plat::print::ReloadPrinters();
    object = road_bench::MakeMainWindow();
    window = object->GetHandle();
    object->mode = kModeStatistics;
    object->submode = 13;
    DisplayBitsPerPixel = 32;
    DisplayDepth = 32;
    LoadProgramPalette();
    LoadMiniIcons();
  }
  ~Screen() {
    UnloadMiniIcons();
    ResetProgramPalette();
    road_bench::DeleteMainWindow(object);
    std::filesystem::current_path(old);
    plat::testing::Stop();
    std::filesystem::remove_all(printFolder);
  }
  std::filesystem::path printFolder;
};

void Report(benchmark::State& state, double oursMs, double yardstickMs, const char* yardstickName) {
  state.counters["ours_ms"] = oursMs;
  state.counters[yardstickName] = yardstickMs;
  state.counters["ratio"] = oursMs / yardstickMs;
}

// The country-index frame and the globe frame of one view, 312 x 312, as the readers hold them.
struct Frames {
  HGLOBAL countryDib = NewDib(8, 312, 312), globeDib = NewDib(24, 312, 312);
  PAVI globe{};
  Frames() {
    auto* c = static_cast<BITMAPINFOHEADER*>(GlobalLock(countryDib));
    auto* g = static_cast<BITMAPINFOHEADER*>(GlobalLock(globeDib));
    uint8_t* cb = DibBits(c);
    uint8_t* gb = DibBits(g);
    for (int y = 0; y < 312; ++y)
      for (int x = 0; x < 312; ++x) {
        cb[size_t(y) * DibStride(c) + size_t(x)] = uint8_t((x / 12 + y / 12 * 26) % 252 + 1);
        std::memset(gb + size_t(y) * DibStride(g) + size_t(x) * 3, 40 + (x + y) % 200, 3);
      }
    CountryColouring& cc = theCountryColouring;
    cc.reader.currentFrame = c;
    cc.reader.frameCount = 1;
    BuildPAVIRowTable(&cc.reader);
    cc.opened = 1;
    cc.eightBitDisplay = 0;
    globe.currentFrame = g;
    globe.frameCount = 1;
    BuildPAVIRowTable(&globe);
  }
  ~Frames() {
    std::free(globe.rowTable);
    std::free(theCountryColouring.reader.rowTable);
    theCountryColouring = {};
    GlobalUnlock(countryDib);
    GlobalFree(countryDib);
    GlobalUnlock(globeDib);
    GlobalFree(globeDib);
  }
};

void BM_ShadedGlobeYearChange(benchmark::State& state) {
  Screen screen;
  Frames frames;
  Fill(GetPrimaryStatistic(), 1);
  GlobeChart chart(nullptr, nullptr);
  chart.selectStatistic(-1);
  chart.yearChanged(0);  // the first change only loads
  HDC dc = GetDC(screen.window);
  int year = 0;
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    chart.yearChanged(year = (year + 1) % kYears);
    ColourCountryFrame(&frames.globe, 0, 2003);
    BITMAPINFOHEADER* f = frames.globe.currentFrame;
    SetDIBitsToDevice(dc, 60, 87, 312, 312, 0, 0, 0, 312, DibBits(f), reinterpret_cast<BITMAPINFO*>(f), DIB_RGB_COLORS);
  }
  const double ours = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / double(state.iterations());
  // The peer in the same run: the frame put on the screen alone, without the table or the colouring.
  const Clock::time_point blit = Clock::now();
  for (int64_t i = 0; i < int64_t(state.iterations()); ++i) {
    BITMAPINFOHEADER* f = frames.globe.currentFrame;
    SetDIBitsToDevice(dc, 60, 87, 312, 312, 0, 0, 0, 312, DibBits(f), reinterpret_cast<BITMAPINFO*>(f), DIB_RGB_COLORS);
  }
  state.counters["blit_only_ms"] =
      std::chrono::duration<double, std::milli>(Clock::now() - blit).count() / double(state.iterations());
  ReleaseDC(screen.window, dc);
  Report(state, ours, kGlobeAimMs, "aim_ms");
}
BENCHMARK(BM_ShadedGlobeYearChange)->Unit(benchmark::kMicrosecond);

void BM_LineChartDraw(benchmark::State& state) {
  Screen screen;
  Fill(GetCreatedStatistic(), 2);
  std::memset(RememberedLineCountries, 0, sizeof RememberedLineCountries);
  LineChart chart(nullptr, POINT{56, 79}, 324, 320);
  chart.selectStatistic(-1);
  for (CountryID c : {10, 40, 80, 120}) chart.selectCountry(c);
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    chart.computeSpread();
    chart.computePoints();
    chart.draw();
  }
  const double ours = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / double(state.iterations());
  Report(state, ours, kFrameMs, "frame_ms");
}
BENCHMARK(BM_LineChartDraw)->Unit(benchmark::kMicrosecond);

void BM_RankingRowsBuiltAndDrawn(benchmark::State& state) {
  Screen screen;
  Fill(GetCreatedStatistic(), 3);
  RankingChart chart(nullptr, nullptr);
  chart.selectStatistic(-1);
  HDC dc = GetDC(screen.window);
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    chart.selectStatistic(-1);
    for (int row = 0; row < 19; ++row) chart.drawRow(dc, row, 0, row * 16, row == 3);
  }
  const double ours = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / double(state.iterations());
  ReleaseDC(screen.window, dc);
  if (chart.rankedRows().size() != size_t(kCountries)) state.SkipWithError("not every country ranked");
  Report(state, ours, kFrameMs, "frame_ms");
}
BENCHMARK(BM_RankingRowsBuiltAndDrawn)->Unit(benchmark::kMicrosecond);

void BM_ScatterPaint200Flags(benchmark::State& state) {
  Screen screen;
  Fill(GetPrimaryStatistic(), 4, 200);
  Fill(GetSecondStatistic(), 5, 200);
  ScatterChart chart(nullptr, POINT{60, 87}, 312, 312, nullptr);
  chart.setXStatistic(GetPrimaryStatistic());
  chart.setYStatistic(GetSecondStatistic());
  chart.computeCommonYears();
  chart.computeCommonCountries();
  const Clock::time_point start = Clock::now();
  for (auto _ : state) chart.paint(nullptr);
  const double ours = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / double(state.iterations());
  state.counters["flags"] = double(chart.plotted().size());
  if (chart.plotted().size() != 200) state.SkipWithError("not 200 flags plotted");
  Report(state, ours, kFrameMs, "frame_ms");
}
BENCHMARK(BM_ScatterPaint200Flags)->Unit(benchmark::kMicrosecond);

// ---- printed pages ----------------------------------------------------------------------------

HDC A4Printer() {
  DEVMODE dm{};
  std::strcpy(reinterpret_cast<char*>(dm.dmDeviceName), "PDF File Printer");
  dm.dmSize = sizeof dm;
  dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
  dm.dmOrientation = DMORIENT_PORTRAIT;
  dm.dmPaperSize = DMPAPER_A4;
  return CreateDC("winspool", "PDF File Printer", nullptr, &dm);
}

// One document of the page `draw` puts on the printer, timed from StartDoc until the file is in
// place; the yardstick compresses the raster of that page with zlib's fastest level, which is the
// least a PDF of the page costs.
template <typename Draw>
void PrintPageBenchmark(benchmark::State& state, Screen& screen, Draw&& draw) {
  HDC dc = A4Printer();
  if (!dc) {
    state.SkipWithError("no file printer");
    return;
  }
  DOCINFO di{};
  di.cbSize = sizeof di;
  di.lpszDocName = "3D Orbel";
  std::vector<uint8_t> rgb, packed;
  double ours = 0, drawing = 0, yard = 0;
  int pages = 0;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    StartDoc(dc, &di);
    StartPage(dc);
    pages = draw(dc);
    const Clock::time_point drawn = Clock::now();
    // The page's raster before it goes, for the yardstick (outside the timed path).
    auto surface = plat::gdi::SurfaceOfDC(dc);
    rgb.clear();
    rgb.reserve(size_t(surface->w) * size_t(surface->h) * 3);
    for (int y = 0; y < surface->h; ++y)
      for (int x = 0; x < surface->w; ++x) {
        const uint32_t v = surface->Row32(y)[x];
        rgb.push_back(uint8_t(v >> 16));
        rgb.push_back(uint8_t(v >> 8));
        rgb.push_back(uint8_t(v));
      }
    const Clock::time_point t1 = Clock::now();
    EndPage(dc);
    EndDoc(dc);
    const Clock::time_point t2 = Clock::now();
    packed.resize(compressBound(uLong(rgb.size())));
    uLongf n = uLongf(packed.size());
    compress2(packed.data(), &n, rgb.data(), uLong(rgb.size()), Z_BEST_SPEED);
    const Clock::time_point t3 = Clock::now();
    ours += std::chrono::duration<double, std::milli>((drawn - t0) + (t2 - t1)).count();
    drawing += std::chrono::duration<double, std::milli>(drawn - t0).count();
    yard += std::chrono::duration<double, std::milli>(t3 - t2).count();
    for (const auto& e : std::filesystem::directory_iterator(screen.printFolder)) std::filesystem::remove(e.path());
  }
  DeleteDC(dc);
  const double k = double(state.iterations());
  state.counters["drawing_ms"] = drawing / k;
  state.counters["pages"] = pages;
  Report(state, ours / k, yard / k, "zlib_ms");
}

void BM_PrintLineChartPage(benchmark::State& state) {
  Screen screen;
  Fill(GetCreatedStatistic(), 6);
  std::memset(RememberedLineCountries, 0, sizeof RememberedLineCountries);
  LineChart chart(nullptr, POINT{56, 79}, 324, 320);
  chart.selectStatistic(-1);
  for (CountryID c : {10, 40, 80, 120}) chart.selectCountry(c);
  chart.draw();
  PrintPageBenchmark(state, screen, [&](HDC dc) { return chart.printPage(dc); });
}
BENCHMARK(BM_PrintLineChartPage)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PrintShadedGlobePage(benchmark::State& state) {
  Screen screen;
  Frames frames;
  theCountryColouring.marker = 0;
  BuildStatisticsRamp();
  Fill(GetPrimaryStatistic(), 7);
  GlobeChart chart(nullptr, nullptr);
  chart.selectStatistic(-1);
  chart.yearChanged(10);
  PrintPageBenchmark(state, screen, [&](HDC dc) { return chart.printPage(dc); });
}
BENCHMARK(BM_PrintShadedGlobePage)->Unit(benchmark::kMillisecond)->Iterations(5);

// A full page of the ranking table: 37 countries.
void BM_PrintRankingPage(benchmark::State& state) {
  Screen screen;
  Fill(GetCreatedStatistic(), 8, 37);
  RankingChart chart(nullptr, nullptr);
  chart.selectStatistic(-1);
  PrintPageBenchmark(state, screen, [&](HDC dc) { return chart.printPages(dc, nullptr); });
}
BENCHMARK(BM_PrintRankingPage)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
