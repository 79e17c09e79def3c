// Makes the picon pairs (a flag or an exhibit picture with its opacity frames, normal and
// highlighted), writes them as a movie with their record tables.
#include "datakit/picons.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "datakit/earth.h"
#include "datakit/image.h"
#include "datakit/render.h"
#include "datakit/movies.h"
#include "globe/camera.h"
#include "globe/placewriter.h"
#include "globe/places.h"

namespace datakit {

namespace {

constexpr int kWidth = 160, kHeight = 80;

struct PiconPair {
  std::vector<uint8_t> image[2], alpha[2];  // normal, highlighted
};

// The flag fitted into the middle of the picon with a thin black frame; the highlighted frame
// adds a yellow rim. Opacity follows the flag's own (a few flags are not rectangular).
PiconPair FlagPicon(const RgbaImage& flag, const ColourIndexer& indexer) {
  const double scale = std::min(136.0 / flag.width, 68.0 / flag.height);
  const int w = std::max(1, int(std::lround(flag.width * scale))), h = std::max(1, int(std::lround(flag.height * scale)));
  const int x0 = (kWidth - w) / 2, y0 = (kHeight - h) / 2;
  PiconPair p;
  for (int k = 0; k < 2; ++k) {
    p.image[k].assign(kWidth * kHeight, 0);
    p.alpha[k].assign(kWidth * kHeight, 0);
  }
  for (int y = -3; y < h + 3; ++y)
    for (int x = -3; x < w + 3; ++x) {
      const int px = x0 + x, py = y0 + y;
      if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
      const size_t at = size_t(py) * kWidth + size_t(px);
      const bool inside = x >= 0 && y >= 0 && x < w && y < h;
      const int ring = inside ? 0 : std::max({-x, -y, x - (w - 1), y - (h - 1)});
      if (inside) {
        // 3 x 3 samples of the source per pixel.
        int acc[4] = {0, 0, 0, 0};
        for (int sy = 0; sy < 3; ++sy)
          for (int sx = 0; sx < 3; ++sx) {
            int fx = std::clamp(int((x + (sx + 0.5) / 3) / scale), 0, flag.width - 1);
            int fy = std::clamp(int((y + (sy + 0.5) / 3) / scale), 0, flag.height - 1);
            const uint8_t* s = &flag.pixels[(size_t(fy) * size_t(flag.width) + size_t(fx)) * 4];
            for (int c = 0; c < 4; ++c) acc[c] += s[c];
          }
        Rgb c = {uint8_t(acc[0] / 9), uint8_t(acc[1] / 9), uint8_t(acc[2] / 9)};
        for (int k = 0; k < 2; ++k) {
          p.image[k][at] = indexer(c);
          p.alpha[k][at] = uint8_t(acc[3] / 9);
        }
        continue;
      }
      if (ring == 1) {
        // A light grey edge parts the flag from the dark surround (and a black stripe from it).
        for (int k = 0; k < 2; ++k) {
          p.image[k][at] = kIndexLightGrey;
          p.alpha[k][at] = 255;
        }
      } else {
        p.image[1][at] = kIndexYellow;
        p.alpha[1][at] = 255;
      }
    }
  return p;
}

// A picture framed like the flags: a black line round it, a yellow rim when highlighted, and
// opaque inside the frame only.
PiconPair FramedPicture(const std::vector<uint8_t>& picture) {
  PiconPair p;
  for (int k = 0; k < 2; ++k) {
    p.image[k] = picture;
    p.alpha[k].assign(kWidth * kHeight, 0);
  }
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const size_t at = size_t(y) * kWidth + size_t(x);
      const int ring = std::min({x, y, kWidth - 1 - x, kHeight - 1 - y});
      for (int k = 0; k < 2; ++k) p.alpha[k][at] = ring >= 3 || (k == 1) ? 255 : 0;
      if (ring == 3) p.image[0][at] = p.image[1][at] = kIndexBlack;
      if (ring < 3) p.image[1][at] = kIndexYellow;
    }
  return p;
}

struct Exhibit {
  int16_t mode;
  double latitude, longitude;
  int look;     // 0 day, 1 relief, 2 night
  bool global;  // a whole-Earth topic: a distant view and a wide range
};

// The place each mode is about (for whole-Earth topics a place that shows them well).
constexpr Exhibit kExhibits[] = {
    {2101, 0, -30, 0, true},        {2102, -5, -60, 0, true},      {2103, 10, 20, 1, true},
    {2104, 35, 140, 1, true},       {2105, 45, 10, 2, true},       {2106, 36.1, -112.1, 1, true},
    {2107, 0, -150, 0, true},       {2108, 64.5, -19, 1, true},    {2109, 51.48, 0, 0, true},
    {2201, 46.5, 9.5, 1, false},    {2202, 28, 86.9, 1, false},    {2203, 40, -106, 1, false},
    {2204, 44.63, -108.13, 1, false}, {2301, 23, 10, 0, false},    {2302, 38, 15, 0, false},
    {2303, -15, -70, 1, false},     {2304, -3, -60, 0, false},     {2305, -2.3, 34.8, 0, false},
    {2306, 60, 100, 0, false},      {2307, 48, 10, 0, false},      {2308, 40, -100, 0, false},
    {2309, 68, -150, 0, false},     {2401, 51, 14, 0, false},      {2402, 45, 59.7, 0, false},
    {2403, 15.13, 120.35, 0, false}, {2404, -80, 0, 0, true},      {2405, -50, -40, 0, true},
    {2406, 23, 90, 0, false},       {2407, 30.05, 31.25, 0, false}, {2501, 18.94, 72.84, 0, false},
    {2502, 51.51, -0.13, 0, false}, {2503, 55.76, 37.62, 0, false}, {2504, 40.71, -74.01, 0, false},
    {2505, 37.77, -122.42, 0, false}, {2506, 35.69, 139.69, 0, false}, {2601, 51, 14, 0, false},
    {2602, -0.7, -90.5, 0, false},  {2603, 75, -40, 0, true},      {2604, 0.5, 114, 0, false},
    {2605, 51.39, 30.1, 0, false},  {2606, 60.8, -146.9, 0, false}, {2607, 46, -50, 0, false},
    {2608, -80, 0, 0, true},        {2609, 23, 90, 2, true},       {2610, 43.08, -78.95, 0, false},
    {2611, 36, -115, 0, false},     {2612, 0, -90, 0, true},       {2613, 27.99, 86.93, 1, false},
    {2614, 40, -100, 1, true},      {2615, 50, 10, 1, true},       {2616, 20, -155, 1, true},
    {2618, 40, -90, 2, true},       {2619, 0, 20, 1, true},
};

// Where a set of picons goes: its two movies, its record table and the table's RCDATA id.
struct PiconFiles {
  const char* image;
  const char* mask;
  const char* table;
  int resourceId;
};

// Writes the picture and opacity movies of a set (both hold the pairs in record order: frame 2i
// normal, 2i + 1 highlighted), its record table, and the table's line of the resource script.
bool WritePiconSet(const Kit& kit, const std::vector<PiconPair>& pairs, const std::vector<PiconRecordSpec>& records,
                   const std::vector<uint32_t>& palette, const PiconFiles& files, std::string* rc, std::string* error) {
  const int frames = int(2 * pairs.size());
  MovieSpec image{kit.Folder("avi") / files.image, kWidth, kHeight, frames, plat::vfw::AviCodec::Raw, palette};
  std::vector<uint32_t> grey;
  for (uint32_t i = 0; i < 256; ++i) grey.push_back(i << 16 | i << 8 | i);
  MovieSpec alpha{kit.Folder("avi") / files.mask, kWidth, kHeight, frames, plat::vfw::AviCodec::Rle8, grey};
  auto frame = [&](bool mask) {
    return [&pairs, mask](int f, uint8_t* px) {
      const PiconPair& p = pairs[size_t(f / 2)];
      const std::vector<uint8_t>& src = mask ? p.alpha[f % 2] : p.image[f % 2];
      std::copy(src.begin(), src.end(), px);
    };
  };
  if (!WriteMovie(image, kit.threads, frame(false), error) || !WriteMovie(alpha, kit.threads, frame(true), error)) return false;
  if (!WriteFile(kit.Resources() / files.table, EncodePiconRecords(records), error)) return false;
  *rc += placewriter::RcDataLine(files.resourceId, files.table) + "\r\n";
  return true;
}

}  // namespace

