// The postcards of each place: the relief, from-space and city maps, the fact card, the flag and
// its parts, the captions and the spoken name, written into its folder; and the folder table.
#include "datakit/postcards.h"

#include <jpeglib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "datakit/citypopulation.h"
#include "datakit/countryfacts.h"
#include "datakit/dibfile.h"
#include "datakit/drawing.h"
#include "datakit/movies.h"
#include "datakit/wave.h"

namespace datakit {

namespace fs = std::filesystem;

namespace {

// Latin-1 letters U+00C0-U+00FF without their marks ("" for the two signs among them).
constexpr const char* kLatin1[64] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I", "D", "N", "O", "O", "O", "O",
    "O", "",  "O", "U", "U", "U", "U", "Y", "Th", "ss", "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e",
    "i", "i", "i", "i", "d", "n", "o", "o", "o", "o", "o", "",  "o", "u", "u", "u", "u", "y", "th", "y"};

std::string AsciiLetters(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const uint8_t c = uint8_t(utf8[i]);
    if (c < 0x80) {
      if (std::isalpha(c)) out += char(c);
      ++i;
      continue;
    }
    const size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    if (n == 2 && i + 1 < utf8.size()) {
      const uint32_t u = (c & 0x1Fu) << 6 | (uint8_t(utf8[i + 1]) & 0x3Fu);
      if (u >= 0xC0 && u <= 0xFF) out += kLatin1[u - 0xC0];
    }
    i += n;
  }
  return out;
}

