// The program's start, headless on the test installation: from the process's start to the first
// globe frame on the screen, the whole of WinMain's start-up (the settings folder, the picon
// sets, the sound device, the palette, the font, the start-up window's pictures and movie, the
// main window made, its mode started and painted). The start-up window's own timing passes on
// the headless back end's virtual clock, so it costs no real time here. Each start runs in a
// child process of its own (the program starts once per process), beside a child that only
// starts the same layer: the floor of a process and its layer. The aim is under 300 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/program.h"
#include "app/startup.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/road_content.h"
#include "yardstick.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;
using Clock = std::chrono::steady_clock;

// A copy of the test installation with the road's content and no picon timer (so that the
// program comes to wait once it stands), music off; removed with the object.
class StartFolder {
 public:
  StartFolder() {
    std::string folder = fs::temp_directory_path().string() + "/orbel_bench_start_XXXXXX";
    if (!mkdtemp(folder.data())) return;
    path_ = folder;
    pt::StartOptions screen;
    screen.width = 640;
    screen.height = 480;
    const fs::path before = fs::current_path();
    if (pt::Start(screen) && orbel::test::PrepareRoadFolder(fs::path(ORBEL_BINARY_DIR) / "install", path_)) {
      fs::current_path(path_);
      ResetInstallPaths();
      WritePrivateProfileString("Sounds", "Music", "0", ".\\orbel.ini");
      WritePrivateProfileString("Preferences", "Picon delay", "0", ".\\orbel.ini");
      orbel::test::WriteMissingRoadContent();
      ok_ = true;
    }
    pt::Stop();
    fs::current_path(before);
  }
  ~StartFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  bool ok() const { return ok_; }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  bool ok_ = false;
};

// The child's end of the pipe: Report writes one number (microseconds) and ends the child.
int reportFd = -1;
[[noreturn]] void Report(double us) {
  if (write(reportFd, &us, sizeof us) != sizeof us) _exit(3);
  _exit(0);
}

// Runs `child` in a child process that reports one number; answers the parent's time from the
// fork to the number's arrival (µs) and the number, or -1 when the child reported nothing.
struct ChildTimes {
  double wall_us = -1, reported_us = -1;
};
template <typename Child>
ChildTimes RunChild(Child&& child) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const Clock::time_point t0 = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    reportFd = fds[1];
    child();
    _exit(2);
  }
  close(fds[1]);
  ChildTimes times;
  double us = 0;
  if (pid > 0 && read(fds[0], &us, sizeof us) == sizeof us) {
    times.wall_us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    times.reported_us = us;
  }
  close(fds[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return times;
}

bool StartLayer() {
  pt::StartOptions screen;
  screen.width = 640;
  screen.height = 480;
  return pt::Start(screen);
}

// The child's program: WinMain in the installation folder until the first time it waits with the
// main window shown and the start-up window gone; reports the time that took.
Clock::time_point winMainStart;
void StartTheProgram(const fs::path& folder) {
  if (!StartLayer()) return;
  fs::current_path(folder);
  ResetInstallPaths();
  ResetProgramPalette();
  pt::SetIdleHook([] {
    if (MainWindowObject && MainWindowHandle && IsWindowVisible(MainWindowHandle) && !GetStartupWindow() &&
        theMainGlobe) {
      // The main road stands: report and leave without the exit's clean-up.
      Report(std::chrono::duration<double, std::micro>(Clock::now() - winMainStart).count());
    }
    return false;
  });
  winMainStart = Clock::now();
  WinMain(GetModuleHandle(nullptr), nullptr, const_cast<char*>(""), 1);
}

void BM_StartUpToFirstGlobeFrame(benchmark::State& state) {
  static StartFolder folder;
  if (!folder.ok()) {
    state.SkipWithError("no test installation");
    return;
  }
  std::vector<double> ours, floor, inside;
  for (auto _ : state) {
    const ChildTimes start = RunChild([] { return StartTheProgram(folder.path()); });
    const ChildTimes bare = RunChild([] {
      if (StartLayer()) Report(0);
    });
    if (start.reported_us < 0 || bare.reported_us < 0) {
      state.SkipWithError("the program did not come to its first globe frame");
      return;
    }
    ours.push_back(start.wall_us);
    floor.push_back(bare.wall_us);
    inside.push_back(start.reported_us);
    state.SetIterationTime(start.wall_us / 1e6);
  }
  const double m = yardstick::Median(ours), p = yardstick::Median(floor);
  state.counters["ours_ms"] = m / 1000;
  state.counters["winmain_ms"] = yardstick::Median(inside) / 1000;
  state.counters["peer_layer_only_ms"] = p / 1000;
  state.counters["ratio"] = p > 0 ? m / p : 0;
  state.counters["aim_ms"] = 300;
  state.counters["ratio_to_aim"] = m / 1000 / 300;
}
BENCHMARK(BM_StartUpToFirstGlobeFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
