// Great circles (their angles, points and paths, drawn thick or thin) and DistMeasure, the two ends
// of a distance measure.
#include "globe/measure.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <new>

#include "app/errors.h"
#include "app/program.h"
#include "app/textconv.h"
#include "globe/infoline.h"
#include "imaging/avireader.h"
#include "imaging/lines.h"
#include "mainwin/orbelwin.h"

namespace {

// The geometry works on vectors from the globe's centre instead of on angles, so poles and the 180
// degree meridian need no special cases. Unit turns a place into a vector of length 1, the sums
// and dot products are taken there, and ToLatLong turns the result back.
struct Vec {
  double x, y, z;
};

Vec Unit(BinaryAngle lat, BinaryAngle lon) {
  Spherical s = {1.0, BinaryAngleToRadians(lon), BinaryAngleToRadians(lat)};
  Point4 p;
  SphericalToCartesian(&p, &s);
  return {p.x, p.y, p.z};
}

// Only the direction of v counts, because the radius is dropped. GreatCirclePath relies on this
// when it passes chord points, which lie inside the sphere and are shorter than 1.
void ToLatLong(const Vec& v, BinaryAngle out[2]) {
  Point4 p = {v.x, v.y, v.z, 1.0};
  Spherical s;
  CartesianToSpherical(&s, &p);
  out[0] = RadiansToBinaryAngle(s.latitude);
  out[1] = RadiansToBinaryAngle(s.longitude);
}

double Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The block is 2 bytes for the count plus two angles per point, which matches the 2-byte packing
// of LatLongLine. The points are left unset, and the answer is null when memory runs out.
LatLongLine* NewLine(int count) {
  auto* line = static_cast<LatLongLine*>(std::malloc(2 + sizeof(BinaryAngle) * 2 * static_cast<size_t>(count)));
  if (line) line->count = static_cast<int16_t>(count);
  return line;
}

void CopyHomeName(char* out, size_t size) {
  const char* home = GetHomeLocationName();
  std::snprintf(out, size, "%s", home ? home : "");
}

}  // namespace

double GreatCircleAngle(BinaryAngle lat1, BinaryAngle long1, BinaryAngle lat2, BinaryAngle long2) {
  // The same point answers exactly 0. Through the dot product, rounding just below 1 would give a
  // tiny angle instead, and PointOnGreatCircle tests for an exact zero sine.
  if (lat1 == lat2 && long1 == long2) return 0.0;
  double d = Dot(Unit(lat1, long1), Unit(lat2, long2));
  // Nearly equal points can round the dot product past 1; the angle is then 0 (and pi past -1).
  if (d > 1.0) d = 1.0;
  if (d < -1.0) d = -1.0;
  return std::acos(d);
}

// Moves from the first point towards the second by the angle step and writes latitude, then
// longitude. The step is not limited to the arc, so a larger one carries on past the second point
// along the same circle.
void PointOnGreatCircle(BinaryAngle lat1, BinaryAngle long1, BinaryAngle lat2, BinaryAngle long2, BinaryAngle step,
                        BinaryAngle out[2]) {
  double theta = GreatCircleAngle(lat1, long1, lat2, long2);
  double st = std::sin(theta);
  if (st == 0.0) {
    // Equal (or antipodal) points fix no direction: stay at the first point.
    out[0] = lat1;
    out[1] = long1;
    return;
  }
  double t = BinaryAngleToRadians(step);
  // The weights keep the result on the sphere. With the points 90 degrees apart and a step of 30,
  // k2 is 0.5 and k1 is 0.866; a step equal to the whole angle gives k2 = 1 and k1 = 0, the second
  // point itself.
  double k2 = std::sin(t) / st;
  double k1 = std::cos(t) - std::cos(theta) * k2;
  Vec u1 = Unit(lat1, long1), u2 = Unit(lat2, long2);
  ToLatLong({u1.x * k1 + u2.x * k2, u1.y * k1 + u2.y * k2, u1.z * k1 + u2.z * k2}, out);
}

