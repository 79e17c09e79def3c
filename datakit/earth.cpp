// Loads the Earth's sources into one object, derives the relief shading and political colours
// that differ between neighbouring countries, and samples each look of the globe at a point.
#include "datakit/earth.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "datakit/etopo.h"
#include "datakit/palette.h"

namespace datakit {

namespace {

// Light from the north-west, 45 degrees up, on the height field (heights exaggerated so that
// the relief shows at globe scale).
EarthGrid MakeShade(const EarthGrid& h) {
  EarthGrid s = h;
  const double cell = h.step * 111.32e3;  // metres per cell north-south
  const double lx = -0.5, ly = 0.5, lz = std::sqrt(0.5);
  for (int y = 0; y < h.height; ++y) {
    double lat = h.north - h.step * (y + 0.5);
    const double c = std::cos(lat * M_PI / 180);
    // East-west slopes between the means of the cells on either side, over a span that widens
    // towards the poles as the cells narrow (one cell each way below 75.5 degrees, about a
    // cell's height on the ground beyond), so the slivers round a pole shade as one surface and
    // not as streaks of their own.
    const double span = c <= 1e-6 ? 0 : std::min(std::max(1.0, 1.0 / c - 3.0), h.width / 2.0);
    int yn = std::max(0, y - 1), ys = std::min(h.height - 1, y + 1);
    for (int x = 0; x < h.width; ++x) {
      int xw = (x + h.width - 1) % h.width, xe = (x + 1) % h.width;
      double exaggerate = h.At(x, y) > 0 ? 12.0 : 4.0;
      double dzdx = 0;
      if (span == 1.0)
        dzdx = (h.At(xe, y) - h.At(xw, y)) / (2 * cell * std::max(0.05, c)) * exaggerate;
      else if (span > 0)
        dzdx = (h.RowMean(y, x, x + span) - h.RowMean(y, x - span, x)) / (span * cell * c) * exaggerate;
      double dzdy = (h.At(x, yn) - h.At(x, ys)) / (2 * cell) * exaggerate;
      double nx = -dzdx, ny = -dzdy, nz = 1.0;
      double len = std::sqrt(nx * nx + ny * ny + nz * nz);
      double d = (nx * lx + ny * ly + nz * lz) / len;
      s.values[size_t(y) * size_t(h.width) + size_t(x)] = float(std::clamp(d, 0.0, 1.0));
    }
  }
  return s;
}

Rgb Scale(Rgb c, double f) {
  auto q = [f](uint8_t v) { return uint8_t(std::clamp(std::lround(v * f), 0L, 255L)); };
  return {q(c.r), q(c.g), q(c.b)};
}

// Greedy colouring of the countries' adjacency on the raster: each takes the first colour no
// neighbour has, countries with the most neighbours first.
std::array<uint8_t, 256> ColourNeighbours(const CountryRaster& r) {
  std::array<std::set<int>, 256> next;
  auto link = [&](uint8_t a, uint8_t b) {
    if (a && b && a != b && a != kSmallIsland && b != kSmallIsland) {
      next[a].insert(b);
      next[b].insert(a);
    }
  };
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      uint8_t p = r.pixels[size_t(y) * size_t(r.width) + size_t(x)];
      link(p, r.pixels[size_t(y) * size_t(r.width) + size_t((x + 1) % r.width)]);
      if (y + 1 < r.height) link(p, r.pixels[size_t(y + 1) * size_t(r.width) + size_t(x)]);
    }
  std::vector<int> order;
  for (int i = 1; i < 256; ++i) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return next[size_t(a)].size() > next[size_t(b)].size(); });
  std::array<uint8_t, 256> colour{};
  std::array<bool, 256> done{};
  for (int id : order) {
    int pick = 0;
    for (int c = 0; c < kPoliticalColours; ++c) {
      bool used = false;
      for (int n : next[size_t(id)])
        if (done[size_t(n)] && colour[size_t(n)] == c) used = true;
      if (!used) {
        pick = c;
        break;
      }
    }
    colour[size_t(id)] = uint8_t(pick);
    done[size_t(id)] = true;
  }
  return colour;
}

}  // namespace

Rgb Earth::Day(double lat, double lon) const { return day.Sample(lat, lon); }

Rgb Earth::Physical(double lat, double lon) const {
  double m = elevation.Sample(lat, lon);
  // Land the grid puts below sea level (the Caspian shore, the Dead Sea) stays land coloured.
  if (m <= 0 && raster.At(lat, lon) != 0) m = std::max(m, 1.0);
  return Scale(ReliefColour(m), 0.35 + 0.85 * shade.Sample(lat, lon));
}

Rgb Earth::Night(double lat, double lon) const { return night.Sample(lat, lon); }

Rgb Earth::Political(double lat, double lon) const {
  uint8_t p = raster.At(lat, lon);
  if (p == 0) return {40, 72, 150};
  if (p == kSmallIsland) return {220, 220, 200};
  return PoliticalColours()[political[p]];
}

uint8_t Earth::Shaded(double lat, double lon) const {
  return uint8_t(std::clamp(std::lround(40 + 215 * shade.Sample(lat, lon)), 0L, 255L));
}

bool LoadEarth(const Kit& kit, Earth* earth, std::string* error) {
  if (!LoadJpeg(kit.marble / "maps/earth/bluemarble/bluemarble.jpg", &earth->day, error)) return false;
  if (!LoadJpeg(kit.marble / "maps/earth/citylights/citylights.jpg", &earth->night, error)) return false;
  if (!LoadEtopo(kit.ferret / "etopo5.cdf", "ROSE", &earth->elevation, error)) return false;
  earth->shade = MakeShade(earth->elevation);
  if (!LoadCountries(kit.WorldMap(), &earth->countries, error)) return false;
  earth->raster = RasteriseCountries(earth->countries, kit.full() ? 14400 : 7200);
  earth->political = ColourNeighbours(earth->raster);
  return true;
}

std::vector<Rgb> PaletteSamples(const Earth& earth) {
  std::vector<Rgb> s;
  for (double lat = -89.5; lat < 90; lat += 0.25)
    for (double lon = -180; lon < 180; lon += 0.25 / std::max(0.1, std::cos(lat * M_PI / 180))) {
      s.push_back(earth.Day(lat, lon));
      s.push_back(earth.Physical(lat, lon));
      if (int(lon * 4) % 2 == 0) s.push_back(earth.Night(lat, lon));
    }
  return s;
}

}  // namespace datakit
