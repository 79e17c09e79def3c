// Pens and shapes: lines with the platform's end-point rule (the last point is not drawn),
// styled and wide pens, rectangles, rounded rectangles, ellipses and polygons.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/colour.h"
#include "platform/gdi/raster.h"

using namespace plat::gdi;

namespace {

// The ternary operation that applies a binary pen operation with the pattern as the pen.
uint8_t Rop3FromRop2(int rop2) {
  uint8_t r = 0;
  for (int idx = 0; idx < 8; ++idx) {
    uint32_t p = (idx >> 2) & 1, dd = idx & 1;
    if (Rop2(rop2, p ? ~0u : 0u, dd ? ~0u : 0u) & 1) r |= static_cast<uint8_t>(1 << idx);
  }
  return r;
}

// Dash patterns of the styled pens, as runs of on and off pixels.
const std::vector<int>& DashRuns(UINT style) {
  static const std::vector<int> dash{18, 6}, dot{3, 3}, dashdot{9, 6, 3, 6}, dashdotdot{9, 3, 3, 3, 3, 3}, solid{};
  switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashdot;
    case PS_DASHDOTDOT: return dashdotdot;
  }
  return solid;
}

struct PenState {
  DCObj& dc;
  UINT style;
  int width;  // device pixels
  uint32_t px, gap_px;
  bool gaps;  // dash gaps drawn in the background colour
  const std::vector<int>& runs;
  int pos = 0;  // position in the dash pattern, carried along a polyline

  explicit PenState(DCObj& d)
      : dc(d),
        style(d.st.pen_obj->lp.lopnStyle & PS_STYLE_MASK),
        width(std::max(1, static_cast<int>(std::lround(std::abs(ScaleX(d, d.st.pen_obj->lp.lopnWidth.x)))))),
        px(DevicePixel(d, d.st.pen_obj->lp.lopnColor)),
        gap_px(DevicePixel(d, d.st.bk)),
        gaps(d.st.bk_mode == OPAQUE),
        runs(DashRuns(style)) {
    if (d.st.pen_obj->lp.lopnWidth.x <= 1) width = 1;
  }
  bool null() const { return style == PS_NULL; }

  // Whether the pixel at the current pattern position is a dash (true) or a gap.
  bool On() const {
    if (runs.empty()) return true;
    int total = 0;
    for (int r : runs) total += r;
    int p = pos % total;
    for (size_t i = 0; i < runs.size(); ++i) {
      if (p < runs[i]) return i % 2 == 0;
      p -= runs[i];
    }
    return true;
  }
};