// Samples the straight chord between the ends and projects each sample onto the sphere. The caller
// frees *out. The angle is answered even when memory runs out and *out stays null.
double GreatCirclePath(BinaryAngle lat1, BinaryAngle long1, BinaryAngle lat2, BinaryAngle long2, LatLongLine** out) {
  *out = nullptr;
  Vec u1 = Unit(lat1, long1), u2 = Unit(lat2, long2);
  double angle = GreatCircleAngle(lat1, long1, lat2, long2);
  // Longer arcs are halved first, since the chord then passes nearer the centre and evenly spaced
  // samples spread ever more unevenly over the arc. An arc of 120 degrees becomes two of 60.
  if (angle > M_PI / 2) {
    Vec mid = {u1.x + u2.x, u1.y + u2.y, u1.z + u2.z};
    // This is a squared length, so the sum counts as zero below a length of 1e-9, where its
    // direction would be mere rounding noise.
    if (Dot(mid, mid) < 1e-18) {
      // Antipodal points: every half circle joins them. Take the one through the point 90 degrees
      // from the first towards the east (or along the prime meridian from a pole), so the path
      // never degenerates into a zero-length half.
      mid = std::fabs(u1.z) < 0.999999 ? Vec{-u1.y, u1.x, 0.0} : Vec{1.0, 0.0, 0.0};
    }
    BinaryAngle m[2];
    ToLatLong(mid, m);
    LatLongLine* first = nullptr;
    LatLongLine* second = nullptr;
    GreatCirclePath(lat1, long1, m[0], m[1], &first);
    GreatCirclePath(m[0], m[1], lat2, long2, &second);
    if (first && second) {
      // Both halves contain the midpoint, so one copy is dropped: two halves of 11 points join
      // into 21.
      int n = first->count + second->count - 1;
      LatLongLine* joined = static_cast<LatLongLine*>(std::realloc(first, 2 + sizeof(BinaryAngle) * 2 * n));
      if (joined) {
        // The count still holds the first half's length here and so gives the place to append at;
        // it may be raised only after the copy. The second half is read from index 1 to skip the
        // shared midpoint.
        std::memcpy(&joined->points[joined->count], &second->points[1],
                    sizeof(BinaryAngle) * 2 * static_cast<size_t>(second->count - 1));
        joined->count = static_cast<int16_t>(n);
        *out = joined;
        // The block now belongs to the caller through *out, so the free below must not see it. If
        // realloc failed, first is still valid and is freed there.
        first = nullptr;
      }
    }
    std::free(first);
    std::free(second);
    return angle;
  }
  // One interval per 5.625 degrees or less: 60 degrees gives 10.67 + 1, cut to 11 points, and 90
  // degrees gives 17.
  int n = static_cast<int16_t>(angle / (M_PI / 32) + 1);
  // An odd count puts a sample exactly on the middle of the arc.
  if (n % 2 == 0) n += 1;
  // A zero angle would give a single point and a division by zero in t below; with three points
  // the line has both its ends and a middle.
  if (n < 3) n = 3;
  LatLongLine* line = NewLine(n);
  if (!line) return angle;
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / (n - 1);
    // Even steps on the chord are not even on the arc: over 90 degrees, t = 0.25 lies 18.4 degrees
    // from the first point, not 22.5.
    Vec v = {u2.x * t + u1.x * (1 - t), u2.y * t + u1.y * (1 - t), u2.z * t + u1.z * (1 - t)};
    BinaryAngle point[2];
    ToLatLong(v, point);  // the line's points are only 2-byte aligned
    line->points[i][0] = point[0];
    line->points[i][1] = point[1];
  }
  // The ends are the given points exactly, not their round trip through vectors.
  line->points[0][0] = lat1;
  line->points[0][1] = long1;
  line->points[n - 1][0] = lat2;
  line->points[n - 1][1] = long2;
  *out = line;
  return angle;
}

// The block may move, so the caller must go on with the returned pointer and forget the old one.
// When memory runs out the error is reported and the old line comes back unchanged, still owned by
// the caller.
LatLongLine* AddPointToLine(LatLongLine* line, BinaryAngle latitude, BinaryAngle longitude) {
  if (!line) return nullptr;
  int n = line->count + 1;
  auto* grown = static_cast<LatLongLine*>(std::realloc(line, 2 + sizeof(BinaryAngle) * 2 * static_cast<size_t>(n)));
  if (!grown) {
    ReportError(kErrorMemory, 0);
    return line;
  }
  grown->points[grown->count][0] = latitude;
  grown->points[grown->count][1] = longitude;
  grown->count = static_cast<int16_t>(n);
  return grown;
}

void DrawGreatCircleSpansThick(PAVI* frame, GlobeRecord* globe, const LatLongLine* line, int colour, int thickness) {
  if (!frame || !globe || !line) return;
  // A colour of -1, which DrawGreatCircleSpans makes of 0xFF, becomes 0xFFFFFFFF here, with every
  // bit set whatever the pixel depth.
  DWORD value = static_cast<DWORD>(colour);
  POINT current = {0, 0};
  bool penDown = false;
  if (!frame->rowTable) BuildPAVIRowTable(frame);
  for (int i = 0; i < line->count; ++i) {
    ScreenPoint p = LatLongToGlobePoint(globe, line->points[i][0], line->points[i][1]);
    // A coordinate of 8000 marks a point that has no place on the visible globe. Lifting the pen
    // keeps the line from being drawn straight across the gap to the next visible point.
    if (p.x == 8000 || p.y == 8000) {
      penDown = false;
      continue;
    }
    // Globe points are in window coordinates, while the frame starts at the globe rectangle's
    // top-left corner.
    int x = p.x - globe->left, y = p.y - globe->top;
    // The first visible point after a gap only sets the position, so a lone visible point between
    // hidden ones draws nothing.
    if (!penDown) {
      current = PAVIMoveTo(frame, current, x, y);
      penDown = true;
      continue;
    }
    PAVILineTo(frame, current.x, current.y, x, y, value, thickness);
    current = {x, y};
  }
}

