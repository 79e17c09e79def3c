// A pixel store that a DC draws into: a device bitmap or the screen. Monochrome surfaces keep
// one byte (0 or 1) per pixel, palette surfaces one byte of system-palette index, true-colour
// surfaces one 0x00RRGGBB word.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/types.h"

namespace plat::gdi {

enum class PixFmt : uint8_t { Mono, Index8, Rgb32 };

inline uint32_t FmtMask(PixFmt f) { return f == PixFmt::Mono ? 1u : f == PixFmt::Index8 ? 0xFFu : 0xFFFFFFu; }

struct Surface {
  int w = 0, h = 0;
  PixFmt fmt = PixFmt::Mono;
  bool is_screen = false;
  std::vector<uint8_t> px;
  RECT dirty{0, 0, 0, 0};  // screen only: what changed since the last flush

  Surface() = default;
  Surface(int width, int height, PixFmt f) : w(width), h(height), fmt(f) {
    px.assign(static_cast<size_t>(width) * height * Bpp(), 0);
  }
  int Bpp() const { return fmt == PixFmt::Rgb32 ? 4 : 1; }
  size_t Stride() const { return static_cast<size_t>(w) * Bpp(); }
  uint8_t* Row8(int y) { return px.data() + static_cast<size_t>(y) * Stride(); }
  const uint8_t* Row8(int y) const { return px.data() + static_cast<size_t>(y) * Stride(); }
  uint32_t* Row32(int y) { return reinterpret_cast<uint32_t*>(Row8(y)); }
  const uint32_t* Row32(int y) const { return reinterpret_cast<const uint32_t*>(Row8(y)); }

  uint32_t Get(int x, int y) const { return fmt == PixFmt::Rgb32 ? Row32(y)[x] : Row8(y)[x]; }
  void Put(int x, int y, uint32_t v) {
    if (fmt == PixFmt::Rgb32) {
      Row32(y)[x] = v;
    } else {
      Row8(y)[x] = static_cast<uint8_t>(v);
    }
  }
  void Touch(int l, int t, int r, int b) {
    if (!is_screen || l >= r || t >= b) return;
    if (dirty.left >= dirty.right || dirty.top >= dirty.bottom) {
      dirty = RECT{l, t, r, b};
      return;
    }
    dirty.left = std::min<LONG>(dirty.left, l);
    dirty.top = std::min<LONG>(dirty.top, t);
    dirty.right = std::max<LONG>(dirty.right, r);
    dirty.bottom = std::max<LONG>(dirty.bottom, b);
  }
  void TouchAll() { Touch(0, 0, w, h); }
};

}  // namespace plat::gdi
