// The raster core shared by blits, fills, shapes and text: brushes resolved to device pixels,
// ternary raster operations on rows, and clipped rectangle fills.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/dc.h"

namespace plat::gdi {

// A brush as device pixels of one DC's surface.
struct Pattern {
  bool null = false;  // BS_NULL: paints nothing
  bool solid = true;
  uint32_t solid_px = 0;
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  std::vector<uint8_t> opaque;  // empty: every pixel paints; else 0 where a hatch gap shows through
  int ox = 0, oy = 0;           // surface point where the pattern's (0,0) falls

  uint32_t At(int x, int y) const {
    if (solid) return solid_px;
    int u = (x - ox) % w, v = (y - oy) % h;
    if (u < 0) u += w;
    if (v < 0) v += h;
    return px[static_cast<size_t>(v) * w + u];
  }
  bool Opaque(int x, int y) const {
    if (opaque.empty()) return true;
    int u = (x - ox) % w, v = (y - oy) % h;
    if (u < 0) u += w;
    if (v < 0) v += h;
    return opaque[static_cast<size_t>(v) * w + u] != 0;
  }
};

Pattern ResolveBrush(DCObj& dc, const BrushObj* brush);
// A brush handle as passed to FillRect: a brush, or a system colour index + 1.
Pattern ResolveBrushHandle(DCObj& dc, HBRUSH brush, bool* ok);
COLORREF SystemColour(int index);

inline uint8_t Rop3Code(DWORD rop) { return static_cast<uint8_t>((rop >> 16) & 0xFF); }
inline bool RopUsesSource(uint8_t r) { return (((r >> 2) ^ r) & 0x33) != 0; }
inline bool RopUsesPattern(uint8_t r) { return (((r >> 4) ^ r) & 0x0F) != 0; }
inline bool RopUsesDest(uint8_t r) { return (((r >> 1) ^ r) & 0x55) != 0; }

// The ternary operation on one pixel (any width of bits).
inline uint32_t Rop3(uint8_t rop, uint32_t p, uint32_t s, uint32_t d) {
  switch (rop) {
    case 0x00: return 0;
    case 0xFF: return ~0u;
    case 0xCC: return s;
    case 0x33: return ~s;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x44: return s & ~d;
    case 0x11: return ~(s | d);
    case 0xC0: return p & s;
    case 0xBB: return ~s | d;
    case 0xF0: return p;
    case 0x0F: return ~p;
    case 0x5A: return p ^ d;
    case 0x55: return ~d;
    case 0xAA: return d;
    case 0xFB: return p | ~s | d;
    case 0xB8: return (p & ~s) | (s & d);
    case 0xE2: return (d & ~s) | (p & s);
  }
  uint32_t r = 0;
  if (rop & 0x01) r |= ~p & ~s & ~d;
  if (rop & 0x02) r |= ~p & ~s & d;
  if (rop & 0x04) r |= ~p & s & ~d;
  if (rop & 0x08) r |= ~p & s & d;
  if (rop & 0x10) r |= p & ~s & ~d;
  if (rop & 0x20) r |= p & ~s & d;
  if (rop & 0x40) r |= p & s & ~d;
  if (rop & 0x80) r |= p & s & d;
  return r;
}

// The binary raster operation (R2_*) of a pen on one pixel.
inline uint32_t Rop2(int rop2, uint32_t p, uint32_t d) {
  unsigned code = static_cast<unsigned>(rop2 - 1) & 0x0F;
  uint32_t r = 0;
  if (code & 1) r |= ~p & ~d;
  if (code & 2) r |= ~p & d;
  if (code & 4) r |= p & ~d;
  if (code & 8) r |= p & d;
  return r;
}

// Fills a surface rectangle with a pattern through the DC's clip (and an extra region if given).
void FillSurfaceRect(DCObj& dc, RECT r, const Pattern& p, uint8_t rop3, const Region* extra = nullptr);
// Fills a region given in surface coordinates.
void FillSurfaceRegion(DCObj& dc, const Region& rgn, const Pattern& p, uint8_t rop3);
// One pixel of a pen through the clip and ROP2.
void PlotPixel(DCObj& dc, int sx, int sy, uint32_t pen_px);
// A horizontal run of pen pixels through the clip and ROP2.
void PlotRun(DCObj& dc, int sx0, int sx1, int sy, uint32_t pen_px);

}  // namespace plat::gdi
