// Globe moves: spins by the cursor's direction, turns to a place, zooms, the country under a point,
// and the small globe that follows the view.
#include "globe/navigate.h"

#include <cstdlib>
#include <cstring>

#include "platform/win.h"

namespace {

// The left and top edges belong to the rectangle, the right and bottom ones do not.
bool InScreenRect(const GlobeRecord* r, ScreenPoint p) {
  return p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

// The look of the small globe: which of the three frame sets of its table it shows.
int SlaveLook(int mode) {
  if (mode == 2001) return 1;
  if (mode == 2002) return 2;
  return 0;
}

// Positions under four points of the view and its centre; a second try with the points moved in.
void ViewPointLatLongs(GlobeRecord* r, int32_t* out, const ScreenPoint first[4], const ScreenPoint second[4]) {
  // The centre goes to slots 8 and 9 whether or not the four outer points succeed;
  // SetSlaveViewCorners turns the small globe to it.
  ScreenPoint centre = RectCentre(r->left, r->top, r->right, r->bottom);
  GlobePointToLatLong(r, centre, &out[8], &out[9]);
  auto tryAll = [&](const ScreenPoint pts[4]) {
    // Stops at the first point that is off the globe, which can leave some slots already written.
    // The second try starts over from slot 0 and overwrites them.
    for (int i = 0; i < 4; ++i)
      if (GlobePointToLatLong(r, pts[i], &out[2 * i], &out[2 * i + 1]) != 0) return false;
    return true;
  };
  if (tryAll(first)) return;
  if (tryAll(second)) return;
  // Four leading zeros are the mark that IsCornerListEmpty looks for. The later slots may still
  // hold values from a failed try.
  out[0] = out[1] = out[2] = out[3] = 0;
}

}  // namespace

void GlobeSpinDirection(const GlobeRecord* record, int x, int y, int16_t* columnStep, int16_t* rowStep) {
  // The third of the width serves both axes. With a third of 100, offsets below 100 give -1, 100
  // to 200 give 0 and anything above 200 gives 1.
  int16_t third = static_cast<int16_t>(RectWidth(record->left, record->top, record->right, record->bottom) / 3);
  x -= record->left;
  y -= record->top;
  *columnStep = x < third ? -1 : (x > 2 * third ? 1 : 0);
  *rowStep = y < third ? -1 : (y > 2 * third ? 1 : 0);
}

void SpinGlobe(GlobeRecord* record, int x, int y) {
  int16_t dc = 0, dr = 0;
  GlobeSpinDirection(record, x, y, &dc, &dr);
  StepGlobeView(record, dc, dr);
  // StepGlobeView changes the current position once more after its own turn, so the small globe is
  // brought up to date here at the end.
  UpdateSlaveGlobe(record);
}

void StepGlobeView(GlobeRecord* record, int columnStep, int rowStep) {
  record->column += columnStep;
  record->row += rowStep;
  // Rows count downwards, so a positive step lowers the latitude. The unsigned arithmetic makes a
  // step of -1 add latitudeStep without signed overflow.
  record->currentLatitude = static_cast<BinaryAngle>(static_cast<uint32_t>(record->currentLatitude) -
                                                     record->latitudeStep * static_cast<uint32_t>(rowStep));
  // Longitudes wrap at 180 degrees by themselves: 0x70000000 (157.5 east) plus 0x20000000 (45
  // degrees) is 0x90000000, which read as signed is 157.5 west.
  record->currentLongitude = static_cast<BinaryAngle>(static_cast<uint32_t>(record->currentLongitude) +
                                                      record->longitudeStep * static_cast<uint32_t>(columnStep));
  TurnGlobeToLatLong(record, record->currentLatitude, record->currentLongitude);
  BinaryAngle centre[2];
  // Must follow the turn, because it reads the centre of the cell that the view has just moved to.
  GetCurrentCellCenter(record, centre);
  // Snap the other coordinate to the new cell, so repeated steps stay on the grid.
  if (rowStep != 0) record->currentLongitude = record->targetLongitude = centre[1];
  // A diagonal step passes both tests, so both coordinates end on the cell's centre.
  if (columnStep != 0) record->currentLatitude = record->targetLatitude = centre[0];
}

// Turns the view to the position, then zooms out until that point falls inside the view rectangle
// or no wider view is left. The answer is always 0.
int TurnGlobeToLatLong(GlobeRecord* record, BinaryAngle latitude, BinaryAngle longitude) {
  SetGlobeLatLong(record, latitude, longitude);
  ScreenPoint p = LatLongToGlobePoint(record, latitude, longitude);
  int k = record->zoomLevel;
  while (!InScreenRect(record, p) && k-- > 0 && record->zoomLevel != 0) {
    int before = record->zoomLevel;
    // ZoomGlobeOut calls this method again, so one pass can drop more than one level. The
    // recursion ends because the level falls with each call.
    ZoomGlobe(record, 0);
    if (record->zoomLevel == before) break;  // the view cannot zoom out further
    p = LatLongToGlobePoint(record, latitude, longitude);
  }
  // The small globe is turned through this same method; the test stops the chain at a globe that
  // has no small globe of its own.
  if (record->smallGlobe) UpdateSlaveGlobe(record);
  return 0;
}

int TurnGlobeTo(GlobeRecord* record, BinaryAngle latitude, BinaryAngle longitude) {
  return TurnGlobeToLatLong(record, latitude, longitude);
}

// A zoom that the record does not allow is ignored without an answer; callers that care compare
// zoomLevel before and after.
void ZoomGlobe(GlobeRecord* record, int in) {
  if (in && record->canZoomIn) {
    ZoomGlobeIn(record);
    return;
  }
  if (!in && record->canZoomOut) ZoomGlobeOut(record);
}

// The level and the view rectangle must change together, and the rectangle for the next level
// comes from the link in the current one. The turn afterwards aims at the target position, which
// SetCurrentCountry may have set to a country. There is no limit check here; ZoomGlobe makes it.
void ZoomGlobeIn(GlobeRecord* record) {
  record->zoomLevel += 1;
  SetGlobeRect(record, record->tilingTable->rect[record->viewRectangle].zoomInLink);
  TurnGlobeToLatLong(record, record->targetLatitude, record->targetLongitude);
}

void ZoomGlobeOut(GlobeRecord* record) {
  record->zoomLevel -= 1;
  SetGlobeRect(record, record->tilingTable->rect[record->viewRectangle].zoomOutLink);
  TurnGlobeToLatLong(record, record->targetLatitude, record->targetLongitude);
}

void SetGlobeZoomLevel(GlobeRecord* record, int level) {
  int levels = record->tilingTable->header.levelCount;
  // Levels run from 0 to levelCount - 1; with 5 levels, a request for 9 becomes 4.
  if (level < 0) level = 0;
  if (level >= levels) level = levels - 1;
  int steps = std::abs(level - record->zoomLevel);
  if (!IsGlobeZoomable(record) || steps <= 0) return;
  // With the country forgotten, the next SetCurrentCountry sees a change and sets the target
  // position again.
  record->country = 0;
  // The number of steps is fixed beforehand, so the loop ends even when ZoomGlobe refuses a step.
  for (int i = 0; i < steps; ++i) ZoomGlobe(record, record->zoomLevel < level);
  UpdateSlaveGlobe(record);
}

int IsGlobeZoomable(const GlobeRecord* record) { return record && record->zoomEnabled ? 1 : 0; }

const char* SetCurrentCountry(HINSTANCE instance, GlobeRecord* record, int x, int y, CountryID country) {
  const char* name = GetPlaceName(instance, country, COUNTRIES);
  // Both sides are compared as 16 bits, the width in which the record keeps the country. Staying
  // in the same country leaves the target alone.
  if (record->country != static_cast<int16_t>(country)) {
    record->country = static_cast<int16_t>(country);
    // These two values are stored but have no position, so the previous target stays. The view
    // itself does not turn here; a new target takes effect at the next zoom.
    if (country != 0 && country != kNoPositionCountry) {
      BinaryAngle lat = 0, lon = 0;
      GetPlaceLatLong(instance, country, COUNTRIES, &lat, &lon);
      record->targetLatitude = lat;
      record->targetLongitude = lon;
    }
  }
  return name;
}

void SetupSlaveGlobe(GlobeRecord* main, int layout, int mode, int shift) {
  GlobeRecord* small = main->smallGlobe;
  if (small) {
    // A box of 64 x 64 pixels that shift moves up: with a shift of 20 it runs from 348 to 412.
    small->left = 480;
    small->top = 368 - shift;
    small->right = 544;
    small->bottom = 432 - shift;
    small->cameraStale = 1;
  }
  // In other layouts the null keeps the small globe's look as it is, but its view is still
  // updated.
  SetSlaveGlobeZoom(main, layout == 1001 ? small : nullptr, mode);
}

void SetSlaveGlobeZoom(GlobeRecord* main, GlobeRecord* small, int mode) {
  if (small && small->tilingTable) {
    // For the small globe the level is no magnification: the look, 0 to 2, serves as both its
    // level and its view rectangle.
    small->zoomLevel = SlaveLook(mode);
    SetGlobeRect(small, small->zoomLevel);
  }
  UpdateSlaveGlobe(main);
}

void UpdateSlaveGlobe(GlobeRecord* main) {
  if (!main || !main->smallGlobe || !main->smallGlobe->tilingTable) return;
  CornerList corners = {};
  GetViewCornerLatLongs(main, corners);
  SetSlaveViewCorners(main->smallGlobe, corners);
}

void SetSlaveViewCorners(GlobeRecord* small, const int32_t* corners) {
  std::memcpy(small->corners, corners, sizeof(CornerList));
  small->outlineValid = IsCornerListEmpty(corners) ? 0 : 1;
  // Slots 8 and 9 hold the centre of the main view. The turn happens even when the outline is not
  // valid.
  TurnGlobeTo(small, corners[8], corners[9]);
}

void DrawSlaveViewOutline(HDC dc, GlobeRecord* small) {
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(WHITE_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  ScreenPoint p[4];
  // The corners are stored as positions on the globe and converted at each drawing, so the outline
  // follows the small globe's present turn.
  for (int i = 0; i < 4; ++i) p[i] = LatLongPairToGlobePoint(small, &small->corners[2 * i]);
  MoveToEx(dc, p[0].x, p[0].y, nullptr);
  for (int i = 1; i < 4; ++i) LineTo(dc, p[i].x, p[i].y);
  LineTo(dc, p[0].x, p[0].y);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
}

// The order is clockwise from the top left, which lets DrawSlaveViewOutline join the points in
// sequence. If a corner misses the globe, all four are tried again 8 pixels further in.
void GetViewCornerLatLongs(GlobeRecord* r, int32_t* corners) {
  const ScreenPoint first[4] = {{r->left, r->top}, {r->right, r->top}, {r->right, r->bottom}, {r->left, r->bottom}};
  const ScreenPoint second[4] = {
      {r->left + 8, r->top + 8}, {r->right - 8, r->top + 8}, {r->right - 8, r->bottom - 8}, {r->left + 8, r->bottom - 8}};
  ViewPointLatLongs(r, corners, first, second);
}

void GetViewEdgeLatLongs(GlobeRecord* r, int32_t* edges) {
  int mx = (r->left + r->right) / 2, my = (r->top + r->bottom) / 2;
  const ScreenPoint first[4] = {{mx, r->top}, {r->right, my}, {mx, r->bottom}, {r->left, my}};
  const ScreenPoint second[4] = {{mx, r->top + 7}, {r->right - 7, my}, {mx, r->bottom - 7}, {r->left + 7, my}};
  ViewPointLatLongs(r, edges, first, second);
}

int IsCornerListEmpty(const int32_t* list) {
  return list[0] == 0 && list[1] == 0 && list[2] == 0 && list[3] == 0 ? 1 : 0;
}

// Fills bounds with south, north, west and east, in that order. West can be numerically greater
// than east when the view spans the 180 degree meridian.
void GetGlobeVisibleBounds(GlobeRecord* record, BinaryAngle* bounds) {
  const BinaryAngle kNorth = 0x40000000, kSouth = -0x40000000;
  CornerList edges = {};
  GetViewEdgeLatLongs(record, edges);
  // With no usable edge points the whole globe counts as visible.
  if (IsCornerListEmpty(edges)) {
    bounds[0] = kSouth;
    bounds[1] = kNorth;
    bounds[2] = static_cast<BinaryAngle>(0x80000000u);
    bounds[3] = 0x7FFFFFFF;
    return;
  }
  // edges: top (0, 1), right (2, 3), bottom (4, 5), left (6, 7)
  bounds[0] = edges[4];
  bounds[1] = edges[0];
  bounds[2] = edges[7];
  bounds[3] = edges[3];
  // Parallels and meridians curve on the screen, so a corner can reach further than the edge
  // midpoints; corners may only widen the bounds.
  CornerList c = {};
  GetViewCornerLatLongs(record, c);
  if (!IsCornerListEmpty(c)) {
    // c: top-left (0, 1), top-right (2, 3), bottom-right (4, 5), bottom-left (6, 7)
    if (c[0] > bounds[1]) bounds[1] = c[0];
    if (c[2] > bounds[1]) bounds[1] = c[2];
    if (c[4] < bounds[0]) bounds[0] = c[4];
    if (c[6] < bounds[0]) bounds[0] = c[6];
    // Compares longitudes across the 180 degree meridian: -170 counts as ahead of 170 because the
    // wrapped difference is +20. This holds for gaps below 180 degrees.
    auto ahead = [](BinaryAngle a, BinaryAngle b) {
      return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)) > 0;
    };
    if (ahead(c[3], bounds[3])) bounds[3] = c[3];
    if (ahead(c[5], bounds[3])) bounds[3] = c[5];
    if (ahead(bounds[2], c[1])) bounds[2] = c[1];
    if (ahead(bounds[2], c[7])) bounds[2] = c[7];
  }
  // All meridians meet at a pole, so a visible pole opens the full range of longitudes. This has
  // to come last, since it overrides the bounds found above.
  if (InScreenRect(record, LatLongToGlobePoint(record, kNorth, 0))) {
    bounds[1] = kNorth;
    bounds[2] = static_cast<BinaryAngle>(0x80000000u);
    bounds[3] = 0x7FFFFFFF;
  } else if (InScreenRect(record, LatLongToGlobePoint(record, kSouth, 0))) {
    bounds[0] = kSouth;
    bounds[2] = static_cast<BinaryAngle>(0x80000000u);
    bounds[3] = 0x7FFFFFFF;
  }
}

