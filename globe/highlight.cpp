// Feature highlighting: the country-index frames fetched, a country or group traced in white, and
// the highlight box and title label placed.
#include "globe/highlight.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/errors.h"
#include "app/program.h"
#include "globe/labels.h"
#include "globe/tiling.h"
#include "imaging/kernels.h"
#include "mainwin/orbelwin.h"

namespace {

// Mask frames of the seasonal and historical globes, by view.
constexpr int32_t kSeasonMasks[10] = {13, 35, 39, 43, 47, 83, 87, 91, 95, 138};
// Five runs of eight odd numbers, the runs starting 32 apart (1, 33, 65, 97, 129). MaskFrameIndex
// takes the view modulo 40, so the count here and that divisor must change together.
constexpr int32_t kHistoryMasks[40] = {1,  3,  5,  7,  9,  11,  13,  15,  33,  35,  37,  39,  41,  43,
                                       45, 47, 65, 67, 69, 71,  73,  75,  77,  79,  97,  99,  101, 103,
                                       105, 107, 109, 111, 129, 131, 133, 135, 137, 139, 141, 143};

int Clamp(int v, int low, int high) { return v < low ? low : (v > high ? high : v); }

int FrameWidth(const PAVI* p) { return p && p->currentFrame ? p->currentFrame->biWidth : 0; }
// A top-down DIB stores its height as a negative number; callers get the plain row count.
int FrameHeight(const PAVI* p) {
  if (!p || !p->currentFrame) return 0;
  return p->currentFrame->biHeight < 0 ? -p->currentFrame->biHeight : p->currentFrame->biHeight;
}
// Gives 1 for 8 bits and 3 for 24. The frame must be present; unlike the two functions above, this
// one does not check.
int BytesPerPixel(const PAVI* p) { return p->currentFrame->biBitCount / 8; }

// The outline tracers read the mask and write the frame over the same pixels: both must be there
// with their row tables, the mask of 8 bits and the frame of 8 or 24, and the traced size is what
// the two have in common.
bool TraceableSize(PAVI* mask, PAVI* frame, int* width, int* height) {
  if (!mask || !frame || !mask->currentFrame || !frame->currentFrame) return false;
  if (mask->currentFrame->biBitCount != 8) return false;
  int bits = frame->currentFrame->biBitCount;
  if (bits != 8 && bits != 24) return false;
  // Row tables are built on demand and kept with the reader, so later calls find them ready.
  if (!mask->rowTable) BuildPAVIRowTable(mask);
  if (!frame->rowTable) BuildPAVIRowTable(frame);
  if (!mask->rowTable || !frame->rowTable) return false;
  *width = std::min({FrameWidth(mask), FrameWidth(frame), static_cast<int>(mask->tableWidth),
                     static_cast<int>(frame->tableWidth), 0xFFFF});
  *height = std::min({FrameHeight(mask), FrameHeight(frame), static_cast<int>(mask->tableHeight),
                      static_cast<int>(frame->tableHeight), 0xFFFF});
  // The sizes were capped at 0xFFFF because the tracers take them as 16-bit values. A picture
  // under 3 pixels either way has no interior to trace around and is refused.
  return *width >= 3 && *height >= 3;
}

DWORD OutlinePixel(const PAVI* frame) { return frame->currentFrame->biBitCount == 8 ? kOutlineIndex : 0xFFFFFFu; }

// A box starts with max.x at -1, and drawing anything raises it, so this tells whether an outline
// or point was recorded.
bool Found(const HighlightBox& box) { return box.max.x != -1; }

// The two frames a highlight works on: the country-index frame of the view and the globe frame
// fetched afresh through the mode's colouring, so that the outline goes onto a clean picture.
void FetchFrames(OrbelWin* w, PAVI** mask, PAVI** frame) {
  *mask = w->countryPAVI ? getAVIFrame(w->countryPAVI, MaskFrameIndex(w->globeFrame)) : nullptr;
  *frame = w->globePAVI ? getModeSpecificAVIFrame(w->globePAVI, w->globeFrame) : nullptr;
}

// Where the title label of a box goes in the client area. A newly highlighted feature also
// clears the selected place and deletes the distance measure; the main window highlights the
// same feature again on every redraw, which must leave a measure made meanwhile alone.
POINT LabelAnchor(OrbelWin* w, const HighlightBox& box, CountryID key) {
  // Leaves before the remembered feature is touched, so a feature that is out of view does not
  // clear the place or the measure.
  if (!Found(box)) return POINT{-1, -1};
  int x = (box.min.x + box.max.x) / 2 + kGlobeAreaLeft;
  int row;
  // Rows count from the bottom. A box over 32 pixels both ways carries the label in its middle. A
  // smaller one has it 9 rows off, towards the frame's centre: rows 50 to 60 in the lower half
  // give row 69, just above the box.
  if (box.max.x - box.min.x > 32 && box.max.y - box.min.y > 32)
    row = (box.min.y + box.max.y) / 2;
  else if (box.min.y < kGlobeFrameSide / 2)
    row = box.max.y + 9;
  else
    row = box.min.y - 9;
  // Turns the row counted from the bottom into a window y counted from the top.
  POINT anchor = {x, GlobeAreaTop() + kGlobeFrameSide - row};
  if (key != w->lastAnchoredFeature) {
    w->lastAnchoredFeature = key;
    if (w->placeQueue) w->placeQueue->selectedNumber = 0;
    w->deleteDistanceMeasure();
  }
  return anchor;
}

// The country number is itself the pixel value searched for in the mask. Answers 0 when nothing
// could be traced, and the caller then falls back to HighlightPlacePoint.
int TraceCountry(PAVI* mask, PAVI* frame, int colour, HighlightBox* box) {
  int width = 0, height = 0;
  if (!TraceableSize(mask, frame, &width, &height)) return 0;
  // Two 16-bit values for each mask column and two more: a mask 400 wide gets 1604 bytes, or 802
  // values.
  auto* scratch = static_cast<uint16_t*>(std::malloc(static_cast<size_t>(FrameWidth(mask)) * 4 + 4));
  if (!scratch) return 0;  // the country's point is marked instead
  auto trace = frame->currentFrame->biBitCount == 8 ? TraceColourOutline8 : TraceColourOutline24;
  trace(colour, static_cast<uint16_t>(width), static_cast<uint16_t>(height), scratch, mask->rowTable,
        frame->rowTable, kOutlineIndex, &box->min, &box->max);
  std::free(scratch);
  return Found(*box);
}

}  // namespace

