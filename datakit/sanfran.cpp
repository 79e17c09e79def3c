// The cameras of the three-dimensional city movie and the rendering of its frames over the Bay
// Area's relief.
#include "datakit/sanfran.h"

#include <cmath>

#include "datakit/canvas.h"
#include "datakit/countries.h"
#include "datakit/movies.h"
#include "datakit/placelookup.h"
#include "datakit/tiles.h"
#include "datakit/topicglobes.h"

namespace datakit {

namespace {

constexpr int kSize = 312, kLevels = 5, kRows = 5, kCols = 16;

}  // namespace

TerrainCamera CityCamera(double latitude, double longitude, int frame) {
  const int level = frame / (kRows * kCols), row = frame % (kRows * kCols) / kCols, col = frame % kCols;
  // The grid's latitudes (45 N down to 45 S) become the line of sight's dip, from 70 degrees
  // (nearly overhead) to 15 (low over the horizon); its longitudes the bearing of the camera
  // from the city, which looks back at it.
  const double gridLatitude = 45.0 - 22.5 * row, gridLongitude = -157.5 + 22.5 * col;
  TerrainCamera c;
  c.latitude = latitude;
  c.longitude = longitude;
  c.azimuth = std::fmod(gridLongitude + 180.0 + 360.0, 360.0);
  c.elevation = 42.5 + gridLatitude * 27.5 / 45.0;
  c.distance = 140.0 / std::pow(std::sqrt(2.0), level);  // each level doubles the scale's area
  c.fieldOfView = 40;
  return c;
}

bool WriteSanFrancisco(const Kit& kit, const Earth& earth, const ColourIndexer& indexer,
                       const std::vector<uint32_t>& palette, std::string* error) {
  const int frames = kLevels * kRows * kCols;
  if (!kit.full())
    return WriteCodedDiscMovie(kit, "csanfran.avi", TableView(CityViewTable(), 0, 0, kSize), frames, {100, 140, 180},
                               indexer, palette, error);
  PlaceFact city;
  if (!ReadPlaceRecord(kit, "city", kSanFranciscoCity, &city, error)) return false;
  // The coast and the bay from the country outlines at 150 m, where the 5' heights and the 15 km
  // imagery cannot draw them.
  const double span = 1.2, cell = 0.0015;
  const int n = int(2 * span / cell);
  const CountryRaster land =
      RasteriseWindow(earth.countries, city.latitude + span, city.longitude - span, cell, cell, n, n);
  auto isLand = [&](double lat, double lon) {
    int x = int((lon - (city.longitude - span)) / cell), y = int((city.latitude + span - lat) / cell);
    if (x < 0 || y < 0 || x >= n || y >= n) return earth.IsLand(lat, lon);
    return land.pixels[size_t(y) * size_t(n) + size_t(x)] != 0;
  };
  TerrainLooks looks;
  looks.exaggeration = 4;
  looks.metres = [&](double lat, double lon) {
    return isLand(lat, lon) ? std::max(5.0, double(earth.elevation.Sample(lat, lon))) : 0.0;
  };
  looks.colour = [&](double lat, double lon) {
    Rgb day = earth.Day(lat, lon);
    return isLand(lat, lon) ? day : Lerp({28, 64, 112}, day, 0.25);
  };
  const TerrainScene scene(city.latitude, city.longitude, 700, 1.0, looks);
  MovieSpec spec{kit.Folder("avi") / "csanfran.avi", kSize, kSize, frames, plat::vfw::AviCodec::Png, palette};
  auto render = [&](int f, uint8_t* px) {
    Canvas c(kSize, kSize);
    const TerrainCamera camera = CityCamera(city.latitude, city.longitude, f);
    scene.Draw(c, camera);
    double x, y;
    if (scene.Project(camera, kSize, kSize, city.latitude, city.longitude, &x, &y)) {
      c.Disc(x, y, 3, {40, 0, 0});
      c.Disc(x, y, 2, {255, 60, 40});
      DrawCaption(c, int(x) + 5, int(y) + 4, "San Francisco", 10);
    }
    DrawCaption(c, 4, kSize - 5, "relief: ETOPO5, 5\u2032 cells (about 9 km), heights \u00d74", 9);
    std::vector<uint8_t> out = c.Indexed(indexer);
    std::copy(out.begin(), out.end(), px);
  };
  if (!WriteMovie(spec, kit.threads, render, error)) return false;
  Progress("csanfran.avi: 5 levels x 80 views of the Bay Area relief round city " + std::to_string(kSanFranciscoCity));
  return true;
}

}  // namespace datakit
