// Countries, US states and the small territories: their outlines from the Natural Earth
// GeoPackage, the CountryID each gets, and the raster of CountryIDs the index frames are cut from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datakit {

struct Ring {
  std::vector<double> lon, lat;  // degrees, closed or not
};

struct Shape {
  std::string name;   // as the source spells it
  std::string iso3, iso2;
  std::vector<Ring> rings;  // outer rings and holes alike (filled by the even-odd rule)
  double areaKm2 = 0;
  double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
};

// The pixel value that all small islands and territories share, and the records without a place.
constexpr int kSmallIsland = 100, kNoCountry = 125;
constexpr int kFirstTerritory = 256, kTerritoryCount = 53;

struct Country {
  int id;              // CountryID
  int pixel;           // value in the index frames (kSmallIsland for territories)
  int parent;          // parent CountryID, its own id when it has none
  std::string name;
  std::string iso2;    // lower-case alpha-2 where the country has one
  std::vector<size_t> shapes;  // indices into CountryTable::shapes
  double minLat, maxLat, minLon, maxLon;  // degrees
};

struct CountryTable {
  std::vector<Shape> shapes;
  std::vector<Shape> britain;  // the United Kingdom's divisions, iso3 = ENG, SCT, WLS or NIR
  std::vector<Shape> unnamed;  // outlines of the map that name no country (no CountryID)
  std::vector<Country> countries;  // ordered by id
  const Country* Find(int id) const;
  const Country* FindIso2(const std::string& iso2) const;
};

// Sets a shape's bounding box and its area on the sphere (radius 6371.0088 km, the Earth's mean),
// holes taken off by their opposite winding.
void MeasureShape(Shape* shape);

// Even-odd test of a point against all rings of a shape (degrees).
bool ShapeContains(const Shape& shape, double latitude, double longitude);

bool LoadCountries(const std::filesystem::path& gpkg, CountryTable* table, std::string* error);

// CountryID pixels on a plate carrée grid (row 0 at the north edge); 0 where no country is.
struct CountryRaster {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  uint8_t At(double latitude, double longitude) const;
};

CountryRaster RasteriseCountries(const CountryTable& table, int width);

// The same over a window: width x height pixels from (north, west), each `latStep` by `lonStep`
// degrees.
CountryRaster RasteriseWindow(const CountryTable& table, double north, double west, double latStep, double lonStep,
                              int width, int height);

}  // namespace datakit
