// BitBlt, StretchBlt and the pixel calls: the source converted to the destination's format row by
// row, stretched, and combined by the raster operation inside the destination's clip.
#include "platform/gdi/blit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/colour.h"
#include "platform/gdi/rop_row.h"

namespace plat::gdi {

// Carries pixels from one surface to another. DoBlit maps logical coordinates to surface ones,
// sends operations that need no source to a plain fill, and otherwise builds a Converter and calls
// BlitSurface. That orders the rectangles, copies the source if both sides share a surface, and
// chooses CopyBlit or StretchBlitT. Both bring source pixels to the destination's format through
// the Converter, which uses a table, a comparison or a cached colour search, then combine them by
// RopRow within the clip. SetPixel and GetPixel use the same mapping for single pixels.
uint32_t Converter::operator()(uint32_t v) {
  if (same) return v;
  if (from != PixFmt::Rgb32) return lut[v & 0xFF];
  v &= 0xFFFFFF;
  switch (to) {
    case PixFmt::Mono: return v == src_bk ? 1u : 0u;
    case PixFmt::Rgb32: return v;
    case PixFmt::Index8: {
      auto it = cache.find(v);
      if (it != cache.end()) return it->second;
      uint8_t i = NearestSystemIndex(v, false);
      cache.emplace(v, i);
      return i;
    }
  }
  return v;
}

// The result depends on the colours selected in the DCs at this moment, so it has to be built anew
// when text or background colour changes. Equal formats return early with the table unfilled,
// since the Converter then never reads it.
Converter MakeConverter(DCObj* src_dc, PixFmt from, DCObj& dst) {
  Converter c;
  c.from = from;
  c.to = dst.surf->fmt;
  c.same = c.from == c.to;
  if (c.same) return c;
  if (from == PixFmt::Mono) {
    // Monochrome 0 takes the destination's text colour and 1 its background colour.
    c.lut[0] = DevicePixel(dst, dst.st.text);
    c.lut[1] = DevicePixel(dst, dst.st.bk);
    return c;
  }
  if (c.to == PixFmt::Mono) {
    // The background is expressed in the source's own format, so an Index8 source is compared by
    // index and an Rgb32 one by colour.
    uint32_t bk = src_dc ? DevicePixel(*src_dc, src_dc->st.bk) : 0xFFFFFF;
    if (from == PixFmt::Index8) {
      for (int i = 0; i < 256; ++i) c.lut[i] = static_cast<uint32_t>(i) == bk ? 1 : 0;
    } else {
      c.src_bk = bk & 0xFFFFFF;
    }
    return c;
  }
  if (from == PixFmt::Index8) {
    // Index8 -> Rgb32: the colours the system palette gives those indices.
    for (int i = 0; i < 256; ++i) c.lut[i] = PixelXrgb(PixFmt::Index8, i);
  }
  // Rgb32 to Index8 arrives here with nothing prepared: the Converter searches for each new colour
  // when it first meets it and remembers the index.
  return c;
}

namespace {

// T is the destination's pixel type; the source's type follows from its format. Nothing is checked
// against the surface here, so the caller must already have clipped sx .. sx + n.
template <typename T>
void ConvertRow(const Surface& src, Converter& conv, int sx, int sy, int n, T* out) {
  if (src.fmt == PixFmt::Rgb32) {
    const uint32_t* s = src.Row32(sy) + sx;
    for (int i = 0; i < n; ++i) out[i] = static_cast<T>(conv(s[i]));
  } else {
    const uint8_t* s = src.Row8(sy) + sx;
    for (int i = 0; i < n; ++i) out[i] = static_cast<T>(conv(s[i]));
  }
}

// (ox, oy) is what to add to a destination position to get the source position. With ox = -10 and
// a source 50 wide, the clipping below leaves destination columns 10 to 59.
template <typename T>
void CopyBlit(DCObj& dst, RECT d, const Surface& src, Converter& conv, int ox, int oy, uint8_t rop3, const Pattern& pat) {
  Surface& ds = *dst.surf;
  uint32_t mask = FmtMask(ds.fmt);
  // Only what lies on the source is drawn.
  d.left = std::max<LONG>(d.left, -ox);
  d.top = std::max<LONG>(d.top, -oy);
  d.right = std::min<LONG>(d.right, src.w - ox);
  d.bottom = std::min<LONG>(d.bottom, src.h - oy);
  if (d.left >= d.right || d.top >= d.bottom) return;
  std::vector<T> tmp;
  // A plain copy of whole rows between surfaces of one layout is one block of memory.
  const bool block_copy = conv.same && rop3 == 0xCC && ox == 0 && src.Stride() == ds.Stride();
  Clip(dst).ForEachRect(d, [&](int x0, int y0, int x1, int y1) {
    // The copy spans full strides, so the clip rectangle must cover the whole width; otherwise it
    // would write over columns the clip excludes.
    if (block_copy && x0 == 0 && x1 == ds.w) {
      std::memcpy(ds.Row8(y0), src.Row8(y0 + oy), ds.Stride() * static_cast<size_t>(y1 - y0));
      ds.Touch(x0, y0, x1, y1);
      return;
    }
    int n = x1 - x0;
    if (!conv.same) tmp.resize(n);
    for (int y = y0; y < y1; ++y) {
      // The cast comes before adding x0, so the step counts pixels of T and not bytes.
      T* row = reinterpret_cast<T*>(ds.Row8(y)) + x0;
      const T* s;
      if (conv.same) {
        s = reinterpret_cast<const T*>(src.Row8(y + oy)) + x0 + ox;
      } else {
        ConvertRow<T>(src, conv, x0 + ox, y + oy, n, tmp.data());
        s = tmp.data();
      }
      RopRow<T>(row, s, pat, x0, y, n, rop3, mask);
    }
    ds.Touch(x0, y0, x1, y1);
  });
}

// Builds the column and row maps for the whole of `d` before clipping, so the scale stays the same
// however the clip cuts it up. `d` must not be empty, as its extents are divisors.
template <typename T>
void StretchBlitT(DCObj& dst, RECT d, bool mirror_x, bool mirror_y, const Surface& src, Converter& conv, RECT s,
                  uint8_t rop3, const Pattern& pat) {
  Surface& ds = *dst.surf;
  uint32_t mask = FmtMask(ds.fmt);
  int dw = d.right - d.left, dh = d.bottom - d.top;
  int sw = s.right - s.left, sh = s.bottom - s.top;
  // Nearest neighbour with truncation: destination pixel j takes source pixel j * sw / dw.
  std::vector<int> col(dw), row(dh);
  for (int j = 0; j < dw; ++j) {
    // Widened to 64 bits so j * sw can't overflow. Stretching 3 columns to 6 gives 0, 0, 1, 1, 2,
    // 2, and mirrored 2, 2, 1, 1, 0, 0; shrinking 10 to 4 gives 0, 2, 5, 7.
    int k = static_cast<int>(static_cast<int64_t>(j) * sw / dw);
    col[j] = s.left + (mirror_x ? sw - 1 - k : k);
  }
  for (int i = 0; i < dh; ++i) {
    int k = static_cast<int>(static_cast<int64_t>(i) * sh / dh);
    row[i] = s.top + (mirror_y ? sh - 1 - k : k);
  }
  // A monochrome shrink keeps black (BLACKONWHITE) or white (WHITEONBLACK) from the dropped pixels.
  int mode = dst.st.stretch_mode;
  // One shrinking axis is enough. Mirrored blits and other formats take a single sample per pixel.
  bool combine = ds.fmt == PixFmt::Mono && (mode == BLACKONWHITE || mode == WHITEONBLACK) && (sw > dw || sh > dh) &&
                 !mirror_x && !mirror_y;
  std::vector<T> line(dw);
  std::vector<uint8_t> valid(dw);
  // Destination columns whose source lies off the surface are marked here and left unpainted
  // later.
  for (int j = 0; j < dw; ++j) valid[j] = col[j] >= 0 && col[j] < src.w;
  // `line` spans the full destination width, so a row prepared for one clip rectangle still serves
  // the next.
  int last_row = -1;
  Clip(dst).ForEachRect(d, [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
      int i = y - d.top;
      int sy = row[i];
      if (sy < 0 || sy >= src.h) continue;
      // Stretching upward repeats source rows, and the prepared line is reused. When combining,
      // the block of rows depends on i as well as sy, so the line is rebuilt each time.
      if (sy != last_row || combine) {
        last_row = sy;
        if (!combine && conv.same) {
          // Same format: sample the source row straight.
          const T* srow = reinterpret_cast<const T*>(src.Row8(sy));
          for (int j = 0; j < dw; ++j)
            if (valid[j]) line[j] = srow[col[j]];
        }
        for (int j = 0; j < dw && (combine || !conv.same); ++j) {
          if (!valid[j]) continue;
          if (!combine) {
            line[j] = static_cast<T>(conv(src.Get(col[j], sy)));
            continue;
          }
          // The block runs up to where the next destination pixel starts: shrinking 10 columns to
          // 4, pixel 1 covers columns 2, 3 and 4.
          int c0 = col[j], c1 = s.left + static_cast<int>(static_cast<int64_t>(j + 1) * sw / dw);
          int r0 = sy, r1 = s.top + static_cast<int>(static_cast<int64_t>(i + 1) * sh / dh);
          // An axis that isn't shrinking can give an empty block, so at least one column and row
          // is taken before clamping to the surface.
          c1 = std::clamp(std::max(c1, c0 + 1), 0, src.w);
          r1 = std::clamp(std::max(r1, r0 + 1), 0, src.h);
          // Starts at the value that changes nothing: 1 for AND, where a single black pixel wins,
          // and 0 for OR, where a single white one does.
          uint32_t acc = mode == BLACKONWHITE ? 1u : 0u;
          for (int yy = r0; yy < r1; ++yy)
            for (int xx = c0; xx < c1; ++xx) {
              uint32_t v = conv(src.Get(xx, yy));
              acc = mode == BLACKONWHITE ? (acc & v) : (acc | v);
            }
          line[j] = static_cast<T>(acc);
        }
      }
      T* out = reinterpret_cast<T*>(ds.Row8(y));
      // Runs of columns whose source lies on the source surface.
      int x = x0;
      while (x < x1) {
        if (!valid[x - d.left]) {
          ++x;
          continue;
        }
        int e = x;
        while (e < x1 && valid[e - d.left]) ++e;
        // `line` counts from d.left while `out` counts from the surface's edge, hence the two
        // different offsets.
        RopRow<T>(out + x, line.data() + (x - d.left), pat, x, y, e - x, rop3, mask);
        x = e;
      }
    }
    ds.Touch(x0, y0, x1, y1);
  });
}

}  // namespace

