// Region handles: creation, combination and queries.
#include "platform/gdi/objects.h"

using namespace plat::gdi;

namespace {

// The handle table shares ownership of the object, so the region lives on under its handle after
// this returns.
HRGN NewRegion(Region r) {
  auto o = std::make_shared<RegionObj>();
  o->rgn = std::move(r);
  return static_cast<HRGN>(AddObject(o));
}

// Looks up a region handle and sets the last error if it isn't one, so callers need only return
// their own failure value.
RegionObj* R(HRGN h) {
  RegionObj* r = PeekRegion(h);
  if (!r) SetError(ERROR_INVALID_HANDLE);
  return r;
}

}  // namespace

HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom) {
  return NewRegion(Region::FromRect(left, top, right, bottom));
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* r) {
  if (!r) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateRectRgn(r->left, r->top, r->right, r->bottom);
}

HRGN WINAPI CreateEllipticRgn(int left, int top, int right, int bottom) {
  return NewRegion(Region::Ellipse(left, top, right, bottom));
}

HRGN WINAPI CreateEllipticRgnIndirect(const RECT* r) {
  if (!r) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateEllipticRgn(r->left, r->top, r->right, r->bottom);
}

HRGN WINAPI CreateRoundRectRgn(int left, int top, int right, int bottom, int ew, int eh) {
  return NewRegion(Region::RoundRect(left, top, right, bottom, ew, eh));
}

HRGN WINAPI CreatePolygonRgn(const POINT* points, int count, int fill_mode) {
  // A count of 0 to 2 is accepted and gives a valid handle to an empty region.
  if (!points || count < 0 || (fill_mode != ALTERNATE && fill_mode != WINDING)) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return NewRegion(Region::Polygon(points, count, fill_mode));
}

// dst must already be a region handle; its old contents are replaced. It may also be one of the
// sources, as Combine returns a new region before the assignment.
int WINAPI CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode) {
  RegionObj* d = R(dst);
  RegionObj* a = R(src1);
  if (!d || !a) return ERROR;
  // Copying is handled before src2 is looked up, so src2 is ignored and may be null.
  if (mode == RGN_COPY) {
    d->rgn = a->rgn;
    return d->rgn.Kind();
  }
  RegionObj* b = R(src2);
  if (!b || mode < RGN_AND || mode > RGN_DIFF) {
    // This replaces the invalid handle code that R sets when src2 is bad.
    SetError(ERROR_INVALID_PARAMETER);
    return ERROR;
  }
  d->rgn = Region::Combine(a->rgn, b->rgn, mode);
  return d->rgn.Kind();
}

int WINAPI OffsetRgn(HRGN rgn, int dx, int dy) {
  RegionObj* r = R(rgn);
  if (!r) return ERROR;
  r->rgn.Offset(dx, dy);
  return r->rgn.Kind();
}

BOOL WINAPI SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
  RegionObj* r = R(rgn);
  if (!r) return FALSE;
  // The region changes in place, so the handle stays the same.
  r->rgn = Region::FromRect(left, top, right, bottom);
  return TRUE;
}

BOOL WINAPI PtInRegion(HRGN rgn, int x, int y) {
  RegionObj* r = R(rgn);
  return r && r->rgn.Contains(x, y);
}

BOOL WINAPI RectInRegion(HRGN rgn, const RECT* rect) {
  RegionObj* r = R(rgn);
  if (!r || !rect) return FALSE;
  // The corners may come in any order, but the clipping in ForEachRect needs left before right and
  // top before bottom.
  RECT n{std::min(rect->left, rect->right), std::min(rect->top, rect->bottom), std::max(rect->left, rect->right),
         std::max(rect->top, rect->bottom)};
  return r->rgn.Intersects(n);
}

int WINAPI GetRgnBox(HRGN rgn, LPRECT out) {
  RegionObj* r = R(rgn);
  if (!r || !out) return ERROR;
  *out = r->rgn.Box();
  // An empty region gives an all-zero box and NULLREGION, which keeps it apart from the ERROR of a
  // failed call.
  return r->rgn.Kind();
}

BOOL WINAPI EqualRgn(HRGN a, HRGN b) {
  RegionObj* x = R(a);
  RegionObj* y = R(b);
  if (!x || !y) return ERROR;
  // Compares the pixels covered, not how each region was made: two halves joined with RGN_OR equal
  // the whole rectangle.
  return x->rgn == y->rgn;
}
