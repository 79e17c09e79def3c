// The Atmosphere globe ("gatmos.avi"): ten views (the north pole, eight round the middle, the
// south pole), each for the 182 days from 1 January to 1 July, showing the winds of 1985 from
// the monthly mean navy winds, interpolated between the months' middles, over the day imagery
// lit by the sun of each day at 12:00 UTC.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datakit/earth.h"
#include "datakit/kit.h"
#include "datakit/palette.h"

namespace datakit {

// Seconds since 1970 of day `position` (0 = 1 January) of 1985 at 12:00 UTC.
int64_t AtmosphereMoment(int position);

bool WriteAtmosphereGlobe(const Kit& kit, const Earth& earth, const ColourIndexer& indexer,
                          const std::vector<uint32_t>& palette, std::string* error);

}  // namespace datakit