void BlitSurface(DCObj& dst, int dx, int dy, int dw, int dh, const Surface& src, Converter& conv, int sx, int sy,
                 int sw, int sh, uint8_t rop3) {
  // The brush is resolved only if the operation reads it.
  Pattern pat = RopUsesPattern(rop3) ? ResolveBrush(dst, dst.st.brush_obj.get()) : Pattern{};
  if (RopUsesPattern(rop3) && pat.null) {
    // A null brush paints as black would not: the platform leaves pattern bits at zero.
    pat = Pattern{};
  }
  // A negative extent runs back from its start point, which it includes: x + w + 1 .. x.
  auto span = [](int at, int ext, LONG* lo, LONG* hi) {
    // With at = 10, an extent of -4 gives 7 .. 11, which is pixels 7 to 10. An extent of 0 gives
    // an empty range, and the check below returns without drawing.
    if (ext >= 0) {
      *lo = at;
      *hi = at + ext;
    } else {
      *lo = at + ext + 1;
      *hi = at + 1;
    }
  };
  RECT d, s;
  span(dx, dw, &d.left, &d.right);
  span(dy, dh, &d.top, &d.bottom);
  span(sx, sw, &s.left, &s.right);
  span(sy, sh, &s.top, &s.bottom);
  if (d.left >= d.right || d.top >= d.bottom || s.left >= s.right || s.top >= s.bottom) return;
  // Only differing signs mirror; two negative extents cancel out.
  bool mirror_x = (dw < 0) != (sw < 0), mirror_y = (dh < 0) != (sh < 0);
  bool same_size = d.right - d.left == s.right - s.left && d.bottom - d.top == s.bottom - s.top;

  // A blit within one surface reads a copy of the source, so overlapping moves come out right.
  Surface copy;
  const Surface* from = &src;
  if (&src == dst.surf.get()) {
    // Copies just the part of the source that lies on the surface.
    RECT c{std::max<LONG>(s.left, 0), std::max<LONG>(s.top, 0), std::min<LONG>(s.right, src.w), std::min<LONG>(s.bottom, src.h)};
    if (c.left >= c.right || c.top >= c.bottom) return;
    copy = Surface(c.right - c.left, c.bottom - c.top, src.fmt);
    for (int y = c.top; y < c.bottom; ++y)
      std::memcpy(copy.Row8(y - c.top), src.Row8(y) + static_cast<size_t>(c.left) * src.Bpp(), copy.RowBytes());
    // Shift the source rectangle into the copy's coordinates.
    s.left -= c.left;
    // The rectangle is moved, not cut: parts that lay off the surface also lie off the copy, so
    // the blit routines still skip them.
    s.right -= c.left;
    s.top -= c.top;
    s.bottom -= c.top;
    from = &copy;
  }
  if (same_size && !mirror_x && !mirror_y) {
    // Monochrome and Index8 both store one byte per pixel, so two instantiations cover the three
    // formats.
    if (dst.surf->fmt == PixFmt::Rgb32) {
      CopyBlit<uint32_t>(dst, d, *from, conv, s.left - d.left, s.top - d.top, rop3, pat);
    } else {
      CopyBlit<uint8_t>(dst, d, *from, conv, s.left - d.left, s.top - d.top, rop3, pat);
    }
    return;
  }
  if (dst.surf->fmt == PixFmt::Rgb32) {
    StretchBlitT<uint32_t>(dst, d, mirror_x, mirror_y, *from, conv, s, rop3, pat);
  } else {
    StretchBlitT<uint8_t>(dst, d, mirror_x, mirror_y, *from, conv, s, rop3, pat);
  }
}

}  // namespace plat::gdi

