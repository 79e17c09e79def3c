// Regions as y-x bands: building them from rectangles, rounded rectangles, ellipses and polygons,
// and combining, offsetting and hit-testing them.
#include "platform/gdi/region.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/gdi.h"

namespace plat::gdi {

namespace {

// Normalises spans: sorted, overlapping or touching ones merged, empty ones dropped.
std::vector<Span> Normalise(std::vector<Span> spans) {
  // Spans with equal x0 may come out in any order; the merge below takes the larger x1, so the
  // result is the same.
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.x0 < b.x0; });
  std::vector<Span> out;
  for (const Span& s : spans) {
    if (s.x1 <= s.x0) continue;
    // Touching spans merge too: [0, 3) and [3, 5) become [0, 5). One set of pixels then has one
    // form, which operator== and Kind rely on.
    if (!out.empty() && s.x0 <= out.back().x1) {
      // The maximum matters when a span lies inside the last one: [2, 4) after [0, 10) must not
      // shorten it.
      out.back().x1 = std::max(out.back().x1, s.x1);
    } else {
      out.push_back(s);
    }
  }
  return out;
}

bool Apply(int mode, bool a, bool b) {
  switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
  }
  // An unknown mode keeps nothing, so the combined region comes out empty.
  return false;
}

// Cuts the row at every span edge of either side. Between two neighbouring edges membership can't
// change, so one test settles each piece. For [0, 10) XOR [5, 15) the edges are 0, 5, 10 and 15,
// and the pieces kept are [0, 5) and [10, 15). Both inputs must be sorted; a null one counts as an
// empty row.
std::vector<Span> CombineSpans(const std::vector<Span>* a, const std::vector<Span>* b, int mode) {
  static const auto& none = *new const std::vector<Span>();  // never destroyed: see platform/layer.h
  const std::vector<Span>& sa = a ? *a : none;
  const std::vector<Span>& sb = b ? *b : none;
  std::vector<int> xs;
  xs.reserve((sa.size() + sb.size()) * 2);
  for (const Span& s : sa) xs.insert(xs.end(), {s.x0, s.x1});
  for (const Span& s : sb) xs.insert(xs.end(), {s.x0, s.x1});
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::vector<Span> out;
  size_t ia = 0, ib = 0;
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    int x = xs[i];
    while (ia < sa.size() && sa[ia].x1 <= x) ++ia;
    while (ib < sb.size() && sb[ib].x1 <= x) ++ib;
    bool in_a = ia < sa.size() && sa[ia].x0 <= x;
    bool in_b = ib < sb.size() && sb[ib].x0 <= x;
    if (!Apply(mode, in_a, in_b)) continue;
    // A piece that starts where the last one ended extends it, which keeps the output spans from
    // touching.
    if (!out.empty() && out.back().x1 == x) {
      out.back().x1 = xs[i + 1];
    } else {
      out.push_back({x, xs[i + 1]});
    }
  }
  return out;
}

}  // namespace

// Callers must add bands from top to bottom. Empty ones are dropped, so every stored band has at
// least one span, and a band that continues the previous one with equal spans only lengthens it:
// rows 3 and 4 with the same spans become one band [3, 5).
void Region::Append(int y0, int y1, std::vector<Span>&& spans) {
  if (spans.empty() || y1 <= y0) return;
  if (!bands_.empty() && bands_.back().y1 == y0 && bands_.back().spans == spans) {
    bands_.back().y1 = y1;
    return;
  }
  bands_.push_back({y0, y1, std::move(spans)});
}

Region Region::FromRect(int left, int top, int right, int bottom) {
  Region r;
  // Edges may come in either order. A rectangle without width or height gives an empty region.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left < right && top < bottom) r.bands_.push_back({top, bottom, {{left, right}}});
  return r;
}

Region Region::FromRows(int y0, std::vector<std::vector<Span>> rows) {
  Region r;
  for (size_t i = 0; i < rows.size(); ++i) {
    int y = y0 + static_cast<int>(i);
    // Each row starts as a band one row high, and Append joins equal neighbours.
    r.Append(y, y + 1, Normalise(std::move(rows[i])));
  }
  return r;
}

