// The window manager's own rectangle-list region: update regions, visible areas and exposed
// areas are kept this way so that invalidation never needs a GDI object. Rectangles never
// overlap; an empty rectangle is never stored.
#pragma once

#include <vector>

#include "platform/types.h"

namespace plat::user {

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& r) { Add(r); }

  bool Empty() const { return rects_.empty(); }
  const std::vector<RECT>& Rects() const { return rects_; }
  RECT Bounds() const;
  bool Contains(int x, int y) const;
  bool Intersects(const RECT& r) const;

  void Clear() { rects_.clear(); }
  void Add(const RECT& r);
  void Add(const Region& other);
  void Subtract(const RECT& r);
  void Subtract(const Region& other);
  void Intersect(const RECT& r);
  void Intersect(const Region& other);
  void Offset(int dx, int dy);

 private:
  std::vector<RECT> rects_;
};

inline bool RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
RECT RectIntersection(const RECT& a, const RECT& b);

}  // namespace plat::user
