// Builds the program palette (fixed entries, ramps, then a median cut of the imagery's colours),
// its text file and colour lookup table, and the indexer that maps any colour to its nearest entry.
#include "datakit/palette.h"

#include <algorithm>
#include <cmath>

#include "imaging/translate.h"

namespace datakit {

namespace {

// The platform's twenty static colours: entries 0-9 and 246-255.
constexpr Rgb kStaticLow[10] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
                                {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240}};
constexpr Rgb kStaticHigh[10] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
                                 {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

struct ReliefNode {
  double metres;
  Rgb colour;
};
// Sea floor from the trenches to the shore, then land from the coast to the snow line.
constexpr ReliefNode kSea[] = {{-11000, {8, 16, 64}},   {-6000, {16, 36, 104}}, {-4000, {26, 56, 138}},
                               {-2000, {44, 86, 170}},  {-200, {84, 136, 204}}, {0, {124, 176, 222}}};
constexpr ReliefNode kLand[] = {{0, {64, 132, 64}},      {200, {104, 158, 78}},   {500, {164, 176, 98}},
                                {1000, {198, 168, 108}}, {2000, {168, 120, 78}},  {3000, {136, 98, 76}},
                                {4500, {196, 186, 186}}, {6000, {250, 250, 250}}};

template <size_t N>
Rgb Interpolate(const ReliefNode (&nodes)[N], double m) {
  if (m <= nodes[0].metres) return nodes[0].colour;
  for (size_t i = 1; i < N; ++i) {
    if (m <= nodes[i].metres) {
      double t = (m - nodes[i - 1].metres) / (nodes[i].metres - nodes[i - 1].metres);
      const Rgb& a = nodes[i - 1].colour;
      const Rgb& b = nodes[i].colour;
      auto mix = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
      return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
    }
  }
  return nodes[N - 1].colour;
}

// Weighted like the program's nearest-colour search: green counts most, then blue, then red.
int Channel(const Rgb& c, int axis) { return axis == 0 ? c.r : (axis == 1 ? c.g : c.b); }
constexpr int kWeight[3] = {2, 4, 3};

struct Box {
  size_t begin, end;
  int axis = 0;
  double score = 0;
};

void Measure(const std::vector<Rgb>& s, Box* box) {
  int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
  for (size_t i = box->begin; i < box->end; ++i)
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], Channel(s[i], a));
      hi[a] = std::max(hi[a], Channel(s[i], a));
    }
  double best = -1;
  for (int a = 0; a < 3; ++a) {
    double range = double(hi[a] - lo[a]) * double(hi[a] - lo[a]) * kWeight[a];
    if (range > best) {
      best = range;
      box->axis = a;
    }
  }
  size_t n = box->end - box->begin;
  box->score = n < 2 ? 0 : best * std::sqrt(double(n));
}

}  // namespace

const std::array<Rgb, kPoliticalColours>& PoliticalColours() {
  static const std::array<Rgb, kPoliticalColours> colours = {{{232, 196, 120},
                                                              {176, 212, 136},
                                                              {236, 160, 148},
                                                              {160, 184, 228},
                                                              {228, 220, 132},
                                                              {200, 164, 212},
                                                              {144, 208, 196},
                                                              {244, 184, 92}}};
  return colours;
}

Rgb ReliefColour(double metres) { return metres < 0 ? Interpolate(kSea, metres) : Interpolate(kLand, metres); }

bool IsFixedEntry(int i) {
  return i < 10 || i > 245 || i == kIndexGreen || i == kIndexStrip || i == kIndexNoData || i == kIndexNoCountry ||
         i == kIndexTrueColourNoCountry;
}

