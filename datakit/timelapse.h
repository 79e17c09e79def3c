// The time-lapse movies the time-line bar steps through (one frame a bar position): acid rain,
// the Aral Sea, Mount Pinatubo, plankton, sea level and Cairo at 416 x 312, and the ozone time
// line's three daily sequences at 312 x 312. Where no installable source has the subject's own
// measurements, the frames show what the sources do have and say what is missing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datakit/earth.h"
#include "datakit/kit.h"
#include "datakit/palette.h"
#include "datakit/render.h"

namespace datakit {

// A view of the globe camera `width` x `height` over a point, the Earth's disc `discRadius` pixels.
View RegionView(double latitude, double longitude, double discRadius, int width, int height);

// The moment of a Pinatubo frame: position 0 is 11 PM of 14 June 1991, position 1 ("12 PM")
// midnight, then one hour a position, in the Philippines' time (UTC+8); seconds since 1970.
int64_t PinatuboMoment(int position);
// The day of an ozone frame (month, day): each sequence runs from 1 June, its last positions
// holding 25 October.
std::pair<int, int> OzoneDate(int frame);

bool WriteTimeLapseMovies(const Kit& kit, const Earth& earth, const ColourIndexer& indexer,
                          const std::vector<uint32_t>& palette, std::string* error);

}  // namespace datakit
