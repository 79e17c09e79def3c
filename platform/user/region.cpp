// The window manager's rectangle-list region: adding, subtracting, intersecting and offsetting
// rectangles without overlaps.
#include "platform/user/region.h"

#include <algorithm>
#include <climits>

namespace plat::user {

RECT RectIntersection(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // No overlap is answered as the zero rectangle, not as the inverted one the minima and maxima
  // would give.
  if (RectEmpty(r)) return RECT{0, 0, 0, 0};
  return r;
}

// An empty region must leave early, or the extreme starting values below would come out as its
// bounds.
RECT Region::Bounds() const {
  if (rects_.empty()) return RECT{0, 0, 0, 0};
  RECT b{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (const RECT& r : rects_) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

bool Region::Contains(int x, int y) const {
  for (const RECT& r : rects_)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

bool Region::Intersects(const RECT& q) const {
  for (const RECT& r : rects_)
    if (!RectEmpty(RectIntersection(r, q))) return true;
  return false;
}

// Appends the parts of `r` that lie outside `cut` (up to four bands).
static void SplitOutside(const RECT& r, const RECT& cut, std::vector<RECT>& out) {
  RECT i = RectIntersection(r, cut);
  if (RectEmpty(i)) {
    out.push_back(r);
    return;
  }
  // The bands above and below take the full width of r and the side pieces only the height of the
  // overlap, so no two pieces overlap. For r 0,0,100,100 and cut 25,25,75,75 they are 0,0,100,25,
  // then 0,75,100,100, then 0,25,25,75 and 75,25,100,75.
  if (r.top < i.top) out.push_back(RECT{r.left, r.top, r.right, i.top});
  if (i.bottom < r.bottom) out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
  if (r.left < i.left) out.push_back(RECT{r.left, i.top, i.left, i.bottom});
  if (i.right < r.right) out.push_back(RECT{i.right, i.top, r.right, i.bottom});
}

void Region::Add(const RECT& r) {
  if (RectEmpty(r)) return;
  // Keep only the pieces of r that no stored rectangle covers yet.
  std::vector<RECT> pieces{r};
  // Each stored rectangle cuts the pieces left by the one before it. The stored ones stay as they
  // are, and r adds nothing once no piece is left.
  for (const RECT& have : rects_) {
    std::vector<RECT> next;
    for (const RECT& p : pieces) SplitOutside(p, have, next);
    pieces.swap(next);
    if (pieces.empty()) return;
  }
  rects_.insert(rects_.end(), pieces.begin(), pieces.end());
  // Merge neighbours with the same vertical span so that repeated invalidation stays small.
  bool merged = true;
  // Two rectangles that share a whole side join into one exact rectangle, so no overlap can arise.
  // Each join shortens the list by one, so the loop ends; the search starts again after a join
  // because the wider rectangle may now fit an earlier one.
  while (merged && rects_.size() > 1) {
    merged = false;
    for (size_t a = 0; a < rects_.size() && !merged; ++a) {
      for (size_t b = a + 1; b < rects_.size(); ++b) {
        RECT& x = rects_[a];
        const RECT& y = rects_[b];
        if (x.top == y.top && x.bottom == y.bottom && (x.right == y.left || y.right == x.left)) {
          x.left = std::min(x.left, y.left);
          x.right = std::max(x.right, y.right);
        } else if (x.left == y.left && x.right == y.right && (x.bottom == y.top || y.bottom == x.top)) {
          x.top = std::min(x.top, y.top);
          x.bottom = std::max(x.bottom, y.bottom);
        } else {
          continue;
        }
        // y refers to the element erased here, so its edges had to be read before this.
        rects_.erase(rects_.begin() + static_cast<long>(b));
        merged = true;
        break;
      }
    }
  }
}

void Region::Add(const Region& other) {
  for (const RECT& r : other.rects_) Add(r);
}

// What remains of each rectangle stays inside it, so the pieces are still free of overlaps; they
// are not merged again as in Add.
void Region::Subtract(const RECT& cut) {
  if (RectEmpty(cut) || rects_.empty()) return;
  std::vector<RECT> out;
  for (const RECT& r : rects_) SplitOutside(r, cut, out);
  rects_.swap(out);
}

void Region::Subtract(const Region& other) {
  for (const RECT& r : other.rects_) Subtract(r);
}

// An empty clip empties the region, since no intersection with it has any area.
void Region::Intersect(const RECT& clip) {
  std::vector<RECT> out;
  for (const RECT& r : rects_) {
    RECT i = RectIntersection(r, clip);
    if (!RectEmpty(i)) out.push_back(i);
  }
  rects_.swap(out);
}

void Region::Intersect(const Region& other) {
  std::vector<RECT> out;
  for (const RECT& r : rects_)
    for (const RECT& o : other.rects_) {
      RECT i = RectIntersection(r, o);
      if (!RectEmpty(i)) out.push_back(i);
    }
  rects_.swap(out);  // pieces of disjoint rectangles are disjoint
}

// All rectangles move by the same amount, so they keep their sizes and stay apart.
void Region::Offset(int dx, int dy) {
  for (RECT& r : rects_) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
}

}  // namespace plat::user