bool WriteJpeg(const fs::path& path, const Drawing& picture, std::string* error) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(picture.width());
  cinfo.image_height = JDIMENSION(picture.height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 85, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(size_t(picture.width()) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    for (int x = 0; x < picture.width(); ++x) {
      const Rgb c = picture.At(x, int(cinfo.next_scanline));
      row[3 * size_t(x)] = c.r, row[3 * size_t(x) + 1] = c.g, row[3 * size_t(x) + 2] = c.b;
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  const fs::path temporary = path.string() + ".part";
  const bool ok = WriteFile(temporary, buffer, size, error) && CommitFile(temporary, path, error);
  std::free(buffer);
  return ok;
}

struct Bounds {
  double north, south, west, east;
};

// The country's box around its point: its outline where it is compact, else a window round the
// point (a territory strung out over an ocean, or one across the date line).
Bounds BoxOf(const Earth& earth, const CountryPlace& p) {
  const Country* c = earth.countries.Find(p.id);
  if (c && c->maxLon - c->minLon < 60 && c->maxLat - c->minLat < 40 && c->pixel != kSmallIsland) {
    const double mLat = std::max(1.0, (c->maxLat - c->minLat) * 0.15), mLon = std::max(1.0, (c->maxLon - c->minLon) * 0.15);
    return {std::min(89.0, c->maxLat + mLat), std::max(-89.0, c->minLat - mLat), c->minLon - mLon, c->maxLon + mLon};
  }
  return {std::min(89.0, p.latitude + 5.5), std::max(-89.0, p.latitude - 5.5), p.longitude - 7.3, p.longitude + 7.3};
}

// A plate carrée window over the box with the 416 x 312 shape, the box centred in it.
struct Window {
  double north, west, step;  // degrees a pixel
  void Geo(int x, int y, double* lat, double* lon) const {
    *lat = north - (y + 0.5) * step;
    *lon = west + (x + 0.5) * step;
    if (*lon > 180) *lon -= 360;
    if (*lon < -180) *lon += 360;
  }
  bool Pixel(double lat, double lon, double* x, double* y) const {
    double dx = lon - west;
    while (dx < 0) dx += 360;
    *x = dx / step - 0.5;
    *y = (north - lat) / step - 0.5;
    return *x >= 0 && *y >= 0 && *x < kPostcardWidth && *y < kPostcardHeight;
  }
};

Window WindowOf(const Bounds& b) {
  const double h = b.north - b.south, w = b.east - b.west;
  const double step = std::max(w / kPostcardWidth, h / kPostcardHeight);
  const double cLat = (b.north + b.south) / 2, cLon = (b.west + b.east) / 2;
  double north = std::min(90.0, cLat + step * kPostcardHeight / 2);
  if (north - step * kPostcardHeight < -90) north = -90 + step * kPostcardHeight;
  return {north, cLon - step * kPostcardWidth / 2, step};
}

// Whether a point lies on the country `c` (a small island by its outlines); none: false.
bool Inside(const Earth& earth, const Country* c, double lat, double lon) {
  if (!c) return false;
  if (c->pixel != kSmallIsland) return earth.CountryPixel(lat, lon) == c->pixel;
  for (size_t s : c->shapes)
    if (ShapeContains(earth.countries.shapes[s], lat, lon)) return true;
  return false;
}

// The country's relief, hillshaded, in a window round it; outside the country lightened.
Drawing ReliefMap(const Earth& earth, const CountryPlace& p, const Window& w, double lighten, bool outline) {
  Drawing c(kPostcardWidth, kPostcardHeight);
  std::vector<uint8_t> in(size_t(kPostcardWidth) * kPostcardHeight);
  const Country* country = earth.countries.Find(p.id);
  for (int y = 0; y < kPostcardHeight; ++y)
    for (int x = 0; x < kPostcardWidth; ++x) {
      double lat, lon;
      w.Geo(x, y, &lat, &lon);
      const bool mine = Inside(earth, country, lat, lon);
      in[size_t(y) * kPostcardWidth + size_t(x)] = mine;
      const Rgb relief = earth.Physical(lat, lon);
      c.Set(x, y, MixRgb(relief, {255, 255, 255}, mine ? lighten : std::min(0.85, lighten + 0.45)));
    }
  if (outline)
    for (int y = 1; y + 1 < kPostcardHeight; ++y)
      for (int x = 1; x + 1 < kPostcardWidth; ++x) {
        const size_t at = size_t(y) * kPostcardWidth + size_t(x);
        if (in[at] && (!in[at - 1] || !in[at + 1] || !in[at - kPostcardWidth] || !in[at + kPostcardWidth]))
          c.Set(x, y, {120, 20, 20});
      }
  return c;
}

// The country seen from space: day imagery on a globe centred on its point, its land outlined.
Drawing FromSpace(const Earth& earth, const CountryPlace& p) {
  constexpr double kRadius = 146, cx = kPostcardWidth / 2.0, cy = kPostcardHeight / 2.0;
  Drawing c(kPostcardWidth, kPostcardHeight, {4, 6, 16});
  c.Globe(cx, cy, kRadius, p.latitude, p.longitude, [&](double a, double b) { return earth.Day(a, b); });
  const Country* country = earth.countries.Find(p.id);
  if (!country || country->pixel == kSmallIsland) {
    c.Ring(cx, cy, 9, 2, {255, 220, 60});  // a small island: a ring round it
    return c;
  }
  // Which pixels' centres fall on the country, then its edge among them.
  const double la0 = p.latitude * M_PI / 180, lo0 = p.longitude * M_PI / 180;
  std::vector<uint8_t> in(size_t(kPostcardWidth) * kPostcardHeight, 0);
  for (int y = 0; y < kPostcardHeight; ++y)
    for (int x = 0; x < kPostcardWidth; ++x) {
      const double dx = (x + 0.5 - cx) / kRadius, dy = (y + 0.5 - cy) / kRadius, d2 = dx * dx + dy * dy;
      if (d2 > 1) continue;
      const double z = std::sqrt(1 - d2);
      const double lat = std::asin(std::clamp(-dy * std::cos(la0) + z * std::sin(la0), -1.0, 1.0)) * 180 / M_PI;
      double lon = (lo0 + std::atan2(dx, z * std::cos(la0) + dy * std::sin(la0))) * 180 / M_PI;
      if (lon > 180) lon -= 360;
      if (lon < -180) lon += 360;
      in[size_t(y) * kPostcardWidth + size_t(x)] = earth.CountryPixel(lat, lon) == country->pixel;
    }
  for (int y = 1; y + 1 < kPostcardHeight; ++y)
    for (int x = 1; x + 1 < kPostcardWidth; ++x) {
      const size_t at = size_t(y) * kPostcardWidth + size_t(x);
      if (in[at] && (!in[at - 1] || !in[at + 1] || !in[at - kPostcardWidth] || !in[at + kPostcardWidth]))
        c.Set(x, y, {255, 220, 60});
    }
  return c;
}

struct City {
  std::string name;
  double lat, lon;
  long population;
  bool capital;
};

// The relief map with the capital (a star-like square) and the largest cities (dots), named.
Drawing CityMap(const Earth& earth, const CountryPlace& p, const std::vector<City>& cities) {
  const Window w = WindowOf(BoxOf(earth, p));
  Drawing c = ReliefMap(earth, p, w, 0.1, true);
  int shown = 0;
  for (const City& city : cities) {
    double x, y;
    if (!w.Pixel(city.lat, city.lon, &x, &y) || (!city.capital && shown >= 5)) continue;
    if (!city.capital) ++shown;
    if (city.capital) {
      c.Fill({int(x) - 3, int(y) - 3, 7, 7}, {200, 20, 20});
      c.Frame({int(x) - 4, int(y) - 4, 9, 9}, {255, 255, 255});
    } else {
      c.Disc(x, y, 3, {20, 20, 20});
      c.Disc(x, y, 1.6, {255, 255, 255});
    }
    const int tx = int(x) + 7, ty = int(y) + 4;
    c.Text(city.name, tx + 1, ty + 1, 11, city.capital, {255, 255, 255});
    c.Text(city.name, tx, ty, 11, city.capital, {20, 20, 20});
  }
  return c;
}

std::string Grouped(long n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// The highest cell of the heights grid on the country's land, and the country's area from its
// outlines.
struct Measured {
  double areaKm2 = 0;
  bool highest = false;
  double metres = 0, latitude = 0, longitude = 0;
};

Measured Measure(const Earth& earth, const CountryPlace& p) {
  Measured m;
  const Country* c = earth.countries.Find(p.id);
  if (!c) return m;
  for (size_t s : c->shapes) m.areaKm2 += earth.countries.shapes[s].areaKm2;
  const EarthGrid& g = earth.elevation;
  const int r0 = std::max(0, int(std::floor((g.north - c->maxLat) / g.step)) - 1);
  const int r1 = std::min(g.height - 1, int(std::ceil((g.north - c->minLat) / g.step)) + 1);
  const int k0 = int(std::floor((c->minLon - g.west) / g.step)) - 1, k1 = int(std::ceil((c->maxLon - g.west) / g.step)) + 1;
  for (int r = r0; r <= r1; ++r)
    for (int k = std::max(0, k0); k <= std::min(g.width - 1, k1); ++k) {
      const double lat = g.north - g.step * (r + 0.5), lon = g.west + g.step * (k + 0.5);
      const float v = g.At(k, r);
      if ((!m.highest || v > m.metres) && Inside(earth, c, lat, lon)) {
        m.highest = true;
        m.metres = v, m.latitude = lat, m.longitude = lon;
      }
    }
  return m;
}

std::string Degrees(double lat, double lon) {
  char b[64];
  std::snprintf(b, sizeof b, "%.1f\xC2\xB0%s %.1f\xC2\xB0%s", std::fabs(lat), lat < 0 ? "S" : "N", std::fabs(lon),
                lon < 0 ? "W" : "E");
  return b;
}

std::string FactSources(const CountryPlace& p, const CountryFacts* facts) {
  if (!facts) return "Measured on Natural Earth and ETOPO5; no other facts in the installed sources";
  return p.id > 51 ? "Facts: world-countries (ODbL 1.0), Gapminder; measured on Natural Earth and ETOPO5"
                   : "Facts: R state.x77, SimpleMaps; measured on Natural Earth and ETOPO5";
}

// The fact card: the flag, the capital, the population with its year and source, the area and
// the highest cell the kit computes, the neighbours, languages and currency.
Drawing FactCard(const Earth& earth, const CountryPlace& p, const Drawing& flag, const CountryFacts* facts) {
  Drawing c(kPostcardWidth, kPostcardHeight, {246, 241, 228});
  c.Frame({0, 0, kPostcardWidth, kPostcardHeight}, {150, 130, 100});
  // The flag at 96 pixels wide, framed.
  const int fw = 96, fh = std::max(1, flag.height() * fw / flag.width());
  for (int y = 0; y < fh; ++y)
    for (int x = 0; x < fw; ++x) {
      int acc[3] = {0, 0, 0}, n = 0;
      for (int sy = y * flag.height() / fh; sy < std::max(y * flag.height() / fh + 1, (y + 1) * flag.height() / fh); ++sy)
        for (int sx = x * flag.width() / fw; sx < std::max(x * flag.width() / fw + 1, (x + 1) * flag.width() / fw); ++sx) {
          const Rgb v = flag.At(sx, sy);
          acc[0] += v.r, acc[1] += v.g, acc[2] += v.b, ++n;
        }
      c.Set(14 + x, 14 + y, {uint8_t(acc[0] / n), uint8_t(acc[1] / n), uint8_t(acc[2] / n)});
    }
  c.Frame({13, 13, fw + 2, fh + 2}, {60, 60, 60});
  int y = 36;
  for (const std::string& line : Drawing::Wrap(p.name, 20, true, kPostcardWidth - 170)) {
    c.Text(line, 156, y, 20, true, {40, 30, 20});
    y += 24;
  }
  const Measured m = Measure(earth, p);
  std::vector<std::pair<std::string, std::string>> rows;
  if (facts && !facts->capital.empty()) rows.push_back({"Capital", facts->capital});
  rows.push_back({"Population", facts && facts->population > 0
                                    ? Grouped(facts->population) + " (" + std::to_string(facts->populationYear) + ", " +
                                          facts->populationSource + ")"
                                    : "not in the installed sources"});
  if (m.areaKm2 > 0)
    rows.push_back({"Area", Grouped(std::lround(m.areaKm2)) + " km\xC2\xB2 (all its parts, measured on the Natural Earth outlines)"});
  if (m.highest)
    rows.push_back({"Highest grid cell", Grouped(std::lround(m.metres)) + " m at " + Degrees(m.latitude, m.longitude) +
                                             " (ETOPO5 5\xE2\x80\xB2 mean, below the summit)"});
  if (facts && p.id > 51) {
    std::string list;
    for (const std::string& n : facts->neighbours) list += (list.empty() ? "" : ", ") + n;
    rows.push_back({"Neighbours", list.empty() ? "none by land" : list});
    if (!facts->languages.empty()) rows.push_back({"Languages", facts->languages});
    if (!facts->currency.empty()) rows.push_back({"Currency", facts->currency});
  }
  y = std::max(y, 14 + fh + 24);
  for (const auto& [label, value] : rows) {
    const int indent = 124, lineHeight = 14;
    std::vector<std::string> lines = Drawing::Wrap(value, 11, false, kPostcardWidth - indent - 14);
    if (lines.size() > 3) {
      lines.resize(3);
      lines.back() += " \xE2\x80\xA6";
    }
    // A row that would run into the source line is left out whole.
    if (lines.empty() || y + lineHeight * int(lines.size() - 1) > kPostcardHeight - 26) break;
    c.Text(label, 14, y, 11, true, {90, 60, 30});
    for (const std::string& l : lines) {
      c.Text(l, indent, y, 11, false, {30, 30, 30});
      y += lineHeight;
    }
    y += 3;
  }
  c.Text(FactSources(p, facts), 14, kPostcardHeight - 10, 9, false, {110, 100, 90});
  return c;
}

// A flag picture 300 pixels wide over white: height by the picture's aspect (at most 200).
Drawing FlagDrawing(const RgbaImage& image) {
  const int h = std::clamp(int(std::lround(300.0 * image.height / image.width)), 1, 200);
  Drawing flag(300, h, {255, 255, 255});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 300; ++x) {
      double acc[4] = {0, 0, 0, 0};
      for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
          const int sx = std::min(image.width - 1, int((x + (i + 0.5) / 2) * image.width / 300.0));
          const int sy = std::min(image.height - 1, int((y + (j + 0.5) / 2) * image.height / double(h)));
          const uint8_t* s = &image.pixels[(size_t(sy) * size_t(image.width) + size_t(sx)) * 4];
          for (int k = 0; k < 4; ++k) acc[k] += s[k];
        }
      const double a = acc[3] / 4 / 255;
      flag.Set(x, y, MixRgb({255, 255, 255}, {uint8_t(acc[0] / 4), uint8_t(acc[1] / 4), uint8_t(acc[2] / 4)}, a));
    }
  return flag;
}

// An SVG flag drawn by rsvg-convert at twice 300 pixels wide; `height` > 0 gives the flag its own
// proportions where the drawing's box has others.
bool SvgFlag(const fs::path& svg, const fs::path& png, int height, Drawing* flag, std::string* error) {
  std::vector<std::string> argv = {"rsvg-convert", "-w", "600"};
  if (height > 0) argv.insert(argv.end(), {"-h", std::to_string(2 * height)});
  argv.insert(argv.end(), {"-o", png.string(), svg.string()});
  RgbaImage image;
  const bool ok = RunTool(argv, error) && LoadPng(png, &image, error);
  fs::remove(png);
  if (!ok) return false;
  *flag = FlagDrawing(image);
  return true;
}

// The flag at 300 pixels wide (height by its aspect, at most 200), over white.
bool FlagPicture(const Kit& kit, const CountryPlace& p, const fs::path& work, Drawing* flag, std::string* error) {
  const fs::path svg = kit.NpmModule("svg-country-flags") / "svg" / (p.iso2 + ".svg");
  if (p.id > 51 && !p.iso2.empty() && fs::exists(svg)) return SvgFlag(svg, work / (p.iso2 + ".png"), 0, flag, error);
  RgbaImage image;
  if (p.id <= 51) {  // the US states and the District of Columbia
    std::string state;
    for (char ch : p.name) state += ch == ' ' ? '_' : char(std::tolower(static_cast<unsigned char>(ch)));
    const fs::path png = kit.cache / "pkgroot" / "kgeography-data" / "usr/share/kgeography/flags" / ("usa_" + state + ".png");
    if (fs::exists(png) && LoadPng(png, &image, error)) {
      *flag = FlagDrawing(image);
      return true;
    }
  }
  error->clear();
  // No flag among the installed sources: a plain card that says so.
  *flag = Drawing(300, 200, {245, 245, 245});
  flag->Frame({0, 0, 300, 200}, {120, 120, 120});
  flag->Text("flag not installed", 150, 105, 16, true, {90, 90, 90}, Align::Centre);
  return true;
}

}  // namespace