// Deliberately inside out, with min at the far side and max at -1, so that the first real pixel or
// box replaces both. Merging it with 10..30 gives 10..30.
HighlightBox ResetHighlightBox() { return HighlightBox{{kGlobeFrameSide, kGlobeFrameSide}, {-1, -1}}; }

HighlightBox MergeHighlightBoxes(const HighlightBox& a, const HighlightBox& b) {
  return HighlightBox{{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)},
                      {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)}};
}

HighlightBox HighlightBoxAround(int x, int row) { return HighlightBox{{x - 1, row - 1}, {x + 1, row + 1}}; }

// Several globe frames can share one view, and the mask movie is indexed by view. With 2 frames
// per view, globe frame 25 is view 12: the seasonal modes take entry 12 % 10 = 2, mask 39; the
// historical mode takes entry 12, mask 41; other modes use 12 itself.
int32_t MaskFrameIndex(int32_t globeFrame) {
  int perView = theMainGlobe ? theMainGlobe->framesPerView : GetFramesPerView();
  // Keeps the division below from dividing by zero.
  if (perView <= 0) perView = 1;
  int32_t n = globeFrame / perView;
  int32_t modeAndSubmode = GetModeAndSubmode();
  // The mode sits in the upper 16 bits and the submode in the lower; a negative value matches none
  // of the modes tested here.
  int32_t mode = modeAndSubmode < 0 ? -1 : modeAndSubmode >> 16;
  // The remainder of a negative number is negative in C++ and would index before the tables, so
  // they use the clamped k. The plain path answers n unclamped.
  int32_t k = n < 0 ? 0 : n;
  if (mode == 2101 || mode == 2102) return kSeasonMasks[k % 10];
  if (mode == 2103) return kHistoryMasks[k % 40];
  return n;
}

// Takes window coordinates to frame coordinates when dx and dy are the globe area's corner. A
// point beyond the frame lands on its nearest edge pixel.
POINT OffsetAndClamp(POINT point, int dx, int dy) {
  return POINT{Clamp(point.x - dx, 0, kGlobeFrameSide - 1), Clamp(point.y - dy, 0, kGlobeFrameSide - 1)};
}

