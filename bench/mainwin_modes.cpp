// The modes' controls, headless on the test installation: a change of mode into each mode group
// and back to the physical globe (music off, so no transition sound waits), against loading the
// new mode's background picture alone; and a switch of the statistics chart, against one copy of
// the whole window (what the repaint after it costs at least).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "imaging/picon.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "stats/chart.h"
#include "road_bench.h"
#include "yardstick.h"

namespace {

OrbelWin* Road() {
  static OrbelWin* window = [] {
    if (!road_bench::StartRoad()) return static_cast<OrbelWin*>(nullptr);
    OrbelWin* w = road_bench::MakeMainWindow();
    // The stories show their own picon from the exhibits' set, which start-up opens.
    // (and closes at exit, before the layer's own objects go).
    exhibitPiconFrames.Open("exhib.avi", "exhbmask.avi");
    std::atexit([] { exhibitPiconFrames.Close(); });
    if (w) ChangeMode(w, kModePhysical);
    return w;
  }();
  return window;
}

// Into the group's mode and back out again, as one round.
void ModeRound(benchmark::State& state, int32_t mode) {
  OrbelWin* w = Road();
  if (!w || w->mode != kModePhysical) {
    state.SkipWithError("no test installation");
    return;
  }
  if (!ChangeMode(w, mode)) {
    state.SkipWithError("the mode did not start");
    return;
  }
  char path[260] = "";
  GetBackgoundFileName(w->modeParameters.modeIndex, path);
  ChangeMode(w, kModePhysical);
  plat::testing::RunUntilIdle();
  yardstick::Compare(
      state, 0,
      [&] {
        ChangeMode(w, mode);
        ChangeMode(w, kModePhysical);
      },
      [&] {
        HGLOBAL picture = LoadPictureJpgThenBmp(path);
        if (picture) GlobalFree(picture);
      });
  plat::testing::RunUntilIdle();
}

BENCHMARK_CAPTURE(ModeRound, statistics, 2003)->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(ModeRound, date_bar, 2101)->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(ModeRound, year_bar, 2103)->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(ModeRound, earth_topic, 2105)->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(ModeRound, own_pin_list, 2108)->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(ModeRound, world_clock, 2109)->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(ModeRound, fly_over, 2201)->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(ModeRound, biome, 2305)->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(ModeRound, time_lapse, 2402)->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(ModeRound, ozone, 2404)->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(ModeRound, city, 2502)->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(ModeRound, story, 2601)->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(ModeRound, story_globe, 2613)->UseManualTime()->Iterations(20);

// The window's pixels copied once from its own background picture.
void CopyWindow(OrbelWin* w) {
  HWND window = w->GetHandle();
  HDC dc = GetDC(window);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, w->backgroundBitmap);
  BitBlt(dc, 0, 0, 640, 480, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(window, dc);
}

// The chart switch from the chart shown to the next one: the old chart ended, the new one made
// with its controls and the places list refilled (no repaint until the loop runs).
void BM_ChartSwitch(benchmark::State& state) {
  OrbelWin* w = Road();
  if (!w || !ChangeMode(w, kModeStatistics)) {
    state.SkipWithError("the statistics did not start");
    return;
  }
  plat::testing::RunUntilIdle();
  int32_t next = kLineChartId;
  yardstick::Compare(
      state, 0,
      [&] {
        w->SwitchChart(next);
        next = next == kScatterChartId ? kGlobeChartId : next + 1;
      },
      [&] { CopyWindow(w); });
  ChangeMode(w, kModePhysical);
  plat::testing::RunUntilIdle();
}
BENCHMARK(BM_ChartSwitch)->UseManualTime()->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