void DrawGreatCircleSpans(PAVI* frame, GlobeRecord* globe, const LatLongLine* line, int colour) {
  // The colour is a byte taken as signed: 0xFF is index 255 in 8-bit frames and white in deeper ones.
  DrawGreatCircleSpansThick(frame, globe, line, static_cast<int>(static_cast<int8_t>(colour)), 2);
}

// ---- the distance measure ------------------------------------------------------------------------

DistMeasure::DistMeasure(int x, int y, int frame, const QueuedPlace* originIT) {
  cursorX = x;
  cursorY = y;
  originLatitude = originLongitude = 0;
  originNumber = 0;
  originType = 0;
  originName[0] = '\0';
  originValue = 0;
  distance = 0;
  endName[0] = '\0';
  clearEnd();
  std::strcpy(endName, " ");
  drawn = 0;
  firstUpdatePending = 1;
  // A constructor cannot answer failure, so without an origin the object stays usable with its
  // origin at latitude and longitude 0.
  if (!originIT) {
    ReportError(kErrorOwnText, 0, "DistMeasure::DistMeasure originIT param. set to NULL.");
    return;
  }
  originNumber = originIT->number;
  originType = originIT->type;
  if (originType == HOME_LOCATION) {
    // The home position is packed in 64 bits: latitude in the low half, longitude in the high
    // half.
    uint64_t home = GetHomeLatLong();
    originLatitude = static_cast<BinaryAngle>(static_cast<uint32_t>(home));
    originLongitude = static_cast<BinaryAngle>(static_cast<uint32_t>(home >> 32));
    // The home name is kept in the Windows character set already; converting it again would
    // turn its accented letters into others.
    CopyHomeName(originName, sizeof originName);
    return;
  }
  HINSTANCE instance = GetAppInstance();
  const PlaceRecord* r = getPlaceRecordFromPlaceID(instance, originNumber, originType);
  if (!r) {
    ReportError(kErrorOwnText, 1, "DistMeasure::DistMeasure - found NULL PlaceRecord.");
    return;
  }
  originLatitude = r->latitude;
  originLongitude = r->longitude;
  originValue = r->value;
  const char* name = GetPlaceName(instance, originNumber, originType);
  // Names from the place data are in the Mac character set and are converted here, unlike the home
  // name above.
  CopyMacToAnsi(name ? name : "", originName, sizeof originName);
}

// Leaves endName alone; a caller that wants the old name gone must clear it as well.
void DistMeasure::clearEnd() {
  endLatitude = endLongitude = -1;
  endNumber = -1;
  endType = -1;
  endSet = 0;
}

int DistMeasure::hasEnd() const { return endSet; }

// Sets an end that is tied to no place record, hence the number -1. Here endSet alone makes the
// end count, whatever the coordinates are.
void DistMeasure::setEndPoint(const BinaryAngle point[2], const char* name, PlaceType type) {
  endLatitude = point[0];
  endLongitude = point[1];
  endNumber = -1;
  endType = type;
  std::snprintf(endName, sizeof endName, "%s", name ? name : "");
  endSet = 1;
}

// Picks the new end from what lies under the cursor: a free point over open globe, seas, lakes and
// rivers, no end over the origin itself, otherwise the place's own position.
void DistMeasure::setEOL_Feature(GlobeRecord* globe, const QueuedPlace* place, int x, int y) {
  if (!place || place->type == SEAS_LAKES || place->type == RIVERS) {
    clearEnd();
    endName[0] = '\0';
    BinaryAngle lat, lon;
    // A nonzero answer means that there is no globe position at x, y; the measure then stays
    // without an end.
    if (globe && GlobePointToLatLong(globe, ScreenPoint{x, y}, &lat, &lon) == 0) {
      endLatitude = lat;
      endLongitude = lon;
      endSet = 1;
    }
    return;
  }
  if (isOrigin(place)) {
    clearEnd();
    return;
  }
  clearEnd();
  endNumber = place->number;
  endType = place->type;
  if (place->type == HOME_LOCATION) {
    uint64_t home = GetHomeLatLong();
    BinaryAngle point[2] = {static_cast<BinaryAngle>(static_cast<uint32_t>(home)),
                            static_cast<BinaryAngle>(static_cast<uint32_t>(home >> 32))};
    char name[256];
    CopyHomeName(name, sizeof name);
    // The end takes the type of the place the home was chosen from (a city, a pin...).
    setEndPoint(point, name, MainWindowObject ? MainWindowObject->homePlaceType : HOME_LOCATION);
    return;
  }
  HINSTANCE instance = GetAppInstance();
  const PlaceRecord* r = getPlaceRecordFromPlaceID(instance, place->number, place->type);
  // The end was cleared above and endSet is still 0, so hasEnd answers no although the number and
  // type are already filled in.
  if (!r) {
    ReportError(kErrorOwnText, 1, "DistMeasure::setEOL_Feature - found NULL PlaceRecord.");
    return;
  }
  endLatitude = r->latitude;
  endLongitude = r->longitude;
  endSet = 1;
  const char* name = GetPlaceName(instance, place->number, place->type);
  CopyMacToAnsi(name ? name : "", endName, sizeof endName);
}

