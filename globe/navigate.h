// Moving a globe view: spinning one cell towards a point, turning to a place (zooming out until it
// shows), zooming along the view rectangles' links, the country picked on the globe, and the small
// globe that follows the main view with the outline of what the main view shows. Also the geometry
// of a view: the positions under its corners and edge midpoints, its visible bounds and its edge band.
#pragma once

#include <cstdint>

#include "globe/places.h"
#include "globe/tiling.h"

// Ten values: latitude and longitude of the top-left, top-right, bottom-right and bottom-left
// corner, then of the centre. Empty when the first four values are all 0.
typedef int32_t CornerList[10];
// Minimum latitude, maximum latitude, minimum longitude, maximum longitude.
typedef BinaryAngle VisibleBounds[4];

constexpr int kGlobeBorderBand = 16;

void SpinGlobe(GlobeRecord* record, int x, int y);
void GlobeSpinDirection(const GlobeRecord* record, int x, int y, int16_t* columnStep, int16_t* rowStep);
void StepGlobeView(GlobeRecord* record, int columnStep, int rowStep);
int TurnGlobeToLatLong(GlobeRecord* record, BinaryAngle latitude, BinaryAngle longitude);
int TurnGlobeTo(GlobeRecord* record, BinaryAngle latitude, BinaryAngle longitude);
void ZoomGlobe(GlobeRecord* record, int in);
void ZoomGlobeIn(GlobeRecord* record);
void ZoomGlobeOut(GlobeRecord* record);
void SetGlobeZoomLevel(GlobeRecord* record, int level);
int IsGlobeZoomable(const GlobeRecord* record);
// The country's name as stored (Macintosh Roman); null when it has none.
const char* SetCurrentCountry(HINSTANCE instance, GlobeRecord* record, int x, int y, CountryID country);

// The small globe. `shift` is the main window's small-screen shift (0 on tall screens); the work of
// OrbelWin::SetupSlaveGlobe for the main window's layout and mode.
void SetupSlaveGlobe(GlobeRecord* main, int layout, int mode, int shift);
void SetSlaveGlobeZoom(GlobeRecord* main, GlobeRecord* small, int mode);
void UpdateSlaveGlobe(GlobeRecord* main);
void SetSlaveViewCorners(GlobeRecord* small, const int32_t* corners);
void DrawSlaveViewOutline(HDC dc, GlobeRecord* small);

void GetViewCornerLatLongs(GlobeRecord* record, int32_t* corners);
void GetViewEdgeLatLongs(GlobeRecord* record, int32_t* edges);
int IsCornerListEmpty(const int32_t* list);
void GetGlobeVisibleBounds(GlobeRecord* record, BinaryAngle* bounds);
int InGlobeBorderBand(const GlobeRecord* record, int x, int y);
int PointInInnerRect(int x, int y, const RECT* rectangle);
ScreenPoint LatLongPairToGlobePoint(GlobeRecord* record, const int32_t* pair);
void TrackGlobePoint(HINSTANCE instance, GlobeRecord* record, int x, int y, CountryID country);