Palette BuildProgramPalette(std::vector<Rgb> samples) {
  Palette p{};
  for (int i = 0; i < 10; ++i) {
    p[size_t(i)] = kStaticLow[i];
    p[size_t(246 + i)] = kStaticHigh[i];
  }
  p[kIndexGreen] = {0, 255, 0};
  p[kIndexStrip] = {222, 123, 49};
  p[kIndexNoData] = {208, 208, 208};
  p[kIndexNoCountry] = {150, 150, 150};
  p[kIndexTrueColourNoCountry] = p[kIndexNoCountry];

  // Colours chosen by hand first: greys for text and shading, the political colours, the
  // relief nodes; then the imagery's own colours by median cut into what is left.
  std::vector<Rgb> chosen;
  for (int g = 16; g < 256; g += 16)
    if (g != 128 && g != 192) chosen.push_back({uint8_t(g), uint8_t(g), uint8_t(g)});
  for (const Rgb& c : PoliticalColours()) chosen.push_back(c);
  // Colours common on flags, so that a flag keeps its hue: the reds of Japan and of most
  // flags, greens, the gold of Germany and Spain, the blues of the Americas and Europe.
  for (const Rgb& c : {Rgb{188, 0, 45}, Rgb{206, 17, 38}, Rgb{0, 104, 71}, Rgb{0, 154, 73}, Rgb{255, 206, 0},
                       Rgb{0, 56, 168}, Rgb{0, 40, 104}, Rgb{0, 82, 147}, Rgb{117, 170, 219}, Rgb{255, 136, 62},
                       Rgb{221, 0, 0}, Rgb{0, 122, 61}})
    chosen.push_back(c);
  // The list panels' colours of the modes (tan, blue-grey, brown), which the lists fill with.
  for (const Rgb& c : {Rgb{176, 160, 123}, Rgb{141, 158, 176}, Rgb{183, 137, 113}}) chosen.push_back(c);
  for (const ReliefNode& n : kSea) chosen.push_back(n.colour);
  for (const ReliefNode& n : kLand) chosen.push_back(n.colour);

  std::vector<int> free;
  for (int i = 0; i < 256; ++i)
    if (!IsFixedEntry(i)) free.push_back(i);
  size_t next = 0;
  for (const Rgb& c : chosen) p[size_t(free[next++])] = c;

  const size_t want = free.size() - next;
  std::vector<Box> boxes;
  if (!samples.empty()) {
    boxes.push_back({0, samples.size()});
    Measure(samples, &boxes[0]);
  }
  while (boxes.size() < want) {
    auto it = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.score < b.score; });
    if (it == boxes.end() || it->score <= 0) break;
    Box box = *it;
    const int a = box.axis;
    // A full key order, so that equal colours fall the same way on every run.
    std::sort(samples.begin() + std::ptrdiff_t(box.begin), samples.begin() + std::ptrdiff_t(box.end),
              [a](const Rgb& x, const Rgb& y) {
                int ka = Channel(x, a), kb = Channel(y, a);
                if (ka != kb) return ka < kb;
                if (x.r != y.r) return x.r < y.r;
                if (x.g != y.g) return x.g < y.g;
                return x.b < y.b;
              });
    size_t mid = box.begin + (box.end - box.begin) / 2;
    Box lo{box.begin, mid}, hi{mid, box.end};
    Measure(samples, &lo);
    Measure(samples, &hi);
    *it = lo;
    boxes.push_back(hi);
  }
  for (const Box& box : boxes) {
    double acc[3] = {0, 0, 0};
    for (size_t i = box.begin; i < box.end; ++i)
      for (int a = 0; a < 3; ++a) acc[a] += Channel(samples[i], a);
    double n = double(box.end - box.begin);
    p[size_t(free[next++])] = {uint8_t(std::lround(acc[0] / n)), uint8_t(std::lround(acc[1] / n)),
                               uint8_t(std::lround(acc[2] / n))};
  }
  // Fewer distinct colours than slots: the rest repeat black, which the search never prefers.
  return p;
}

std::string PaletteFileText(const Palette& palette) {
  std::string text = "JASC-PAL\r\n0100\r\n256\r\n";
  for (const Rgb& c : palette)
    text += std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + "\r\n";
  return text;
}

namespace {

std::array<PALETTEENTRY, 256> Entries(const Palette& palette) {
  std::array<PALETTEENTRY, 256> e{};
  for (size_t i = 0; i < 256; ++i) e[i] = {palette[i].r, palette[i].g, palette[i].b, 0};
  return e;
}

}  // namespace

std::vector<uint8_t> BuildLookupTable(const Palette& palette) {
  const auto entries = Entries(palette);
  std::vector<uint8_t> table(65536);
  for (uint32_t k = 0; k < 65536; ++k) {
    uint32_t r5 = k >> 11, g6 = (k >> 5) & 63, b5 = k & 31;
    RGBQUAD q{};
    q.rgbRed = uint8_t(r5 << 3 | r5 >> 2);
    q.rgbGreen = uint8_t(g6 << 2 | g6 >> 4);
    q.rgbBlue = uint8_t(b5 << 3 | b5 >> 2);
    table[k] = static_cast<uint8_t>(NearestPaletteIndex(&q, entries.data()));
  }
  return table;
}

ColourIndexer::ColourIndexer(const Palette& palette) : cache_(size_t(1) << 18) {
  const auto entries = Entries(palette);
  for (uint32_t k = 0; k < cache_.size(); ++k) {
    uint32_t r = k >> 12, g = (k >> 6) & 63, b = k & 63;
    RGBQUAD q{};
    q.rgbRed = uint8_t(r << 2 | r >> 4);
    q.rgbGreen = uint8_t(g << 2 | g >> 4);
    q.rgbBlue = uint8_t(b << 2 | b >> 4);
    cache_[k] = static_cast<uint8_t>(NearestPaletteIndex(&q, entries.data()));
  }
}

std::vector<uint32_t> PaletteWords(const Palette& palette) {
  std::vector<uint32_t> w;
  for (const Rgb& c : palette) w.push_back((uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b);
  return w;
}

}  // namespace datakit
