// Brushes as device pixels, and everything that fills with one: rectangles, regions, PatBlt.
#include <algorithm>

#include "platform/gdi/colour.h"
#include "platform/gdi/rop_row.h"
#include "platform/user.h"

namespace plat::gdi {

namespace {

// Turns brushes into patterns of pixels in the surface's own format and lays them down through a
// ternary raster operation inside the DC's clip. Entry points that take a brush resolve it first,
// map their logical coordinates to the surface and end in FillSurfaceRect, directly or by way of
// FillSurfaceRegion, which picks the row loop for the pixel size. PlotPixel, PlotRun and
// DrawFocusRect write pixels without a pattern, so they clip and mask for themselves. Each path
// that changes pixels reports the area to the surface with Touch.
bool HatchBit(int hatch, int x, int y) {
  switch (hatch) {
    case HS_HORIZONTAL: return y == 7;
    case HS_VERTICAL: return x == 7;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 7 || y == 7;
    case HS_DIAGCROSS: return x == y || x + y == 7;
  }
  // An unknown hatch style sets no bit, so the cell comes out as background throughout.
  return false;
}

// A mono pattern has no colours of its own: set bits take the DC's background colour and clear
// bits its text colour. The equal-format test comes first, so a mono pattern on a mono surface
// keeps its bits and ignores both colours.
uint32_t ConvertPixel(DCObj& dc, PixFmt from, uint32_t v) {
  if (from == dc.surf->fmt) return v;
  if (from == PixFmt::Mono) return v ? DevicePixel(dc, dc.st.bk) : DevicePixel(dc, dc.st.text);
  uint32_t x = PixelXrgb(from, v);
  return DevicePixel(dc, FromXrgb(x));
}

}  // namespace

// COLOR_* brushes paint in the window manager's current system colours.
COLORREF SystemColour(int index) { return ::GetSysColor(index); }

// The pattern captures the DC's colours, background mode and origin as they are now, so it has to
// be resolved again after any of them changes.
Pattern ResolveBrush(DCObj& dc, const BrushObj* b) {
  Pattern p;
  p.ox = dc.org_x + dc.st.brush_org.x;
  p.oy = dc.org_y + dc.st.brush_org.y;
  if (!b) {
    p.null = true;
    return p;
  }
  // Tested before the style, because ResolveBrushHandle passes a temporary brush in which only
  // sys_colour has been set.
  if (b->sys_colour >= 0) {
    p.solid_px = DevicePixel(dc, SystemColour(b->sys_colour));
    return p;
  }
  switch (b->lb.lbStyle) {
    case BS_SOLID: p.solid_px = DevicePixel(dc, b->lb.lbColor); return p;
    case BS_HATCHED: {
      p.solid = false;
      p.w = p.h = 8;
      uint32_t fg = DevicePixel(dc, b->lb.lbColor), bg = DevicePixel(dc, dc.st.bk);
      bool transparent = dc.st.bk_mode == TRANSPARENT;
      p.px.resize(64);
      // opaque is filled only in TRANSPARENT mode, where it marks the hatch lines; otherwise it
      // stays empty.
      if (transparent) p.opaque.resize(64);
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          bool on = HatchBit(static_cast<int>(b->lb.lbHatch), x, y);
          p.px[y * 8 + x] = on ? fg : bg;
          if (transparent) p.opaque[y * 8 + x] = on;
        }
      }
      return p;
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT: {
      // A missing or empty bitmap leaves the switch and ends as a null pattern, as a style not
      // listed here does.
      if (!b->pattern || b->pattern->w <= 0 || b->pattern->h <= 0) break;
      const Surface& s = *b->pattern;
      p.solid = false;
      p.w = s.w;
      p.h = s.h;
      p.px.resize(static_cast<size_t>(s.w) * s.h);
      for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) p.px[static_cast<size_t>(y) * s.w + x] = ConvertPixel(dc, s.fmt, s.Get(x, y));
      return p;
    }
  }
  p.null = true;
  return p;
}

Pattern ResolveBrushHandle(DCObj& dc, HBRUSH brush, bool* ok) {
  *ok = true;
  uintptr_t v = reinterpret_cast<uintptr_t>(brush);
  // These small values are not handles, so they are caught before the object lookup. COLOR_WINDOW
  // is 5, so a brush value of 6 gives sys_colour 5.
  if (v >= 1 && v <= 31) {
    // (HBRUSH)(COLOR_xxx + 1): a system colour.
    BrushObj sys;
    sys.sys_colour = static_cast<int>(v - 1);
    return ResolveBrush(dc, &sys);
  }
  BrushObj* b = Peek<BrushObj>(brush, OBJ_BRUSH);
  if (!b) {
    *ok = false;
    return Pattern{};
  }
  return ResolveBrush(dc, b);
}