const std::vector<FlagList>& FlagLists() {
  // Where the flag sources hold the flags of a country's constituent parts. Northern Ireland has
  // no official flag of its own (the sources' "gb-nir" is the Union Flag or the banner of the
  // government dissolved in 1973), so it has none here.
  static const std::vector<FlagList> lists = {
      {"gb",
       "United Kingdom: the Union Flag",
       {{"svg-country-flags", "svg/gb-eng.svg", 0, "England: the Cross of St George"},
        {"svg-country-flags", "svg/gb-sct.svg", 0, "Scotland: the Saltire"},
        {"svg-country-flags", "svg/gb-wls.svg", 0, "Wales: the Red Dragon"}}},
      {"es",
       "Spain",
       {{"flag-icons", "flags/4x3/es-ct.svg", 200, "Catalonia (autonomous community)"},
        {"flag-icons", "flags/4x3/es-ga.svg", 200, "Galicia (autonomous community)"},
        {"flag-icons", "flags/4x3/es-pv.svg", 168, "Basque Country (autonomous community)"}}},
  };
  return lists;
}

std::string FlagNamesText(const FlagList& list) {
  // Lines end with CR LF: the F&lags menu ends a line at a carriage return, the flag page's
  // info line at either.
  std::string text = std::string(list.first) + "\r\n";
  for (const ExtraFlag& f : list.more) text += std::string(f.name) + "\r\n";
  return text;
}

