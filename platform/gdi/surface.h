// A pixel store that a DC draws into: a device bitmap or the screen. Monochrome surfaces keep
// one byte (0 or 1) per pixel, palette surfaces one byte of system-palette index, true-colour
// surfaces one 0x00RRGGBB word.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "platform/types.h"

namespace plat::gdi {

enum class PixFmt : uint8_t { Mono, Index8, Rgb32 };

inline uint32_t FmtMask(PixFmt f) { return f == PixFmt::Mono ? 1u : f == PixFmt::Index8 ? 0xFFu : 0xFFFFFFu; }

// Rows start on a cache line: copies between surfaces then move whole lines in step on both
// sides, which the string copy instructions need to run at full speed.
constexpr size_t kRowAlign = 64;

template <typename T>
struct RowAllocator {
  using value_type = T;
  RowAllocator() = default;
  template <typename U>
  RowAllocator(const RowAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{kRowAlign})); }
  void deallocate(T* p, size_t) { ::operator delete(p, std::align_val_t{kRowAlign}); }
  bool operator==(const RowAllocator&) const { return true; }
};

struct Surface {
  int w = 0, h = 0;
  PixFmt fmt = PixFmt::Mono;
  bool is_screen = false;
  std::vector<uint8_t, RowAllocator<uint8_t>> px;  // h rows of Stride() bytes
  RECT dirty{0, 0, 0, 0};  // screen only: what changed since the last flush
  uint64_t writes = 0;     // drawings on the surface so far (a printer page knows it was drawn on)

  Surface() = default;
  Surface(int width, int height, PixFmt f) : w(width), h(height), fmt(f) {
    px.assign(Stride() * static_cast<size_t>(height), 0);
  }
  int Bpp() const { return fmt == PixFmt::Rgb32 ? 4 : 1; }
  // The pixels of one row, and the distance from one row to the next (a whole number of lines).
  size_t RowBytes() const { return static_cast<size_t>(w) * Bpp(); }
  size_t Stride() const { return (RowBytes() + kRowAlign - 1) / kRowAlign * kRowAlign; }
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
    if (l < r && t < b) ++writes;
    // Only the screen's own pixels count as changed (a text cell may reach past its edges).
    l = std::max(l, 0);
    t = std::max(t, 0);
    r = std::min(r, w);
    b = std::min(b, h);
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
