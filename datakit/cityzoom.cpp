// The city zoom movies and their "ZmCy" tables: the tiles of each level round each city, rendered
// and written with the table that names the levels.
#include "datakit/cityzoom.h"

#include <cmath>
#include <vector>

#include "datakit/colourtables.h"
#include "datakit/countries.h"
#include "datakit/earth.h"
#include "datakit/movies.h"

namespace datakit {

namespace {

struct City {
  int resource;
  const char* movie;
  const char* source;
  double latitude, longitude;
  int grids[4];  // tiles per side at each level
};

// Centres of the cities (their historic cores) and the tile grids of their levels.
constexpr City kCities[] = {
    {28100, "clondon.avi", "london.tile", 51.507, -0.128, {1, 2, 4, 8}},
    {28101, "cnewyork.avi", "newyork.tile", 40.713, -74.006, {1, 2, 5, 8}},
    {28102, "ctokyo.avi", "tokyo.tile", 35.690, 139.692, {1, 2, 4, 8}},
    {28103, "cmoscow.avi", "moscow.tile", 55.756, 37.617, {1, 3, 4, 8}},
    {28104, "cbombay.avi", "bombay.tile", 18.940, 72.835, {1, 2, 4, 8}},
};

constexpr int kTile = 400;         // pixels per tile side, between the view's 312 and 484
constexpr double kSpan = 2.0;      // degrees of latitude the whole picture covers

std::vector<uint8_t> ZoomTable(const City& c, int levels) {
  std::vector<uint8_t> t;
  PutBe32(t, 0x5A6D4379);  // "ZmCy"
  PutBe32(t, 1);
  PutBe32(t, 0);
  PutBe32(t, uint32_t(levels));
  PutBe32(t, uint32_t(levels));
  // 60 bytes: the level scales (16.16), then the name of the picture the tiles came from.
  std::vector<uint8_t> extra;
  for (int l = 0; l < 4; ++l) PutBe32(extra, l < levels ? uint32_t(65536 >> l) : 0);
  std::string name = c.source;
  extra.push_back(uint8_t(name.size()));
  for (char ch : name) extra.push_back(uint8_t(ch));
  extra.resize(60, 0);
  for (uint8_t b : extra) t.push_back(b);
  int first = 0;
  for (int l = 0; l < levels; ++l) {
    const int n = c.grids[l];
    PutBe32(t, uint32_t(n));
    PutBe32(t, uint32_t(n));
    for (int k = 0; k < 4; ++k) PutBe32(t, 512u << 16);
    PutBe32(t, uint32_t(l + 1 < levels ? l + 1 : -1));
    PutBe32(t, uint32_t(l > 0 ? l - 1 : -1));
    PutBe32(t, uint32_t(first));
    PutBe32(t, uint32_t(l));
    first += n * n;
  }
  return t;
}

}  // namespace

bool WriteCityZoom(const Kit& kit, const Earth& earth, const ColourIndexer& indexer, const std::vector<uint32_t>& palette,
                   std::string* rc, std::string* error) {
  const int levels = kit.full() ? 4 : 2;
  for (const City& c : kCities) {
    if (!WriteFile(kit.Resources() / ("zoom" + std::to_string(c.resource) + ".bin"), ZoomTable(c, levels), error))
      return false;
    *rc += std::to_string(c.resource) + " TILE \"zoom" + std::to_string(c.resource) + ".bin\"\r\n";

    // Square ground pixels: the picture is wider in degrees of longitude away from the equator.
    const double north = c.latitude + kSpan / 2, spanLon = kSpan / std::cos(c.latitude * M_PI / 180);
    const double west = c.longitude - spanLon / 2;
    struct Tile {
      int level, row, col;
    };
    std::vector<Tile> tiles;
    for (int l = 0; l < levels; ++l)
      for (int r = 0; r < c.grids[l]; ++r)
        for (int k = 0; k < c.grids[l]; ++k) tiles.push_back({l, r, k});
    MovieSpec spec{kit.Folder("avi") / c.movie, kTile, kTile, int(tiles.size()), plat::vfw::AviCodec::Png, palette};
    // The imagery is coarse at these scales: the coast and the borders come from the country
    // outlines, drawn at the tile's own resolution.
    auto render = [&](int f, uint8_t* px) {
      const Tile& t = tiles[size_t(f)];
      const double n = c.grids[t.level];
      const double latStep = kSpan / n / kTile, lonStep = spanLon / n / kTile;
      const double top = north - t.row * kSpan / n, left = west + t.col * spanLon / n;
      CountryRaster land = RasteriseWindow(earth.countries, top + latStep, left - lonStep, latStep, lonStep, kTile + 2, kTile + 2);
      auto at = [&](int x, int y) { return land.pixels[size_t(y + 1) * size_t(land.width) + size_t(x + 1)]; };
      for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
          double lat = top - (y + 0.5) * latStep, lon = left + (x + 0.5) * lonStep;
          Rgb day = earth.Day(lat, lon);
          const uint8_t here = at(x, y);
          const bool edge = here != at(x + 1, y) || here != at(x, y + 1) || here != at(x - 1, y) || here != at(x, y - 1);
          double shade = 0.75 + 0.5 * (earth.shade.Sample(lat, lon) - 0.7);
          Rgb c2 = here ? day : Mix({24, 56, 112}, day, 0.7);
          if (edge) c2 = here && at(x + 1, y) && at(x, y + 1) && at(x - 1, y) && at(x, y - 1) ? Rgb{200, 200, 200} : Rgb{20, 30, 40};
          auto q = [shade](uint8_t v) { return uint8_t(std::clamp(std::lround(v * shade), 0L, 255L)); };
          px[size_t(y) * kTile + size_t(x)] = indexer(edge ? c2 : Rgb{q(c2.r), q(c2.g), q(c2.b)});
        }
    };
    if (!WriteMovie(spec, kit.threads, render, error)) return false;
  }
  Progress("city zoom tables TILE 28100-28104 and their movies: " + std::to_string(levels) + " levels of " +
           std::to_string(kTile) + "-pixel tiles");
  return true;
}

}  // namespace datakit
