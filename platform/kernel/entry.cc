// The process's entry: answers its own options, sets up the installed program's folders, brings
// the layer up, hands the program its WinMain arguments, and takes the layer down again with the
// program's exit code.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/gdi/screen.h"
#include "platform/kernel.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/drives.h"
#include "platform/kernel/entryoptions.h"
#include "platform/kernel/userfiles.h"
#include "platform/layer.h"
#include "platform/user/queue.h"
#include "platform/user/wake.h"

namespace {

// The command line as the platform passes it: the arguments left after the entry's options,
// joined by blanks, with those that hold blanks in quotes.
std::string CommandLine(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& arg : args) {
    if (!line.empty()) line += ' ';
    if (arg.empty() || arg.find_first_of(" \t") != std::string::npos)
      line += "\"" + arg + "\"";
    else
      line += arg;
  }
  return line;
}

std::string ProgramName(const char* argv0) {
  std::string name = argv0 ? argv0 : "";
  if (size_t slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
  return name.empty() ? "orbelwin" : name;
}

// --quit-after: once the program's clock has run that long, the screen is saved (--screenshot)
// and the desktop asks the program to close, as a person closing its window would. A program
// that stays (a box that cannot close now) is asked again each second of its clock, a few times.
struct TimedEnd {
  std::string screenshot;
  uint64_t due = UINT64_MAX;
  int asked = 0;
  bool shot_failed = false;
};
TimedEnd g_end;

void ArmTimedEnd(const plat::kernel::EntryOptions& options) {
  if (options.quit_after_ms < 0) return;
  g_end.screenshot = options.screenshot;
  g_end.due = plat::backend::Current().clock_ms() + static_cast<uint64_t>(options.quit_after_ms);
  plat::user::WakeSource source;
  source.next_due = [] { return g_end.due; };
  source.on_time = [](uint64_t now) {
    if (g_end.asked == 0 && !g_end.screenshot.empty() && !plat::gdi::SaveScreenPng(g_end.screenshot)) {
      std::fprintf(stderr, "orbel: cannot save the screen to %s\n", g_end.screenshot.c_str());
      g_end.shot_failed = true;
    }
    constexpr int kMostAsks = 8;
    if (++g_end.asked > kMostAsks) {
      std::fprintf(stderr, "orbel: the program did not end when asked to close (--quit-after)\n");
      std::fflush(nullptr);
      std::_Exit(EXIT_FAILURE);
    }
    g_end.due = now + 1000;
    plat::user::AskProgramToClose();
  };
  plat::user::AddWakeSource(std::move(source));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = ProgramName(argc > 0 ? argv[0] : nullptr);
  plat::kernel::EntryOptions options = plat::kernel::ParseEntryOptions(argc, argv);
  if (!options.error.empty()) {
    std::fprintf(stderr, "%s: %s\n\n%s", program.c_str(), options.error.c_str(),
                 plat::kernel::EntryUsage(program).c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(plat::kernel::EntryUsage(program).c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (options.version) {
    std::fputs(plat::kernel::EntryVersion(program).c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (!options.screenshot.empty() && options.quit_after_ms < 0) {
    std::fprintf(stderr, "%s: --screenshot needs --quit-after MS (when to save the screen)\n\n%s", program.c_str(),
                 plat::kernel::EntryUsage(program).c_str());
    return 2;
  }

  // A folder named relative to where the program was started, whatever folder it moves to below.
  if (!options.workdir.empty() && options.workdir[0] != '/') {
    char here[4096];
    if (getcwd(here, sizeof here)) options.workdir = std::string(here) + "/" + options.workdir;
  }

  // The installed program runs on its per-user drive C: over the read-only installation on D:;
  // an executable of the build tree runs in the working folder as it is.
  const std::string installation = plat::kernel::FindInstallation(options.data);
  if (!installation.empty()) {
    const std::string user_root = plat::kernel::UserRoot();
    if (user_root.empty()) {
      std::fprintf(stderr,
                   "%s: neither HOME nor XDG_DATA_HOME is set, so there is no folder for your files; "
                   "set one of them\n",
                   program.c_str());
      return 1;
    }
    std::string error;
    if (!plat::kernel::SetUpInstalledDrives(installation, user_root, &error)) {
      std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
      return 1;
    }
  }
  if (!options.workdir.empty()) {
    if (chdir(options.workdir.c_str()) != 0) {
      std::fprintf(stderr, "%s: cannot change to %s: %s\n", program.c_str(), options.workdir.c_str(),
                   std::strerror(errno));
      return 1;
    }
    plat::kernel::NoteWorkingFolderChanged();
  }

  // The layer's own settings given as options stand where their environment variables would.
  if (!options.backend.empty()) setenv("ORBEL_BACKEND", options.backend.c_str(), 1);
  if (!options.screen.empty()) setenv("ORBEL_SCREEN", options.screen.c_str(), 1);
  if (!options.scale.empty()) setenv("ORBEL_SCALE", options.scale.c_str(), 1);
  plat::LayerOptions layer;
  layer.screen_bpp = options.depth;
#ifdef ORBEL_WIN16
  layer.profile = "win16";  // the 16-bit build believes it runs on the 16-bit platform
#endif
  if (!plat::StartLayer(layer)) {
    std::fprintf(stderr, "orbel: the system layer could not start (no screen or backend)\n");
    return 1;
  }
  plat::kernel::StartWallClock();
  ArmTimedEnd(options);
  std::string line = CommandLine(options.rest);
  // WinMain answers 1 after a normal run and 0 when the program could not start; the exit
  // handlers of the program and of the layer run in the exit.
  // Only the 16-bit platform reports a program of the user that runs already.
  const int answer =
      WinMain(plat::kernel::MainModule(), plat::kernel::PreviousInstance(), line.data(), 1 /* SW_SHOWNORMAL */);
  // The layer goes down here, not from an exit handler: the exit destroys the layer's tables made
  // after such a handler was registered before the handler runs. A program that ends through exit
  // (a fatal report) leaves it to the process's end.
  plat::StopLayer();
  std::exit(answer == 1 && !g_end.shot_failed ? EXIT_SUCCESS : EXIT_FAILURE);
}
