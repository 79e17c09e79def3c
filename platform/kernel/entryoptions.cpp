// The entry's options: parsing them and the texts of --help and --version.
#include "platform/kernel/entryoptions.h"

#include <cerrno>
#include <cstdlib>

#include "platform/backend/backend.h"

#ifndef ORBEL_VERSION
// Turns the command line into an EntryOptions and supplies the help and version texts.
// ParseEntryOptions looks each name up in kOptions, handles the flags itself and passes valued
// options to Take, which checks and stores them. Errors are collected as text and the first one is
// kept; nothing is printed here, and the caller decides what to show and how to exit. Arguments
// that are not options go to rest in their order.
#define ORBEL_VERSION "1.0"
#endif

namespace plat::kernel {
namespace {

// The options that take a value, by name without the dashes.
enum class Takes { Nothing, Value };

struct Known {
  const char* name;
  Takes takes;
};

// A new option that takes a value needs a row here and a branch in Take; without the branch it is
// reported as unknown.
constexpr Known kOptions[] = {
    {"help", Takes::Nothing},    {"version", Takes::Nothing}, {"data", Takes::Value},
    {"workdir", Takes::Value},   {"backend", Takes::Value},   {"screen", Takes::Value},
    {"depth", Takes::Value},     {"scale", Takes::Value},     {"screenshot", Takes::Value},
    {"quit-after", Takes::Value},
};

// Matches the exact name, so abbreviations and other letter cases are unknown options.
const Known* Find(const std::string& name) {
  for (const Known& k : kOptions)
    if (name == k.name) return &k;
  return nullptr;
}

// A whole decimal number from 0 up to `most`; false for anything else.
bool WholeNumber(const std::string& text, int64_t most, int64_t* out) {
  // Twelve digits keep the sum below 10^12, far from overflowing 64 bits, so comparing with the
  // limit once after the loop is enough. Signs and blanks fail the digit test; leading zeros pass,
  // so "032" is 32.
  if (text.empty() || text.size() > 12) return false;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > most) return false;
  *out = v;
  return true;
}

// Checks and stores one option's value; answers the usage error, or "" when it is good.
std::string Take(EntryOptions* o, const std::string& name, const std::string& value) {
  // Only emptiness is checked here. Whether the folder exists or the file can be written shows
  // when the entry uses it.
  if (name == "data" || name == "workdir" || name == "screenshot") {
    if (value.empty()) return "--" + name + " needs a non-empty value";
    (name == "data" ? o->data : name == "workdir" ? o->workdir : o->screenshot) = value;
    return "";
  }
  if (name == "backend") {
    if (value != "headless" && value != "sdl2") return "--backend is headless or sdl2, not \"" + value + "\"";
    o->backend = value;
    return "";
  }
  if (name == "screen") {
    // Parsed just to check it. The text itself is stored, because the entry passes it on as
    // ORBEL_SCREEN.
    plat::backend::ScreenConfig config;
    if (!plat::backend::ParseScreenValue(value, &config))
      return "--screen is WIDTHxHEIGHT or WIDTHxHEIGHTxDEPTH (16 to 8192 a side), not \"" + value + "\"";
    o->screen = value;
    return "";
  }
  if (name == "depth") {
    int64_t bpp = 0;
    // Zero is not in the list, so a stored depth of 0 keeps its meaning of "not given".
    if (!WholeNumber(value, 32, &bpp) || (bpp != 4 && bpp != 8 && bpp != 15 && bpp != 16 && bpp != 24 && bpp != 32))
      return "--depth is 4, 8, 15, 16, 24 or 32, not \"" + value + "\"";
    o->depth = static_cast<int>(bpp);
    return "";
  }
  if (name == "scale") {
    // Compared as text, so "01" is refused although it is the number 1.
    if (value != "1" && value != "2") return "--scale is 1 or 2, not \"" + value + "\"";
    o->scale = value;
    return "";
  }
  if (name == "quit-after") {
    int64_t ms = 0;
    // The digit limit of WholeNumber bites before 2^40, which has 13 digits: the largest value
    // taken is 999999999999.
    if (!WholeNumber(value, int64_t{1} << 40, &ms))
      return "--quit-after is a whole number of milliseconds, not \"" + value + "\"";
    o->quit_after_ms = ms;
    return "";
  }
  return "unknown option --" + name;
}

}  // namespace