using namespace plat::gdi;

namespace {

BOOL DoBlit(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
  DCObj* d = DC(dst);
  if (!d) return FALSE;
  uint8_t r3 = Rop3Code(rop);
  // Both corners are mapped and the size taken from their difference. A mapping that doubles x
  // turns x = 10, w = 5 into 20 .. 30, and one that flips an axis gives a negative size, which
  // BlitSurface treats as mirroring.
  POINT a = ToDevice(*d, x, y), b = ToDevice(*d, x + w, y + h);
  int dx = a.x + d->org_x, dy = a.y + d->org_y, dw = b.x - a.x, dh = b.y - a.y;
  // Such operations never look at `src`, so it may be null, as in a PATBLT.
  if (!RopUsesSource(r3)) {
    Pattern p = ResolveBrush(*d, d->st.brush_obj.get());
    // The fill has no direction, so negative sizes are simply put in order.
    FillSurfaceRect(*d, RECT{std::min(dx, dx + dw), std::min(dy, dy + dh), std::max(dx, dx + dw), std::max(dy, dy + dh)}, p, r3);
    return TRUE;
  }
  auto s = FindDC(src);
  if (!s) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  POINT c = ToDevice(*s, sx, sy), e = ToDevice(*s, sx + sw, sy + sh);
  Converter conv = MakeConverter(s.get(), s->surf->fmt, *d);
  BlitSurface(*d, dx, dy, dw, dh, *s->surf, conv, c.x + s->org_x, c.y + s->org_y, e.x - c.x, e.y - c.y, r3);
  return TRUE;
}

}  // namespace