// The reverse of OffsetAndClamp for points inside the frame; here the clamp comes before the
// offset is added.
POINT FramePointToWindow(POINT p) {
  return POINT{Clamp(p.x, 0, kGlobeFrameSide - 1) + kGlobeAreaLeft,
               Clamp(p.y, 0, kGlobeFrameSide - 1) + GlobeAreaTop()};
}

// Makes a window onto part of a frame: each entry points x pixels into one of the frame's rows, so
// a tracer can treat the rectangle as a whole picture. The caller frees the table, never the rows,
// which belong to the frame. Only the left column and the rows are checked; the caller must keep
// the width within the frame.
uint8_t** RectangleRowTable(PAVI* frame, int x, int firstRow, int rowCount) {
  if (!frame || !frame->currentFrame || rowCount <= 0) return nullptr;
  if (!frame->rowTable) BuildPAVIRowTable(frame);
  if (!frame->rowTable || x < 0 || x >= frame->tableWidth || firstRow < 0 || firstRow + rowCount > frame->tableHeight)
    return nullptr;
  auto* rows = static_cast<uint8_t**>(std::malloc(sizeof(uint8_t*) * static_cast<size_t>(rowCount)));
  if (!rows) return nullptr;
  int offset = x * BytesPerPixel(frame);
  for (int k = 0; k < rowCount; ++k) rows[k] = frame->rowTable[firstRow + k] + offset;
  return rows;
}

// Marks a single pixel for a feature that cannot be outlined. Answers 0, leaving the box alone,
// when the place is on the far side of the globe.
int HighlightPlacePoint(PAVI* frame, CountryID feature, HighlightBox* box) {
  if (!frame || !frame->currentFrame || !theMainGlobe) return 0;
  BinaryAngle latitude = 0, longitude = 0;
  GetPlaceLatLong(GetAppInstance(), feature, COUNTRIES, &latitude, &longitude);
  if (!IsLatLongVisible(theMainGlobe, latitude, longitude)) return 0;
  ScreenPoint s = LatLongToGlobePoint(theMainGlobe, latitude, longitude);
  POINT p = OffsetAndClamp(POINT{s.x, s.y}, kGlobeAreaLeft, GlobeAreaTop());
  PAVIPutPixel(frame, p.x, p.y, OutlinePixel(frame));
  // Rows count from the bottom; the label of a point goes 9 pixels above or below that very pixel.
  box->min = POINT{p.x, kGlobeFrameSide - p.y};
  // Side minus y matches the conversion in LabelAnchor. A point at y 50 in the upper half gets row
  // side - 50, its label row side - 59, and so window y top + 59.
  box->max = POINT{p.x + 1, kGlobeFrameSide - p.y};
  return 1;
}

