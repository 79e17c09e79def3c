// The measured Physical statistics: the cells of a grid that each country's outline covers, and
// the areas, heights, climate and ice taken over them, as tables the statistics are built from.
#include "datakit/physicalstats.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "datakit/climate.h"
#include "datakit/features.h"
#include "datakit/outlines.h"

namespace datakit {

namespace {

constexpr int kUnitedStates = 320, kGermany = 322, kEastGermany = 54, kWestGermany = 103;

// The year each measured source stands for (the catalogue's rows take the same).
constexpr int kOutlineYear = 2020;  // the world map's country outlines
constexpr int kEtopoYear = 1988;    // ETOPO5's release
constexpr int kClimateYear = 1990;  // the end of the climatology's 1961-1990 normals
constexpr int kGlacierYear = 2020;  // drawn over the same outlines

// Below this the 1:10m outline is too coarse for its area or its coast: Monaco's six points
// measure 17 km² for its 2.
constexpr double kSmallestMeasured = 1000;
constexpr double kEarthRadiusKm = 6371.0088;  // the mean radius, as the areas take it
constexpr float kDeepSea = -1000;    // a sea's floor, below any land or lake bed but the Caspian's
constexpr float kLowestLand = -430;  // the Dead Sea's shore, the lowest dry land

int Wrap(int x, int width) {
  x %= width;
  return x < 0 ? x + width : x;
}

// Runs sorted by row and column, overlapping or touching ones joined.
std::vector<CellRun> Merged(std::vector<CellRun> runs) {
  std::sort(runs.begin(), runs.end(),
            [](const CellRun& a, const CellRun& b) { return a.row != b.row ? a.row < b.row : a.first < b.first; });
  std::vector<CellRun> out;
  for (const CellRun& r : runs) {
    if (!out.empty() && out.back().row == r.row && r.first <= out.back().last + 1)
      out.back().last = std::max(out.back().last, r.last);
    else
      out.push_back(r);
  }
  return out;
}

void AddRun(const CellGrid& grid, int row, int first, int last, std::vector<CellRun>* runs) {
  if (last < first) return;
  if (last - first + 1 >= grid.width) {
    runs->push_back({row, 0, grid.width - 1});
    return;
  }
  const int a = Wrap(first, grid.width), b = Wrap(last, grid.width);
  if (a <= b) {
    runs->push_back({row, a, b});
  } else {
    runs->push_back({row, a, grid.width - 1});
    runs->push_back({row, 0, b});
  }
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

CellGrid GridOf(const EarthGrid& g) { return {g.north, g.west, g.step, g.width, g.height}; }

// A row of the computed table: the CountryID, the year, then the figures ("NA" for none).
void AddRow(CsvTable* table, int id, int year, const std::vector<std::string>& figures) {
  std::vector<std::string> row = {std::to_string(id), std::to_string(year)};
  row.insert(row.end(), figures.begin(), figures.end());
  table->rows.push_back(std::move(row));
}

}  // namespace

std::vector<CellRun> CellsInside(const std::vector<const Shape*>& shapes, const CellGrid& grid) {
  std::vector<CellRun> runs;
  const double south = grid.north - grid.height * grid.step;
  std::vector<std::vector<double>> crossings;
  for (const Shape* s : shapes) {
    if (s->maxLat < south || s->minLat > grid.north) continue;
    // Row centres sit at whole numbers of y, cell centres at whole numbers of x.
    const int y0 = std::max(0, int(std::floor((grid.north - s->maxLat) / grid.step - 0.5)));
    const int y1 = std::min(grid.height - 1, int(std::ceil((grid.north - s->minLat) / grid.step - 0.5)));
    if (y1 < y0) continue;
    crossings.assign(size_t(y1 - y0 + 1), {});
    for (const Ring& ring : s->rings) {
      const size_t n = ring.lon.size();
      for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const double ya = (grid.north - ring.lat[i]) / grid.step - 0.5, yb = (grid.north - ring.lat[j]) / grid.step - 0.5;
        if (ya == yb) continue;
        const double xa = (ring.lon[i] - grid.west) / grid.step - 0.5, xb = (ring.lon[j] - grid.west) / grid.step - 0.5;
        const double lo = std::min(ya, yb), hi = std::max(ya, yb);
        for (int y = std::max(y0, int(std::ceil(lo))); y <= y1 && y < hi; ++y)
          crossings[size_t(y - y0)].push_back(xa + (y - ya) * (xb - xa) / (yb - ya));
      }
    }
    for (int y = y0; y <= y1; ++y) {
      std::vector<double>& xs = crossings[size_t(y - y0)];
      std::sort(xs.begin(), xs.end());
      for (size_t k = 0; k + 1 < xs.size(); k += 2)
        AddRun(grid, y, int(std::ceil(xs[k])), int(std::floor(xs[k + 1])), &runs);
    }
  }
  if (runs.empty()) {
    for (const Shape* s : shapes)
      for (const Ring& ring : s->rings)
        for (size_t i = 0; i < ring.lon.size(); ++i) {
          const int x = Wrap(int(std::floor((ring.lon[i] - grid.west) / grid.step)), grid.width);
          const int y = std::clamp(int(std::floor((grid.north - ring.lat[i]) / grid.step)), 0, grid.height - 1);
          runs.push_back({y, x, x});
        }
  }
  return Merged(std::move(runs));
}

std::vector<MeasuredCountry> MeasuredCountries(const CountryTable& table) {
  std::vector<MeasuredCountry> out;
  MeasuredCountry states{kUnitedStates, {}}, germany{kGermany, {}};
  for (const Country& c : table.countries) {
    std::vector<const Shape*> shapes;
    for (size_t i : c.shapes) shapes.push_back(&table.shapes[i]);
    if ((c.id >= 1 && c.id <= 50) || c.name == "District of Columbia")
      states.shapes.insert(states.shapes.end(), shapes.begin(), shapes.end());
    if (c.id == kWestGermany) germany.shapes = shapes;  // drawn over the whole of today's Germany
    if (c.id == kEastGermany || c.id == kWestGermany || shapes.empty()) continue;
    out.push_back({c.id, std::move(shapes)});
  }
  for (MeasuredCountry* m : {&states, &germany})
    if (!m->shapes.empty()) out.push_back(std::move(*m));
  std::sort(out.begin(), out.end(), [](const MeasuredCountry& a, const MeasuredCountry& b) { return a.id < b.id; });
  return out;
}

std::vector<uint8_t> LandCells(const EarthGrid& heights, const std::vector<uint8_t>& lakes) {
  const size_t w = size_t(heights.width), h = size_t(heights.height), n = w * h;
  auto lake = [&](size_t i) { return !lakes.empty() && lakes[i] != 0; };
  std::vector<uint8_t> land(n, 1);
  // The sea spreads from its deep floor to every cell below sea level within two cells: at
  // 5-minute cells a fjord's mouth or the Bosporus is often closed by one dry or shallow cell.
  std::vector<size_t> todo;
  for (size_t i = 0; i < n; ++i)
    if (!lake(i) && heights.values[i] < kDeepSea) {
      land[i] = 0;
      todo.push_back(i);
    }
  constexpr int kReach = 2;
  while (!todo.empty()) {
    const size_t i = todo.back();
    todo.pop_back();
    const int y = int(i / w), x = int(i % w);
    for (int dy = -kReach; dy <= kReach; ++dy) {
      const int row = y + dy;
      if (row < 0 || row >= int(h)) continue;
      for (int dx = -kReach; dx <= kReach; ++dx) {
        const size_t j = size_t(row) * w + size_t(Wrap(x + dx, int(w)));
        if (land[j] && heights.values[j] < 0 && !lake(j)) {
          land[j] = 0;
          todo.push_back(j);
        }
      }
    }
  }
  // A lake's cells are water. Beside a lake that lies above sea level, a cell below sea level is
  // its bed too: the dry ground round a lake lies above its surface.
  for (size_t i = 0; i < n; ++i) {
    if (!lake(i)) continue;
    land[i] = 0;
    if (heights.values[i] < 0) continue;
    const int y = int(i / w), x = int(i % w);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int row = y + dy;
        if (row < 0 || row >= int(h)) continue;
        const size_t j = size_t(row) * w + size_t(Wrap(x + dx, int(w)));
        if (heights.values[j] < 0) land[j] = 0;
      }
  }
  // No dry land lies lower than the Dead Sea's shore: lower cells are the beds of lakes the lake
  // outlines leave out.
  for (size_t i = 0; i < n; ++i)
    if (heights.values[i] < kLowestLand) land[i] = 0;
  return land;
}

