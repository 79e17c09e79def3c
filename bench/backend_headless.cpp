// The headless backend's own costs: presenting a full screen and a globe-sized rectangle, and an
// input event's trip through the injected queue.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/backend/headless/headless.h"

namespace hl = plat::backend::headless;

static void BM_PresentFullScreen(benchmark::State& state) {
  hl::Reset();
  const auto& b = hl::Table();
  b.open_screen(800, 600, 1);
  std::vector<uint32_t> screen(800 * 600, 0x336699);
  for (auto _ : state) {
    // The last four arguments cover the whole 800 x 600 picture.
    b.present(screen.data(), 800, 800, 600, 0, 0, 800, 600);
    // Using the presented pixels keeps the compiler from dropping the work being timed.
    benchmark::DoNotOptimize(hl::Presented().data());
  }
  // Four bytes a pixel make 1,920,000 bytes per iteration, from which the library reports
  // throughput.
  state.SetBytesProcessed(state.iterations() * 800 * 600 * 4);
  hl::Reset();
}
BENCHMARK(BM_PresentFullScreen);

static void BM_Present312Square(benchmark::State& state) {
  hl::Reset();
  const auto& b = hl::Table();
  b.open_screen(800, 600, 1);
  std::vector<uint32_t> screen(800 * 600, 0x336699);
  for (auto _ : state) {
    // The rectangle is given by its edges: 100 + 312 = 412 and 80 + 312 = 392.
    b.present(screen.data(), 800, 800, 600, 100, 80, 412, 392);
    benchmark::DoNotOptimize(hl::Presented().data());
  }
  hl::Reset();
}
BENCHMARK(BM_Present312Square);

static void BM_InjectAndWait(benchmark::State& state) {
  hl::Reset();
  const auto& b = hl::Table();
  plat::backend::Event in, out;
  in.kind = plat::backend::EventKind::MouseMove;
  for (auto _ : state) {
    // The mask holds x within 0 to 511, however long the run lasts.
    in.x = static_cast<int>(state.iterations() & 511);
    // Injecting comes first, so that the wait has an event to fetch.
    hl::Inject(in);
    b.wait_event(&out, 0);
    benchmark::DoNotOptimize(out.x);
  }
  hl::Reset();
}
BENCHMARK(BM_InjectAndWait);

BENCHMARK_MAIN();