Region Region::RoundRect(int left, int top, int right, int bottom, int ew, int eh) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  int w = right - left, h = bottom - top;
  if (w <= 0 || h <= 0) return Region();
  ew = std::clamp(std::abs(ew), 0, w);
  eh = std::clamp(std::abs(eh), 0, h);
  // Corners less than two pixels wide or high round nothing off, so the plain rectangle does.
  if (ew < 2 || eh < 2) return FromRect(left, top, right, bottom);
  double rx = ew / 2.0, ry = eh / 2.0;
  std::vector<std::vector<Span>> rows(h);
  for (int i = 0; i < h; ++i) {
    double yc = i + 0.5;  // pixel centre, relative to top
    // Rows between the upper and lower corners keep dy at 0 and span the full width.
    double dy = 0;
    if (yc < ry) dy = ry - yc;
    else if (yc > h - ry) dy = yc - (h - ry);
    int inset = 0;
    if (dy > 0) {
      double t = 1.0 - (dy * dy) / (ry * ry);
      double dx = t > 0 ? rx * std::sqrt(t) : 0;
      // For a 10 x 10 ellipse, row 0 has dy 4.5, so t is 0.19 and dx about 2.18. The inset is 2.82
      // rounded to 3, and the row covers columns 3 to 6.
      inset = static_cast<int>(std::lround(rx - dx));
    }
    int x0 = left + inset, x1 = right - inset;
    if (x0 < x1) rows[i].push_back({x0, x1});
  }
  return FromRows(top, std::move(rows));
}

Region Region::Ellipse(int left, int top, int right, int bottom) {
  // Corners as large as the whole box meet in the middle, which makes the outline an ellipse.
  // Reversed edges give negative sizes here, but RoundRect takes their absolute value.
  return RoundRect(left, top, right, bottom, right - left, bottom - top);
}

Region Region::Polygon(const POINT* pts, int count, int fill_mode) {
  if (!pts || count < 3) return Region();
  int ymin = std::numeric_limits<int>::max(), ymax = std::numeric_limits<int>::min();
  for (int i = 0; i < count; ++i) {
    ymin = std::min<int>(ymin, pts[i].y);
    ymax = std::max<int>(ymax, pts[i].y);
  }
  if (ymax <= ymin) return Region();
  // ymax is exclusive: a polygon from y 2 to y 6 has the four rows 2 to 5.
  std::vector<std::vector<Span>> rows(ymax - ymin);
  struct Cross {
    double x;
    int dir;
  };
  std::vector<Cross> xs;
  for (int y = ymin; y < ymax; ++y) {
    double yc = y + 0.5;
    xs.clear();
    for (int i = 0; i < count; ++i) {
      const POINT& a = pts[i];
      // The modulo joins the last point to the first, so the outline need not be closed by the
      // caller.
      const POINT& b = pts[(i + 1) % count];
      if (a.y == b.y) continue;
      bool down = a.y < b.y;
      // Each edge is taken from its upper end, whichever way it was drawn; dir keeps the drawn
      // direction for the winding count.
      double ya = down ? a.y : b.y, yb = down ? b.y : a.y;
      // Points lie on whole rows and yc halfway between them, so a scan line never hits a corner
      // and always crosses the closed outline an even number of times.
      if (yc < ya || yc >= yb) continue;
      double xa = down ? a.x : b.x, xb = down ? b.x : a.x;
      xs.push_back({xa + (yc - ya) * (xb - xa) / (yb - ya), down ? 1 : -1});
    }
    std::sort(xs.begin(), xs.end(), [](const Cross& p, const Cross& q) { return p.x < q.x; });
    int wind = 0;
    for (size_t k = 0; k + 1 < xs.size(); ++k) {
      wind += xs[k].dir;
      // For a square inside another, both drawn in the same direction, the winding count reaches 2
      // in the middle and fills it. The alternate rule leaves a hole there.
      bool inside = fill_mode == WINDING ? wind != 0 : (k % 2) == 0;
      if (!inside) continue;
      // A pixel is inside when its centre is: columns whose centre lies in [xa, xb).
      int x0 = static_cast<int>(std::ceil(xs[k].x - 0.5));
      int x1 = static_cast<int>(std::ceil(xs[k + 1].x - 0.5));
      if (x0 < x1) rows[y - ymin].push_back({x0, x1});
    }
  }
  return FromRows(ymin, std::move(rows));
}

