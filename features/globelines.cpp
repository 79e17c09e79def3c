// Draws parallels and meridians as great-circle pieces into the main globe's frame.
#include "features/globelines.h"

#include <cstdlib>

#include "globe/measure.h"
#include "globe/tiling.h"

namespace {

// Draws one great-circle path of the main globe; a hidden point (either coordinate 8000) lifts
// the pen, as with the distance line.
void DrawPath(PAVI* frame, double lat1, double long1, double lat2, double long2, int colour, int thickness) {
  LatLongLine* line = nullptr;
  GreatCirclePath(DegreesToBinaryAngle(lat1), DegreesToBinaryAngle(long1), DegreesToBinaryAngle(lat2),
                  DegreesToBinaryAngle(long2), &line);
  DrawGreatCircleSpansThick(frame, theMainGlobe, line, colour, thickness);
  std::free(line);
}

}  // namespace

int DrawGlobeParallel(PAVI* frame, double latitude, int colour, int thickness) {
  if (!theMainGlobe) return 1;
  int count = (theMainGlobe->zoomLevel / 3) * 30 + 30;
  int step = 360 / count;
  for (int i = 0; i < count; ++i)
    DrawPath(frame, latitude, step * i - 179, latitude, step * (i + 1) - 179, colour, thickness);
  return 1;
}

int DrawGlobeMeridian(PAVI* frame, double longitude, int colour, int thickness) {
  if (!theMainGlobe) return 1;
  DrawPath(frame, 90, 0, 0, longitude, colour, thickness);
  DrawPath(frame, 0, longitude, -90, 0, colour, thickness);
  return 1;
}
