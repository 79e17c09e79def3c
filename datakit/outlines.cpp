// Reads the packed ".pn2" outline files, fills their areas into whole-Earth or windowed masks, and
// draws their lines onto a globe frame.
#include "datakit/outlines.h"

#include <algorithm>
#include <cmath>

#include "datakit/bigendian.h"
#include "datakit/kit.h"

namespace datakit {

namespace {

using Reader = BigEndianReader;

// One polygon: its kind, an id, then absolute nodes (1/120 degree) each followed by nodes
// relative to it.
bool ReadPolygon(Reader& r, std::vector<Outline>* out) {
  uint8_t kind = r.U8();
  r.U32();  // id
  uint32_t absolute = r.U32();
  if (!r.ok || kind > 3 || absolute > r.b.size()) return false;
  Outline o{Outline::Kind(kind), {}};
  for (uint32_t i = 0; i < absolute && r.ok; ++i) {
    int lat = r.I16(), lon = r.I16(), relative = r.I16();
    if (std::abs(lat) > 10800 || std::abs(lon) > 21600 || relative < 0) return false;
    o.points.lat.push_back(lat / 120.0);
    o.points.lon.push_back(lon / 120.0);
    for (int k = 0; k < relative && r.ok; ++k) {
      int dlat = int8_t(r.U8()), dlon = int8_t(r.U8());
      o.points.lat.push_back((lat + dlat) / 120.0);
      o.points.lon.push_back((lon + dlon) / 120.0);
    }
  }
  if (!r.ok) return false;
  out->push_back(std::move(o));
  return true;
}

}  // namespace

bool LoadOutlines(const std::filesystem::path& path, std::vector<Outline>* outlines, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, &bytes, error)) {
    *error += " (run scripts/setup)";
    return false;
  }
  Reader r{bytes};
  const uint8_t version = r.U8();
  const uint32_t count = r.U32();
  if (version >= 2) r.U8();  // whether colour fields follow: not in the files the kit reads
  bool ok = r.ok && (version == 1 || version == 2);
  for (uint32_t done = 0; ok && done < count;) {
    if (r.pos < bytes.size() && bytes[r.pos] == 4) {  // several polygons of one feature
      r.U8();
      r.U32();
      uint8_t parts = r.U8();
      for (uint8_t k = 0; k < parts && ok; ++k) ok = ReadPolygon(r, outlines);
      done += parts ? parts : 1;
    } else {
      ok = ReadPolygon(r, outlines);
      ++done;
    }
  }
  if (!ok || r.pos != bytes.size()) {
    *error = path.string() + ": not a polygon file the kit can read (truncated or of another layout)";
    return false;
  }
  return true;
}

uint8_t Mask::At(double latitude, double longitude) const {
  const bool global = width * step >= 359.999;
  int x = int(std::floor((longitude - west) / step)), y = int(std::floor((north - latitude) / step));
  if (global) {
    x %= width;
    if (x < 0) x += width;
  } else if (x < 0 || x >= width) {
    return 0;
  }
  if (y < 0 || y >= height) return global ? cells[size_t(std::clamp(y, 0, height - 1)) * size_t(width) + size_t(x)] : 0;
  return cells[size_t(y) * size_t(width) + size_t(x)];
}

double Mask::Cover(double latitude, double longitude) const {
  const bool global = width * step >= 359.999;
  double fx = (longitude - west) / step - 0.5, fy = (north - latitude) / step - 0.5;
  int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
  double tx = fx - x0, ty = fy - y0;
  auto v = [&](int x, int y) {
    if (global) {
      x %= width;
      if (x < 0) x += width;
      y = std::clamp(y, 0, height - 1);
    } else if (x < 0 || y < 0 || x >= width || y >= height) {
      return 0.0;
    }
    return cells[size_t(y) * size_t(width) + size_t(x)] / 255.0;
  };
  return (v(x0, y0) * (1 - tx) + v(x0 + 1, y0) * tx) * (1 - ty) + (v(x0, y0 + 1) * (1 - tx) + v(x0 + 1, y0 + 1) * tx) * ty;
}

