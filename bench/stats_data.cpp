// The statistics data's own work: reading one statistic of 250 countries over 70 years from
// "statdata.sts" (seek, read, swap into the slot's arrays), against the raw read of the same bytes;
// and FormatStatValue over the worked examples, against the C library's "%.4g" of the same values.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program.h"
#include "media/filename.h"
#include "platform/resource.h"
#include "stats/statdata.h"
#include "stats/statformat.h"
#include "stats/statwriter.h"
#include "tools/rc/rc.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Converting to a duration of doubles keeps the fraction of a second, where an integer count would
// round a run of microseconds down to zero.
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A set of one statistic, 250 countries by 70 years, in a folder of its own.
struct StatFolder {
  // The current folder at construction, kept so the destructor can return to it before the
  // temporary one is deleted.
  fs::path dir, old;
  // Stays null when the resource script fails to compile, which is what the benchmark tests before
  // it reads anything.
  HINSTANCE module = nullptr;
  size_t recordBytes = 0;
  StatFolder() {
    // The process id in the name keeps two runs at the same time from writing over each other's
    // files.
    dir = fs::temp_directory_path() / ("orbel-bench-stats-" + std::to_string(getpid()));
    fs::create_directories(dir / "stats");
    statwriter::Series s;
    s.firstYear = 1950;
    s.lastYear = 2019;
    s.yearStep = 1;
    for (int c = 0; c < 250; ++c) s.countryIds.push_back(int16_t(c + 1));
    // 17,500 values, multiples of 1.5 from 0 to 1464 that repeat after 977 entries: entry 976 is
    // 1464, entry 977 is 0 again. All of them are exact in a float.
    for (int i = 0; i < 250 * 70; ++i) s.values.push_back(float(i % 977) * 1.5f);
    s.shortName = "Bench";
    s.longName = "Bench (units)";
    statwriter::Set set;
    set.statistics = {s};
    statwriter::Encoded e;
    std::string error, script;
    statwriter::EncodeSet(set, &e, &error);
    statwriter::WriteWhole(dir / "stats" / "statdata.sts", e.dataFile, &error);
    recordBytes = e.dataFile.size();
    // Each encoded resource goes to a file of its own, and the script gains one line naming it,
    // such as 1 STATDATA "<folder>/r1.bin" for id 1. The files must exist before CompileText runs
    // on the script.
    for (const auto& [id, bytes] : e.resources) {
      const fs::path file = dir / ("r" + std::to_string(id) + ".bin");
      statwriter::WriteWhole(file, bytes, &error);
      script += std::to_string(id) + " STATDATA \"" + file.string() + "\"\n";
    }
    rc::Result r = rc::CompileText(script, "<bench>", dir.string(), rc::Options{});
    if (r.ok) module = plat::RegisterResourceArchive(r.archive.data(), r.archive.size());
    old = fs::current_path();
    fs::current_path(dir);
    // The order matters here: the module is registered and made AppInstance, and the folder made
    // current, before the paths are reset and the resources loaded.
    AppInstance = module;
    ResetInstallPaths();
    LoadStatisticsResources();
  }
  // Undoes the constructor backwards: the resources are unloaded while their module is still
  // registered, and the folder is left before it is removed.
  ~StatFolder() {
    UnloadStatisticsResources();
    fs::current_path(old);
    if (module) plat::UnregisterResourceArchive(module);
    fs::remove_all(dir);
  }
};

void BM_ReadStatistic250x70(benchmark::State& state) {
  StatFolder folder;
  if (!folder.module) {
    state.SkipWithError("the statistics set could not be compiled");
    return;
  }
  // One zeroed slot is handed to every read, so later iterations start with what the previous one
  // left in it. The arrays are freed once, after the loop.
  Statistic slot{};
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadStatistic(1, &slot));
  }
  const double ours = Seconds(Clock::now() - start) / double(state.iterations());
  // Tested after the clock has been read, so the check adds nothing to the measured time.
  if (slot.countryCount != 250) state.SkipWithError("the statistic did not read back");
  FreeStatisticArrays(&slot);

  // The yardstick: the same bytes read raw, without the swap or the arrays.
  std::vector<uint8_t> buffer(folder.recordBytes);
  // The raw loop runs as many rounds as the benchmark chose for the timed one, so both averages
  // rest on the same number of reads.
  const int rounds = int(state.iterations());
  const Clock::time_point raw = Clock::now();
  for (int i = 0; i < rounds; ++i) {
    // The relative path works because StatFolder made its own folder current. The file is opened
    // and closed in every round, so that cost is part of the yardstick.
    FILE* f = std::fopen("stats/statdata.sts", "rb");
    std::fseek(f, 0, SEEK_SET);
    benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), f));
    std::fclose(f);
  }
  const double yardstick = Seconds(Clock::now() - raw) / rounds;
  state.counters["ours_us"] = ours * 1e6;
  state.counters["raw_read_us"] = yardstick * 1e6;
  state.counters["ratio"] = ours / yardstick;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(folder.recordBytes));
}
BENCHMARK(BM_ReadStatistic250x70);

// 22 values of very different size: zero, tiny and huge magnitudes, negatives, whole numbers and
// fractions, up to 3.4e38, near the top of the float range.
const double kExamples[] = {0.0,      1e-7,      -3.2e-7,  1.5e9, -2.5e10, 1e6,         1234567, 12345678,
                            123456789, 1234.5678, -1200,    0.5,   0.0123,  1,           5.555,   99.99,
                            150,      98765.4321, 999999,   55.55, -0.05,   3.4e38};

void BM_FormatStatValueWorkedExamples(benchmark::State& state) {
  // 10,000 passes over the 22 values make 220,000 conversions an iteration, so a reported 1 ms
  // means about 4.5 ns for each.
  constexpr int kRepeats = 10000;
  char out[kStatValueTextSize];
  double shown = 0;
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    for (int r = 0; r < kRepeats; ++r)
      for (double v : kExamples) benchmark::DoNotOptimize(FormatStatValue(v, 2, out, &shown));
  }
  const double ours = Seconds(Clock::now() - start) / double(state.iterations());
  const int rounds = int(state.iterations());
  const Clock::time_point peer = Clock::now();
  // The same nested loops and the same output buffer as above, so the ratio compares the two
  // formatters and not the loops around them.
  for (int i = 0; i < rounds; ++i)
    for (int r = 0; r < kRepeats; ++r)
      for (double v : kExamples) benchmark::DoNotOptimize(std::snprintf(out, sizeof out, "%.4g", v));
  const double yardstick = Seconds(Clock::now() - peer) / rounds;
  state.counters["ours_ms"] = ours * 1e3;
  state.counters["libc_g_ms"] = yardstick * 1e3;
  state.counters["ratio"] = ours / yardstick;
  state.SetItemsProcessed(int64_t(state.iterations()) * kRepeats * int64_t(std::size(kExamples)));
}
BENCHMARK(BM_FormatStatValueWorkedExamples)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
