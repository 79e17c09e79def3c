// Encodes the political colour table in its big-endian form and computes the World Clock's mix
// tables from the palette.
#include "datakit/colourtables.h"

#include <cmath>

#include "datakit/countries.h"
#include "imaging/translate.h"
#include "datakit/kit.h"

namespace datakit {

// Builds two byte tables in memory and returns them for the caller to store. The political table
// is an 8-byte header and 256 entries of four 16-bit words, 2056 bytes in all; each 8-bit channel
// is repeated in both bytes of its word, so 255 becomes 65535. The blend tables take a Mix of each
// pair of palette entries and keep the index of the nearest palette colour.
std::vector<uint8_t> PoliticalColourTable(const std::array<uint8_t, 256>& political) {
  std::vector<uint8_t> t;
  PutBe32(t, 0);       // seed
  PutBe16(t, 0x8000);  // flags: a device colour table
  PutBe16(t, 255);     // entries - 1
  auto entry = [&](int value, Rgb c) {
    PutBe16(t, uint16_t(value));
    PutBe16(t, uint16_t(c.r << 8 | c.r));
    PutBe16(t, uint16_t(c.g << 8 | c.g));
    PutBe16(t, uint16_t(c.b << 8 | c.b));
  };
  entry(0, {0, 0, 0});
  for (int i = 1; i < 256; ++i) {
    Rgb c = PoliticalColours()[political[size_t(i)] % kPoliticalColours];
    if (i == kSmallIsland) c = {220, 220, 200};
    if (i == kNoCountry) c = {150, 150, 150};
    entry(i, c);
  }
  return t;
}

Rgb Mix(const Rgb& low, const Rgb& high, double share) {
  auto m = [share](uint8_t a, uint8_t b) { return uint8_t(std::lround(a * share + b * (1 - share))); };
  return {m(low.r, high.r), m(low.g, high.g), m(low.b, high.b)};
}

std::vector<uint8_t> BlendTables(const Palette& palette) {
  std::array<PALETTEENTRY, 256> entries{};
  for (size_t i = 0; i < 256; ++i) entries[i] = {palette[i].r, palette[i].g, palette[i].b, 0};
  auto nearest = [&](Rgb c) {
    RGBQUAD q{};
    q.rgbRed = c.r;
    q.rgbGreen = c.g;
    q.rgbBlue = c.b;
    return static_cast<uint8_t>(NearestPaletteIndex(&q, entries.data()));
  };
  // Each table holds two levels, one in each triangle beside the diagonal. For hi 10 and lo 3 the
  // even level sits at 10 * 256 + 3 = 2563 and the odd one at 245 * 256 + 252 = 62972, so neither
  // overwrites the other.
  std::vector<uint8_t> out(6 * 65536);
  for (int table = 0; table < 6; ++table) {
    uint8_t* t = &out[size_t(table) * 65536];
    for (int i = 0; i < 256; ++i) t[i * 256 + i] = uint8_t(i);  // a colour mixed with itself
    for (int hi = 1; hi < 256; ++hi)
      for (int lo = 0; lo < hi; ++lo) {
        const Rgb& l = palette[size_t(lo)];
        const Rgb& h = palette[size_t(hi)];
        t[hi * 256 + lo] = nearest(Mix(l, h, (2 * table) / 12.0));
        // Level 5 lands here with table 2: the lower index has the share 5 / 12.
        t[(255 - hi) * 256 + (255 - lo)] = nearest(Mix(l, h, (2 * table + 1) / 12.0));
      }
  }
  return out;
}

}  // namespace datakit
