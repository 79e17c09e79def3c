// The options of the process's entry: what it answers itself (--help, --version), where the
// installation and the working folder are, the layer's backend and screen, and the unattended
// screenshot. They are taken off the command line before the program sees it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat::kernel {

struct EntryOptions {
  bool help = false;
  bool version = false;
  std::string error;       // a usage error ("unknown option --x"); the entry then exits 2
  std::string data;        // --data DIR: the installation
  std::string workdir;     // --workdir DIR: the working folder the program starts in
  std::string backend;     // --backend headless|sdl2 (ORBEL_BACKEND)
  std::string screen;      // --screen WxH[xBPP] (ORBEL_SCREEN)
  int depth = 0;           // --depth BPP, over the screen's own depth; 0: not given
  std::string scale;       // --scale 1|2 (ORBEL_SCALE)
  std::string screenshot;  // --screenshot FILE: the screen saved as PNG before the end
  int64_t quit_after_ms = -1;   // --quit-after MS: the program's clock time until the end; -1: none
  std::vector<std::string> rest;  // what is left for the program's command line
};

// Reads argv[1..argc-1]. "--name value" and "--name=value" both work; "--" ends the options and
// everything after it is left for the program, as is every argument that does not start with "--".
EntryOptions ParseEntryOptions(int argc, const char* const* argv);

// The text of --help: usage, the options with their environment variables, the files read and
// written. `program` is the name the usage line shows.
std::string EntryUsage(const std::string& program);

// The version line of --version.
std::string EntryVersion(const std::string& program);

}  // namespace plat::kernel