namespace {

// Flags 2 and on ("flag2.bmp", ...) and their names ("flgnames.txt") where the sources hold them.
bool MoreFlags(const Kit& kit, const CountryPlace& p, const fs::path& folder, const Palette& palette,
               const ColourIndexer& indexer, std::string* error) {
  if (p.id <= 51) return true;
  for (const FlagList& list : FlagLists()) {
    if (p.iso2 != list.iso2) continue;
    for (size_t n = 0; n < list.more.size(); ++n) {
      const ExtraFlag& f = list.more[n];
      const fs::path svg = kit.NpmModule(f.package) / f.file;
      if (!fs::exists(svg)) {
        *error = "missing source " + svg.string() + " (npm package " + f.package + ")";
        return false;
      }
      const std::string name = "flag" + std::to_string(n + 2);
      Drawing flag(1, 1);
      if (!SvgFlag(svg, folder / (name + ".png"), f.height, &flag, error) ||
          !SaveBmp8(folder / (name + ".bmp"), flag.Indexed(indexer), flag.width(), flag.height(), palette, error))
        return false;
    }
    const std::string mac = ToMacRoman(FlagNamesText(list), list.first);
    const fs::path temporary = folder / "flgnames.part";
    return WriteText(temporary, mac, error) && CommitFile(temporary, folder / "flgnames.txt", error);
  }
  return true;
}

bool OneFolder(const Kit& kit, const Earth& earth, const PostcardFolder& f, const std::vector<City>& cities,
               const CountryFacts* facts, const Palette& palette, const ColourIndexer& indexer, std::string* error) {
  const CountryPlace& p = *f.place;
  const fs::path folder = kit.Folder("postcard") / f.folder;
  fs::create_directories(folder);
  Drawing flag(1, 1);
  if (!FlagPicture(kit, p, folder, &flag, error)) return false;
  // The cards and their captions.
  std::vector<Drawing> cards = {FromSpace(earth, p)};
  std::string captions = p.name + " seen from space (NASA Blue Marble imagery)\n";
  if (kit.full()) {
    cards.push_back(CityMap(earth, p, cities));
    captions += p.name + ": relief (NOAA ETOPO5) with the capital and the largest cities (SimpleMaps)\n";
    cards.push_back(FactCard(earth, p, flag, facts));
    captions += p.name + ": " + FactSources(p, facts) + "\n";
  }
  MovieSpec spec{folder / "postcard.avi", kPostcardWidth, kPostcardHeight, int(cards.size()), plat::vfw::AviCodec::Png,
                 PaletteWords(palette)};
  if (!WriteMovie(spec, 1, [&](int n, uint8_t* px) {
        const std::vector<uint8_t> indices = cards[size_t(n)].Indexed(indexer);
        std::copy(indices.begin(), indices.end(), px);
      },
                  error))
    return false;
  const std::string mac = ToMacRoman(captions, captions);
  const fs::path temporary = folder / "captions.part";
  if (!WriteText(temporary, mac, error) || !CommitFile(temporary, folder / "captions.txt", error)) return false;
  // The flag page's texture: the relief, lightened so the flag stands out.
  if (!WriteJpeg(folder / "type.jpg", ReliefMap(earth, p, WindowOf(BoxOf(earth, p)), 0.55, false), error)) return false;
  if (!SaveBmp8(folder / "flag.bmp", flag.Indexed(indexer), flag.width(), flag.height(), palette, error)) return false;
  if (!MoreFlags(kit, p, folder, palette, indexer, error)) return false;
  // The name, spoken in under two seconds: the synthesiser's silence at both ends cut, and a
  // long name said faster.
  const fs::path spoken = folder / "country.part.wav";
  Wave wave;
  for (const char* speed : {"150", "185", "230"}) {
    if (!RunTool({"espeak-ng", "-v", "en-us", "-s", speed, "-w", spoken.string(), p.name}, error)) return false;
    if (!ReadWave(spoken, &wave, error)) return false;
    fs::remove(spoken);
    size_t first = 0, last = wave.samples.size();
    while (first < last && std::abs(int(wave.samples[first])) < 200) ++first;
    while (last > first && std::abs(int(wave.samples[last - 1])) < 200) --last;
    const size_t margin = size_t(wave.rate) / 40;
    first = first > margin ? first - margin : 0;
    last = std::min(wave.samples.size(), last + margin);
    wave.samples = std::vector<int16_t>(wave.samples.begin() + std::ptrdiff_t(first), wave.samples.begin() + std::ptrdiff_t(last));
    if (wave.Seconds() < 1.9) break;
  }
  if (wave.Seconds() >= 2.0) {
    *error = "country.wav of " + p.name + ": the name takes two seconds or more";
    return false;
  }
  Normalise(&wave, 0.8);
  return WriteWave(folder / "country.wav", wave, error);
}

}  // namespace

