// Parallels and meridians drawn into the main globe's current frame as great-circle pieces, for
// the grid and the map-pin code. A point off the visible side lifts the pen.
#pragma once

#include <cstdint>

struct PAVI;

// count = (zoom level of the main globe / 3) * 30 + 30 pieces of 360 / count whole degrees each,
// from longitude -179. Answers 1.
int DrawGlobeParallel(PAVI* frame, double latitude, int colour, int thickness);
// From the north pole to (0, longitude) and on to the south pole. Answers 1.
int DrawGlobeMeridian(PAVI* frame, double longitude, int colour, int thickness);
