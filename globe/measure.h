// Great circles and the distance measure. The geometry serves the measure drawn between two
// places, the globe's flight to a chosen place, the grid's parallels and meridians, and the quiz.
#pragma once

#include <cstdint>

#include "globe/labels.h"
#include "globe/places.h"
#include "globe/tiling.h"

struct PAVI;

#pragma pack(push, 2)
// A count, then that many (latitude, longitude) points; one heap block, freed with free().
struct LatLongLine {
  int16_t count;
  BinaryAngle points[][2];  // count of them
};
#pragma pack(pop)

double GreatCircleAngle(BinaryAngle lat1, BinaryAngle long1, BinaryAngle lat2, BinaryAngle long2);
void PointOnGreatCircle(BinaryAngle lat1, BinaryAngle long1, BinaryAngle lat2, BinaryAngle long2, BinaryAngle step,
                        BinaryAngle out[2]);
// Builds the arc's points (ends included) into *out (null when memory ran out); answers the angle.
double GreatCirclePath(BinaryAngle lat1, BinaryAngle long1, BinaryAngle lat2, BinaryAngle long2, LatLongLine** out);
LatLongLine* AddPointToLine(LatLongLine* line, BinaryAngle latitude, BinaryAngle longitude);
// Draws the line into the frame seen through the record, thickness 2; hidden points lift the pen.
void DrawGreatCircleSpans(PAVI* frame, GlobeRecord* globe, const LatLongLine* line, int colour);
// The same with a thickness, for the parallels and meridians.
void DrawGreatCircleSpansThick(PAVI* frame, GlobeRecord* globe, const LatLongLine* line, int colour, int thickness);

class DistMeasure {
 public:
  DistMeasure(int cursorX, int cursorY, int frame, const QueuedPlace* originIT);
  void setEOL_Feature(GlobeRecord* globe, const QueuedPlace* place, int cursorX, int cursorY);
  void setEndPoint(const BinaryAngle point[2], const char* name, PlaceType type);
  void clearEnd();
  int hasEnd() const;
  double getDistance();
  int isOrigin(const QueuedPlace* place) const;
  int isEnd(const QueuedPlace* place) const;
  int drawLine(PAVI* frame, GlobeRecord* globe, int colour);

  int32_t cursorX, cursorY;
  BinaryAngle originLatitude, originLongitude;
  int32_t originNumber;
  PlaceType originType;
  char originName[256];
  int32_t originValue;
  BinaryAngle endLatitude, endLongitude;  // -1 in either: no end
  int32_t endNumber;
  PlaceType endType;
  char endName[256];
  double distance;
  int32_t drawn;
  int32_t firstUpdatePending;
  // Set when the end is a real point (the -1 sentinel alone cannot tell a point 1 unit west or
  // south of 0 from "no end").
  int32_t endSet;
};

// The display flags with the measure bit set when measuring is allowed and on, else cleared; the
// window's Display menu checks follow the new flags.
uint32_t SetMeasureDisplayFlag(int allowsMeasuring, uint32_t flags, HWND window, int on);