std::vector<PostcardFolder> PostcardFolders(const std::vector<CountryPlace>& places) {
  std::vector<PostcardFolder> out;
  std::set<std::string> taken;
  for (const CountryPlace& p : places) {
    // Of the groups only the countries made of parts that have a flag (the United States,
    // Germany) get a folder: their flag picons lead to their postcards.
    if ((p.id >= kFirstGroup && p.iso2.empty()) || p.nameIndex <= 0 || p.name.empty()) continue;
    std::string letters = AsciiLetters(p.name);
    if (letters.empty()) continue;
    std::string name = letters.substr(0, 8);
    // Two names that begin alike: the last letter steps on until the folder is free.
    for (char last = 'A'; !taken.insert(name).second && last <= 'Z'; ++last) name = letters.substr(0, 7) + last;
    out.push_back({p.nameIndex, name, &p});
    if (int(out.size()) == kPostcardRecords) break;
  }
  return out;
}

std::vector<uint8_t> EncodePostcardTable(const std::vector<PostcardFolder>& folders) {
  std::vector<uint8_t> t;
  for (int r = 0; r < kPostcardRecords; ++r) {
    const PostcardFolder* f = r < int(folders.size()) ? &folders[size_t(r)] : nullptr;
    PutLe16(t, uint16_t(int16_t(f ? f->nameId : -1)));
    std::string name = f ? f->folder : "";
    name.resize(8, ' ');
    t.insert(t.end(), name.begin(), name.end());
    t.push_back(0);
  }
  return t;
}