bool WriteExhibitPicons(const Kit& kit, const Earth& earth, const ColourIndexer& indexer,
                        const std::vector<uint32_t>& palette, std::string* rc, std::string* error) {
  std::vector<PiconPair> pairs;
  std::vector<PiconRecordSpec> records;
  std::vector<uint8_t> picture(kWidth * kHeight);
  for (const Exhibit& e : kExhibits) {
    // A globe of about 70 pixels' radius for the topics, a regional view for the places.
    View view{DegreesToBinaryAngle(e.latitude), DegreesToBinaryAngle(e.longitude), e.global ? 910000 : 3900000,
              51022000, kWidth, kHeight};
    RenderColour(view,
                 [&](double a, double b) { return e.look == 1 ? earth.Physical(a, b) : (e.look == 2 ? earth.Night(a, b) : earth.Day(a, b)); },
                 indexer, picture.data());
    pairs.push_back(FramedPicture(picture));
    const int group = e.mode / 100;
    const int16_t code = int16_t(group == 21 ? 0 : (group <= 23 ? 1 : (group <= 25 ? 2 : 5)));
    const int16_t home = int16_t(e.look == 1 ? 2001 : 2000);
    const int16_t weight = int16_t(group == 25 ? 1000 : (e.global ? 300 : 600));
    const int32_t range = e.global ? (1 << 28) : (group == 25 ? (1 << 25) : (1 << 26));
    records.push_back({e.latitude, e.longitude, home, code, int16_t(2000 + records.size()), int16_t(2 * records.size()),
                       int16_t(e.global ? 0 : 3), weight, e.mode, range});
  }
  if (!WritePiconSet(kit, pairs, records, palette, {"exhib.avi", "exhbmask.avi", "picexhib.bin", 27000}, rc, error))
    return false;
  Progress("exhib.avi, exhbmask.avi: " + std::to_string(records.size()) + " exhibit picons");
  return true;
}