// A wide pen: the line is swept with a disc (round ends), collected into rows, filled once.
void WideLine(PenState& pen, int x0, int y0, int x1, int y1, std::vector<std::vector<Span>>* rows, int ybase) {
  int r = pen.width / 2;
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
  int x = x0, y = y0;
  for (;;) {
    for (int oy = -r; oy <= pen.width - 1 - r; ++oy) {
      double fy = oy + 0.5 - (pen.width % 2 ? 0.5 : 0.0);
      double half = std::sqrt(std::max(0.0, (pen.width / 2.0) * (pen.width / 2.0) - fy * fy));
      int hx = static_cast<int>(std::lround(half));
      int row = y + oy - ybase;
      if (row < 0 || row >= static_cast<int>(rows->size())) continue;
      (*rows)[row].push_back({x - hx + (pen.width % 2 ? 0 : 0), x + hx + (pen.width % 2 ? 1 : 0)});
    }
    if (x == x1 && y == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// One segment in surface coordinates, end point excluded.
void ThinLine(PenState& pen, int x0, int y0, int x1, int y1) {
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
  int x = x0, y = y0;
  while (!(x == x1 && y == y1)) {
    if (pen.On()) {
      PlotPixel(pen.dc, x, y, pen.px);
    } else if (pen.gaps) {
      PlotPixel(pen.dc, x, y, pen.gap_px);
    }
    ++pen.pos;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// A connected run of points in logical coordinates (closed: back to the first).
void DrawPolyline(DCObj& d, const POINT* pts, int n, bool closed) {
  PenState pen(d);
  if (pen.null() || n < 2) return;
  std::vector<POINT> sp(n);
  for (int i = 0; i < n; ++i) {
    POINT p = ToDevice(d, pts[i].x, pts[i].y);
    sp[i] = POINT{p.x + d.org_x, p.y + d.org_y};
  }
  if (closed) sp.push_back(sp[0]);
  if (pen.width <= 1) {
    for (size_t i = 0; i + 1 < sp.size(); ++i) ThinLine(pen, sp[i].x, sp[i].y, sp[i + 1].x, sp[i + 1].y);
    return;
  }
  int ymin = sp[0].y, ymax = sp[0].y;
  for (const POINT& p : sp) {
    ymin = std::min<int>(ymin, p.y);
    ymax = std::max<int>(ymax, p.y);
  }
  int ybase = ymin - pen.width;
  std::vector<std::vector<Span>> rows(ymax - ymin + 2 * pen.width + 1);
  for (size_t i = 0; i + 1 < sp.size(); ++i) WideLine(pen, sp[i].x, sp[i].y, sp[i + 1].x, sp[i + 1].y, &rows, ybase);
  Region r = Region::FromRows(ybase, std::move(rows));
  Pattern p;
  p.solid_px = pen.px;
  FillSurfaceRegion(d, r, p, Rop3FromRop2(d.st.rop2));
}

// The outline of a filled shape: the shape less itself shrunk by the pen's width.
void OutlineRegion(DCObj& d, const Region& shape, int width, uint32_t px) {
  Region inner = shape;
  for (int k : {-width, width}) {
    Region m = shape;
    m.Offset(k, 0);
    inner = Region::Combine(inner, m, RGN_AND);
    m = shape;
    m.Offset(0, k);
    inner = Region::Combine(inner, m, RGN_AND);
  }
  Pattern p;
  p.solid_px = px;
  FillSurfaceRegion(d, Region::Combine(shape, inner, RGN_DIFF), p, Rop3FromRop2(d.st.rop2));
}

enum class Shape { Rect, Round, Ellipse };

BOOL DrawShape(HDC dc, Shape kind, int l, int t, int r, int b, int ew, int eh) {
  DCObj* d = DC(dc);
  if (!d) return FALSE;
  RECT s = ToSurfaceRect(*d, l, t, r, b);
  PenState pen(*d);
  bool outline = !pen.null();
  // Without a pen the shape loses its right and bottom edges, as on the platform.
  if (!outline) {
    s.right -= 1;
    s.bottom -= 1;
  }
  if (s.right <= s.left || s.bottom <= s.top) return TRUE;
  int sew = std::abs(ScaleX(*d, ew)), seh = std::abs(ScaleY(*d, eh));
  Region shape = kind == Shape::Rect    ? Region::FromRect(s)
                 : kind == Shape::Round ? Region::RoundRect(s.left, s.top, s.right, s.bottom, sew, seh)
                                        : Region::Ellipse(s.left, s.top, s.right, s.bottom);
  Pattern brush = ResolveBrush(*d, d->st.brush_obj.get());
  if (!brush.null) FillSurfaceRegion(*d, shape, brush, 0xF0);
  if (!outline) return TRUE;
  if (kind == Shape::Rect && pen.width <= 1 && !DashRuns(pen.style).empty()) {
    // A styled frame runs along the edges like four lines.
    POINT pts[4] = {{l, t}, {r - 1, t}, {r - 1, b - 1}, {l, b - 1}};
    DrawPolyline(*d, pts, 4, true);
    return TRUE;
  }
  OutlineRegion(*d, shape, pen.width, pen.px);
  return TRUE;
}

}  // namespace

BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT old) {
  DCObj* d = DC(dc);
  if (!d) return FALSE;
  if (old) *old = d->st.cur;
  d->st.cur = POINT{x, y};
  return TRUE;
}

BOOL WINAPI GetCurrentPositionEx(HDC dc, LPPOINT out) {
  DCObj* d = DC(dc);
  if (!d || !out) return FALSE;
  *out = d->st.cur;
  return TRUE;
}

BOOL WINAPI LineTo(HDC dc, int x, int y) {
  DCObj* d = DC(dc);
  if (!d) return FALSE;
  POINT pts[2] = {d->st.cur, {x, y}};
  DrawPolyline(*d, pts, 2, false);
  d->st.cur = POINT{x, y};
  return TRUE;
}

BOOL WINAPI Polyline(HDC dc, const POINT* points, int count) {
  DCObj* d = DC(dc);
  if (!d || !points || count < 2) return FALSE;
  DrawPolyline(*d, points, count, false);
  return TRUE;
}

BOOL WINAPI PolylineTo(HDC dc, const POINT* points, DWORD count) {
  DCObj* d = DC(dc);
  if (!d || !points) return FALSE;
  std::vector<POINT> pts;
  pts.push_back(d->st.cur);
  pts.insert(pts.end(), points, points + count);
  DrawPolyline(*d, pts.data(), static_cast<int>(pts.size()), false);
  if (count) d->st.cur = points[count - 1];
  return TRUE;
}

BOOL WINAPI Polygon(HDC dc, const POINT* points, int count) {
  DCObj* d = DC(dc);
  if (!d || !points || count < 2) return FALSE;
  std::vector<POINT> sp(count);
  for (int i = 0; i < count; ++i) {
    POINT p = ToDevice(*d, points[i].x, points[i].y);
    sp[i] = POINT{p.x + d->org_x, p.y + d->org_y};
  }
  Pattern brush = ResolveBrush(*d, d->st.brush_obj.get());
  if (!brush.null) FillSurfaceRegion(*d, Region::Polygon(sp.data(), count, d->st.poly_fill), brush, 0xF0);
  DrawPolyline(*d, points, count, true);
  return TRUE;
}

BOOL WINAPI PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons) {
  if (!points || !counts || polygons <= 0) return FALSE;
  for (int i = 0; i < polygons; ++i) {
    if (!Polygon(dc, points, counts[i])) return FALSE;
    points += counts[i];
  }
  return TRUE;
}

BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom) {
  return DrawShape(dc, Shape::Rect, left, top, right, bottom, 0, 0);
}

BOOL WINAPI RoundRect(HDC dc, int left, int top, int right, int bottom, int ew, int eh) {
  return DrawShape(dc, Shape::Round, left, top, right, bottom, ew, eh);
}

BOOL WINAPI Ellipse(HDC dc, int left, int top, int right, int bottom) {
  return DrawShape(dc, Shape::Ellipse, left, top, right, bottom, 0, 0);
}