bool WritePostcards(const Kit& kit, const Earth& earth, const std::vector<CountryPlace>& places,
                    const Palette& palette, const ColourIndexer& indexer, std::string* rc, std::string* error) {
  const std::vector<PostcardFolder> folders = PostcardFolders(places);
  if (!WriteFile(kit.Resources() / "postcards.bin", EncodePostcardTable(folders), error)) return false;
  *rc += "27200 RCDATA \"postcards.bin\"\r\n";
  // Cities by country for the relief cards.
  std::map<std::string, std::vector<City>> byCountry;
  std::map<std::string, CountryFacts> facts, states;  // by alpha-2 code; the US states by name
  if (kit.full()) {
    std::vector<GazetteerCity> gazetteer;
    if (!LoadCities(kit, &gazetteer, error)) return false;
    for (const GazetteerCity& g : gazetteer) {
      std::string iso = g.iso2;
      for (char& ch : iso) ch = char(std::tolower(static_cast<unsigned char>(ch)));
      byCountry[iso].push_back({g.name, g.latitude, g.longitude, g.population, g.capital == "primary"});
    }
    if (!LoadWorldCountries(kit.NpmModule("world-countries") / "countries.json", &facts, error) ||
        !AddGapminderPopulations(kit, kit.NpmModule("world-countries") / "countries.json", &facts, error) ||
        !LoadStateFacts(kit, gazetteer, &states, error))
      return false;
    for (auto& [iso, list] : byCountry)
      std::stable_sort(list.begin(), list.end(), [](const City& a, const City& b) {
        if (a.capital != b.capital) return a.capital;
        return a.population > b.population;
      });
  }
  const std::vector<City> none;
  std::vector<std::string> errors(folders.size());
  // Each worker takes the next folder as it becomes free; every folder is made on its own, so
  // the files do not depend on which worker made them.
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < std::max(1, kit.threads); ++w)
    workers.emplace_back([&] {
      for (size_t i; (i = next++) < folders.size();) {
        const CountryPlace& p = *folders[i].place;
        auto it = byCountry.find(p.iso2);
        auto known = p.id <= 51 ? states.find(p.name) : facts.find(p.iso2);
        OneFolder(kit, earth, folders[i], it == byCountry.end() || p.id <= 51 ? none : it->second,
                  known == (p.id <= 51 ? states.end() : facts.end()) ? nullptr : &known->second, palette, indexer,
                  &errors[i]);
      }
    });
  for (std::thread& w : workers) w.join();
  for (const std::string& e : errors)
    if (!e.empty()) {
      *error = e;
      return false;
    }
  return true;
}

}  // namespace datakit
