// The colour tables beside the palette: the political colours of the countries ("POLICLUT.STS",
// a big-endian Macintosh colour table) and the World Clock's mix tables ("blends.sts").
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "datakit/palette.h"

namespace datakit {

// political[p]: which political colour pixel value p takes (neighbours differ).
std::vector<uint8_t> PoliticalColourTable(const std::array<uint8_t, 256>& political);

// Six tables of 65536 bytes; table k >> 1 serves level k (1-11). For hi > lo, entry hi * 256 + lo
// mixes the two at the even level, entry (255 - hi) * 256 + (255 - lo) at the odd level; level k
// gives the lower index the share k / 12.
std::vector<uint8_t> BlendTables(const Palette& palette);

// The colour of a mix of two palette entries with `share` of the lower-indexed one.
Rgb Mix(const Rgb& low, const Rgb& high, double share);

}  // namespace datakit
