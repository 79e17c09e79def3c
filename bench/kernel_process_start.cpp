// The program's start as a person's desktop starts it: a whole process, from the exec of the
// staged prefix's bin/orbelwin (cmake --install's layout, the test installation in share/orbel)
// to its first globe frame, on the headless back end. The start-up window's timed pictures pass
// on that back end's virtual clock, so they cost no real time here: what is timed is the work.
// The run ends when the program first stands with nothing to do (the main window painted, no
// picon timer, no music), where ORBEL_HEADLESS_IDLE=close asks it to close, so each time also
// holds the program's exit.
// First run: a fresh home, so the program makes its per-user files; a later run: the home the
// first run left. Yardsticks: the later run for the first (aim at most 1.2 times), and for the
// later run the bare start of a trivial program (the aim for the later run is 300 ms).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "yardstick.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kPrefix = fs::path(ORBEL_BINARY_DIR) / "stage";

// A scratch folder removed with the object.
class Scratch {
 public:
  explicit Scratch(const char* name) {
    std::string t = (fs::temp_directory_path() / name).string() + "XXXXXX";
    if (mkdtemp(t.data())) path_ = t;
  }
  ~Scratch() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The program's working folder over the prefix's installation: its folders linked, its settings
// copied with no picon timer and no music, so that it comes to stand once its globe is shown.
bool PrepareWorkFolder(const fs::path& folder) {
  const fs::path data = kPrefix / "share" / "orbel";
  std::error_code error;
  if (!fs::exists(data / "orbel.ini")) return false;
  for (const auto& entry : fs::directory_iterator(data, error)) {
    const std::string name = entry.path().filename().string();
    if (name == "orbel.ini") continue;
    fs::create_symlink(entry.path(), folder / name, error);
  }
  std::ifstream in(data / "orbel.ini");
  std::ofstream out(folder / "orbel.ini");
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("Music=", 0) == 0 || line.rfind("Picon delay=", 0) == 0) continue;
    out << line << "\r\n";
    if (line == "[Sounds]") out << "Music=0\r\n";
    if (line == "[Preferences]") out << "Picon delay=0\r\n";
  }
  return static_cast<bool>(out);
}

// Runs `argv` in `work` (when given) with `home` as the user's home; the wall time from the fork
// to the end (µs), -1 when it did not end with status 0. `cpu_us` gets the processor time the
// process used (user and system), which a busy machine stretches less than the wall time.
double RunProcess(const std::vector<std::string>& argv, const fs::path& work, const fs::path& home,
                  double* cpu_us = nullptr) {
  const Clock::time_point t0 = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (!work.empty() && chdir(work.c_str()) != 0) _exit(126);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    unsetenv("ORBEL_WINDOWS_DIR");
    setenv("ORBEL_BACKEND", "headless", 1);
    setenv("ORBEL_HEADLESS_IDLE", "close", 1);
    setenv("ORBEL_PRINT_CUPS", "0", 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(126);
    alarm(60);  // a program that never comes to stand ends the benchmark instead of holding it
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage used{};
  if (pid < 0 || wait4(pid, &status, 0, &used) != pid) return -1;
  const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
  if (cpu_us)
    *cpu_us = (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1e6 + used.ru_utime.tv_usec + used.ru_stime.tv_usec;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? us : -1;
}

void BM_ProcessStartToFirstGlobeFrame(benchmark::State& state) {
  const std::string program = (kPrefix / "bin" / "orbelwin").string();
  Scratch work("orbel_bench_process_");
  if (work.path().empty() || !fs::exists(program) || !PrepareWorkFolder(work.path())) {
    state.SkipWithError("no staged prefix (build the orbel_stage target)");
    return;
  }
  std::vector<double> first, later, bare, laterCpu;
  int n = 0;
  for (auto _ : state) {
    // A fresh home each time: the first run makes the per-user files there, the later one finds them.
    const fs::path home = work.path() / ("home" + std::to_string(n++));
    fs::create_directories(home);
    // --workdir: the program reads the work folder's settings (no picon timer, no music), not
    // the per-user copy, which would keep a timer running and the program from standing.
    const std::vector<std::string> start = {program, "--workdir", work.path().string()};
    const double a = RunProcess(start, fs::path(), home);
    double cpu = 0;
    const double b = RunProcess(start, fs::path(), home, &cpu);
    const double c = RunProcess({"/bin/true"}, fs::path(), home);
    std::error_code ignored;
    fs::remove_all(home, ignored);
    if (a < 0 || b < 0 || c < 0) {
      state.SkipWithError("a run did not end with status 0");
      return;
    }
    first.push_back(a);
    later.push_back(b);
    laterCpu.push_back(cpu);
    bare.push_back(c);
    state.SetIterationTime(b / 1e6);
  }
  const double f = yardstick::Median(first) / 1000, l = yardstick::Median(later) / 1000,
               p = yardstick::Median(bare) / 1000;
  state.counters["first_ms"] = f;
  state.counters["later_ms"] = l;
  state.counters["first_to_later"] = l > 0 ? f / l : 0;
  state.counters["aim_first_to_later"] = 1.2;
  state.counters["peer_bare_process_ms"] = p;
  state.counters["later_to_bare"] = p > 0 ? l / p : 0;
  state.counters["aim_later_ms"] = 300;
  state.counters["later_cpu_ms"] = yardstick::Median(laterCpu) / 1000;
}
BENCHMARK(BM_ProcessStartToFirstGlobeFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