Mask FillOutlinesWindow(const std::vector<Outline>& outlines, double north, double west, double step, int width,
                        int height) {
  Mask m;
  m.width = width;
  m.height = height;
  m.north = north;
  m.west = west;
  m.step = step;
  m.cells.assign(size_t(m.width) * size_t(m.height), 0);
  // Edges bucketed by the rows they cross, then each row filled between crossings (even-odd).
  std::vector<std::vector<double>> crossings(size_t(m.height));
  for (const Outline& o : outlines) {
    if (o.kind == Outline::kLine) continue;
    const size_t n = o.points.lat.size();
    for (size_t i = 0; i < n; ++i) {
      size_t j = (i + 1) % n;
      double y0 = (north - o.points.lat[i]) / step, y1 = (north - o.points.lat[j]) / step;
      double x0 = (o.points.lon[i] - west) / step, x1 = (o.points.lon[j] - west) / step;
      if (y0 == y1) continue;
      int ya = std::max(0, int(std::ceil(std::min(y0, y1) - 0.5)));
      int yb = std::min(m.height - 1, int(std::floor(std::max(y0, y1) - 0.5)));
      for (int y = ya; y <= yb; ++y) {
        double yc = y + 0.5;
        if (yc < std::min(y0, y1) || yc >= std::max(y0, y1)) continue;
        crossings[size_t(y)].push_back(x0 + (yc - y0) / (y1 - y0) * (x1 - x0));
      }
    }
  }
  for (int y = 0; y < m.height; ++y) {
    std::vector<double>& c = crossings[size_t(y)];
    std::sort(c.begin(), c.end());
    for (size_t k = 0; k + 1 < c.size(); k += 2) {
      int xa = std::max(0, int(std::ceil(c[k] - 0.5))), xb = std::min(m.width - 1, int(std::floor(c[k + 1] - 0.5)));
      for (int x = xa; x <= xb; ++x) m.cells[size_t(y) * size_t(m.width) + size_t(x)] = 255;
    }
  }
  return m;
}

Mask FillOutlines(const std::vector<Outline>& outlines, int width) {
  return FillOutlinesWindow(outlines, 90.0, -180.0, 360.0 / width, width, width / 2);
}

void DrawOutlineLines(Canvas& canvas, const GlobeCamera& camera, const std::vector<Outline>& outlines, Rgb colour,
                      double width, double opacity) {
  for (const Outline& o : outlines) {
    double px = 0, py = 0;
    bool last = false;
    const size_t n = o.points.lat.size();
    const size_t segments = o.kind == Outline::kLine ? n : n + 1;  // closed kinds end where they began
    for (size_t k = 0; k < segments; ++k) {
      const size_t i = k % n;
      double x, y;
      bool seen = ProjectToView(camera, o.points.lat[i], o.points.lon[i], &x, &y);
      if (seen && last && std::hypot(x - px, y - py) < 0.25 * (canvas.width + canvas.height))
        canvas.Line(px, py, x, y, colour, width, opacity);
      px = x;
      py = y;
      last = seen;
    }
  }
}

std::vector<const Outline*> OutlinesIn(const std::vector<Outline>& outlines, double south, double north, double west,
                                       double east) {
  std::vector<const Outline*> found;
  for (const Outline& o : outlines) {
    if (o.points.lat.empty()) continue;
    auto [la, lb] = std::minmax_element(o.points.lat.begin(), o.points.lat.end());
    auto [oa, ob] = std::minmax_element(o.points.lon.begin(), o.points.lon.end());
    if (*lb >= south && *la <= north && *ob >= west && *oa <= east) found.push_back(&o);
  }
  return found;
}

}  // namespace datakit
