// The main window on the environmental globe left alone, and with the button held beside the
// globe, on the SDL2 back end (SDL's off-screen video driver, the real clock): the processor time
// of the program's main loop over 5 s of real time each, beside a loop that polls the same passes
// without waiting, and the back end's own waits alone, the floor (SDL's off-screen driver has no
// blocking wait: it looks for events every millisecond; SDL_VIDEODRIVER=x11 under Xvfb gives the
// real window's waits). While the button is held the loop sleeps between the paced spin steps,
// so it should take no more than the steps themselves: the steps taken times one step's time with
// its present, measured in the same run. The aim is near 0 % at rest.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <vector>

#include "platform/gdi/screen.h"
#include "platform/win.h"
#include "road_bench.h"
#include "yardstick.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kSeconds = 5.0;

double ProcessorSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) + double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

struct Span {
  double cpu = 0, wall = 0;
  double Percent() const { return wall > 0 ? 100 * cpu / wall : 0; }
};

// The program's main loop until a timer posts the quit after `seconds`.
Span MainLoopFor(OrbelWin* w, double seconds) {
  SetTimer(w->GetHandle(), 79, UINT(seconds * 1000), [](HWND h, UINT, UINT_PTR id, DWORD) {
    KillTimer(h, id);
    PostQuitMessage(0);
  });
  const double c0 = ProcessorSeconds();
  const Clock::time_point t0 = Clock::now();
  RunMainLoop(w);
  return {ProcessorSeconds() - c0, std::chrono::duration<double>(Clock::now() - t0).count()};
}

// The same passes and message handling, never waiting.
Span PollingFor(OrbelWin* w, double seconds) {
  const double c0 = ProcessorSeconds();
  const Clock::time_point t0 = Clock::now();
  const Clock::time_point end = t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (Clock::now() < end) {
    w->LoopFunction();
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  return {ProcessorSeconds() - c0, std::chrono::duration<double>(Clock::now() - t0).count()};
}

Span WaitsFor(double seconds) {
  const double c0 = ProcessorSeconds();
  const Clock::time_point t0 = Clock::now();
  const Clock::time_point end = t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (Clock::now() < end) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  return {ProcessorSeconds() - c0, std::chrono::duration<double>(Clock::now() - t0).count()};
}

void HoldInBorderBand(OrbelWin* w, bool held) {
  w->buttonHeld = held ? 1 : 0;
  w->mouseX = kGlobeAreaX + 6;
  w->mouseY = w->globeY + kGlobeAreaSize / 2;
}

void MainWindowAtRestAndHeld(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!road_bench::StartRoad(true)) {
    state.SkipWithError("no SDL2 layer or no test installation");
    return;
  }
  OrbelWin* w = road_bench::MakeMainWindow();
  if (!w || !theMainGlobe) {
    state.SkipWithError("the main window did not open");
    return;
  }
  Span rest, held, polling, waits;
  double steps = 0, stepSeconds = 0;
  for (auto _ : state) {
    rest = MainLoopFor(w, kSeconds);
    // Held in one-second spans: at ten steps a second the globe turns fewer columns in each than
    // its grid has, so the columns it turned count the steps (the columns wrap round).
    HoldInBorderBand(w, true);
    held = {};
    steps = 0;
    for (int span = 0; span < int(kSeconds); ++span) {
      const int column = theMainGlobe->column;
      const Span one = MainLoopFor(w, 1.0);
      const int columns = theMainGlobe->cols;
      steps += ((column - theMainGlobe->column) % columns + columns) % columns;
      held.cpu += one.cpu;
      held.wall += one.wall;
    }
    HoldInBorderBand(w, false);
    // One step's own time with its present, for the held loop's yardstick: the steps taken at
    // this cost.
    HDC dc = GetDC(w->GetHandle());
    std::vector<double> times;
    for (int i = 0; i < 20; ++i) {
      const Clock::time_point t0 = Clock::now();
      w->loopF(dc, theMainGlobe);
      plat::gdi::FlushScreen();
      times.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    ReleaseDC(w->GetHandle(), dc);
    stepSeconds = yardstick::Median(times);
    polling = PollingFor(w, kSeconds);
    waits = WaitsFor(kSeconds);
    state.SetIterationTime(rest.wall);
  }
  const double stepCostPercent = 100 * steps * stepSeconds / held.wall;
  state.counters["ours_rest_cpu_percent"] = rest.Percent();
  state.counters["polling_cpu_percent"] = polling.Percent();
  state.counters["ratio"] = polling.cpu > 0 ? rest.Percent() / polling.Percent() : 0;
  state.counters["aim_percent"] = 2.0;
  state.counters["waits_only_cpu_percent"] = waits.Percent();
  state.counters["held_cpu_percent"] = held.Percent();
  state.counters["held_steps_per_s"] = steps / held.wall;
  state.counters["held_steps_cost_percent"] = stepCostPercent;
  state.counters["held_ratio"] = stepCostPercent > 0 ? (held.Percent() - waits.Percent()) / stepCostPercent : 0;
  road_bench::DeleteMainWindow(w);
}
BENCHMARK(MainWindowAtRestAndHeld)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
