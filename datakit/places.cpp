// The place tables of the installation. Sections, in order: the gazetteer's reader and the
// cities' names (Mac Roman, the program's names for a city); the cities chosen around the anchor
// records; countries, territories and groups (points inside a country, the group lists and their
// checks); WritePlaceTables and the steps it builds the tables in.
#include "datakit/places.h"

#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "datakit/citypopulation.h"
#include "datakit/earth.h"
#include "datakit/kit.h"

namespace datakit {

namespace {

// ---- a reader for the gazetteer: an array of flat objects of string values ------------------

struct Json {
  const std::string& s;
  size_t pos = 0;
  bool ok = true;

  void Space() {
    while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
  }
  bool Eat(char c) {
    Space();
    if (pos < s.size() && s[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  static void PutUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  std::string String() {
    std::string out;
    if (!Eat('"')) {
      ok = false;
      return out;
    }
    while (pos < s.size() && s[pos] != '"') {
      char c = s[pos++];
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos >= s.size()) break;
      char e = s[pos++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'u':
          if (pos + 4 <= s.size()) {
            PutUtf8(out, static_cast<uint32_t>(std::stoul(s.substr(pos, 4), nullptr, 16)));
            pos += 4;
          }
          break;
        default: out += e;
      }
    }
    if (pos >= s.size()) ok = false;
    ++pos;
    return out;
  }
  // A value that is not a string (a number, null) is kept as its text.
  std::string Value() {
    Space();
    if (pos < s.size() && s[pos] == '"') return String();
    size_t start = pos;
    while (pos < s.size() && s[pos] != ',' && s[pos] != '}') ++pos;
    std::string v = s.substr(start, pos - start);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.pop_back();
    return v;
  }
};

const std::map<std::string, std::string>& StateCodes() {
  static const std::map<std::string, std::string> codes = {
      {"Alabama", "AL"},        {"Alaska", "AK"},       {"Arizona", "AZ"},        {"Arkansas", "AR"},
      {"California", "CA"},     {"Colorado", "CO"},     {"Connecticut", "CT"},    {"Delaware", "DE"},
      {"District of Columbia", "DC"}, {"Florida", "FL"}, {"Georgia", "GA"},       {"Hawaii", "HI"},
      {"Idaho", "ID"},          {"Illinois", "IL"},     {"Indiana", "IN"},        {"Iowa", "IA"},
      {"Kansas", "KS"},         {"Kentucky", "KY"},     {"Louisiana", "LA"},      {"Maine", "ME"},
      {"Maryland", "MD"},       {"Massachusetts", "MA"}, {"Michigan", "MI"},      {"Minnesota", "MN"},
      {"Mississippi", "MS"},    {"Missouri", "MO"},     {"Montana", "MT"},        {"Nebraska", "NE"},
      {"Nevada", "NV"},         {"New Hampshire", "NH"}, {"New Jersey", "NJ"},    {"New Mexico", "NM"},
      {"New York", "NY"},       {"North Carolina", "NC"}, {"North Dakota", "ND"}, {"Ohio", "OH"},
      {"Oklahoma", "OK"},       {"Oregon", "OR"},       {"Pennsylvania", "PA"},   {"Rhode Island", "RI"},
      {"South Carolina", "SC"}, {"South Dakota", "SD"}, {"Tennessee", "TN"},      {"Texas", "TX"},
      {"Utah", "UT"},           {"Vermont", "VT"},      {"Virginia", "VA"},       {"Washington", "WA"},
      {"West Virginia", "WV"},  {"Wisconsin", "WI"},    {"Wyoming", "WY"}};
  return codes;
}

std::string Britain(const CountryTable& countries, double lat, double lon) {
  static const std::map<std::string, std::string> kParts = {
      {"ENG", "England"}, {"SCT", "Scotland"}, {"WLS", "Wales"}, {"NIR", "Northern Ireland"}};
  for (const Shape& s : countries.britain)
    if (ShapeContains(s, lat, lon)) {
      auto it = kParts.find(s.iso3);
      if (it != kParts.end()) return it->second;
    }
  return "United Kingdom";
}

BinaryAngle Angle(double degrees) { return DegreesToBinaryAngle(degrees); }

int LowerChar(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

}  // namespace

bool NameLess(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int x = LowerChar(static_cast<unsigned char>(a[i])), y = LowerChar(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

bool LoadGazetteer(const std::filesystem::path& json, std::vector<GazetteerCity>* cities, std::string* error) {
  std::ifstream f(json, std::ios::binary);
  if (!f) {
    *error = "cannot open " + json.string() + " (run scripts/setup)";
    return false;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  const std::string text = ss.str();
  Json j{text};
  if (!j.Eat('[')) {
    *error = json.string() + ": not a JSON array";
    return false;
  }
  while (j.ok && j.Eat('{')) {
    std::map<std::string, std::string> o;
    while (j.ok && !j.Eat('}')) {
      std::string key = j.String();
      if (!j.Eat(':')) j.ok = false;
      o[key] = j.Value();
      j.Eat(',');
    }
    j.Eat(',');
    GazetteerCity c;
    c.name = o["city"];
    c.ascii = o["city_ascii"];
    c.country = o["country"];
    c.iso2 = o["iso2"];
    c.admin = o["admin_name"];
    c.capital = o["capital"];
    char* end = nullptr;
    c.latitude = std::strtod(o["lat"].c_str(), &end);
    c.longitude = std::strtod(o["lng"].c_str(), &end);
    c.population = std::strtol(o["population"].c_str(), &end, 10);
    if (!c.name.empty() && std::fabs(c.latitude) <= 90 && std::fabs(c.longitude) <= 180) cities->push_back(c);
  }
  if (!j.ok || cities->empty()) {
    *error = json.string() + ": malformed city list";
    return false;
  }
  return true;
}

std::string ProgramCityName(const GazetteerCity& c) {
  // Names in force on the installation's date where the gazetteer keeps an older one. Mumbai
  // alone keeps its older name: the program's story city 372 is "Bombay", and the list's
  // alphabetical numbering puts it there.
  static const std::map<std::string, std::string> kRenamed = {{"Nur-Sultan", "Astana"}, {"Rangoon", "Yangon"}};
  std::string name = c.name;
  if (auto it = kRenamed.find(c.ascii); it != kRenamed.end()) name = it->second;
  if (c.iso2 == "IN" && c.ascii == "Mumbai") name = "Bombay";
  if (c.iso2 == "US") {
    auto it = StateCodes().find(c.admin);
    if (it != StateCodes().end()) name += ", " + it->second;
  }
  return name;
}

namespace {

// One character in Mac Roman, or "" when the character set has none.
std::string MacRomanChar(const std::string& utf8) {
  iconv_t cd = iconv_open("MACINTOSH", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "";
  char out[8];
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size(), outLeft = sizeof out;
  char* o = out;
  size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1) || inLeft != 0) return "";
  return std::string(out, sizeof out - outLeft);
}

// Latin letters Mac Roman lacks, by code point from U+0100: the letter without its mark.
constexpr const char* kLatinExtendedA[128] = {
    "A", "a", "A", "a", "A", "a", "C", "c", "C", "c", "C", "c", "C", "c", "D", "d", "D", "d", "E", "e", "E", "e",
    "E", "e", "E", "e", "E", "e", "G", "g", "G", "g", "G", "g", "G", "g", "H", "h", "H", "h", "I", "i", "I", "i",
    "I", "i", "I", "i", "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L", "l", "L", "l", "L", "l", "L",
    "l", "N", "n", "N", "n", "N", "n", "n", "N", "n", "O", "o", "O", "o", "O", "o", "OE", "oe", "R", "r", "R", "r",
    "R", "r", "S", "s", "S", "s", "S", "s", "S", "s", "T", "t", "T", "t", "T", "t", "U", "u", "U", "u", "U", "u",
    "U", "u", "U", "u", "U", "u", "W", "w", "Y", "y", "Y", "Z", "z", "Z", "z", "Z", "z", "s"};

}  // namespace

std::string ToMacRoman(const std::string& utf8, const std::string& fallback) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const uint8_t lead = uint8_t(utf8[i]);
    const size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    const std::string one = utf8.substr(i, n);
    i += n;
    if (n == 1) {
      out += one;
      continue;
    }
    uint32_t u = lead & (0x7F >> n);
    for (size_t k = 1; k < one.size(); ++k) u = u << 6 | (uint8_t(one[k]) & 0x3F);
    // The turned and raised commas some transliterations use are the typographic quotes.
    if (u == 0x02BB || u == 0x02BD) u = 0x2018;
    if (u == 0x02BC || u == 0x02BE) u = 0x2019;
    if (u == 0x2018) {
      out += '\xD4';
      continue;
    }
    if (u == 0x2019) {
      out += '\xD5';
      continue;
    }
    if (std::string mac = MacRomanChar(one); !mac.empty()) {
      out += mac;
      continue;
    }
    if (u >= 0x100 && u < 0x180) {
      out += kLatinExtendedA[u - 0x100];
      continue;
    }
    if (u == 0x0219 || u == 0x0218 || u == 0x021B || u == 0x021A) {  // comma-below s and t
      out += (u == 0x0218 ? 'S' : u == 0x0219 ? 's' : u == 0x021A ? 'T' : 't');
      continue;
    }
    // Anything else: the plain-letter spelling, its backquotes read as opening quotes.
    std::string plain;
    for (char ch : fallback) plain += ch == '`' ? '\xD4' : ch;
    return plain;
  }
  return out;
}

const std::vector<AnchorCity>& AnchorCities() {
  static const std::vector<AnchorCity> anchors = {{372, "Bombay"},        {463, "Cairo"},
                                                  {1666, "London (England)"}, {1927, "Moscow"},
                                                  {2038, "New York, NY"},   {2551, "San Francisco, CA"},
                                                  {2958, "Tokyo"}};
  return anchors;
}

// The home location's default and the London story place: 51.50 N, 0.1667 W.
constexpr BinaryAngle kLondonLatitude = 614418932, kLondonLongitude = -1988809;
constexpr int32_t kLondonPopulation = 7677719;

bool SelectCities(const std::vector<GazetteerCity>& gazetteer, const CountryTable& countries,
                  std::vector<placewriter::Place>* cities, std::string* error) {
  // Names as the program shows them; a name that two of the larger cities share takes the
  // country (for Britain its part) in brackets.
  // The larger cities, and every capital whatever its size.
  std::vector<const GazetteerCity*> all;
  for (const GazetteerCity& c : gazetteer)
    if (c.population > 0 || c.capital == "primary") all.push_back(&c);
  std::stable_sort(all.begin(), all.end(),
                   [](const GazetteerCity* a, const GazetteerCity* b) { return a->population > b->population; });
  std::vector<const GazetteerCity*> byPopulation;
  for (size_t i = 0; i < all.size(); ++i)
    if (i < 12000 || all[i]->capital == "primary") byPopulation.push_back(all[i]);
  std::map<std::string, int> seen;
  const size_t considered = byPopulation.size();
  for (size_t i = 0; i < considered; ++i) ++seen[ProgramCityName(*byPopulation[i])];

  struct Candidate {
    std::string name;  // Mac Roman
    const GazetteerCity* city;
  };
  std::vector<Candidate> candidates;
  std::set<std::string> taken;
  for (size_t i = 0; i < considered; ++i) {
    const GazetteerCity& c = *byPopulation[i];
    std::string name = ProgramCityName(c), ascii = name == c.name ? c.ascii : name;
    if (c.iso2 != "US" && seen[name] > 1) {
      std::string where = c.iso2 == "GB" ? Britain(countries, c.latitude, c.longitude) : c.country;
      name += " (" + where + ")";
      ascii += " (" + where + ")";
    }
    std::string mac = ToMacRoman(name, ascii);
    if (mac.size() > 40 || !taken.insert(mac).second) continue;  // the most populous keeps a name
    candidates.push_back({mac, &c});
  }

  // Between two anchors exactly as many cities as their numbers leave room for, the most
  // populous first.
  const auto& anchors = AnchorCities();
  std::vector<Candidate> chosen;
  std::string low;
  int number = 1;
  for (size_t a = 0; a <= anchors.size(); ++a) {
    const bool last = a == anchors.size();
    std::string high = last ? std::string() : anchors[a].name;
    int want = (last ? kCityCount + 1 : anchors[a].number) - number;
    int got = 0;
    // Capitals first, then the most populous of the rest.
    for (bool capitals : {true, false})
      for (const Candidate& c : candidates) {
        if (got == want) break;
        if ((c.city->capital == "primary") != capitals) continue;
        bool above = low.empty() || NameLess(low, c.name);
        bool below = last || NameLess(c.name, high);
        if (above && below && c.name != high) {
          chosen.push_back(c);
          ++got;
        }
      }
    if (got == want)
      for (const Candidate& c : candidates)
        if (c.city->capital == "primary" && (low.empty() || NameLess(low, c.name)) && (last || NameLess(c.name, high)) &&
            c.name != high && std::none_of(chosen.begin(), chosen.end(), [&](const Candidate& x) { return x.city == c.city; })) {
          *error = "no room for the capital " + c.name + " among the cities";
          return false;
        }
    if (got != want) {
      *error = "the gazetteer has too few cities between \"" + low + "\" and \"" + high + "\"";
      return false;
    }
    number += want;
    if (last) break;
    auto it = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) { return c.name == high; });
    if (it == candidates.end()) {
      *error = std::string("the gazetteer has no city the program knows as \"") + high + "\"";
      return false;
    }
    chosen.push_back(*it);
    ++number;
    low = high;
  }
  std::stable_sort(chosen.begin(), chosen.end(), [](const Candidate& a, const Candidate& b) { return NameLess(a.name, b.name); });
  cities->clear();
  for (const Candidate& c : chosen) {
    placewriter::Place p;
    p.name = c.name;
    p.latitude = Angle(c.city->latitude);
    p.longitude = Angle(c.city->longitude);
    p.value = static_cast<int32_t>(std::min<long>(c.city->population, INT32_MAX));
    p.code = kCodeCity;
    p.mapPinField = c.city->capital == "primary" ? 1 : (c.city->capital == "admin" ? 2 : 0);
    // London is the program's home and story city at a position (and with a population) of its
    // own: the record says the same, so going to the story place selects the place it shows.
    if (p.name == "London (England)") {
      p.latitude = kLondonLatitude;
      p.longitude = kLondonLongitude;
      p.value = kLondonPopulation;
    }
    cities->push_back(p);
  }
  return true;
}

namespace {

// ---- countries, territories and groups ---------------------------------------------------------

struct Vec {
  double x = 0, y = 0, z = 0;
  void Add(double lat, double lon, double w) {
    double a = lat * M_PI / 180, b = lon * M_PI / 180;
    x += w * std::cos(a) * std::cos(b);
    y += w * std::cos(a) * std::sin(b);
    z += w * std::sin(a);
  }
  void Add(const Vec& v) {
    x += v.x;
    y += v.y;
    z += v.z;
  }
  bool Empty() const { return x == 0 && y == 0 && z == 0; }
  double Latitude() const { return std::atan2(z, std::sqrt(x * x + y * y)) * 180 / M_PI; }
  double Longitude() const { return std::atan2(y, x) * 180 / M_PI; }
};

Vec Unit(const Vec& v) {
  const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (n == 0) return v;
  return {v.x / n, v.y / n, v.z / n};
}


// Even-odd test of a point against one ring.
bool RingContains(const Ring& r, double lat, double lon) {
  bool in = false;
  for (size_t i = 0, j = r.lon.size() - 1; i < r.lon.size(); j = i++)
    if ((r.lat[i] > lat) != (r.lat[j] > lat) && lon < (r.lon[j] - r.lon[i]) * (lat - r.lat[i]) / (r.lat[j] - r.lat[i]) + r.lon[i])
      in = !in;
  return in;
}

// A point well inside a country's largest polygon: the point of that ring farthest from its
// edges (a grid search refined around the best point), in degrees.
struct LabelPoint {
  double latitude = 0, longitude = 0;
  bool found = false;
};

double RingArea(const Ring& r) {
  double a = 0, lat0 = 0;
  for (double v : r.lat) lat0 += v;
  const double k = std::cos((r.lat.empty() ? 0 : lat0 / double(r.lat.size())) * M_PI / 180);
  for (size_t i = 0, j = r.lon.size() - 1; i < r.lon.size(); j = i++)
    a += (r.lon[j] * k) * r.lat[i] - (r.lon[i] * k) * r.lat[j];
  return std::abs(a / 2);
}

LabelPoint InnerPoint(const CountryTable& table, const Country& c) {
  const Shape* best = nullptr;
  const Ring* ring = nullptr;
  double area = -1;
  for (size_t si : c.shapes)
    for (const Ring& r : table.shapes[si].rings) {
      if (r.lon.size() < 3) continue;
      double a = RingArea(r);
      if (a > area) area = a, ring = &r, best = &table.shapes[si];
    }
  LabelPoint out;
  if (!ring) return out;
  // The ring and its shape's holes thinned to at most 800 vertices each for the distances.
  struct Seg { double x0, y0, x1, y1; };
  double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
  for (size_t i = 0; i < ring->lon.size(); ++i) {
    minLat = std::min(minLat, ring->lat[i]), maxLat = std::max(maxLat, ring->lat[i]);
    minLon = std::min(minLon, ring->lon[i]), maxLon = std::max(maxLon, ring->lon[i]);
  }
  const double k = std::cos((minLat + maxLat) / 2 * M_PI / 180);
  std::vector<Seg> edges;
  auto thin = [&](const Ring& r) {
    const size_t step = std::max<size_t>(1, r.lon.size() / 800);
    std::vector<std::pair<double, double>> pts;
    for (size_t i = 0; i < r.lon.size(); i += step) pts.push_back({r.lon[i] * k, r.lat[i]});
    for (size_t i = 0; i < pts.size(); ++i) {
      const auto& a = pts[i];
      const auto& b = pts[(i + 1) % pts.size()];
      edges.push_back({a.first, a.second, b.first, b.second});
    }
  };
  for (const Ring& r : best->rings) {
    // Holes are the rings inside the largest one; other outer rings are far away and do not matter.
    if (&r == ring || (!r.lon.empty() && RingContains(*ring, r.lat[0], r.lon[0]))) thin(r);
  }
  // Inside the thinned outline and outside its holes (even-odd over the thinned rings).
  auto inside = [&](double lat, double lon) {
    const double x = lon * k, y = lat;
    bool in = false;
    for (const Seg& s : edges)
      if ((s.y0 > y) != (s.y1 > y) && x < (s.x1 - s.x0) * (y - s.y0) / (s.y1 - s.y0) + s.x0) in = !in;
    return in;
  };
  auto clearance = [&](double lat, double lon) {
    const double x = lon * k, y = lat;
    double d = 1e18;
    for (const Seg& s : edges) {
      const double dx = s.x1 - s.x0, dy = s.y1 - s.y0, l2 = dx * dx + dy * dy;
      const double t = l2 > 0 ? std::clamp(((x - s.x0) * dx + (y - s.y0) * dy) / l2, 0.0, 1.0) : 0;
      const double ex = s.x0 + t * dx - x, ey = s.y0 + t * dy - y;
      d = std::min(d, ex * ex + ey * ey);
    }
    return d;
  };
  double bestD = -1, cLat = (minLat + maxLat) / 2, cLon = (minLon + maxLon) / 2;
  double hLat = (maxLat - minLat) / 2, hLon = (maxLon - minLon) / 2;
  for (int round = 0; round < 6; ++round) {
    const int n = round == 0 ? 24 : 8;
    double nLat = cLat, nLon = cLon;
    for (int i = 0; i <= n; ++i)
      for (int j = 0; j <= n; ++j) {
        const double lat = cLat - hLat + 2 * hLat * i / n, lon = cLon - hLon + 2 * hLon * j / n;
        if (!inside(lat, lon)) continue;
        const double d = clearance(lat, lon);
        if (d > bestD) bestD = d, nLat = lat, nLon = lon;
      }
    cLat = nLat, cLon = nLon;
    hLat /= round == 0 ? 6 : 3, hLon /= round == 0 ? 6 : 3;
  }
  if (bestD < 0) return out;
  out = {cLat, cLon, true};
  return out;
}

// Continents by ISO alpha-2 code of their countries and territories.
struct Continent {
  int id;
  const char* name;
  const char* members;
};
constexpr Continent kContinents[] = {
    // Africa is held as its five regions, which together name every African country once.
    {331, "Africa", "#374 #382 #373 #367 #380"},
    {332, "Asia",
     "AF AM AZ BH BD BT BN KH CN CY GE HK IN ID IR IQ IL JP JO KZ KW KG LA LB MO MY MV MN MM NP KP OM PK PS PH QA SA "
     "SG KR LK SY TW TJ TH TL TR TM AE UZ VN YE IO"},
    {333, "Europe",
     "AX AL AD AT BY BE BA BG HR CZ DK EE FO FI FR DE GI GR GG HU IS IE IM IT JE XK LV LI LT LU MT MD MC ME NL MK NO "
     "PL PT RO RU SM RS SK SI ES SE CH UA GB"},
    {334, "North & Central America",
     "AI AG AW BS BB BZ BM VG CA KY CR CU CW DM DO SV GL GD GT HT HN JM MX MS NI PA PR BL KN LC MF PM VC SX TT TC US VI"},
    {335, "Oceania", "AS AU CK FJ PF GU KI MH FM NR NC NZ NU NF MP PW PG PN WS SB TK TO TV UM VU WF"},
    {336, "South America", "AR BO BR CL CO EC FK GY PY PE SR UY VE GS"},
    {387, "Antarctica", "AQ TF HM"},
};

// Groups of countries: the composites the program keeps whole, the states that broke up, and
// the regions and organisations of the groups list.
//
// Memberships are as they stood on 1 January 2026, the date of the whole installation: the
// European Union has its 27 member states, without the United Kingdom.
// Organisations and regions name the United Kingdom as its composite "#321", not as "GB" (the
// country record the composite holds); "US", "DE", "PK" and "IL" already answer their composites.
//
// 327 and 329 are ordinary organisations. The click table gives pixel 201 to 327 and pixel 80 to
// 329 and nothing else to either, so a country split into two pixel regions (as Germany is, 54
// and 103 both giving 322) would answer a click on its other half as a plain country, not as
// the whole.
// Those two pixels therefore stay unpainted, and 329's flag (that of country 80) is the small
// globe every group without a flag shows.
struct Group {
  int id;
  const char* name;
  const char* members;  // alpha-2 codes, or "#n" for a CountryID
  bool listed;          // shown in the groups list
};
constexpr Group kGroups[] = {
    {321, "United Kingdom", "GB", false},
    {322, "Germany", "#103 #54", false},
    {323, "Former Soviet Union", "AM AZ BY EE GE KZ KG LV LT MD RU TJ TM UA UZ", true},
    {324, "Former Yugoslavia", "BA HR MK ME RS SI XK", true},
    {325, "Former Czechoslovakia", "CZ SK", true},
    {326, "European Union",
     "AT BE BG HR CY CZ DK EE FI FR DE GR HU IE IT LV LT LU MT NL PL PT RO SK SI ES SE", true},
    {327, "NATO", "AL BE BG CA HR CZ DK EE FI FR DE GR HU IS IT LV LT LU ME NL MK NO PL PT RO SK SI ES SE TR #321 US",
     true},
    {328, "OPEC", "DZ CG GQ GA IR IQ KW LY NG SA AE VE", true},
    {329, "ASEAN", "BN KH ID LA MY MM PH SG TH TL VN", true},
    {342, "Pakistan", "#128", false},
    {344, "Israel", "#144", false},
    // The African Union's 55 member states, the Sahrawi Republic among them; suspension from its
    // organs does not end a membership.
    {345, "African Union",
     "DZ AO BJ BW BF BI CV CM CF TD KM CG CD CI DJ EG GQ ER SZ ET GA GM GH GN GW KE LS LR LY MG MW ML MR MU MA MZ NA "
     "NE NG RW ST SN SC SL SO ZA SS SD TZ TG TN UG EH ZM ZW",
     true},
    {346, "Commonwealth of Nations",
     "BW CM GA GM GH KE LS MW MU MZ NA NG RW SC SL ZA SZ TZ TG UG ZM BD BN IN MY MV PK SG LK AG BS BB BZ CA DM GD GY "
     "JM KN LC VC TT CY MT #321 AU FJ KI NR NZ PG WS SB TO TV VU",
     true},
    {347, "Group of Seven", "CA FR DE IT JP #321 US", true},
    // The Group of Twenty's member states; the European and African Unions sit beside them.
    {348, "Group of Twenty", "AR AU BR CA CN FR DE IN ID IT JP MX RU SA ZA KR TR #321 US", true},
    {349, "Gulf Cooperation Council", "BH KW OM QA SA AE", true},
    {350, "Benelux", "BE NL LU", true},
    {351, "Baltic States", "EE LV LT", true},
    // The five Nordic states and the three autonomous territories that sit in the Council.
    {352, "Nordic Council", "DK FI IS NO SE FO GL AX", true},
    {353, "UN Security Council (Permanent)", "CN FR RU #321 US", true},
    {355, "Arab League", "DZ BH KM DJ EG IQ JO KW LB LY MR MA OM PS QA SA SO SD SY TN AE YE", true},
    // Regions, under the ids the program's statistics give them as regional totals: Central
    // America and the regions of Africa in the United Nations' geographic scheme.
    {337, "Central America", "BZ CR SV GT HN NI PA", true},
    {367, "Eastern Africa", "BI KM DJ ER ET KE MG MW MU MZ RW SC SO SS TZ UG ZM ZW", true},
    {373, "Middle Africa", "AO CM CF TD CG CD GQ GA ST", true},
    {374, "Northern Africa", "DZ EG LY MA SD TN EH", true},
    {380, "Southern Africa", "BW SZ LS NA ZA", true},
    {382, "Western Africa", "BJ BF CV CI GM GH GN GW LR ML MR NE NG SH SN SL TG", true},
};

// The program's group lists hold 300 entries: at most 299 ids and the ending 0.
constexpr size_t kMostGroupMembers = kGroupListCapacity - 1;

// The composite countries, which the program's expansion that keeps composites leaves whole.
bool IsComposite(int id) {
  static const std::set<int> kComposites = {320, 321, 322, 323, 324, 325, 342, 344};
  return kComposites.count(id) != 0;
}

std::vector<std::string> Split(const char* text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Counts the ids a group expands to, as the program's ExpandGroup (or, with `keep`,
// ExpandGroupKeepingComposites) lays them out; `chain` holds the groups being expanded, so that
// a group reaching itself is an error instead of an endless list.
bool CountExpansion(const std::map<int, std::vector<int16_t>>& members, int group, bool keep, std::vector<int>* chain,
                    size_t* count, std::string* error) {
  if (std::find(chain->begin(), chain->end(), group) != chain->end()) {
    *error = "group " + std::to_string(group) + " holds itself through its members";
    return false;
  }
  chain->push_back(group);
  auto it = members.find(group);
  if (it != members.end())
    for (int16_t id : it->second) {
      if (id < kFirstGroup || (keep && IsComposite(id))) {
        ++*count;
        continue;
      }
      if (!CountExpansion(members, id, keep, chain, count, error)) return false;
    }
  chain->pop_back();
  return true;
}

// Every member is a country record or a group the kit defines, no group holds itself, and no
// group expands beyond what the program's lists hold.
bool CheckGroupExpansions(const std::map<int, std::vector<int16_t>>& members, const std::map<int, std::string>& names,
                          const std::map<int, Vec>& countries, std::string* error) {
  for (const auto& [group, list] : members)
    for (int16_t id : list)
      if (id < kFirstGroup ? !countries.count(id) : !names.count(id)) {
        *error = "group " + std::to_string(group) + " (" + names.at(group) + ") holds " + std::to_string(id) +
                 ", which is neither a country nor a group";
        return false;
      }
  for (const auto& [group, name] : names)
    for (bool keep : {false, true}) {
      std::vector<int> chain;
      size_t count = 0;
      if (!CountExpansion(members, group, keep, &chain, &count, error)) return false;
      if (count > kMostGroupMembers) {
        *error = "group " + std::to_string(group) + " (" + name + ") expands to " + std::to_string(count) +
                 (keep ? " ids keeping composites" : " ids") + ", more than the " + std::to_string(kMostGroupMembers) +
                 " the program's group lists hold";
        return false;
      }
    }
  return true;
}

// The tables that WritePlaceTables builds, country by country and group by group.
struct PlaceTables {
  const Earth& earth;
  const CountryTable& countries;
  std::vector<CountryPlace>* places;
  // Names: one list for countries, territories and groups, shared by equal names.
  std::vector<std::string> names;
  std::map<std::string, int16_t> nameIndex;
  std::vector<placewriter::Country> records;
  std::map<int, Vec> position;
  std::vector<TerritoryBox> boxes;
  std::map<std::string, int> byIso;
  std::map<int, std::vector<int16_t>> members;
  std::map<int, std::string> groupNames;

  int16_t NameOf(const std::string& utf8, bool state = false);
  void AddCountries();
  bool CollectGroups(std::string* error);
  void AddGroups(const std::vector<GazetteerCity>& gazetteer);
  std::vector<int16_t> ListOf(const std::vector<int>& ids) const;
  std::vector<int16_t> PixelNames() const;
};

// A US state keeps a name entry of its own, so that a state and a country of one name
// (Georgia) lead to their own postcards.
int16_t PlaceTables::NameOf(const std::string& utf8, bool state) {
  std::string mac = ToMacRoman(utf8, utf8);
  const std::string key = (state ? "state " : "") + mac;
  auto it = nameIndex.find(key);
  if (it != nameIndex.end()) return it->second;
  names.push_back(mac);
  return nameIndex[key] = static_cast<int16_t>(names.size());
}

// Where each pixel value's land lies, as a mean direction.
std::array<Vec, 256> LandDirections(const CountryRaster& r) {
  std::array<Vec, 256> where;
  const int stride = std::max(1, r.width / 3600);
  for (int y = 0; y < r.height; y += stride) {
    double lat = 90.0 - (y + 0.5) * 180.0 / r.height;
    double w = std::cos(lat * M_PI / 180);
    for (int x = 0; x < r.width; x += stride) {
      uint8_t p = r.pixels[size_t(y) * size_t(r.width) + size_t(x)];
      if (p) where[p].Add(lat, -180.0 + (x + 0.5) * 360.0 / r.width, w);
    }
  }
  return where;
}

// The countries' and territories' records, points and territory boxes, and No Country.
void PlaceTables::AddCountries() {
  const std::array<Vec, 256> where = LandDirections(earth.raster);
  for (const Country& c : countries.countries) {
    // A country's point lies well inside its largest polygon (France in France, not pulled
    // into the Atlantic by its overseas parts).
    Vec v;
    if (LabelPoint inner = InnerPoint(countries, c); inner.found) v.Add(inner.latitude, inner.longitude, 1);
    if (c.pixel == kSmallIsland) {
      // A territory strung out over an ocean keeps the box of its largest island, so that it
      // does not claim the islands between its parts.
      double minLat = c.minLat, maxLat = c.maxLat, minLon = c.minLon, maxLon = c.maxLon;
      if (maxLat - minLat > 30 || maxLon - minLon > 30) {
        double best = -1;
        for (size_t si : c.shapes)
          for (const Ring& ring : countries.shapes[si].rings) {
            if (ring.lon.empty()) continue;
            auto [a, b] = std::minmax_element(ring.lat.begin(), ring.lat.end());
            auto [e, w] = std::minmax_element(ring.lon.begin(), ring.lon.end());
            double area = (*b - *a) * (*w - *e);
            if (area <= best) continue;
            best = area;
            minLat = *a, maxLat = *b, minLon = *e, maxLon = *w;
          }
      }
      // A little margin, so that the pixels a small island paints fall strictly inside its box.
      const double m = 0.5;
      boxes.push_back({Angle(std::max(-90.0, minLat - m)), Angle(std::min(90.0, maxLat + m)),
                       Angle(std::max(-180.0, minLon - m)), Angle(std::min(179.999, maxLon + m))});
    }
    if (v.Empty() && c.pixel != kSmallIsland) v = where[size_t(c.pixel)];
    if (v.Empty()) {
      for (size_t si : c.shapes) v.Add((countries.shapes[si].minLat + countries.shapes[si].maxLat) / 2,
                                       (countries.shapes[si].minLon + countries.shapes[si].maxLon) / 2, 1);
    }
    position[c.id] = v;
    places->push_back({c.id, c.name, c.iso2, v.Latitude(), v.Longitude(), NameOf(c.name, c.id <= 51)});
    if (!c.iso2.empty()) byIso[c.iso2] = c.id;
    records.push_back({static_cast<CountryID>(c.id), NameOf(c.name, c.id <= 51), Angle(v.Latitude()), Angle(v.Longitude()),
                       static_cast<CountryID>(c.parent)});
  }
  records.push_back({kNoPositionCountry, NameOf("No Country"), 0, 0, kNoPositionCountry});
}

}  // namespace

bool GroupMemberLists(const CountryTable& countries, std::map<int, std::vector<int16_t>>* memberLists,
                      std::map<int, std::string>* names, std::string* error) {
  std::map<int, std::vector<int16_t>>& members = *memberLists;
  std::map<int, std::string>& groupNames = *names;
  std::map<std::string, int> byIso;
  for (const Country& c : countries.countries)
    if (!c.iso2.empty()) byIso[c.iso2] = c.id;
  std::vector<int16_t> states;
  for (int id = 1; id <= 50; ++id) states.push_back(static_cast<int16_t>(id));
  const Country* district = nullptr;
  for (const Country& c : countries.countries)
    if (c.name == "District of Columbia") district = &c;
  if (district) states.push_back(static_cast<int16_t>(district->id));
  members[320] = states;
  groupNames[320] = "United States";
  // A member code gives its CountryID; false when the kit has no country of that code.
  auto resolve = [&](const std::string& code, std::vector<int16_t>* out) {
    if (code[0] == '#') {
      out->push_back(static_cast<int16_t>(std::stoi(code.substr(1))));
      return true;
    }
    const std::string lower = Lower(code);
    if (lower == "us") return out->push_back(320), true;
    if (lower == "de") return out->push_back(322), true;
    if (lower == "pk") return out->push_back(342), true;
    if (lower == "il") return out->push_back(344), true;
    auto it = byIso.find(lower);
    if (it == byIso.end()) return false;
    out->push_back(static_cast<int16_t>(it->second));
    return true;
  };
  // A group names every member it has: one the kit cannot express would make it wrong.
  for (const Group& g : kGroups) {
    for (const std::string& code : Split(g.members))
      if (!resolve(code, &members[g.id])) {
        *error = "group " + std::to_string(g.id) + " (" + g.name + ") names " + code + ", which no country has";
        return false;
      }
    groupNames[g.id] = g.name;
  }
  // Continents take the countries of their codes that the kit has.
  for (const Continent& k : kContinents) {
    for (const std::string& code : Split(k.members)) resolve(code, &members[k.id]);
    groupNames[k.id] = k.name;
  }
  members[330] = {331, 332, 333, 334, 335, 336, 387};
  groupNames[330] = "The World";
  return true;
}

namespace {

bool PlaceTables::CollectGroups(std::string* error) {
  return GroupMemberLists(countries, &members, &groupNames, error);
}

// The groups' points and records, after the countries'.
void PlaceTables::AddGroups(const std::vector<GazetteerCity>& gazetteer) {
  // How many people a country holds, as far as the kit can tell: its gazetteer cities together.
  std::map<std::string, double> cityPeople;
  for (const GazetteerCity& g : gazetteer) {
    cityPeople[Lower(g.iso2)] += double(g.population);
  }
  std::map<int, double> people;
  for (const Country& c : countries.countries) people[c.id] = c.iso2.empty() ? 0 : cityPeople[c.iso2];
  // A group's point: the mean direction of its members' own points; where the members spread
  // so widely that the mean is short, or it falls on none of the members' land (at sea between
  // them, or in a neighbour), the point of the most populous member.
  std::map<int, Vec> groupPoint;
  std::map<int, std::set<int>> leaves;
  std::function<void(int)> place = [&](int id) {
    if (groupPoint.count(id)) return;
    groupPoint[id] = Vec{};  // a group reaching itself stops here
    Vec mean;
    int n = 0, populous = -1;
    double most = -1, total = 0;
    std::vector<Vec> points;
    for (int16_t m : members[id]) {
      Vec p;
      if (m >= kFirstGroup) {
        place(m);
        p = groupPoint[m];
        leaves[id].insert(leaves[m].begin(), leaves[m].end());
      } else {
        p = Unit(position[m]);
        leaves[id].insert(m);
      }
      if (p.Empty()) continue;
      const double pm = people[m];
      total += pm;
      if (pm > most) most = pm, populous = int(points.size());
      points.push_back(p);
      mean.Add(p);
      ++n;
    }
    people[id] = total;
    if (n == 0) return;
    const double length = std::sqrt(mean.x * mean.x + mean.y * mean.y + mean.z * mean.z) / n;
    Vec chosen = Unit(mean);
    const uint8_t under = earth.CountryPixel(chosen.Latitude(), chosen.Longitude());
    bool onLand = false;
    for (int leaf : leaves[id])
      if (const Country* c = countries.Find(leaf); c && under != 0 && c->pixel == under) onLand = true;
    if (length < 0.5 || !onLand) chosen = points[size_t(populous)];
    groupPoint[id] = chosen;
  };
  for (const auto& [id, name] : groupNames) {
    place(id);
    const Vec& v = groupPoint[id];
    records.push_back({static_cast<CountryID>(id), NameOf(name), Angle(v.Latitude()), Angle(v.Longitude()),
                       static_cast<CountryID>(id)});
    const char* flag = id == 320 ? "us" : (id == 322 ? "de" : "");
    places->push_back({id, name, flag, v.Latitude(), v.Longitude(), NameOf(name)});
  }
}

// A list-box order: the ids by their names (composites in place of their parts).
std::vector<int16_t> PlaceTables::ListOf(const std::vector<int>& ids) const {
  std::vector<std::pair<std::string, int>> named;
  for (int id : ids)
    for (const placewriter::Country& c : records)
      if (c.id == id && c.nameIndex > 0) named.push_back({names[size_t(c.nameIndex - 1)], id});
  std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return NameLess(a.first, b.first); });
  std::vector<int16_t> out;
  for (const auto& n : named) out.push_back(static_cast<int16_t>(n.second));
  return out;
}

// The pixel-to-name table: each country record's name index, by CountryID.
std::vector<int16_t> PlaceTables::PixelNames() const {
  std::vector<int16_t> pixelNames;
  for (int id = 1; id <= kCountryRecordCount; ++id) {
    int16_t n = 0;
    for (const placewriter::Country& c : records)
      if (c.id == id) n = c.nameIndex;
    pixelNames.push_back(n);
  }
  return pixelNames;
}

}  // namespace

// Resource ids of the tables (the program finds them by kind: names, records, list-box order,
// ascending value, latitude and longitude).
bool WritePlaceTables(const Kit& kit, const Earth& earth, std::string* rc, std::vector<CountryPlace>* places,
                      std::string* error) {
  const CountryTable& countries = earth.countries;
  auto write = [&](int id, const std::vector<uint8_t>& bytes, const std::string& file) {
    if (!WriteFile(kit.Resources() / file, bytes, error)) return false;
    *rc += placewriter::RcDataLine(id, file) + "\r\n";
    return true;
  };

  // Cities.
  std::vector<GazetteerCity> gazetteer;
  if (!LoadCities(kit, &gazetteer, error)) return false;
  std::vector<placewriter::Place> cities;
  if (!SelectCities(gazetteer, countries, &cities, error)) return false;
  placewriter::KindTables t = placewriter::EncodeFeatureKind(cities);
  if (!write(16025, t.names, "citynames.bin") ||
      !write(16028, t.records, "cityrecs.bin") ||
      !write(16029, t.listBox, "citylist.bin") ||
      !write(16030, t.quant, "cityquant.bin") ||
      !write(16031, t.byLatitude, "citylat.bin") ||
      !write(16032, t.byLongitude, "citylong.bin"))
    return false;
  Progress("cities: " + std::to_string(cities.size()) + " from the gazetteer");

  PlaceTables tables{earth, countries, places};
  tables.AddCountries();
  if (!tables.CollectGroups(error)) return false;
  if (!CheckGroupExpansions(tables.members, tables.groupNames, tables.position, error)) return false;
  tables.AddGroups(gazetteer);
  if (tables.names.size() > size_t(kCountryCount)) {
    *error = "more country names than the program's list holds";
    return false;
  }
  if (!write(16005, placewriter::EncodeNames(tables.names), "ctrynames.bin") ||
      !write(16006, placewriter::EncodeCountryRecords(tables.records), "ctryrecs.bin"))
    return false;

  // List-box orders: countries (composites in place of their parts), groups, continents.
  std::vector<int> countryIds;
  for (const Country& c : countries.countries)
    if (c.id != 54 && c.id != 103 && c.id != 128 && c.id != 144) countryIds.push_back(c.id);
  for (int id : {320, 321, 322, 342, 344}) countryIds.push_back(id);
  std::vector<int> groupIds = {330};
  for (const Group& g : kGroups)
    if (g.listed) groupIds.push_back(g.id);
  std::vector<int> continentIds = {331, 332, 333, 334, 335, 336, 387};
  if (!write(16007, placewriter::EncodeIdList(tables.ListOf(countryIds), true), "ctrylist.bin") ||
      !write(16039, placewriter::EncodeIdList(tables.ListOf(groupIds), true), "grouplist.bin") ||
      !write(16040, placewriter::EncodeIdList(tables.ListOf(continentIds), true), "contlist.bin"))
    return false;
  for (int id = kFirstGroup; id <= kLastCountryID; ++id)
    if (!write(id, placewriter::EncodeIdList(tables.members[id], true), "group" + std::to_string(id) + ".bin")) return false;

  // The click table, the territory boxes and the pixel-to-name table.
  std::vector<std::pair<int, CountryID>> exceptions = {{54, 322}, {103, 322}, {80, 329}, {128, 342},
                                                        {244, 342}, {144, 344}, {201, 327}};
  const std::vector<int16_t> pixelNames = tables.PixelNames();
  if (tables.boxes.size() != size_t(kTerritoryBoxCount)) {
    *error = "expected 53 territory boxes, made " + std::to_string(tables.boxes.size());
    return false;
  }
  if (!write(kClickTableId, placewriter::EncodeClickTable(exceptions), "click.bin") ||
      !write(kTerritoryBoxesId, placewriter::EncodeTerritoryBoxes(tables.boxes), "tpli.bin") ||
      !write(kPixelToNameId, placewriter::EncodeIdList(pixelNames, false), "pix2name.bin"))
    return false;
  Progress("countries: " + std::to_string(tables.records.size()) + " records, " + std::to_string(tables.names.size()) + " names, " +
           std::to_string(tables.boxes.size()) + " territory boxes");
  return true;
}

}  // namespace datakit