// Sweeps down the band edges of both regions as CombineSpans sweeps across a row. Between
// neighbouring edges each region has one fixed set of spans or none, so a single CombineSpans call
// covers the whole strip. The result is built apart from a and b, so either may later be
// overwritten with it.
Region Region::Combine(const Region& a, const Region& b, int mode) {
  std::vector<int> ys;
  ys.reserve((a.bands_.size() + b.bands_.size()) * 2);
  for (const Band& x : a.bands_) ys.insert(ys.end(), {x.y0, x.y1});
  for (const Band& x : b.bands_) ys.insert(ys.end(), {x.y0, x.y1});
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  Region out;
  size_t ia = 0, ib = 0;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    int y = ys[i];
    while (ia < a.bands_.size() && a.bands_[ia].y1 <= y) ++ia;
    while (ib < b.bands_.size() && b.bands_[ib].y1 <= y) ++ib;
    const std::vector<Span>* sa = ia < a.bands_.size() && a.bands_[ia].y0 <= y ? &a.bands_[ia].spans : nullptr;
    const std::vector<Span>* sb = ib < b.bands_.size() && b.bands_[ib].y0 <= y ? &b.bands_[ib].spans : nullptr;
    if (!sa && !sb) continue;
    out.Append(y, ys[i + 1], CombineSpans(sa, sb, mode));
  }
  return out;
}

RECT Region::Box() const {
  if (bands_.empty()) return RECT{0, 0, 0, 0};
  // The bands run from top to bottom, so the first and last give the vertical extent. Left and
  // right can come from any band and need the loop.
  RECT r{std::numeric_limits<LONG>::max(), bands_.front().y0, std::numeric_limits<LONG>::min(), bands_.back().y1};
  for (const Band& b : bands_) {
    r.left = std::min<LONG>(r.left, b.spans.front().x0);
    r.right = std::max<LONG>(r.right, b.spans.back().x1);
  }
  return r;
}

int Region::Kind() const {
  if (bands_.empty()) return NULLREGION;
  // This test works because equal neighbouring bands are merged when built; a rectangle is never
  // stored as several bands.
  if (bands_.size() == 1 && bands_[0].spans.size() == 1) return SIMPLEREGION;
  return COMPLEXREGION;
}

void Region::Offset(int dx, int dy) {
  for (Band& b : bands_) {
    b.y0 += dy;
    b.y1 += dy;
    for (Span& s : b.spans) {
      s.x0 += dx;
      s.x1 += dx;
    }
  }
}

const Band* Region::BandAt(int y) const {
  // Finds the first band ending below y, which may still start further down. With bands [0, 5) and
  // [8, 10), row 5 finds the second, and the y0 check then rejects it.
  auto it = std::upper_bound(bands_.begin(), bands_.end(), y, [](int v, const Band& b) { return v < b.y1; });
  if (it == bands_.end() || it->y0 > y) return nullptr;
  return &*it;
}

bool Region::Contains(int x, int y) const {
  const Band* b = BandAt(y);
  if (!b) return false;
  for (const Span& s : b->spans) {
    // The spans are sorted, so none further on can hold x either.
    if (x < s.x0) return false;
    if (x < s.x1) return true;
  }
  return false;
}

bool Region::Intersects(const RECT& r) const {
  bool hit = false;
  ForEachRect(r, [&](int, int, int, int) { hit = true; });
  return hit;
}

bool Region::operator==(const Region& o) const {
  // Comparing band by band is enough, because building merges touching spans and equal
  // neighbouring bands.
  if (bands_.size() != o.bands_.size()) return false;
  for (size_t i = 0; i < bands_.size(); ++i) {
    if (bands_[i].y0 != o.bands_[i].y0 || bands_[i].y1 != o.bands_[i].y1 || bands_[i].spans != o.bands_[i].spans)
      return false;
  }
  return true;
}

}  // namespace plat::gdi
