// The process's entry: brings the layer up, hands the program its WinMain arguments, and takes
// the layer down again with the program's exit code.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/kernel.h"
#include "platform/kernel/clock.h"
#include "platform/layer.h"

namespace {

// The command line as the platform passes it: the arguments after the program's name, joined by
// blanks, with those that hold blanks in quotes.
std::string CommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (!line.empty()) line += ' ';
    if (arg.empty() || arg.find_first_of(" \t") != std::string::npos)
      line += "\"" + arg + "\"";
    else
      line += arg;
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  std::string line = CommandLine(argc, argv);
  plat::LayerOptions options;
#ifdef ORBEL_WIN16
  options.profile = "win16";  // the 16-bit build believes it runs on the 16-bit platform
#endif
  if (!plat::StartLayer(options)) {
    std::fprintf(stderr, "orbel: the system layer could not start (no screen or backend)\n");
    return 1;
  }
  plat::kernel::StartWallClock();
  // WinMain answers 1 after a normal run and 0 when the program could not start; the exit
  // handlers of the program and of the layer run in the exit.
  // Only the 16-bit platform reports a program of the user that runs already.
  const int answer =
      WinMain(plat::kernel::MainModule(), plat::kernel::PreviousInstance(), line.data(), 1 /* SW_SHOWNORMAL */);
  // The layer goes down here, not from an exit handler: the exit destroys the layer's tables made
  // after such a handler was registered before the handler runs. A program that ends through exit
  // (a fatal report) leaves it to the process's end.
  plat::StopLayer();
  std::exit(answer == 1 ? EXIT_SUCCESS : EXIT_FAILURE);
}
