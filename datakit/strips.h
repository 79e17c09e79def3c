// The places list's background strips ("envstr8.bmp" / "envstr24.bmp" and the physical,
// political and other forms): 192 x 18, a light paper texture in the mode's panel colour under
// which black list text stays readable, in the palette (8) and in full colour (24).
#pragma once

#include <string>

#include "datakit/kit.h"
#include "datakit/palette.h"

namespace datakit {

bool WriteListStrips(const Kit& kit, const Palette& palette, const ColourIndexer& indexer, std::string* error);

}  // namespace datakit
