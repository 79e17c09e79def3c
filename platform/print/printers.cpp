// The printers the layer offers: the file printer, which writes each document as a PDF into a
// folder, and the queues of a CUPS server when one answers in time; the settings of printing; the
// papers and the page geometry of a printer and a DEVMODE; the spooling of a finished PDF to CUPS.
#include <cups/cups.h>
#include <langinfo.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/kernel/cp1252.h"
#include "platform/kernel/drives.h"
#include "platform/kernel/inifile.h"
#include "platform/print/printer.h"

namespace plat::print {
namespace {

// Keeps one lazily filled cache of settings and printers behind a mutex and derives everything
// else from it. The first query reads the settings file, lets environment variables override it,
// and builds a list that starts with the file printer and goes on with the CUPS queues. Lookups,
// page geometry and default DEVMODEs go through Printers() and CurrentSettings(), which lock and
// return copies, so callers hold no reference into the cache. A reload only marks the cache stale,
// and the next query does the work. Spooling opens its own CUPS connection and uses the queue name
// kept in a printer's port.
constexpr const char* kFilePrinter = "PDF File Printer";
constexpr double kMarginInch = 0.25;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The XDG documents folder from user-dirs.dirs, else the home folder.
std::string DocumentsFolder() {
  // With HOME=/home/u, the line XDG_DOCUMENTS_DIR="$HOME/Documents" loses its 18-character key and
  // its quotes, then becomes /home/u/Documents. A value that is still not absolute is passed over
  // and the scan goes on.
  std::string home = Env("HOME");
  std::string config = Env("XDG_CONFIG_HOME");
  if (config.empty() && !home.empty()) config = home + "/.config";
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("XDG_DOCUMENTS_DIR=", 0) != 0) continue;
    std::string v = line.substr(18);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
    if (!v.empty() && v[0] == '/') return v;
  }
  return home.empty() ? "/tmp" : home;
}

struct Cache {
  std::mutex mutex;
  bool loaded = false;
  Settings settings;
  std::vector<PrinterInfo> printers;
};

Cache& TheCache() {
  static auto& c = *new Cache();  // never destroyed: see platform/layer.h
  return c;
}

// The whole string must be a decimal number: "600" gives 600, while "600dpi" and "" give the
// fallback.
int ToInt(const std::string& s, int fallback) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  return end && end != s.c_str() && *end == 0 ? static_cast<int>(v) : fallback;
}

// An unrecognised or empty word gives the fallback, so an absent setting and a misspelt one act
// alike.
bool ToBool(const std::string& s, bool fallback) {
  if (s == "1" || kernel::EqualNoCase1252(s, "on") || kernel::EqualNoCase1252(s, "yes") || kernel::EqualNoCase1252(s, "true"))
    return true;
  if (s == "0" || kernel::EqualNoCase1252(s, "off") || kernel::EqualNoCase1252(s, "no") || kernel::EqualNoCase1252(s, "false"))
    return false;
  return fallback;
}

Settings ReadSettings() {
  Settings s;
  std::ifstream in(kernel::LayerSettingsPath(), std::ios::binary);
  std::string folder, dpi, cups, png, wait;
  if (in) {
    std::stringstream ss;
    ss << in.rdbuf();
    kernel::IniText ini(ss.str());
    folder = ini.Value("Printing", "Folder").value_or("");
    dpi = ini.Value("Printing", "Resolution").value_or("");
    cups = ini.Value("Printing", "Cups").value_or("");
    png = ini.Value("Printing", "PagePng").value_or("");
    wait = ini.Value("Printing", "CupsWait").value_or("");
  }
  // A variable that is set but empty still replaces the file's value, which brings the built-in
  // default back.
  auto over = [](std::string& v, const char* env) {
    if (const char* e = std::getenv(env)) v = e;
  };
  over(folder, "ORBEL_PRINT_FOLDER");
  over(dpi, "ORBEL_PRINT_DPI");
  over(cups, "ORBEL_PRINT_CUPS");
  over(png, "ORBEL_PRINT_PNG");
  over(wait, "ORBEL_PRINT_CUPS_WAIT");
  // A relative folder is ignored in favour of the documents folder, so the result doesn't hang on
  // the current directory.
  s.folder = !folder.empty() && folder[0] == '/' ? folder : DocumentsFolder();
  // Out-of-range numbers are pulled to the nearest limit, not replaced by the default: 5000
  // becomes 1200. The upper limit also lets the value fit the short fields of a DEVMODE.
  s.dpi = std::clamp(ToInt(dpi, 300), 30, 1200);
  s.cups = ToBool(cups, true);
  s.page_png = ToBool(png, false);
  s.cups_wait_ms = std::clamp(ToInt(wait, 3000), 100, 60000);
  return s;
}