// The result is an angle in radians, not a length: a quarter of the way round the globe is 1.5708.
// It is also kept in distance.
double DistMeasure::getDistance() {
  distance = hasEnd() ? GreatCircleAngle(originLatitude, originLongitude, endLatitude, endLongitude) : 0.0;
  return distance;
}

int DistMeasure::isOrigin(const QueuedPlace* place) const {
  return place && place->number == originNumber && place->type == originType ? 1 : 0;
}

// A null place stands for number -1 and type -1, so it matches when there is no end and also when
// the end is a free point set by setEOL_Feature.
int DistMeasure::isEnd(const QueuedPlace* place) const {
  int number = place ? place->number : -1;
  PlaceType type = place ? place->type : -1;
  return number == endNumber && type == endType ? 1 : 0;
}

// Answers 1 whenever there is an end, even if memory for the path ran out; the line is then null
// and the drawing call does nothing.
int DistMeasure::drawLine(PAVI* frame, GlobeRecord* globe, int colour) {
  if (!hasEnd()) return 0;
  LatLongLine* line = nullptr;
  GreatCirclePath(originLatitude, originLongitude, endLatitude, endLongitude, &line);
  DrawGreatCircleSpans(frame, globe, line, colour);
  std::free(line);
  if (frame) PAVIMarkStale(frame);
  drawn = 1;
  return 1;
}

// The flags come by value, so the caller has to store the answer, as both callers below do with
// DisplayFlags.
uint32_t SetMeasureDisplayFlag(int allowsMeasuring, uint32_t flags, HWND window, int on) {
  if (allowsMeasuring && on)
    flags |= kShowDistanceMeasure;
  else
    flags &= ~static_cast<uint32_t>(kShowDistanceMeasure);
  resetDisplayMenuChecks(window, flags);
  return flags;
}

// ---- the main window's measure -------------------------------------------------------------------

int OrbelWin::createDistanceMeasure(int x, int y, int frame, const QueuedPlace* place) {
  // Only one measure exists at a time; the old one has to go through deleteDistanceMeasure before
  // a new one can start.
  if (distanceMeasure) {
    ReportError(kErrorOwnText, 0, "OrbelWin::createDistanceMeasure - distanceMeasure != NULL.");
    return 0;
  }
  distanceMeasure = new (std::nothrow) DistMeasure(x, y, frame, place);
  if (!distanceMeasure) {
    ReportError(kErrorOwnText, 0, "OrbelWin::createDistanceMeasure failed to create distanceMeasure.");
    return 0;
  }
  DisplayFlags = SetMeasureDisplayFlag(modeParameters.distanceFlag, DisplayFlags, GetHandle(), 1);
  return 1;
}

int OrbelWin::deleteDistanceMeasure() {
  if (!distanceMeasure) return 0;
  // Takes the end mark off the queued places too, so that no label stays marked for a measure that
  // is gone.
  SetMeasureEndPlace(placeQueue, 0, 0);
  delete distanceMeasure;
  // createDistanceMeasure refuses to work while this pointer is set.
  distanceMeasure = nullptr;
  DisplayFlags = SetMeasureDisplayFlag(modeParameters.distanceFlag, DisplayFlags, GetHandle(), 0);
  return 1;
}

void OrbelWin::RefreshDistanceMeasure(int printInfo) {
  if (!modeParameters.distanceFlag || !modeParameters.infoLineFlag) return;
  if (distanceMeasure && distanceMeasure->hasEnd() && globePAVI && globePAVI->currentFrame)
    distanceMeasure->drawLine(globePAVI, theMainGlobe, 0xFF);
  // The info line is printed even when there is no measure or no end, so the printing call must
  // accept a null distanceMeasure.
  if (printInfo) printDisplayDistanceInfo(placeQueue, distanceMeasure, GetMainWindowHandle(), GetAppInstance());
}