// Goes on after an error and keeps the first message. A repeated option overwrites its earlier
// value, so the last good one stands.
EntryOptions ParseEntryOptions(int argc, const char* const* argv) {
  EntryOptions o;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i] ? argv[i] : "";
    // A lone "-" and an empty argument belong to the program. Options are still recognised after
    // such arguments, until "--" appears.
    if (options_done || arg.size() < 2 || arg[0] != '-') {
      o.rest.push_back(arg);
      continue;
    }
    // Dropped itself; a second "--" reaches the program, since options_done is tested first.
    if (arg == "--") {
      options_done = true;
      continue;
    }
    if (arg == "-h") arg = "--help";
    if (arg.compare(0, 2, "--") != 0) {
      if (o.error.empty()) o.error = "unknown option " + arg;
      continue;
    }
    std::string name = arg.substr(2), value;
    bool has_value = false;
    // Splits at the first "=", so "--data=/a=b" gives the name "data" and the value "/a=b". An
    // empty value after "=" still counts as given.
    if (size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      has_value = true;
    }
    const Known* known = Find(name);
    if (!known) {
      if (o.error.empty()) o.error = "unknown option --" + name;
      continue;
    }
    // Among the flags, any name other than help sets version, so a third flag needs its own case
    // below.
    if (known->takes == Takes::Nothing) {
      if (has_value && o.error.empty()) o.error = "--" + name + " takes no value";
      (name == "help" ? o.help : o.version) = true;
      continue;
    }
    if (!has_value) {
      if (i + 1 >= argc) {
        if (o.error.empty()) o.error = "--" + name + " needs a value";
        continue;
      }
      // Takes the next argument whatever it looks like: in "--data --help" the folder is "--help"
      // and no help is asked for. Stepping i keeps the value from being read again as an argument.
      value = argv[++i] ? argv[i] : "";
    }
    std::string error = Take(&o, name, value);
    if (!error.empty() && o.error.empty()) o.error = error;
  }
  return o;
}

// The text ends in a newline and is printed as it stands, both alone for --help and after a usage
// error.
std::string EntryUsage(const std::string& program) {
  std::string p = program.empty() ? "orbelwin" : program;
  return "Usage: " + p + " [OPTION]...\n"
         "3D Orbel, a reference of world geography: a globe of the Earth to spin, zoom and click,\n"
         "with places, distances, map pins, statistics, postcards, flags, movies and a quiz.\n"
         "\n"
         "Options:\n"
         "  --data DIR          the installation to run (default: ../share/orbel beside the\n"
         "                      program's own folder); environment: ORBEL_DATA\n"
         "  --workdir DIR       start in DIR instead of the per-user folder (drive C:)\n"
         "  --backend NAME      headless or sdl2 (default: sdl2 on a display, else headless);\n"
         "                      environment: ORBEL_BACKEND\n"
         "  --screen WxH[xD]    the screen's size and depth, e.g. 800x600 or 640x480x8\n"
         "                      (default 800x600x32); environment: ORBEL_SCREEN\n"
         "  --depth D           the screen's colour depth: 4, 8, 15, 16, 24 or 32 bits\n"
         "                      (the third part of ORBEL_SCREEN)\n"
         "  --scale N           the window's scale on the display, 1 or 2; environment: ORBEL_SCALE\n"
         "  --screenshot FILE   save the screen as a PNG file before the program ends\n"
         "  --quit-after MS     end the program, as the desktop's close does, after MS\n"
         "                      milliseconds of the program's clock (virtual on the headless\n"
         "                      backend); with --screenshot the screen is saved then\n"
         "  -h, --help          show this help and exit\n"
         "  --version           show the version and exit\n"
         "\n"
         "Files (the per-user folder is ${XDG_DATA_HOME:-~/.local/share}/orbel):\n"
         "  read:    the installation (drive D:, read-only): orbel.ini, orbelft.fon, the data\n"
         "           folders and help/\n"
         "  written: the per-user folder (drive C:): orbel.ini, the settings, copied from the\n"
         "           installation's on the first run and kept after; 3dorbel/, map pin files and\n"
         "           the pins' pictures and texts; windows/ (the Windows directory, or\n"
         "           $ORBEL_WINDOWS_DIR): orbelhi.ini, the quiz's high scores, registry.ini and\n"
         "           platform.ini, the layer's settings ([Layer] Backend=, Screen=, Scale=;\n"
         "           [Drives] letter=folder[,ro][,cdrom], also $ORBEL_DRIVES)\n"
         "  other:   the rest of the file system is drive Z: (a picture dropped on a pin, a pin\n"
         "           file kept elsewhere)\n"
         "  printed: the system's printers (CUPS), and the file printer's PDF files in\n"
         "           $ORBEL_PRINT_FOLDER (else [Printing] Folder= in platform.ini, else the\n"
         "           documents folder)\n"
         "\n"
         "Exit status: 0 after a normal end, 1 when the program could not start, 2 for a usage error.\n";
}

std::string EntryVersion(const std::string& program) {
  std::string p = program.empty() ? "orbelwin" : program;
  // The version is joined to its neighbours as adjacent literals, so a build that defines
  // ORBEL_VERSION must make it a quoted string.
  return p + " (3D Orbel) " ORBEL_VERSION "\n";
}

}  // namespace plat::kernel
