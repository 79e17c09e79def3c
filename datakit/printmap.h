// "cntryprn.bmp", the map the shaded globe chart prints: the world in plate carrée, 1440 x 720,
// 8 bits, each pixel the CountryID of the index frames (100 the small islands, 125 outside the
// countries), from the same country raster as the index frames.
#pragma once

#include <string>

#include "datakit/earth.h"
#include "datakit/kit.h"
#include "datakit/palette.h"

namespace datakit {

constexpr int kPrintMapWidth = 1440, kPrintMapHeight = 720;

bool WriteCountryPrintMap(const Kit& kit, const Earth& earth, const Palette& palette, std::string* error);

}  // namespace datakit
