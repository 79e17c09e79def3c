// Lines drawn straight into the decoded frame of a PAVI, pixel by pixel (distance lines and pin
// markers on the globe). The caller keeps the current point, which every call returns.
#pragma once

#include "imaging/avireader.h"

// The point (x, y); the current point is not used.
POINT PAVIMoveTo(PAVI* record, POINT current, int x, int y);
POINT PAVILineTo(PAVI* record, int currentX, int currentY, int x, int y, DWORD colour, int thickness);
// thickness 1 to 10 (more is taken as 10); below 1 nothing is drawn and (x0, y0) is returned.
// Answers the last pixel drawn of the middle line.
POINT PAVIDrawThickLine(PAVI* record, int x0, int y0, int x1, int y1, DWORD colour, int thickness);
// A one-pixel line without its end point; pixels off the frame are skipped. Marks the record
// stale unless the line is empty. Answers the last pixel drawn.
POINT PAVIDrawLine(PAVI* record, int x0, int y0, int x1, int y1, DWORD colour);
// Nearest integer, halves away from zero.
int RoundFloat(float value);