// The queues of the CUPS server the environment names (CUPS_SERVER, client.conf), asked with a
// bounded wait; none when no server answers.
std::vector<PrinterInfo> CupsQueues(int wait_ms) {
  std::vector<PrinterInfo> out;
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, wait_ms, nullptr);
  if (!http) return out;
  // The connect call bounds only the connection. This sets the limit, in seconds, for the requests
  // that follow on it.
  httpSetTimeout(http, wait_ms / 1000.0, nullptr, nullptr);
  cups_dest_t* dests = nullptr;
  int n = cupsGetDests2(http, &dests);
  for (int i = 0; i < n; ++i) {
    // An instance is a saved set of options for a queue, not another queue, so listing it would
    // show the same queue again.
    if (dests[i].instance) continue;
    PrinterInfo p;
    // The device name is held in 31 characters of Windows-1252.
    p.name = kernel::Utf8ToCp1252(dests[i].name).substr(0, CCHDEVICENAME - 1);
    p.driver = "CUPS";
    // The port keeps the full, unconverted queue name, because the shortened display name may no
    // longer match the one the server knows.
    p.port = dests[i].name;
    p.is_default = dests[i].is_default != 0;
    out.push_back(p);
  }
  cupsFreeDests(n, dests);
  httpClose(http);
  return out;
}

// The caller must hold the cache's mutex. It isn't recursive, so nothing called from here may use
// Printers() or CurrentSettings(); the settings are read straight from the cache instead. A first
// call can wait on the CUPS server with the lock held.
Cache& Loaded() {
  Cache& c = TheCache();
  if (c.loaded) return c;
  c.loaded = true;
  c.settings = ReadSettings();
  c.printers.clear();
  PrinterInfo file;
  file.name = kFilePrinter;
  file.driver = "winspool";
  file.port = "FILE:";
  file.is_file_printer = true;
  std::vector<PrinterInfo> queues;
  if (c.settings.cups) queues = CupsQueues(c.settings.cups_wait_ms);
  bool any_default = std::any_of(queues.begin(), queues.end(), [](const PrinterInfo& p) { return p.is_default; });
  // The file printer is the default only when no queue claims to be.
  file.is_default = !any_default;
  c.printers.push_back(file);
  for (auto& q : queues) c.printers.push_back(q);
  return c;
}

}  // namespace

std::vector<PrinterInfo> Printers() {
  std::lock_guard<std::mutex> g(TheCache().mutex);
  return Loaded().printers;
}

void ReloadPrinters() {
  std::lock_guard<std::mutex> g(TheCache().mutex);
  // The old list stays in place until the next query, where Loaded() clears and rebuilds it.
  TheCache().loaded = false;
  cupsSetServer(nullptr);  // libcups keeps the server it first read: read CUPS_SERVER again
  SetFileDriver({});
}

Settings CurrentSettings() {
  std::lock_guard<std::mutex> g(TheCache().mutex);
  return Loaded().settings;
}

std::optional<PrinterInfo> FindPrinter(const std::string& device) {
  for (const PrinterInfo& p : Printers())
    if (kernel::EqualNoCase1252(p.name, device)) return p;
  return std::nullopt;
}

PrinterInfo DefaultPrinter() {
  auto all = Printers();
  for (const PrinterInfo& p : all)
    if (p.is_default) return p;
  // The list is never empty, since Loaded() puts the file printer in first, so front() is valid.
  return all.front();
}

// The table is built once and never changes, so pointers handed out by PaperById() stay valid.
const std::vector<Paper>& Papers() {
  static const std::vector<Paper> papers = {
      {DMPAPER_LETTER, "Letter 8 1/2 x 11 in", 2159, 2794},
      {DMPAPER_LEGAL, "Legal 8 1/2 x 14 in", 2159, 3556},
      {DMPAPER_A3, "A3 297 x 420 mm", 2970, 4200},
      {DMPAPER_A4, "A4 210 x 297 mm", 2100, 2970},
      {DMPAPER_A5, "A5 148 x 210 mm", 1480, 2100},
  };
  return papers;
}

const Paper* PaperById(short id) {
  for (const Paper& p : Papers())
    if (p.id == id) return &p;
  return nullptr;
}

short DefaultPaper() {
  // The locale's measurement system: 2 is the inch (LC_MEASUREMENT, glibc's extension).
  const char* lc = std::getenv("LC_ALL");
  // An empty variable counts as unset, and LC_ALL outranks LC_MEASUREMENT, which outranks LANG.
  // For example, en_US.UTF-8 contains "_US" and gives Letter.
  if (!lc || !*lc) lc = std::getenv("LC_MEASUREMENT");
  if (!lc || !*lc) lc = std::getenv("LANG");
  std::string l = lc ? lc : "";
  for (const char* inch : {"_US", "_CA", "_PH", "_MX", "_CL", "_CO", "_VE", "_PR"})
    if (l.find(inch) != std::string::npos) return DMPAPER_LETTER;
  return DMPAPER_A4;
}

