// The countries read from the GeoPackage (its WKB polygons through SQLite), their CountryIDs and
// names, the point-in-outline test, and the rasters of CountryIDs over the world or a window of it.
#include "datakit/countries.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "datakit/kit.h"

namespace datakit {

namespace {

// ---- GeoPackage geometry: the blob header, then well-known binary ---------------------------

struct Wkb {
  // Turns the GeoPackage's tables into a CountryTable, and that table into grids of pixel values.
  // LoadCountries reads outlines through Query, which decodes each geometry blob with this
  // bounds-checked reader, closes the clipped edges and measures area and box; it then hands out
  // ids and pixel values by size and name. Countries refer to their outlines by index into the
  // table's shapes. RasteriseWindow fills those outlines in longitude and latitude, later paint
  // covering earlier, and CountryRaster::At looks a point up in the grid.
  const uint8_t* p;
  size_t n, pos = 0;
  // Once false it stays false: a read past the end returns 0 and leaves pos where it is, and the
  // loops over rings and points test this flag to stop.
  bool ok = true;
  bool little = true;

  // The bytes are copied out with memcpy because numbers in the blob need not be aligned.
  uint32_t U32() {
    if (pos + 4 > n) {
      ok = false;
      return 0;
    }
    uint32_t v;
    std::memcpy(&v, p + pos, 4);
    if (!little) v = __builtin_bswap32(v);
    pos += 4;
    return v;
  }
  double F64() {
    if (pos + 8 > n) {
      ok = false;
      return 0;
    }
    uint64_t v;
    std::memcpy(&v, p + pos, 8);
    if (!little) v = __builtin_bswap64(v);
    pos += 8;
    double d;
    std::memcpy(&d, &v, 8);
    return d;
  }
  bool Order() {
    if (pos >= n) return ok = false;
    little = p[pos++] == 1;
    return true;
  }
};

void ReadPolygon(Wkb& w, int dims, Shape* shape) {
  uint32_t rings = w.U32();
  for (uint32_t r = 0; r < rings && w.ok; ++r) {
    uint32_t points = w.U32();
    // A point takes at least 16 bytes, so a count above n / 16 cannot be real: 1600 bytes hold at
    // most 100 points. This stops a corrupt count before the loop starts.
    if (points > w.n / 16) {
      w.ok = false;
      return;
    }
    Ring ring;
    for (uint32_t i = 0; i < points && w.ok; ++i) {
      double x = w.F64(), y = w.F64();
      // Height and measure values are read and dropped, so that pos stands at the next point.
      for (int d = 2; d < dims; ++d) w.F64();
      ring.lon.push_back(x);
      ring.lat.push_back(y);
    }
    shape->rings.push_back(std::move(ring));
  }
}

bool ReadGeometry(const uint8_t* blob, size_t size, Shape* shape) {
  if (size < 8 || blob[0] != 'G' || blob[1] != 'P') return false;
  // Bytes taken by the optional envelope, indexed by bits 1 to 3 of the flags byte. Flags of 3
  // give code 1, so the geometry starts at 8 + 32 = 40.
  static const size_t kEnvelope[8] = {0, 32, 48, 48, 64, 0, 0, 0};
  size_t header = 8 + kEnvelope[(blob[3] >> 1) & 7];
  if (header > size) return false;
  Wkb w{blob + header, size - header};
  if (!w.Order()) return false;
  uint32_t type = w.U32();
  // The thousands of the type code tell the extra coordinates: 1003 is a polygon with three
  // numbers per point, 3003 one with four, plain 3 one with two.
  int dims = (type / 1000 == 1 || type / 1000 == 2) ? 3 : (type / 1000 == 3 ? 4 : 2);
  type %= 1000;
  if (type == 3) {
    ReadPolygon(w, dims, shape);
  } else if (type == 6) {
    uint32_t count = w.U32();
    for (uint32_t i = 0; i < count && w.ok; ++i) {
      // Each member polygon carries its own byte order and type, so both are read again rather
      // than taken from the outer geometry.
      w.Order();
      uint32_t t = w.U32();
      int d = (t / 1000 == 1 || t / 1000 == 2) ? 3 : (t / 1000 == 3 ? 4 : 2);
      if (t % 1000 != 3) return false;
      ReadPolygon(w, d, shape);
    }
  } else {
    return false;
  }
  return w.ok;
}

// The world map stops its outlines a tenth of a degree short of the date line and of the South
// Pole (Antarctica, Russia and Fiji end at 179.9 E and W, Antarctica at 89.9 S), which would leave
// a strip of no country along the date line and a hole at the pole: those edges go to where the
// land ends.
void CloseClippedEdges(Shape* s) {
  // The slack catches coordinates that rounding left just inside the limit. This has to run before
  // Measure, or the boxes would still end at 179.9 and reject points beside the date line.
  constexpr double kEdge = 179.9, kSouth = -89.9, kSlack = 1e-6;
  for (Ring& r : s->rings)
    for (size_t i = 0; i < r.lon.size(); ++i) {
      if (r.lon[i] >= kEdge - kSlack) r.lon[i] = 180;
      if (r.lon[i] <= -kEdge + kSlack) r.lon[i] = -180;
      if (r.lat[i] <= kSouth + kSlack) r.lat[i] = -90;
    }
}

// Area on the sphere by the trapezoids of each ring, in km², holes subtracted by orientation.
void Measure(Shape* s) {
  // Each edge adds the area between itself and the South Pole, so an edge along latitude -90 adds
  // 2 - 1 - 1 = 0. A full turn along the equator gives 2π * 2 * R² / 2, which is half the sphere.
  // The same pass widens the shape's box.
  constexpr double R = 6371.0088, k = M_PI / 180;
  double area = 0;
  for (const Ring& r : s->rings) {
    double a = 0;
    size_t n = r.lon.size();
    for (size_t i = 0; i < n; ++i) {
      size_t j = (i + 1) % n;
      a += (r.lon[j] - r.lon[i]) * k * (2 + std::sin(r.lat[i] * k) + std::sin(r.lat[j] * k));
      s->minLat = std::min(s->minLat, r.lat[i]);
      s->maxLat = std::max(s->maxLat, r.lat[i]);
      s->minLon = std::min(s->minLon, r.lon[i]);
      s->maxLon = std::max(s->maxLon, r.lon[i]);
    }
    area += a;
  }
  // The absolute value is taken after the rings are summed: holes wound the other way still
  // subtract, while the winding of the whole shape does not matter.
  s->areaKm2 = std::fabs(area) * R * R / 2;
}

// Finalizes the statement on every way out of Query, so none is left open when LoadCountries
// closes the database.
struct Statement {
  sqlite3_stmt* s = nullptr;
  ~Statement() { sqlite3_finalize(s); }
};

// Appends one shape per row. The SELECT must give name, three-letter code, two-letter code and
// geometry in that order, as the columns are read by number; queries without a two-letter code put
// '' in its place.
bool Query(sqlite3* db, const char* sql, std::vector<Shape>* out, std::string* error) {
  Statement st;
  if (sqlite3_prepare_v2(db, sql, -1, &st.s, nullptr) != SQLITE_OK) {
    *error = sqlite3_errmsg(db);
    return false;
  }
  while (sqlite3_step(st.s) == SQLITE_ROW) {
    Shape shape;
    auto text = [&](int c) {
      const unsigned char* t = sqlite3_column_text(st.s, c);
      return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    shape.name = text(0);
    shape.iso3 = text(1);
    shape.iso2 = text(2);
    const auto* blob = static_cast<const uint8_t*>(sqlite3_column_blob(st.s, 3));
    size_t size = static_cast<size_t>(sqlite3_column_bytes(st.s, 3));
    // A row whose geometry is missing or of another type is skipped without failing the query; the
    // counts checked in LoadCountries notice when too few remain.
    if (!blob || !ReadGeometry(blob, size, &shape)) continue;
    CloseClippedEdges(&shape);
    Measure(&shape);
    out->push_back(std::move(shape));
  }
  return true;
}

// Natural Earth shortens names for its maps; the program lists them in full.
std::string FullName(const std::string& name) {
  // The lookup needs the exact spelling of the source table, and unknown names pass unchanged.
  // LoadCountries sorts by the result, so editing a full name here can move the ids of other
  // countries too.
  static const std::map<std::string, std::string> kNames = {
      {"Antigua and Barb.", "Antigua and Barbuda"}, {"Bosnia and Herz.", "Bosnia and Herzegovina"},
      {"Br. Indian Ocean Ter.", "British Indian Ocean Territory"}, {"British Virgin Is.", "British Virgin Islands"},
      {"Cayman Is.", "Cayman Islands"}, {"Central African Rep.", "Central African Republic"},
      {"Cook Is.", "Cook Islands"}, {"Dem. Rep. Congo", "Democratic Republic of the Congo"},
      {"Dominican Rep.", "Dominican Republic"}, {"Eq. Guinea", "Equatorial Guinea"},
      {"Faeroe Is.", "Faroe Islands"}, {"Falkland Is.", "Falkland Islands"},
      {"Fr. Polynesia", "French Polynesia"}, {"Fr. S. Antarctic Lands", "French Southern Lands"},
      {"Heard I. and McDonald Is.", "Heard and McDonald Islands"}, {"Marshall Is.", "Marshall Islands"},
      {"N. Mariana Is.", "Northern Mariana Islands"}, {"Pitcairn Is.", "Pitcairn Islands"},
      {"S. Geo. and the Is.", "South Georgia"}, {"S. Sudan", "South Sudan"}, {"Solomon Is.", "Solomon Islands"},
      {"St. Kitts and Nevis", "Saint Kitts and Nevis"}, {"St. Pierre and Miquelon", "Saint Pierre and Miquelon"},
      {"St. Vin. and Gren.", "Saint Vincent and the Grenadines"}, {"St-Barthélemy", "Saint Barthélemy"},
      {"St-Martin", "Saint Martin"}, {"Turks and Caicos Is.", "Turks and Caicos Islands"},
      {"U.S. Minor Outlying Is.", "U.S. Minor Outlying Islands"}, {"U.S. Virgin Is.", "U.S. Virgin Islands"},
      {"W. Sahara", "Western Sahara"}, {"Wallis and Futuna Is.", "Wallis and Futuna"}, {"eSwatini", "Swaziland"},
      {"Åland", "Aland Islands"}, {"Czechia", "Czech Republic"}, {"Macedonia", "Macedonia"}};
  auto it = kNames.find(name);
  return it == kNames.end() ? name : it->second;
}

// Pixel values that the click table gives to groups, or that stand for "Small Island" and "no
// country": ordinary countries do not take them.
bool ReservedPixel(int id) {
  static const std::set<int> kReserved = {54, 80, 100, 103, 125, 128, 144, 201, 244};
  return kReserved.count(id) != 0;
}

}  // namespace

// Gives code outside this file the same area and box computation for shapes it builds itself.
void MeasureShape(Shape* shape) { Measure(shape); }

// The pointer leads into the countries vector and holds only until that vector changes; an unknown
// id gives null.
const Country* CountryTable::Find(int id) const {
  for (const Country& c : countries)
    if (c.id == id) return &c;
  return nullptr;
}

// Codes are stored through Lower, so the argument has to be in lower case to match.
const Country* CountryTable::FindIso2(const std::string& iso2) const {
  for (const Country& c : countries)
    if (c.iso2 == iso2) return &c;
  return nullptr;
}

// Everything is built in a local table and moved to the caller's at the end, so a failure leaves
// the caller's table as it was.
bool LoadCountries(const std::filesystem::path& gpkg, CountryTable* table, std::string* error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(gpkg.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    *error = "cannot open " + gpkg.string() + " (run scripts/setup)";
    // SQLite can hand back a handle even when opening fails, and it has to be closed as well.
    sqlite3_close(db);
    return false;
  }
  std::vector<Shape> nations, states, east, britain, unnamed;
  bool ok = Query(db, "SELECT NAME, ISO_A3, iso_a2, geom FROM countries WHERE NAME <> '' ORDER BY fid", &nations, error) &&
            Query(db, "SELECT '', '', '', geom FROM countries WHERE NAME = '' OR NAME IS NULL ORDER BY fid", &unnamed,
                  error) &&
            Query(db, "SELECT name, adm0_a3, '', geom FROM states_provinces WHERE adm0_a3 = 'USA' ORDER BY name",
                  &states, error) &&
            Query(db,
                  "SELECT name, adm0_a3, '', geom FROM states_provinces WHERE adm0_a3 = 'DEU' AND name IN "
                  "('Brandenburg','Mecklenburg-Vorpommern','Sachsen','Sachsen-Anhalt','Thüringen','Berlin') "
                  "ORDER BY name",
                  &east, error) &&
            Query(db, "SELECT name, gu_a3, '', geom FROM states_provinces WHERE adm0_a3 = 'GBR' ORDER BY fid",
                  &britain, error);
  sqlite3_close(db);
  if (!ok) return false;
  // 51 is the fifty states and the District of Columbia; 6 is the number of Länder named in the
  // query above. The ids below rest on these counts.
  if (states.size() != 51 || nations.size() < 200 || east.size() != 6) {
    *error = gpkg.string() + ": not the Natural Earth tables the kit expects";
    return false;
  }

  CountryTable t;
  t.britain = std::move(britain);
  t.unnamed = std::move(unnamed);
  // Copies the shapes into the table and records their indices, which stay good while the vector
  // grows, as pointers would not. The country's box starts inside out, so the first shape sets all
  // four sides.
  auto add = [&](int id, int pixel, int parent, const std::string& name, const std::string& iso2,
                 const std::vector<const Shape*>& shapes) {
    Country c{id, pixel, parent, name, Lower(iso2), {}, 90, -90, 180, -180};
    for (const Shape* s : shapes) {
      c.shapes.push_back(t.shapes.size());
      t.shapes.push_back(*s);
      c.minLat = std::min(c.minLat, s->minLat);
      c.maxLat = std::max(c.maxLat, s->maxLat);
      c.minLon = std::min(c.minLon, s->minLon);
      c.maxLon = std::max(c.maxLon, s->maxLon);
    }
    t.countries.push_back(std::move(c));
  };

  // 1-50: the states, alphabetically; the District of Columbia is a territory.
  const Shape* district = nullptr;
  int id = 1;
  for (const Shape& s : states) {
    if (s.name == "District of Columbia") {
      district = &s;
      continue;
    }
    int sid = id++;
    add(sid, sid, 320, s.name, "", {&s});
  }

  // Germany as its two former states: the eastern Länder (54) and the western ones (103).
  const Shape* germany = nullptr;
  std::vector<const Shape*> rest;
  for (const Shape& s : nations) {
    // The states added above stand for the United States, so the whole country is left out.
    if (s.iso3 == "USA") continue;
    if (s.iso3 == "DEU") {
      germany = &s;
      continue;
    }
    rest.push_back(&s);
  }
  if (!germany) {
    *error = gpkg.string() + ": no Germany";
    return false;
  }
  std::vector<const Shape*> eastShapes;
  for (const Shape& s : east) eastShapes.push_back(&s);
  add(54, 54, 322, "East Germany", "", eastShapes);
  // West Germany is painted first over the whole country, and East Germany over it.
  add(103, 103, 322, "West Germany", "", {germany});

  // The 52 smallest countries (and the District of Columbia) become small territories.
  std::vector<const Shape*> bySize = rest;
  // Stable, so countries of equal area keep the order of the query and the choice of territories
  // repeats from run to run.
  std::stable_sort(bySize.begin(), bySize.end(), [](const Shape* a, const Shape* b) { return a->areaKm2 < b->areaKm2; });
  // One place fewer than kTerritoryCount, because the District of Columbia takes the last.
  std::vector<const Shape*> small(bySize.begin(), bySize.begin() + (kTerritoryCount - 1));
  std::set<const Shape*> isSmall(small.begin(), small.end());
  std::vector<std::pair<std::string, const Shape*>> territories;
  for (const Shape* s : small) territories.push_back({FullName(s->name), s});
  territories.push_back({"District of Columbia", district});
  // Boxes are searched in id order and the first that holds a point wins: the tightest boxes
  // come first, so a territory strung out across an ocean does not claim its neighbours.
  auto boxArea = [](const Shape* s) { return (s->maxLat - s->minLat + 1) * (s->maxLon - s->minLon + 1); };
  // The added degree on each side keeps tiny boxes from shrinking to nothing: 0.1 by 0.1 scores
  // 1.21, 2 by 30 scores 93. Equal scores fall back to the name.
  std::sort(territories.begin(), territories.end(), [&](const auto& a, const auto& b) {
    double x = boxArea(a.second), y = boxArea(b.second);
    return x != y ? x < y : a.first < b.first;
  });

  std::vector<std::pair<std::string, const Shape*>> big;
  for (const Shape* s : rest)
    if (!isSmall.count(s)) big.push_back({FullName(s->name), s});
  std::sort(big.begin(), big.end());
  // The first id after the fifty states. Pakistan and Israel have fixed ids with parents of their
  // own and do not advance the counter; the others skip the reserved values, so 53 is followed by
  // 55.
  int next = 51;
  for (const auto& [name, s] : big) {
    int cid;
    if (s->iso3 == "PAK") {
      cid = 128;
      add(cid, cid, 342, name, s->iso2, {s});
      continue;
    }
    if (s->iso3 == "ISR") {
      cid = 144;
      add(cid, cid, 344, name, s->iso2, {s});
      continue;
    }
    while (ReservedPixel(next)) ++next;
    // A pixel is one byte in the raster, so an id above 255 could not be painted.
    if (next > 255) {
      *error = "more countries than pixel values";
      return false;
    }
    cid = next++;
    add(cid, cid, cid, name, s->iso2, {s});
  }
  int tid = kFirstTerritory;
  for (const auto& [name, s] : territories) {
    // Territories share the pixel kSmallIsland; the raster alone cannot tell them apart, only
    // their ids can.
    add(tid, kSmallIsland, tid, name, s == district ? "" : s->iso2, {s});
    ++tid;
  }
  // The countries were added out of order. RasteriseWindow keeps this id order among countries of
  // the same rank.
  std::sort(t.countries.begin(), t.countries.end(), [](const Country& a, const Country& b) { return a.id < b.id; });
  *table = std::move(t);
  return true;
}

// Casts a ray eastward and flips the answer at each edge it crosses. The rings are counted
// together, so a point in a hole is flipped back to outside.
bool ShapeContains(const Shape& shape, double latitude, double longitude) {
  if (latitude < shape.minLat || latitude > shape.maxLat || longitude < shape.minLon || longitude > shape.maxLon)
    return false;
  bool inside = false;
  for (const Ring& r : shape.rings) {
    size_t n = r.lon.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      // An edge counts when exactly one end lies above the point. A corner on the ray is therefore
      // not counted twice by edges passing through it, and level edges drop out before the
      // division by their height.
      if ((r.lat[i] > latitude) != (r.lat[j] > latitude) &&
          longitude < (r.lon[j] - r.lon[i]) * (latitude - r.lat[i]) / (r.lat[j] - r.lat[i]) + r.lon[i])
        inside = !inside;
    }
  }
  return inside;
}

// Assumes a raster of the whole world, since the window's corner and steps are not kept. With a
// width of 3600, longitude 180 gives column 3600, which wraps to 0; latitude -90 gives one row too
// many, which is clamped to the last.
uint8_t CountryRaster::At(double latitude, double longitude) const {
  int x = static_cast<int>(std::floor((longitude + 180.0) / 360.0 * width));
  int y = static_cast<int>(std::floor((90.0 - latitude) / 180.0 * height));
  if (x < 0 || x >= width) {  // past the date line: no division in the common case
    x %= width;
    if (x < 0) x += width;
  }
  y = std::clamp(y, 0, height - 1);
  return pixels[size_t(y) * size_t(width) + size_t(x)];
}

// Square cells, half as many rows as columns; an even width is needed for the rows to reach the
// South Pole. 3600 gives cells of a tenth of a degree.
CountryRaster RasteriseCountries(const CountryTable& table, int width) {
  return RasteriseWindow(table, 90.0, -180.0, 360.0 / width, 360.0 / width, width, width / 2);
}

// The window's corner is its north-west one, and the steps are degrees per cell, which must be
// positive.
CountryRaster RasteriseWindow(const CountryTable& table, double north, double west, double latStep, double lonStep,
                              int width, int height) {
  CountryRaster r;
  r.width = width;
  r.height = height;
  r.pixels.assign(size_t(r.width) * size_t(r.height), 0);
  const double yScale = 1.0 / latStep, xScale = 1.0 / lonStep;
  const double south = north - height * latStep, east = west + width * lonStep;
  // Paint order: territories, countries, then East Germany over West Germany.
  std::vector<const Country*> order;
  for (const Country& c : table.countries) order.push_back(&c);
  // Later countries overwrite earlier ones, so the rank decides who keeps a shared cell.
  std::stable_sort(order.begin(), order.end(), [](const Country* a, const Country* b) {
    auto rank = [](const Country* c) { return c->id == 54 ? 2 : (c->pixel == kSmallIsland ? 0 : 1); };
    return rank(a) < rank(b);
  });
  // One list of crossings per row, reused for every shape; only the rows a shape can touch are
  // cleared and read.
  std::vector<std::vector<double>> crossings(size_t(r.height));
  for (const Country* c : order) {
    for (size_t si : c->shapes) {
      const Shape& s = table.shapes[si];
      if (s.maxLat < south || s.minLat > north || s.maxLon < west || s.minLon > east) continue;
      int y0 = std::max(0, static_cast<int>(std::floor((north - s.maxLat) * yScale)));
      int y1 = std::min(r.height - 1, static_cast<int>(std::ceil((north - s.minLat) * yScale)));
      for (int y = y0; y <= y1; ++y) crossings[size_t(y)].clear();
      // Every edge adds its crossing of the row centres it spans (even-odd fill).
      for (const Ring& ring : s.rings) {
        size_t n = ring.lon.size();
        for (size_t i = 0; i < n; ++i) {
          size_t j = (i + 1) % n;
          // Taking off half a cell puts cell centres on whole numbers: with north 90 and a step of
          // 1, latitude 89.5 becomes row 0.
          double ya = (north - ring.lat[i]) * yScale - 0.5, yb = (north - ring.lat[j]) * yScale - 0.5;
          double xa = (ring.lon[i] - west) * xScale - 0.5, xb = (ring.lon[j] - west) * xScale - 0.5;
          if (ya == yb) continue;
          double lo = std::min(ya, yb), hi = std::max(ya, yb);
          int first = std::max(y0, static_cast<int>(std::ceil(lo)));
          // The lower end counts and the upper does not, so a corner on a row centre is counted
          // once where the outline passes through. That keeps the crossings in pairs for the fill.
          for (int y = first; y <= y1 && y < hi; ++y) crossings[size_t(y)].push_back(xa + (y - ya) * (xb - xa) / (yb - ya));
        }
      }
      for (int y = y0; y <= y1; ++y) {
        std::vector<double>& xs = crossings[size_t(y)];
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
          // Only cells whose centre lies between the two crossings are painted: 2.3 to 5.8 fills
          // columns 3 to 5, while 2.3 to 2.8 fills none.
          int a = std::max(0, static_cast<int>(std::ceil(xs[k])));
          int b = std::min(r.width - 1, static_cast<int>(std::floor(xs[k + 1])));
          for (int x = a; x <= b; ++x) r.pixels[size_t(y) * size_t(r.width) + size_t(x)] = static_cast<uint8_t>(c->pixel);
        }
      }
      // A territory smaller than a cell still marks the cells its outline passes through.
      if (c->pixel == kSmallIsland || s.areaKm2 < 2000) {
        // Marks the cell under each vertex of the outline; the stretch between two vertices is not
        // followed.
        for (const Ring& ring : s.rings)
          for (size_t i = 0; i < ring.lon.size(); ++i) {
            if (ring.lon[i] < west || ring.lon[i] >= east || ring.lat[i] > north || ring.lat[i] <= south) continue;
            int x = std::clamp(static_cast<int>((ring.lon[i] - west) * xScale), 0, r.width - 1);
            int y = std::clamp(static_cast<int>((north - ring.lat[i]) * yScale), 0, r.height - 1);
            uint8_t& p = r.pixels[size_t(y) * size_t(r.width) + size_t(x)];
            // Only an empty cell is taken, so small islands do not erase a neighbour already
            // painted. A larger country filled later can still cover the mark.
            if (p == 0) p = static_cast<uint8_t>(c->pixel);
          }
      }
    }
  }
  return r;
}

}  // namespace datakit