int PointInInnerRect(int x, int y, const RECT* rectangle) {
  RECT inner = *rectangle;
  // Negative amounts shrink the rectangle by the band on every side.
  InflateRect(&inner, -kGlobeBorderBand, -kGlobeBorderBand);
  POINT p = {x, y};
  return PtInRect(&inner, p) ? 1 : 0;
}

int InGlobeBorderBand(const GlobeRecord* record, int x, int y) {
  RECT r = {record->left, record->top, record->right, record->bottom};
  POINT p = {x, y};
  return PtInRect(&r, p) && !PointInInnerRect(x, y, &r) ? 1 : 0;
}

ScreenPoint LatLongPairToGlobePoint(GlobeRecord* record, const int32_t* pair) {
  return LatLongToGlobePoint(record, pair[0], pair[1]);
}

void TrackGlobePoint(HINSTANCE instance, GlobeRecord* record, int x, int y, CountryID country) {
  // In the border band or off the globe the cursor steers the view and the current country stays
  // as it was; elsewhere the view stays and the country is set.
  if (InGlobeBorderBand(record, x, y) || IsOffGlobe(record, ScreenPoint{x, y})) {
    SpinGlobe(record, x, y);
    return;
  }
  SetCurrentCountry(instance, record, x, y, country);
}