PageGeometry GeometryFor(const PrinterInfo& printer, const DEVMODE* dm) {
  PageGeometry g;
  g.dpi = CurrentSettings().dpi;
  g.paper = DefaultPaper();
  if (dm) {
    // A DEVMODE field counts only when its dmFields bit is set. An unknown paper leaves the
    // default in place, and so do the negative DMRES_ quality codes, which aren't resolutions.
    if ((dm->dmFields & DM_ORIENTATION) && dm->dmOrientation == DMORIENT_LANDSCAPE) g.landscape = true;
    if ((dm->dmFields & DM_PAPERSIZE) && PaperById(dm->dmPaperSize)) g.paper = dm->dmPaperSize;
    if ((dm->dmFields & DM_PRINTQUALITY) && dm->dmPrintQuality >= 30 && dm->dmPrintQuality <= 1200)
      g.dpi = dm->dmPrintQuality;
  }
  // Never null: the paper is either one just found in the table or Letter or A4 from
  // DefaultPaper().
  const Paper* p = PaperById(g.paper);
  int w10 = p->width_mm10, h10 = p->height_mm10;
  if (g.landscape) std::swap(w10, h10);
  // Sizes are tenths of a millimetre, 254 to the inch. Portrait A4 at 300 dpi gives 2480 x 3508
  // pixels; a margin of 75 on each side leaves 2330 x 3358 printable, on a sheet of about 595.28 x
  // 841.89 points.
  g.phys_w = static_cast<int>(std::lround(w10 / 254.0 * g.dpi));
  g.phys_h = static_cast<int>(std::lround(h10 / 254.0 * g.dpi));
  g.offset_x = g.offset_y = static_cast<int>(std::lround(kMarginInch * g.dpi));
  g.printable_w = g.phys_w - 2 * g.offset_x;
  g.printable_h = g.phys_h - 2 * g.offset_y;
  g.sheet_w_pt = w10 / 254.0 * 72.0;
  g.sheet_h_pt = h10 / 254.0 * 72.0;
  return g;
}

void DefaultDevMode(const PrinterInfo& printer, DEVMODE* dm) {
  std::memset(dm, 0, sizeof *dm);
  // Copying one byte less than the field holds leaves the zero from memset as the terminator.
  std::strncpy(reinterpret_cast<char*>(dm->dmDeviceName), printer.name.c_str(), CCHDEVICENAME - 1);
  dm->dmSpecVersion = DM_SPECVERSION;
  dm->dmDriverVersion = 0x0100;
  dm->dmSize = sizeof(DEVMODE);
  dm->dmDriverExtra = 0;
  dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY | DM_YRESOLUTION | DM_COLOR;
  dm->dmOrientation = DMORIENT_PORTRAIT;
  dm->dmPaperSize = DefaultPaper();
  dm->dmScale = 100;
  dm->dmCopies = 1;
  // With DM_PRINTQUALITY set above, GeometryFor() reads this same resolution back from the
  // DEVMODE.
  dm->dmPrintQuality = static_cast<short>(CurrentSettings().dpi);
  dm->dmYResolution = static_cast<short>(CurrentSettings().dpi);
  dm->dmColor = DMCOLOR_COLOR;
}

std::string SpoolToCups(const PrinterInfo& printer, const std::string& pdf_path, const std::string& title, int copies,
                        short paper) {
  int wait = CurrentSettings().cups_wait_ms;
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, wait, nullptr);
  if (!http) return std::string("cannot reach the CUPS server ") + cupsServer();
  httpSetTimeout(http, wait / 1000.0, nullptr, nullptr);
  cups_option_t* options = nullptr;
  int n = 0;
  std::string copies_text = std::to_string(std::max(1, copies));
  // cupsAddOption returns the new option count, which has to be passed to the next call and
  // finally to cupsFreeOptions.
  n = cupsAddOption("copies", copies_text.c_str(), n, &options);
  const char* media = paper == DMPAPER_LETTER ? "na_letter_8.5x11in"
                      : paper == DMPAPER_LEGAL ? "na_legal_8.5x14in"
                      : paper == DMPAPER_A3    ? "iso_a3_297x420mm"
                      : paper == DMPAPER_A5    ? "iso_a5_148x210mm"
                                               : "iso_a4_210x297mm";
  n = cupsAddOption("media", media, n, &options);
  std::string utf8_title = kernel::Cp1252ToUtf8(title);
  int job = cupsPrintFile2(http, printer.port.c_str(), pdf_path.c_str(), utf8_title.c_str(), n, options);
  cupsFreeOptions(n, options);
  // A job id above zero means the queue accepted the job. The text is copied into a string before
  // the connection is closed.
  std::string error = job > 0 ? "" : cupsLastErrorString();
  // An empty string means success to the caller, so a failure without any text from CUPS needs
  // words of its own.
  if (job <= 0 && error.empty()) error = "the job was refused";
  httpClose(http);
  return error;
}

}  // namespace plat::print
