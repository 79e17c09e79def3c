// Row loops for raster operations, with the common operations spelled out so that each
// compiles to a tight loop.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/gdi/raster.h"

namespace plat::gdi {

// The row loops are written for the compiler to vectorise; gcc does so at -O2 only when told
// that the loop's cost may be weighed (clang does it unasked).
#if defined(__clang__)
#define ORBEL_VECTORISE
#else
#define ORBEL_VECTORISE [[gnu::optimize("tree-vectorize", "vect-cost-model=dynamic")]]
#endif

// A source row never overlaps the destination row: a blit within one surface reads a copy.
template <typename T, typename F>
ORBEL_VECTORISE inline void RowLoop(T* __restrict d, const T* __restrict s, uint32_t p, int n, uint32_t mask, F f) {
  if (s) {
    for (int i = 0; i < n; ++i) d[i] = static_cast<T>(f(p, s[i], static_cast<uint32_t>(d[i])) & mask);
  } else {
    for (int i = 0; i < n; ++i) d[i] = static_cast<T>(f(p, 0u, static_cast<uint32_t>(d[i])) & mask);
  }
}

// The source operations of true-colour rows that the transparent copies use, in vector loops of
// their own (the destination row ANDed, ORed or XORed with the source row).
void AndRow32(uint32_t* d, const uint32_t* s, int n, uint32_t mask);
void OrRow32(uint32_t* d, const uint32_t* s, int n, uint32_t mask);
void XorRow32(uint32_t* d, const uint32_t* s, int n, uint32_t mask);

// d[0..n) at surface (x0, y) = rop(pattern, s, d). s may be null when the operation has no source.
template <typename T>
void RopRow(T* d, const T* s, const Pattern& p, int x0, int y, int n, uint8_t rop, uint32_t mask) {
  if (p.solid && p.opaque.empty()) {
    uint32_t pv = p.solid_px;
    switch (rop) {
      case 0xCC:
        if (s) std::memcpy(d, s, n * sizeof(T));
        return;
      case 0x88:
        if constexpr (sizeof(T) == 4) {
          if (s) return AndRow32(reinterpret_cast<uint32_t*>(d), reinterpret_cast<const uint32_t*>(s), n, mask);
        }
        RowLoop(d, s, pv, n, mask, [](uint32_t, uint32_t sv, uint32_t dv) { return sv & dv; });
        return;
      case 0xEE:
        if constexpr (sizeof(T) == 4) {
          if (s) return OrRow32(reinterpret_cast<uint32_t*>(d), reinterpret_cast<const uint32_t*>(s), n, mask);
        }
        RowLoop(d, s, pv, n, mask, [](uint32_t, uint32_t sv, uint32_t dv) { return sv | dv; });
        return;
      case 0x66:
        if constexpr (sizeof(T) == 4) {
          if (s) return XorRow32(reinterpret_cast<uint32_t*>(d), reinterpret_cast<const uint32_t*>(s), n, mask);
        }
        RowLoop(d, s, pv, n, mask, [](uint32_t, uint32_t sv, uint32_t dv) { return sv ^ dv; });
        return;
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
