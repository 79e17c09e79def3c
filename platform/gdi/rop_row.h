// Row loops for raster operations, with the common operations spelled out so that each
// compiles to a tight loop.
#pragma once

#include <cstring>

#include "platform/gdi/raster.h"

namespace plat::gdi {

template <typename T, typename F>
inline void RowLoop(T* d, const T* s, uint32_t p, int n, uint32_t mask, F f) {
  for (int i = 0; i < n; ++i) d[i] = static_cast<T>(f(p, s ? s[i] : 0u, static_cast<uint32_t>(d[i])) & mask);
}

// d[0..n) at surface (x0, y) = rop(pattern, s, d). s may be null when the operation has no source.
template <typename T>
void RopRow(T* d, const T* s, const Pattern& p, int x0, int y, int n, uint8_t rop, uint32_t mask) {
  if (p.solid && p.opaque.empty()) {
    uint32_t pv = p.solid_px;
    switch (rop) {
      case 0xCC:
        if (s) std::memcpy(d, s, n * sizeof(T));
        return;
      case 0x88: RowLoop(d, s, pv, n, mask, [](uint32_t, uint32_t sv, uint32_t dv) { return sv & dv; }); return;
      case 0xEE: RowLoop(d, s, pv, n, mask, [](uint32_t, uint32_t sv, uint32_t dv) { return sv | dv; }); return;
      case 0x66: RowLoop(d, s, pv, n, mask, [](uint32_t, uint32_t sv, uint32_t dv) { return sv ^ dv; }); return;
      case 0x33: RowLoop(d, s, pv, n, mask, [](uint32_t, uint32_t sv, uint32_t) { return ~sv; }); return;
      case 0xF0:
        for (int i = 0; i < n; ++i) d[i] = static_cast<T>(pv & mask);
        return;
      case 0x55: RowLoop(d, s, pv, n, mask, [](uint32_t, uint32_t, uint32_t dv) { return ~dv; }); return;
      case 0x5A: RowLoop(d, s, pv, n, mask, [](uint32_t pp, uint32_t, uint32_t dv) { return pp ^ dv; }); return;
      case 0x00:
        for (int i = 0; i < n; ++i) d[i] = 0;
        return;
      default: RowLoop(d, s, pv, n, mask, [rop](uint32_t pp, uint32_t sv, uint32_t dv) { return Rop3(rop, pp, sv, dv); }); return;
    }
  }
  if (rop == 0xCC && s) {
    std::memcpy(d, s, n * sizeof(T));
    return;
  }
  for (int i = 0; i < n; ++i) {
    if (!p.Opaque(x0 + i, y)) continue;
    d[i] = static_cast<T>(Rop3(rop, p.At(x0 + i, y), s ? s[i] : 0u, d[i]) & mask);
  }
}

}  // namespace plat::gdi