std::vector<uint8_t> EncodePiconRecords(const std::vector<PiconRecordSpec>& records) {
  std::vector<uint8_t> out;
  for (const PiconRecordSpec& r : records) {
    PutLe32(out, uint32_t(DegreesToBinaryAngle(r.latitude)));
    PutLe32(out, uint32_t(DegreesToBinaryAngle(r.longitude)));
    for (int16_t v : {r.homeMode, r.code, r.placeId, r.frame, r.zoom, r.weight, r.targetMode}) PutLe16(out, uint16_t(v));
    PutLe32(out, uint32_t(r.range));
  }
  PutLe32(out, 0);
  PutLe32(out, 0);
  for (int i = 0; i < 7; ++i) PutLe16(out, 0xFFFF);
  PutLe32(out, 0xFFFFFFFFu);
  return out;
}

namespace {

// The 193 member states of the United Nations, whose flags come first.
constexpr const char* kSovereignStates =
    "af al dz ad ao ag ar am au at az bs bh bd bb by be bz bj bt bo ba bw br bn bg bf bi cv kh cm ca cf td cl "
    "cn co km cg cd cr ci hr cu cy cz dk dj dm do ec eg sv gq er ee sz et fj fi fr ga gm ge de gh gr gd gt gn "
    "gw gy ht hn hu is in id ir iq ie il it jm jp jo kz ke ki kw kg la lv lb ls lr ly li lt lu mg mw my mv ml "
    "mt mh mr mu mx fm md mc mn me ma mz mm na nr np nl nz ni ne ng kp mk no om pk pw pa pg py pe ph pl pt qa "
    "kr ro ru rw kn lc vc ws sm st sa sn rs sc sl sg sk si sb so za ss es lk sd sr se ch sy tj tz th tl tg to "
    "tt tn tr tm tv ug ua ae gb us uy uz vu ve vn ye zm zw";

bool IsSovereign(const std::string& iso2) {
  static const std::set<std::string> states = [] {
    std::set<std::string> s;
    std::istringstream words(kSovereignStates);
    for (std::string w; words >> w;) s.insert(w);
    return s;
  }();
  return states.count(iso2) != 0;
}

}  // namespace

bool WriteFlagPicons(const Kit& kit, const std::vector<CountryPlace>& places, const ColourIndexer& indexer,
                     const std::vector<uint32_t>& palette, std::string* rc, std::string* error) {
  const auto flagFile = [&](const std::string& iso2) { return kit.NpmModule("svg-country-flags") / "png250px" / (iso2 + ".png"); };
  // Sovereign states first, however small, then the other countries (they have pixels of their
  // own), the composite countries and the small territories, alphabetically within each, until
  // the table is full; a flag once.
  std::vector<const CountryPlace*> chosen;
  std::set<std::string> flags;
  auto take = [&](auto keep) {
    std::vector<const CountryPlace*> batch;
    for (const CountryPlace& p : places)
      if (keep(p) && p.id > 50 && !p.iso2.empty() && std::filesystem::exists(flagFile(p.iso2))) batch.push_back(&p);
    std::stable_sort(batch.begin(), batch.end(), [](auto a, auto b) { return NameLess(a->name, b->name); });
    for (const CountryPlace* p : batch)
      if (chosen.size() < size_t(kFlagPicons) && flags.insert(p->iso2).second) chosen.push_back(p);
  };
  take([](const CountryPlace& p) { return IsSovereign(p.iso2); });
  take([](const CountryPlace& p) { return p.id < kFirstTerritory; });
  take([](const CountryPlace& p) { return p.id >= kFirstGroup; });
  take([](const CountryPlace& p) { return p.id >= kFirstTerritory && p.id < kFirstGroup; });
  if (chosen.size() != size_t(kFlagPicons)) {
    *error = "only " + std::to_string(chosen.size()) + " flags for the 193 flag picons";
    return false;
  }
  std::stable_sort(chosen.begin(), chosen.end(), [](auto a, auto b) { return NameLess(a->name, b->name); });

  std::vector<PiconPair> pairs;
  std::vector<PiconRecordSpec> records;
  for (const CountryPlace* p : chosen) {
    RgbaImage flag;
    if (!LoadPng(flagFile(p->iso2), &flag, error)) return false;
    pairs.push_back(FlagPicon(flag, indexer));
    records.push_back({p->latitude, p->longitude, 2002, 4, int16_t(p->id), int16_t(2 * records.size()), 1, 500, 2006,
                       1 << 26});
  }
  if (!WritePiconSet(kit, pairs, records, palette, {"flag.avi", "flagmask.avi", "picflags.bin", 27001}, rc, error))
    return false;
  Progress("flag.avi, flagmask.avi: " + std::to_string(kFlagPicons) + " flag picons");
  return true;
}

}  // namespace datakit
