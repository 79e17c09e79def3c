// The Physical statistics the kit measures itself over the country outlines it draws the index
// frames from: each country's area on the sphere, its mean, highest and lowest ground from the
// ETOPO5 heights and the kit's summits, its July and December climate from the climate maps, and
// the share of it under glaciers.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "datakit/countries.h"
#include "datakit/image.h"
#include "datakit/kit.h"
#include "datakit/rdata.h"
#include "datakit/statcatalogue.h"

namespace datakit {

// A plate carrée grid of cells: cell (0, 0) spans north .. north - step and west .. west + step;
// columns wrap round the Earth.
struct CellGrid {
  double north = 90, west = -180, step = 1;
  int width = 0, height = 0;
  double CentreLatitude(int row) const { return north - (row + 0.5) * step; }
};

// Cells first..last of one row (first <= last, both inside the grid).
struct CellRun {
  int row, first, last;
};

// The cells whose centres lie inside the shapes (each shape by the even-odd rule). Where no centre
// does (a country smaller than a cell), the cells its outline's points fall in.
std::vector<CellRun> CellsInside(const std::vector<const Shape*>& shapes, const CellGrid& grid);

// The outlines a measured figure stands for, by CountryID: every country, state and territory of
// the table with its own outline; the United States (320) as its fifty states and the District of
// Columbia; Germany (322) as it is today. East and West Germany (54, 103) get none: their outlines
// stand for states that no longer exist.
struct MeasuredCountry {
  int id;
  std::vector<const Shape*> shapes;
};
std::vector<MeasuredCountry> MeasuredCountries(const CountryTable& table);

// The ground of a country on the heights grid.
struct Heights {
  bool any = false;  // false when no cell of the country is land
  double mean = 0, highest = 0, lowest = 0;
};

// Cells of the heights grid that are land: not under a lake or below sea level beside one above
// sea level, not
// below sea level within two cells of water joined to a sea's deep floor (below 1000 m), and not
// below the Dead Sea's shore (430 m below sea level). Ground below sea level away from seas and
// lakes (the Qattara Depression, Death Valley) stays land.
std::vector<uint8_t> LandCells(const EarthGrid& heights, const std::vector<uint8_t>& lakes);

// The area-weighted mean, the highest and the lowest of the land cells among `cells`; the
// highest is raised to any of `summits` (heights in metres) above it.
Heights MeasureHeights(const EarthGrid& heights, const std::vector<uint8_t>& land, const std::vector<CellRun>& cells,
                       const std::vector<double>& summits);

// Whether a summit belongs to a country: inside its outline or within about 3 km of it, so that a
// summit on a border (Everest, Mont Blanc) counts for both sides.
bool SummitIn(const std::vector<const Shape*>& shapes, double latitude, double longitude);

// The length in km of each country's coast: the edges of its outline (great circles on the
// sphere of the Earth's mean radius) that no other measured outline, nor one of `others` (the
// map's outlines of no country), shares. Lake shores inside an outline are no edges of it; the
// Caspian's shore is. The map's cuts along the date line and the South Pole are no coast. One
// length per country, in the order given.
std::vector<double> CoastLengths(const std::vector<MeasuredCountry>& countries, const std::vector<Shape>& others = {});

// The area-weighted mean over `cells` of value(column, row).
template <typename F>
double CellMean(const CellGrid& grid, const std::vector<CellRun>& cells, F value);

// Sources the kit computes instead of reading (package "computed", dataset the measurement): a
// table with an `id` column of CountryIDs, a `year` column and one column per figure.
bool IsComputedSource(const StatSource& source);

struct PhysicalInputs {
  const Kit* kit;
  const CountryTable* countries;
  const EarthGrid* elevation;  // ETOPO5, metres
};

// The table of a computed source; false (with a message naming the missing source) when a map or
// outline file it needs cannot be read.
bool ComputePhysicalSource(const PhysicalInputs& in, const StatSource& source, CsvTable* table, std::string* error);

template <typename F>
double CellMean(const CellGrid& grid, const std::vector<CellRun>& cells, F value) {
  double sum = 0, weight = 0;
  for (const CellRun& r : cells) {
    const double w = std::cos(grid.CentreLatitude(r.row) * M_PI / 180);
    for (int x = r.first; x <= r.last; ++x) {
      sum += w * value(x, r.row);
      weight += w;
    }
  }
  return weight > 0 ? sum / weight : 0;
}

}  // namespace datakit