Heights MeasureHeights(const EarthGrid& heights, const std::vector<uint8_t>& land, const std::vector<CellRun>& cells,
                       const std::vector<double>& summits) {
  Heights out;
  double sum = 0, weight = 0;
  const CellGrid grid = GridOf(heights);
  for (const CellRun& r : cells) {
    const double w = std::cos(grid.CentreLatitude(r.row) * M_PI / 180);
    for (int x = r.first; x <= r.last; ++x) {
      if (!land[size_t(r.row) * size_t(heights.width) + size_t(x)]) continue;
      const double v = heights.At(x, r.row);
      if (!out.any) out.highest = out.lowest = v;
      out.any = true;
      out.highest = std::max(out.highest, v);
      out.lowest = std::min(out.lowest, v);
      sum += w * v;
      weight += w;
    }
  }
  if (!out.any) return out;
  out.mean = weight > 0 ? sum / weight : out.highest;
  for (double s : summits) out.highest = std::max(out.highest, s);
  return out;
}

bool SummitIn(const std::vector<const Shape*>& shapes, double latitude, double longitude) {
  constexpr double kReach = 0.03;  // degrees of latitude, about 3 km
  const double lonReach = kReach / std::max(0.1, std::cos(latitude * M_PI / 180));
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      for (const Shape* s : shapes)
        if (ShapeContains(*s, latitude + dy * kReach, longitude + dx * lonReach)) return true;
  return false;
}

