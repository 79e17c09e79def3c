// The layer's own settings that the backend reads: screen size, depth, scale and backend name.
#include "platform/backend/settings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "platform/backend/backend.h"
#include "platform/kernel/drives.h"

namespace plat::backend {
namespace {

// Builds the screen configuration from text the user supplies. For each setting the environment
// variable comes first, and platform.ini is consulted only when the variable is unset or empty.
// The text then goes to a parser that writes its result only on success, so a bad value keeps the
// default and adds a message to the config's error; it does not fall back to the file. Nothing is
// cached: each lookup opens the file again.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Reads a whole decimal number of at most 5 digits from text[*pos]; answers -1 when there is none.
int ReadNumber(const std::string& text, size_t* pos) {
  size_t start = *pos;
  int value = 0;
  while (*pos < text.size() && std::isdigit(static_cast<unsigned char>(text[*pos]))) {
    // "12345" is accepted; a sixth digit answers -1, which also keeps `value` far from overflow.
    if (*pos - start >= 5) return -1;
    value = value * 10 + (text[*pos] - '0');
    ++*pos;
  }
  return *pos == start ? -1 : value;
}

bool ParseScale(const std::string& text, int* out) {
  std::string t = Trim(text);
  // "0" passes too and leaves the choice to the display. The match is exact after trimming, so
  // "02" and "2x" are refused.
  if (t == "1" || t == "2" || t == "0") {
    *out = t[0] - '0';
    return true;
  }
  return false;
}

std::string Getenv(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

void AddError(std::string* error, const std::string& what) {
  if (!error->empty()) *error += "; ";
  *error += what;
}

}  // namespace

// " 1024X768 " gives 1024, 768 and the default depth 32; "800x600x8" gives depth 8. Blanks around
// the inner x are refused. `out` is untouched unless everything is valid.
bool ParseScreenValue(const std::string& text, ScreenConfig* out) {
  std::string t = Lower(Trim(text));
  size_t pos = 0;
  int w = ReadNumber(t, &pos);
  if (w < 0 || pos >= t.size() || t[pos] != 'x') return false;
  ++pos;
  int h = ReadNumber(t, &pos);
  if (h < 0) return false;
  int bpp = 32;
  if (pos < t.size()) {
    if (t[pos] != 'x') return false;
    ++pos;
    bpp = ReadNumber(t, &pos);
    // Catches both a dangling x, as in "800x600x", and text after the depth.
    if (bpp < 0 || pos != t.size()) return false;
  }
  if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
  if (bpp != 4 && bpp != 8 && bpp != 15 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  out->width = w;
  out->height = h;
  out->bpp = bpp;
  return true;
}

std::string SettingsFilePath() { return plat::kernel::LayerSettingsPath(); }

// The first match wins. Keys ahead of any section header are skipped, and a ';' after a value
// stays part of it, since comments are recognised only at the start of a line.
std::string ReadLayerSetting(const std::string& path, const char* key) {
  if (path.empty()) return "";
  std::ifstream in(path);
  if (!in) return "";
  std::string line, section, want = Lower(key);
  while (std::getline(in, line)) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    if (t[0] == '[') {
      size_t end = t.find(']');
      // For "[Layer]" the bracket is at 6, so 5 characters from index 1 are taken. Without a
      // closing bracket the rest of the line is the name.
      section = Lower(Trim(t.substr(1, end == std::string::npos ? std::string::npos : end - 1)));
      continue;
    }
    if (section != "layer") continue;
    size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    // Only the first '=' splits, so a value may contain more of them. An empty value looks the
    // same to the caller as a missing key.
    if (Lower(Trim(t.substr(0, eq))) == want) return Trim(t.substr(eq + 1));
  }
  return "";
}

ScreenConfig ScreenSettings() {
  ScreenConfig config;
  std::string file = SettingsFilePath();

  std::string screen = Getenv("ORBEL_SCREEN");
  const char* screen_from = "ORBEL_SCREEN";
  if (screen.empty()) {
    screen = ReadLayerSetting(file, "Screen");
    screen_from = "Screen= in platform.ini";
  }
  if (!screen.empty() && !ParseScreenValue(screen, &config))
    AddError(&config.error, std::string(screen_from) + " \"" + screen +
                                "\" is not WIDTHxHEIGHT[x8|x32] (16 to 8192 a side); using 800x600x32");

  std::string scale = Getenv("ORBEL_SCALE");
  const char* scale_from = "ORBEL_SCALE";
  if (scale.empty()) {
    scale = ReadLayerSetting(file, "Scale");
    scale_from = "Scale= in platform.ini";
  }
  if (!scale.empty() && !ParseScale(scale, &config.scale))
    AddError(&config.error, std::string(scale_from) + " \"" + scale + "\" is not 1 or 2; choosing for the display");
  return config;
}

}  // namespace plat::backend