namespace {

// T must match the surface's pixel size, since the row pointer is advanced by x0 elements of T.
// The source row is null, so rop3 must not be one that reads a source.
template <typename T>
void FillRects(DCObj& dc, const Region& clip, RECT r, const Pattern& p, uint8_t rop3) {
  Surface& s = *dc.surf;
  uint32_t mask = FmtMask(s.fmt);
  clip.ForEachRect(r, [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
      T* row = reinterpret_cast<T*>(s.Row8(y)) + x0;
      RopRow<T>(row, nullptr, p, x0, y, x1 - x0, rop3, mask);
    }
    s.Touch(x0, y0, x1, y1);
  });
}

}  // namespace

void FillSurfaceRect(DCObj& dc, RECT r, const Pattern& p, uint8_t rop3, const Region* extra) {
  // A null brush draws nothing, but an operation that ignores the pattern, such as 0x55, still
  // goes ahead.
  if (p.null && RopUsesPattern(rop3)) return;
  const Region& base = Clip(dc);
  // Declared outside the branch because clip may point at it until the fill is done.
  Region combined;
  const Region* clip = &base;
  if (extra) {
    combined = Region::Combine(base, *extra, RGN_AND);
    clip = &combined;
  }
  if (dc.surf->fmt == PixFmt::Rgb32) {
    FillRects<uint32_t>(dc, *clip, r, p, rop3);
  } else {
    FillRects<uint8_t>(dc, *clip, r, p, rop3);
  }
}

// The region serves as a second clip over its own bounding box, so it must already be in surface
// coordinates.
void FillSurfaceRegion(DCObj& dc, const Region& rgn, const Pattern& p, uint8_t rop3) {
  if (rgn.Empty()) return;
  FillSurfaceRect(dc, rgn.Box(), p, rop3, &rgn);
}

void PlotPixel(DCObj& dc, int sx, int sy, uint32_t pen_px) {
  Surface& s = *dc.surf;
  if (!Clip(dc).Contains(sx, sy)) return;
  uint32_t d = s.Get(sx, sy);
  // Operations that invert also set bits the format doesn't have; the mask drops them before the
  // pixel is stored.
  s.Put(sx, sy, Rop2(dc.st.rop2, pen_px, d) & FmtMask(s.fmt));
  s.Touch(sx, sy, sx + 1, sy + 1);
}

// Covers sx0 up to but not including sx1 on one row. An empty or reversed run draws nothing.
void PlotRun(DCObj& dc, int sx0, int sx1, int sy, uint32_t pen_px) {
  if (sx1 <= sx0) return;
  Surface& s = *dc.surf;
  uint32_t mask = FmtMask(s.fmt);
  int rop2 = dc.st.rop2;
  Clip(dc).ForEachRect(RECT{sx0, sy, sx1, sy + 1}, [&](int x0, int y0, int x1, int) {
    for (int x = x0; x < x1; ++x) s.Put(x, y0, Rop2(rop2, pen_px, s.Get(x, y0)) & mask);
    s.Touch(x0, y0, x1, y0 + 1);
  });
}

}  // namespace plat::gdi

using namespace plat::gdi;

namespace {

RECT LogicalRect(DCObj& d, const RECT& r) { return ToSurfaceRect(d, r.left, r.top, r.right, r.bottom); }

}  // namespace

BOOL WINAPI PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  DCObj* d = DC(dc);
  if (!d) return FALSE;
  uint8_t r3 = Rop3Code(rop);
  // PatBlt has no source bitmap, so an operation that reads one is refused here, before the row
  // loop.
  if (RopUsesSource(r3)) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Pattern p = ResolveBrush(*d, d->st.brush_obj.get());
  FillSurfaceRect(*d, ToSurfaceRect(*d, x, y, x + width, y + height), p, r3);
  return TRUE;
}

int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DCObj* d = DC(dc);
  if (!d || !rect) return FALSE;
  bool ok = false;
  Pattern p = ResolveBrushHandle(*d, brush, &ok);
  if (!ok) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // 0xF0 is the plain pattern copy: the destination becomes the brush.
  FillSurfaceRect(*d, LogicalRect(*d, *rect), p, 0xF0);
  return TRUE;
}

int WINAPI FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DCObj* d = DC(dc);
  if (!d || !rect) return FALSE;
  bool ok = false;
  Pattern p = ResolveBrushHandle(*d, brush, &ok);
  if (!ok) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  RECT r = LogicalRect(*d, *rect);
  if (r.right <= r.left || r.bottom <= r.top) return TRUE;
  // The edges are one surface pixel thick whatever the mapping, because the rectangle was
  // converted first. The corners are painted twice, which a plain copy allows.
  FillSurfaceRect(*d, RECT{r.left, r.top, r.right, r.top + 1}, p, 0xF0);
  FillSurfaceRect(*d, RECT{r.left, r.bottom - 1, r.right, r.bottom}, p, 0xF0);
  FillSurfaceRect(*d, RECT{r.left, r.top, r.left + 1, r.bottom}, p, 0xF0);
  FillSurfaceRect(*d, RECT{r.right - 1, r.top, r.right, r.bottom}, p, 0xF0);
  return TRUE;
}

