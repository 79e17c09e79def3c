// The Open dialog on a folder of 10,000 files: from the call until the dialog has painted and
// waits for the user, beside a bare readdir of the same folder.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void OpenDialogOnTenThousandFiles(benchmark::State& state) {
  char tmpl[] = "/tmp/orbel-bench-open-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  // 10007 is prime and i stays below it, so i * 7919 % 10007 never repeats: 10,000 distinct names
  // in scattered order (i = 1 gives pin7919, i = 2 gives pin5831).
  for (int i = 0; i < 10000; ++i) std::ofstream(dir + "/pin" + std::to_string(i * 7919 % 10007) + ".pin") << "x";
  plat::testing::Start();
  std::string win = "C:" + dir;
  for (char& c : win) c = c == '/' ? '\\' : c;
  double ours = 0, yard = 0;
  size_t listed = 0;
  for (auto _ : state) {
    char file[260] = "*.pin";
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    // The written \0 and the literal's own terminator together form the double null that ends a
    // filter list.
    ofn.lpstrFilter = "Map Pin files(*.pin)\0*.pin\0";
    ofn.lpstrInitialDir = win.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    auto t0 = Clock::now();
    Clock::time_point shown;
    // Queued before the call because GetOpenFileName is modal and returns only once the dialog
    // closes. The clock is read first, so counting the list and the Escape that ends the dialog
    // stay out of the time.
    plat::testing::RunStepsWhenIdle({[&] {
      shown = Clock::now();
      listed = static_cast<size_t>(SendDlgItemMessage(plat::testing::OpenDialog(), 1120, LB_GETCOUNT, 0, 0));
      plat::testing::PressKey(VK_ESCAPE);
    }});
    GetOpenFileName(&ofn);
    ours += Ms(shown - t0);
    auto t1 = Clock::now();
    // The count includes "." and "..", so it is not compared with listed; it only keeps the loop
    // from being optimised away.
    size_t n = 0;
    if (DIR* d = opendir(dir.c_str())) {
      while (readdir(d)) ++n;
      closedir(d);
    }
    benchmark::DoNotOptimize(n);
    yard += Ms(Clock::now() - t1);
  }
  if (listed != 10000) state.SkipWithError("the dialog did not list every file");
  double k = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = ours / k;
  state.counters["readdir_ms"] = yard / k;
  // Both totals cover the same passes, so dividing them equals dividing the averages.
  state.counters["ratio"] = ours / yard;
  plat::testing::Stop();
  std::filesystem::remove_all(dir);
}
BENCHMARK(OpenDialogOnTenThousandFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