std::vector<double> CoastLengths(const std::vector<MeasuredCountry>& countries, const std::vector<Shape>& others) {
  // Edges by their end points in tenth-millionths of a degree, either way round.
  using Point = std::pair<long long, long long>;
  using Edge = std::pair<Point, Point>;
  auto point = [](const Ring& r, size_t i) { return Point{std::llround(r.lon[i] * 1e7), std::llround(r.lat[i] * 1e7)}; };
  auto forEachEdge = [&](const Shape& s, const auto& f) {
    for (const Ring& r : s.rings) {
      const size_t n = r.lon.size();
      if (n < 2) continue;
      const bool closed = point(r, 0) == point(r, n - 1);
      for (size_t i = 0; i + 1 < n || (!closed && i < n); ++i) {
        const size_t j = (i + 1) % n;
        Point a = point(r, i), b = point(r, j);
        if (a == b) continue;
        f(a < b ? Edge{a, b} : Edge{b, a}, r, i, j);
      }
    }
  };
  // Each outline counted once (the United States' states are also their own countries).
  std::vector<const Shape*> unique;
  for (const MeasuredCountry& c : countries) unique.insert(unique.end(), c.shapes.begin(), c.shapes.end());
  for (const Shape& s : others) unique.push_back(&s);
  std::sort(unique.begin(), unique.end());
  unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
  std::map<Edge, int> uses;
  for (const Shape* s : unique) {
    std::set<Edge> mine;
    forEachEdge(*s, [&](const Edge& e, const Ring&, size_t, size_t) { mine.insert(e); });
    for (const Edge& e : mine) ++uses[e];
  }
  constexpr double k = M_PI / 180;
  auto km = [&](double lat1, double lon1, double lat2, double lon2) {
    const double h = std::pow(std::sin((lat2 - lat1) * k / 2), 2) +
                     std::cos(lat1 * k) * std::cos(lat2 * k) * std::pow(std::sin((lon2 - lon1) * k / 2), 2);
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(h)));
  };
  std::vector<double> out;
  for (const MeasuredCountry& c : countries) {
    double length = 0;
    for (const Shape* s : c.shapes)
      forEachEdge(*s, [&](const Edge& e, const Ring& r, size_t i, size_t j) {
        const bool cut = (std::fabs(r.lon[i]) == 180 && r.lon[i] == r.lon[j]) || (r.lat[i] == -90 && r.lat[j] == -90);
        if (!cut && uses.at(e) == 1) length += km(r.lat[i], r.lon[i], r.lat[j], r.lon[j]);
      });
    out.push_back(length);
  }
  return out;
}