BOOL WINAPI InvertRect(HDC dc, const RECT* rect) {
  DCObj* d = DC(dc);
  if (!d || !rect) return FALSE;
  // 0x55 inverts the destination and reads no pattern, so an empty Pattern will do.
  FillSurfaceRect(*d, LogicalRect(*d, *rect), Pattern{}, 0x55);
  return TRUE;
}

BOOL WINAPI DrawFocusRect(HDC dc, const RECT* rect) {
  DCObj* d = DC(dc);
  if (!d || !rect) return FALSE;
  // A dotted frame drawn by inverting every other pixel, so that drawing it twice removes it.
  RECT r = LogicalRect(*d, *rect);
  if (r.right <= r.left || r.bottom <= r.top) return TRUE;
  Surface& s = *d->surf;
  const Region& clip = Clip(*d);
  uint32_t mask = FmtMask(s.fmt);
  auto inv = [&](int x, int y) {
    if (!clip.Contains(x, y)) return;
    s.Put(x, y, ~s.Get(x, y) & mask);
  };
  for (int x = r.left; x < r.right; x += 2) {
    inv(x, r.top);
    // In a frame one pixel high both edges are the same row, and a second inversion would undo the
    // first.
    if (r.bottom - 1 != r.top) inv(x, r.bottom - 1);
  }
  // The sides leave out the top and bottom rows so that no corner is inverted twice. For a 5 by 5
  // frame at 0,0 the rows take x = 0, 2, 4 and the sides only y = 2.
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    if (((y - r.top) & 1) == 0) {
      inv(r.left, y);
      if (r.right - 1 != r.left) inv(r.right - 1, y);
    }
  }
  s.Touch(r.left, r.top, r.right, r.bottom);
  return TRUE;
}

namespace {

Region RegionOnSurface(DCObj& d, const Region& rgn) {
  // Regions are in logical units; with a plain mapping only the origins move them.
  Region out = rgn;
  POINT o = ToDevice(d, 0, 0);
  out.Offset(o.x + d.org_x, o.y + d.org_y);
  return out;
}

}  // namespace

BOOL WINAPI FillRgn(HDC dc, HRGN rgn, HBRUSH brush) {
  DCObj* d = DC(dc);
  RegionObj* r = PeekRegion(rgn);
  if (!d || !r) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  bool ok = false;
  Pattern p = ResolveBrushHandle(*d, brush, &ok);
  if (!ok) return FALSE;
  FillSurfaceRegion(*d, RegionOnSurface(*d, r->rgn), p, 0xF0);
  return TRUE;
}

BOOL WINAPI PaintRgn(HDC dc, HRGN rgn) {
  DCObj* d = DC(dc);
  if (!d) return FALSE;
  return FillRgn(dc, rgn, d->st.brush);
}

BOOL WINAPI InvertRgn(HDC dc, HRGN rgn) {
  DCObj* d = DC(dc);
  RegionObj* r = PeekRegion(rgn);
  if (!d || !r) return FALSE;
  FillSurfaceRegion(*d, RegionOnSurface(*d, r->rgn), Pattern{}, 0x55);
  return TRUE;
}

BOOL WINAPI FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int width, int height) {
  DCObj* d = DC(dc);
  RegionObj* r = PeekRegion(rgn);
  if (!d || !r || width <= 0 || height <= 0) return FALSE;
  bool ok = false;
  Pattern p = ResolveBrushHandle(*d, brush, &ok);
  if (!ok) return FALSE;
  // The frame is the region less the region shrunk by the frame's width and height: the
  // shrunk region is where the region still holds when moved each way by those amounts.
  const Region& src = r->rgn;
  Region inner = src;
  // For a region 10 by 10 at 0,0 with width 2 and height 1, the two horizontal moves leave x from
  // 2 to 8 and the two vertical ones y from 1 to 9.
  for (int dx : {-width, width}) {
    Region m = src;
    m.Offset(dx, 0);
    inner = Region::Combine(inner, m, RGN_AND);
  }
  for (int dy : {-height, height}) {
    Region m = src;
    m.Offset(0, dy);
    inner = Region::Combine(inner, m, RGN_AND);
  }
  // When the region is no wider than twice the frame's width, inner is empty and the whole region
  // is painted.
  Region frame = Region::Combine(src, inner, RGN_DIFF);
  FillSurfaceRegion(*d, RegionOnSurface(*d, frame), p, 0xF0);
  return TRUE;
}
