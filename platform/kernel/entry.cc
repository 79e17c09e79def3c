// The process's entry: brings the layer up, hands the program its WinMain arguments, and takes
// the layer down again with the program's exit code.
#include <cstdio>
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
  if (!plat::StartLayer(options)) {
    std::fprintf(stderr, "orbel: the system layer could not start (no screen or backend)\n");
    return 1;
  }
  plat::kernel::StartWallClock();
  int code = WinMain(plat::kernel::MainModule(), nullptr, line.data(), 1 /* SW_SHOWNORMAL */);
  plat::StopLayer();
  return code;
}