// Answers 1 when something was drawn, 0 when memory ran out or the point could not be marked, and
// -1 without a frame or globe or with the territory out of view. Callers must test for more than
// 0.
int HighlightTerritory(PAVI* mask, PAVI* frame, CountryID territory, HighlightBox* box) {
  if (!frame || !frame->currentFrame || !theMainGlobe) return -1;
  HINSTANCE instance = GetAppInstance();
  BinaryAngle latitude = 0, longitude = 0;
  GetPlaceLatLong(instance, territory, COUNTRIES, &latitude, &longitude);
  if (!IsLatLongVisible(theMainGlobe, latitude, longitude)) return -1;

  // A territory outside every box has nothing to trace in: its point stands for it.
  if (FindTerritoryBox(instance, latitude, longitude) == 0) return HighlightPlacePoint(frame, territory, box);
  TerritoryBox t{};
  GetTerritoryBox(instance, latitude, longitude, &t);
  int top = GlobeAreaTop();
  // North-west is the greatest latitude with the least longitude; the south-east corner is the
  // opposite pair.
  ScreenPoint nw = LatLongToGlobePoint(theMainGlobe, t.maxLatitude, t.minLongitude);
  ScreenPoint se = LatLongToGlobePoint(theMainGlobe, t.minLatitude, t.maxLongitude);
  POINT p1 = OffsetAndClamp(POINT{nw.x, nw.y}, kGlobeAreaLeft, top);
  POINT p2 = OffsetAndClamp(POINT{se.x, se.y}, kGlobeAreaLeft, top);
  int w = p2.x - p1.x + 1, h = p2.y - p1.y + 1;
  int width = 0, height = 0;
  // The tracer is given w - 1 by h - 1 pixels, so 4 is the least that leaves it the 3 it needs.
  // The corners are clamped to the full frame side, so both pictures must be at least that large
  // for the rectangle to lie inside them.
  if (w < 4 || h < 4 || !TraceableSize(mask, frame, &width, &height) || width < kGlobeFrameSide ||
      height < kGlobeFrameSide)
    return HighlightPlacePoint(frame, territory, box);

  int baseRow = kGlobeFrameSide - p2.y;
  uint8_t** maskRows = RectangleRowTable(mask, p1.x, baseRow, h - 1);
  uint8_t** frameRows = RectangleRowTable(frame, p1.x, baseRow, h - 1);
  auto* scratch = static_cast<uint16_t*>(std::malloc(static_cast<size_t>(FrameWidth(mask)) * 4 + 4));
  if (!maskRows || !frameRows || !scratch) {
    std::free(maskRows);
    std::free(frameRows);
    std::free(scratch);
    ReportError(kErrorMemory, 0);
    return 0;
  }
  // The empty box in the sub-picture's own coordinates, hence w and h in place of the frame side.
  HighlightBox found = {{w, h}, {-1, -1}};
  auto trace = frame->currentFrame->biBitCount == 8 ? TraceColourOutline8 : TraceColourOutline24;
  // Every territory is traced by the same mask value; it is the rectangle that singles this one
  // out from other islands.
  trace(kSmallIslandCountry, static_cast<uint16_t>(w - 1), static_cast<uint16_t>(h - 1), scratch, maskRows,
        frameRows, kOutlineIndex, &found.min, &found.max);
  std::free(maskRows);
  std::free(frameRows);
  std::free(scratch);
  if (!Found(found)) return HighlightPlacePoint(frame, territory, box);
  // Rows of the sub-picture are frame rows from baseRow up, each bound keeping its own side.
  box->min = POINT{found.min.x + p1.x, Clamp(baseRow + found.min.y, 0, kGlobeFrameSide - 1)};
  box->max = POINT{found.max.x + p1.x, Clamp(baseRow + found.max.y, 0, kGlobeFrameSide - 1)};
  return 1;
}

// Outlines whatever mask region lies under a window point and answers the tracer's value, or -1
// when the frames or memory are lacking. The box should come in from ResetHighlightBox, since an
// untouched box is taken as nothing found.
int OutlineMaskRegionAt(PAVI* mask, PAVI* frame, POINT windowPoint, HighlightBox* box) {
  int width = 0, height = 0;
  if (!TraceableSize(mask, frame, &width, &height)) return -1;
  int x = windowPoint.x - kGlobeAreaLeft;
  // The row table starts at the bottom row: in a frame 400 high, a point 10 pixels below the
  // globe's top edge is row 389.
  int row = height - 1 - (windowPoint.y - GlobeAreaTop());
  auto* scratch = static_cast<uint16_t*>(std::malloc(static_cast<size_t>(FrameWidth(mask)) * 4 + 4));
  if (!scratch) return -1;
  auto trace = frame->currentFrame->biBitCount == 8 ? TraceOutlineAtPoint8 : TraceOutlineAtPoint24;
  int value = trace(x, row, static_cast<uint16_t>(width), static_cast<uint16_t>(height), scratch, mask->rowTable,
                    frame->rowTable, kOutlineIndex, &box->min, &box->max);
  std::free(scratch);
  if (value >= 0 && Found(*box)) PAVIMarkStale(frame);
  return value;
}

