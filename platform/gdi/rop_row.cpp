// The AND, OR and XOR row loops of the common raster operations, each a tight loop.
#include "platform/gdi/rop_row.h"

namespace plat::gdi {

// gcc makes a copy of each for processors with AVX2 and picks it when the program starts.
#if defined(__clang__) || !defined(__x86_64__)
#define ORBEL_WIDE_VECTORS
#else
#define ORBEL_WIDE_VECTORS [[gnu::target_clones("avx2", "default")]]
#endif

ORBEL_WIDE_VECTORS ORBEL_VECTORISE void AndRow32(uint32_t* __restrict d, const uint32_t* __restrict s, int n, uint32_t mask) {
  for (int i = 0; i < n; ++i) d[i] = (s[i] & d[i]) & mask;
}

ORBEL_WIDE_VECTORS ORBEL_VECTORISE void OrRow32(uint32_t* __restrict d, const uint32_t* __restrict s, int n, uint32_t mask) {
  for (int i = 0; i < n; ++i) d[i] = (s[i] | d[i]) & mask;
}

ORBEL_WIDE_VECTORS ORBEL_VECTORISE void XorRow32(uint32_t* __restrict d, const uint32_t* __restrict s, int n, uint32_t mask) {
  for (int i = 0; i < n; ++i) d[i] = (s[i] ^ d[i]) & mask;
}

}  // namespace plat::gdi
