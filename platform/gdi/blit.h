// Blits between surfaces: format conversion of the source, stretching, and the raster
// operation through the destination's clip.
#pragma once

#include <unordered_map>

#include "platform/gdi/raster.h"

namespace plat::gdi {

// Turns source pixels into destination pixels by the platform's rules: colour to mono by the
// source DC's background colour, mono to colour by the destination's text and background.
struct Converter {
  PixFmt from = PixFmt::Rgb32, to = PixFmt::Rgb32;
  bool same = true;
  uint32_t lut[256] = {};
  uint32_t src_bk = 0;
  std::unordered_map<uint32_t, uint8_t> cache;

  uint32_t operator()(uint32_t v);
};

Converter MakeConverter(DCObj* src_dc, PixFmt from, DCObj& dst);

// Copies src (sx, sy, sw, sh) to the destination surface rectangle (dx, dy, dw, dh); negative
// sizes mirror. Coordinates are surface coordinates of each side.
void BlitSurface(DCObj& dst, int dx, int dy, int dw, int dh, const Surface& src, Converter& conv, int sx, int sy,
                 int sw, int sh, uint8_t rop3);

}  // namespace plat::gdi