bool IsComputedSource(const StatSource& source) { return std::string(source.package) == "computed"; }

bool ComputePhysicalSource(const PhysicalInputs& in, const StatSource& source, CsvTable* table, std::string* error) {
  const std::string what = source.dataset;
  if (!IsComputedSource(source)) {
    *error = std::string("statistics source ") + source.key + " is not one the kit measures";
    return false;
  }
  const std::vector<MeasuredCountry> countries = MeasuredCountries(*in.countries);
  CsvTable t;
  if (what == "outlines") {
    t.header = {"id", "year", "area", "coast"};
    const std::vector<double> coasts = CoastLengths(countries, in.countries->unnamed);
    for (size_t i = 0; i < countries.size(); ++i) {
      double area = 0;
      for (const Shape* s : countries[i].shapes) area += s->areaKm2;
      if (area >= kSmallestMeasured) AddRow(&t, countries[i].id, kOutlineYear, {Number(area), Number(coasts[i])});
    }
  } else if (what == "etopo5" || what == "glaciers") {
    const EarthGrid& g = *in.elevation;
    const CellGrid grid = GridOf(g);
    const std::string ne = (in.kit->marble / "naturalearth").string();
    std::vector<Outline> water;
    if (!LoadOutlines(ne + (what == "etopo5" ? "/ne_50m_lakes.pn2" : "/ne_50m_glaciated_areas.pn2"), &water, error))
      return false;
    const Mask mask = FillOutlinesWindow(water, g.north, g.west, g.step, g.width, g.height);
    if (what == "etopo5") {
      t.header = {"id", "year", "mean", "highest", "lowest"};
      const std::vector<uint8_t> land = LandCells(g, mask.cells);
      std::vector<FeatureFact> summits = MountainFacts();
      summits.insert(summits.end(), VolcanoFacts().begin(), VolcanoFacts().end());
      for (const MeasuredCountry& c : countries) {
        std::vector<double> mine;
        for (const FeatureFact& f : summits)
          if (f.value > 0 && SummitIn(c.shapes, f.latitude, f.longitude)) mine.push_back(f.value);
        const Heights h = MeasureHeights(g, land, CellsInside(c.shapes, grid), mine);
        if (h.any) AddRow(&t, c.id, kEtopoYear, {Number(h.mean), Number(h.highest), Number(h.lowest)});
      }
    } else {
      t.header = {"id", "year", "share"};
      for (const MeasuredCountry& c : countries) {
        const double share = CellMean(grid, CellsInside(c.shapes, grid), [&](int x, int y) {
          return mask.cells[size_t(y) * size_t(g.width) + size_t(x)] ? 100.0 : 0.0;
        });
        AddRow(&t, c.id, kGlacierYear, {Number(share)});
      }
    }
  } else if (what == "climate") {
    const auto maps = in.kit->marble / "maps/earth";
    EarthImage images[4];
    const char* names[4] = {"temp-july", "temp-dec", "precip-july", "precip-dec"};
    for (int k = 0; k < 4; ++k)
      if (!LoadJpeg(maps / names[k] / (std::string(names[k]) + ".jpg"), &images[k], error)) return false;
    t.header = {"id", "year", "temp_july", "temp_dec", "precip_july", "precip_dec"};
    for (const MeasuredCountry& c : countries) {
      std::vector<std::string> figures;
      std::vector<CellRun> cells;
      CellGrid grid;
      for (int k = 0; k < 4; ++k) {
        const EarthImage& image = images[k];
        if (grid.width != image.width || grid.height != image.height) {
          grid = {90, -180, 360.0 / image.width, image.width, image.height};
          cells = CellsInside(c.shapes, grid);
        }
        double (*calibrate)(double) = k < 2 ? ClimateMaps::Celsius : ClimateMaps::Millimetres;
        figures.push_back(Number(CellMean(grid, cells, [&](int x, int y) {
          return calibrate(image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * size_t(image.channels)] / 255.0);
        })));
      }
      AddRow(&t, c.id, kClimateYear, figures);
    }
  } else {
    *error = "statistics source " + std::string(source.key) + ": no measurement " + what;
    return false;
  }
  *table = std::move(t);
  return true;
}

}  // namespace datakit