namespace {

// Tries the outline first and the country's point second, which also covers a missing mask. The
// key is what LabelAnchor remembers as the current feature. If neither attempt draws, the box
// stays empty and the answer is -1, -1.
POINT HighlightCountryAs(OrbelWin* w, CountryID country, CountryID key) {
  HighlightBox box = ResetHighlightBox();
  PAVI* mask = nullptr;
  PAVI* frame = nullptr;
  FetchFrames(w, &mask, &frame);
  if (!frame || !frame->currentFrame) return POINT{-1, -1};
  int drawn = TraceCountry(mask, frame, country, &box);
  if (!drawn) drawn = HighlightPlacePoint(frame, country, &box);
  if (drawn) PAVIMarkStale(frame);
  return LabelAnchor(w, box, key);
}

// Splits a zero-terminated list in two, because countries are traced together in one pass over the
// mask while territories each need their own rectangle. Entries beyond either limit are dropped.
POINT HighlightListAs(OrbelWin* w, const CountryID* features, CountryID key) {
  // One place more than the limit, for the closing zero written after the split.
  auto* countries = static_cast<uint8_t*>(std::malloc(kMaxListCountries + 1));
  auto* territories = static_cast<CountryID*>(std::malloc(sizeof(CountryID) * (kMaxListTerritories + 1)));
  if (!countries || !territories) {
    std::free(countries);
    std::free(territories);
    ReportError(kErrorMemory, 1);
    return POINT{-1, -1};
  }
  int countryCount = 0, territoryCount = 0;
  for (const CountryID* id = features; id && *id; ++id) {
    // Country ids are narrowed to bytes, the form in which they appear as mask pixels.
    if (*id < kFirstTerritory) {
      if (countryCount < kMaxListCountries) countries[countryCount++] = static_cast<uint8_t>(*id);
    } else if (territoryCount < kMaxListTerritories) {
      territories[territoryCount++] = *id;
    }
  }
  countries[countryCount] = 0;
  territories[territoryCount] = 0;

  HighlightBox box = ResetHighlightBox();
  PAVI* mask = nullptr;
  PAVI* frame = nullptr;
  FetchFrames(w, &mask, &frame);
  int width = 0, height = 0;
  uint16_t* scratch = nullptr;
  bool drawn = false;
  if (frame && frame->currentFrame) {
    if (mask && mask->currentFrame) {
      scratch = static_cast<uint16_t*>(std::malloc(static_cast<size_t>(FrameWidth(mask)) * 4 + 4));
      if (!scratch) ReportError(kErrorMemory, 0);
    }
    if (countryCount > 0) {
      // The set's ring runs round the members' outer edge, not along the borders between them.
      if (scratch && TraceableSize(mask, frame, &width, &height)) {
        auto trace = frame->currentFrame->biBitCount == 8 ? TraceColourSetOutline8 : TraceColourSetOutline24;
        trace(countries, static_cast<uint16_t>(width), static_cast<uint16_t>(height), scratch, mask->rowTable,
              frame->rowTable, kOutlineIndex, &box.min, &box.max);
      }
      // If no member country could be outlined, the first one's point stands for them all.
      drawn = Found(box) || HighlightPlacePoint(frame, countries[0], &box);
    }
    HighlightBox all = box;
    for (int i = 0; i < territoryCount; ++i) {
      HighlightBox one = ResetHighlightBox();
      // A territory that is out of view or fails is skipped, and the others are still drawn.
      if (HighlightTerritory(mask, frame, territories[i], &one) > 0 && Found(one)) {
        all = MergeHighlightBoxes(all, one);
        drawn = true;
      }
    }
    box = all;
    if (drawn) PAVIMarkStale(frame);
  }
  std::free(scratch);
  std::free(countries);
  std::free(territories);
  return LabelAnchor(w, box, key);
}

}  // namespace

POINT OrbelWin::HighlightCountry(CountryID country) { return HighlightCountryAs(this, country, country); }

// A bare list has no id of its own, so its first entry serves as the key; a null list gives 0 and
// draws nothing.
POINT OrbelWin::HighlightFeatureList(const CountryID* features) {
  return HighlightListAs(this, features, features ? features[0] : 0);
}

// Ids fall into three ranges: countries, then territories, then groups. A territory becomes a list
// of one, and a group is expanded into its members. The group's own id stays the key, so two
// groups that begin with the same member still count as different features.
POINT OrbelWin::HighlightFeature(CountryID feature) {
  if (feature == 0) return POINT{-1, -1};
  if (feature < kFirstTerritory) return HighlightCountryAs(this, feature, feature);
  CountryID list[kGroupListCapacity] = {};
  if (feature < kFirstGroup)
    list[0] = feature;
  else
    ExpandFeatureID(GetAppInstance(), feature, list);
  // Guarantees the closing zero that HighlightListAs runs to, even if the expansion filled the
  // whole array.
  list[kGroupListCapacity - 1] = 0;
  return HighlightListAs(this, list, feature);
}
