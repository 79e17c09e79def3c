// Feature highlighting: a picked country, small territory or group of countries is outlined in
// white in the current globe frame, traced on the fly from the country-index frame ("gcountry.avi")
// of the same view, and its title label goes near the outline. The OrbelWin operations
// HighlightFeature, HighlightCountry and HighlightFeatureList (declared with the main window) are
// built here on these helpers.
#pragma once

#include <cstdint>

#include "globe/places.h"
#include "imaging/avireader.h"
#include "platform/types.h"

class OrbelWin;

// A box over frame pixels: x from the left, rows from the bottom. Reset, the minimum is (312, 312)
// and the maximum (-1, -1); a maximum x of -1 means that nothing was found.
struct HighlightBox {
  POINT min, max;
};

constexpr int kGlobeFrameSide = 312;
constexpr int kGlobeAreaLeft = 60;
constexpr uint8_t kOutlineIndex = 255;  // white: index 255 in 8-bit frames, all channels in deeper ones
constexpr int kMaxListCountries = 318;  // countries (ids below 256) of one highlighted list
constexpr int kMaxListTerritories = 62;  // territories (ids 256 and above) of one list

HighlightBox ResetHighlightBox();
// The smaller minimum and the larger maximum, coordinate by coordinate.
HighlightBox MergeHighlightBoxes(const HighlightBox& a, const HighlightBox& b);
// A 3 x 3 box centred on a frame point.
HighlightBox HighlightBoxAround(int x, int row);

// The mask frame that matches a globe frame in the current mode.
int32_t MaskFrameIndex(int32_t globeFrame);

// A window point less (dx, dy), each coordinate clamped to 0..311.
POINT OffsetAndClamp(POINT point, int dx, int dy);
// A frame point (y from the top) as a window point of the globe area, clamped into the area.
POINT FramePointToWindow(POINT framePoint);

// Row starts of a rectangle of a frame: entry k is frame row (firstRow + k) counted from the
// bottom, from column x. Null when a row of the rectangle lies outside the frame.
uint8_t** RectangleRowTable(PAVI* frame, int x, int firstRow, int rowCount);

// One pixel of the outline value at the feature's place (type 3); the box becomes that point.
// 0 when the place is hidden.
int HighlightPlacePoint(PAVI* frame, CountryID feature, HighlightBox* box);
// The outline of a small territory inside its projected latitude and longitude box. -1 when the
// territory is hidden, else 1 with the box widened over what was drawn.
int HighlightTerritory(PAVI* mask, PAVI* frame, CountryID territory, HighlightBox* box);
// Outlines the region of the mask under a window point; answers its mask value, or -1 when the
// point lies off the frame.
int OutlineMaskRegionAt(PAVI* mask, PAVI* frame, POINT windowPoint, HighlightBox* box);
