// Regions as y-x bands: each band is a run of rows holding sorted, non-touching spans. Every
// region operation (combining, clipping, hit tests) works on this one form.
#pragma once

#include <vector>

#include "platform/types.h"

namespace plat::gdi {

struct Span {
  int x0, x1;  // [x0, x1)
  bool operator==(const Span&) const = default;
};

struct Band {
  int y0, y1;  // [y0, y1)
  std::vector<Span> spans;
};

class Region {
 public:
  Region() = default;
  static Region FromRect(int left, int top, int right, int bottom);
  static Region FromRect(const RECT& r) { return FromRect(r.left, r.top, r.right, r.bottom); }
  static Region Ellipse(int left, int top, int right, int bottom);
  static Region RoundRect(int left, int top, int right, int bottom, int ew, int eh);
  static Region Polygon(const POINT* pts, int count, int fill_mode);
  // Builds a region from one row of spans per y (rows[i] is row y0 + i); spans may overlap.
  static Region FromRows(int y0, std::vector<std::vector<Span>> rows);

  // RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF.
  static Region Combine(const Region& a, const Region& b, int mode);

  bool Empty() const { return bands_.empty(); }
  RECT Box() const;
  int Kind() const;  // NULLREGION, SIMPLEREGION or COMPLEXREGION
  void Offset(int dx, int dy);
  bool Contains(int x, int y) const;
  bool Intersects(const RECT& r) const;
  bool operator==(const Region& o) const;
  const std::vector<Band>& bands() const { return bands_; }
  const Band* BandAt(int y) const;

  // Calls f(left, top, right, bottom) for each rectangle of the region inside `bound`.
  template <typename F>
  void ForEachRect(const RECT& bound, F&& f) const {
    for (const Band& b : bands_) {
      if (b.y1 <= bound.top) continue;
      if (b.y0 >= bound.bottom) break;
      int y0 = b.y0 > bound.top ? b.y0 : bound.top;
      int y1 = b.y1 < bound.bottom ? b.y1 : bound.bottom;
      for (const Span& s : b.spans) {
        if (s.x1 <= bound.left) continue;
        if (s.x0 >= bound.right) break;
        f(s.x0 > bound.left ? s.x0 : bound.left, y0, s.x1 < bound.right ? s.x1 : bound.right, y1);
      }
    }
  }

 private:
  void Append(int y0, int y1, std::vector<Span>&& spans);
  std::vector<Band> bands_;
};

}  // namespace plat::gdi