BOOL WINAPI BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y, DWORD rop) {
  // The logical sizes are equal, but if the two DCs map them differently the device sizes differ
  // and the blit stretches.
  return DoBlit(dst, x, y, width, height, src, src_x, src_y, width, height, rop);
}

BOOL WINAPI StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y, int src_width,
                       int src_height, DWORD rop) {
  return DoBlit(dst, x, y, width, height, src, src_x, src_y, src_width, src_height, rop);
}

COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF colour) {
  DCObj* d = DC(dc);
  if (!d) return CLR_INVALID;
  POINT p = ToDevice(*d, x, y);
  int sx = p.x + d->org_x, sy = p.y + d->org_y;
  // A point outside the clip draws nothing and reports CLR_INVALID, which SetPixelV turns into
  // FALSE.
  if (!Clip(*d).Contains(sx, sy)) return CLR_INVALID;
  uint32_t px = DevicePixel(*d, colour);
  d->surf->Put(sx, sy, px);
  d->surf->Touch(sx, sy, sx + 1, sy + 1);
  // Returns the colour the device could store, which may differ from the one asked for.
  return PixelColour(*d, px);
}

BOOL WINAPI SetPixelV(HDC dc, int x, int y, COLORREF colour) { return SetPixel(dc, x, y, colour) != CLR_INVALID; }

COLORREF WINAPI GetPixel(HDC dc, int x, int y) {
  DCObj* d = DC(dc);
  if (!d) return CLR_INVALID;
  POINT p = ToDevice(*d, x, y);
  int sx = p.x + d->org_x, sy = p.y + d->org_y;
  // Reading obeys the clip too, so Get is reached only for points the clip contains.
  if (!Clip(*d).Contains(sx, sy)) return CLR_INVALID;
  return PixelColour(*d, d->surf->Get(sx, sy));
}
