// The label queue: places added and found, their texts, fonts and icons, and the labels laid out
// without overlaps and drawn over the frame.
#include "globe/labels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/errors.h"
#include "app/program.h"
#include "app/textconv.h"
#include "app/transbmp.h"
#include "features/miniicons.h"
#include "features/pininfo.h"
#include "globe/navigate.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"

namespace {

// Collects the places to label in the current globe view, finds room for each label and draws the
// result over the frame. PlotPlaceTypes calls PlotMultiplePlaces kind by kind; that projects each
// place, LayoutPlaceLabel looks for a free spot, and AddPlaceToQueue stores it for
// DisplayPlaceQueue and FindQueuedPlaceAt. The queue's taken list is the shared record of used
// space, so whatever is laid out first wins. SetPlaceQueueTitle empties the queue and has to come
// before the plotting. Stored points are main-window coordinates; drawing subtracts 60 and
// GlobeAreaTop() to get frame coordinates.
constexpr int kGlobeLeft = 60, kGlobeRight = 372, kGlobeSize = 312;

// Measures with the font selected in dc, so callers select the label font first; otherwise layout,
// drawing and hit test would disagree on label sizes.
SIZE TextSize(HDC dc, const char* text) {
  SIZE s = {0, 0};
  GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &s);
  return s;
}

// The icon's footprint beside which a label is placed.
SIZE IconFootprint(int iconId) {
  // Affects only how close the label sits to the icon. The space reserved for an icon is 16 x 16
  // whatever its id.
  switch (iconId) {
    case 300: return {6, 6};
    case 301: return {8, 8};
    case 303: return {16, 8};
    case 306: return {14, 12};
    case 308: return {10, 10};
    default: return {16, 16};
  }
}

// Edges count: a rectangle ending at x = 100 touches one that starts at 100, so labels keep at
// least a pixel apart.
bool Touch(const RECT& a, const RECT& b) {
  return a.top <= b.bottom && b.top <= a.bottom && a.left <= b.right && b.left <= a.right;
}

// A place's label text: the name cut, at most 35 characters, in the Windows character set.
void LabelText(const char* name, char* text) {
  // CutPlaceName never writes more than the source and its terminator, so this size is enough.
  // text must hold kPlaceNameSize bytes.
  std::vector<char> cut(std::strlen(name) + 1);
  CutPlaceName(name, cut.data());
  std::strncpy(text, cut.data(), kPlaceNameSize - 1);
  // strncpy leaves out the terminator when the name fills the space, and MacToAnsiString needs
  // one.
  text[kPlaceNameSize - 1] = '\0';
  MacToAnsiString(text);
}

// The main window's label font, asked for at each use: the main window owns it and deletes it.
HFONT LabelFont() { return GetOrbel10Font(); }

}  // namespace

// The top of the globe area in the main window, higher on small screens by the caption and menu
// height. The left edge is 60 in both cases.
int GlobeAreaTop() { return 87 - (SmallScreen ? CaptionMenuHeight : 0); }

PlaceQueue* CreatePlaceQueue() {
  // Zeroed memory is a valid empty queue: no title, no places, no taken list, and nothing selected
  // or measured, since number 0 means none.
  auto* q = static_cast<PlaceQueue*>(std::calloc(1, sizeof(PlaceQueue)));
  return q;
}

// The selected place and the measure end survive, so the next PlotPlaceTypes labels them again.
// The queue must not be null.
PlaceQueue* ClearPlaceQueue(PlaceQueue* queue) {
  queue->title[0] = '\0';
  queue->count = 0;
  std::free(queue->taken);
  queue->taken = nullptr;
  return queue;
}

void DeletePlaceQueue(PlaceQueue* queue) {
  if (!queue) return;
  std::free(queue->taken);
  std::free(queue);
}

// Starts a new set of labels: a fresh taken list, the title centred on (x, y) and no places. The
// selection is kept. name must be writable, as the caller's text is shortened too.
void SetPlaceQueueTitle(PlaceQueue* queue, HDC dc, char* name, int x, int y) {
  std::free(queue->taken);
  queue->taken = static_cast<TakenRectList*>(std::calloc(1, sizeof(TakenRectList)));
  std::vector<char> cut(std::strlen(name) + 1);
  CutPlaceName(name, cut.data());
  std::strcpy(name, cut.data());
  std::strncpy(queue->title, name, kPlaceNameSize - 1);
  queue->title[kPlaceNameSize - 1] = '\0';
  MacToAnsiString(queue->title);
  HGDIOBJ old = SelectObject(dc, LabelFont());
  SIZE s = TextSize(dc, queue->title);
  // Text 80 x 14 centred on (216, 243) starts at (176, 236).
  RECT r = {x - (s.cx >> 1), y - (s.cy >> 1), x - (s.cx >> 1), y - (s.cy >> 1)};
  ClampLabelRectToGlobe(dc, queue->title, &r);
  if (old) SelectObject(dc, old);
  // Reserves the title before any place, so that labels keep clear of it. A title has no icon; the
  // box at -1 lies outside the globe area and touches nothing there.
  RECT pair[2] = {r, {-1, -1, -1, -1}};
  if (queue->taken) AddTakenRects(queue->taken, pair);
  queue->titlePoint = {r.left, r.top};
  queue->count = 0;
}

QueuedPlace* AddPlaceToQueue(PlaceQueue* queue, const char* name, int number, PlaceType type, int labelX, int labelY,
                             int iconId, int iconX, int iconY, HDC dc) {
  if (!queue) {
    ReportError(kErrorOwnText, 0, "Void queue passed to AddPlaceToQueue!");
    return nullptr;
  }
  // A full queue is no error: null comes back and the place is left out.
  if (queue->count >= kMaxQueuedPlaces) return nullptr;
  // Points into the queue's own array, so it stays good only until the queue is deleted or its
  // count is reset and the slot is used again.
  QueuedPlace* p = &queue->places[queue->count++];
  std::strncpy(p->name, name ? name : "", kPlaceNameSize - 1);
  p->name[kPlaceNameSize - 1] = '\0';
  p->number = number;
  p->type = type;
  p->label = {labelX, labelY};
  p->iconId = iconId;
  p->icon = {iconX, iconY};
  p->highlighted = 0;
  return p;
}

// Number and kind must both match, because each kind counts its places on its own.
QueuedPlace* FindQueuedPlace(PlaceQueue* queue, int number, PlaceType type) {
  if (!queue) return nullptr;
  for (int i = 0; i < queue->count; ++i)
    if (queue->places[i].number == number && queue->places[i].type == type) return &queue->places[i];
  return nullptr;
}

// Null when nothing is selected, and also when the selected place got no label in this view.
QueuedPlace* FindSelectedQueuedPlace(PlaceQueue* queue) {
  if (!queue || queue->selectedNumber == 0) return nullptr;
  return FindQueuedPlace(queue, queue->selectedNumber, queue->selectedType);
}

QueuedPlace* FindMeasureEndQueuedPlace(PlaceQueue* queue) {
  if (!queue || queue->measureEndNumber == 0) return nullptr;
  return FindQueuedPlace(queue, queue->measureEndNumber, queue->measureEndType);
}

int GetQueuedPlaceID(const QueuedPlace* p) { return p ? p->number : 0; }
PlaceType GetQueuedPlaceType(const QueuedPlace* p) { return p ? p->type : 0; }
int GetQueuedIconID(const QueuedPlace* p) { return p ? p->iconId : 0; }
POINT GetQueuedIconPos(const QueuedPlace* p) { return p ? p->icon : POINT{-1, -1}; }

char* CutPlaceName(const char* source, char* destination) {
  size_t i = 0;
  for (; source[i] != '\0'; ++i) {
    // Cuts before " (" or ", ", dropping the character already copied at i - 1: in "Lima, Peru"
    // the blank is at i = 5, so destination[4] ends the text as "Lima". A comma without a blank
    // after it stays. i > 0 keeps source[i - 1] inside the text.
    if (i > 0 && ((source[i] == '(' && source[i - 1] == ' ') || (source[i] == ' ' && source[i - 1] == ','))) {
      destination[i - 1] = '\0';
      return destination;
    }
    destination[i] = source[i];
  }
  destination[i] = '\0';
  return destination;
}

// Most kinds share one icon; cities, map pins and the home location look theirs up. 0 stands for
// an unknown kind or a pin without a record.
int GetPlaceIconID(HINSTANCE instance, int number, PlaceType type) {
  switch (type) {
    case CITIES: return GetCityIcon(instance, number);
    case MAPPINS: {
      const PlaceRecord* r = GetMapPinRecord(number);
      return r ? GetPinIconID(static_cast<uint16_t>(r->mapPinField)) : 0;
    }
    case MOUNTAINS: return 303;
    case OCEAN_DEPTHS: return 304;
    case RIVERS: return 305;
    case SEAS_LAKES: return 313;
    case VOLCANOES: return 306;
    case HOME_LOCATION: return GetHomeIconId();
    default: return 0;
  }
}

int LabelRectsFree(const TakenRectList* taken, const RECT* label, const RECT* icon) {
  if (!taken || taken->count == 0) return 1;
  // A full list refuses further labels, because AddTakenRects could not record them and later ones
  // might overlap them.
  if (taken->count >= kMaxTakenPairs) return 0;
  // Both new boxes are tested against both boxes of each pair, so a label covers neither another
  // label nor an icon.
  for (int i = 0; i < taken->count; ++i)
    for (const RECT& t : taken->pairs[i])
      if (Touch(*label, t) || Touch(*icon, t)) return 0;
  return 1;
}

void AddTakenRects(TakenRectList* taken, const RECT pair[2]) {
  if (taken->count >= kMaxTakenPairs) return;
  taken->pairs[taken->count][0] = pair[0];
  taken->pairs[taken->count][1] = pair[1];
  ++taken->count;
}

// Takes the place's window point and, on success, replaces it with the label's top-left corner and
// reserves both boxes. On 0 the point and the taken list are unchanged, though iconPoint has been
// written.
int LayoutPlaceLabel(TakenRectList* taken, const char* text, HDC dc, POINT* point, int iconId, POINT* iconPoint) {
  int top = GlobeAreaTop();
  int x = point->x, y = point->y;
  RECT icon = {x - 8, y - 8, x + 8, y + 8};
  *iconPoint = {x - 8, y - 8};
  // An icon that would stick out of the globe area rules the place out before any label position
  // is tried.
  if (icon.left < kGlobeLeft || icon.right > kGlobeRight || icon.top < top || icon.bottom > top + kGlobeSize) return 0;
  SIZE foot = IconFootprint(iconId);
  SIZE t = TextSize(dc, text);
  int baseLeft = x + foot.cx / 2, baseTop = y - t.cy / 2;
  // Right, below, above, left. For a place at (200, 200) with a 6 x 6 footprint and text 40 x 14,
  // the corners are (203, 193), (180, 202), (180, 183) and (156, 193).
  const POINT moves[4] = {{0, 0},
                          {-(t.cx + foot.cx) / 2, (t.cy + foot.cy) / 2 - 1},
                          {-(t.cx + foot.cx) / 2, -(t.cy + foot.cy) / 2},
                          {-(t.cx + foot.cx + 1), 0}};
  for (const POINT& m : moves) {
    int cx = baseLeft + m.x, cy = baseTop + m.y;
    RECT candidate = {cx, cy, cx + t.cx, cy + t.cy};
    RECT r = candidate;
    ClampLabelRectToGlobe(dc, text, &r);
    if (r.left != candidate.left || r.top != candidate.top) continue;  // it stuck out of the globe area
    // The candidate is tested as it stands; a position is never nudged, only given up for the next
    // one.
    if (!LabelRectsFree(taken, &candidate, &icon)) continue;
    RECT pair[2] = {candidate, icon};
    AddTakenRects(taken, pair);
    *point = {cx, cy};
    return 1;
  }
  return 0;
}

// Binary search in a list of place numbers sorted by latitude or longitude. Positions and place
// numbers both count from 1, hence the two subtractions of 1. Without an exact hit it ends between
// two neighbours and takeLow picks the side: with keys 10, 20, 30, 40 and key 25 it answers 2 or
// 3.
int FindSortedPosition(const PlaceRecord* records, const int16_t* list, int low, int high, BinaryAngle key, int takeLow,
                       int byLatitude) {
  while (high - low > 1) {
    int mid = (low + high) >> 1;
    const PlaceRecord& r = records[list[mid - 1] - 1];
    BinaryAngle v = byLatitude ? r.latitude : r.longitude;
    if (v == key) return mid;
    if (v < key)
      low = mid;
    else
      high = mid;
  }
  return takeLow ? low : high;
}

namespace {

// Place numbers of a kind inside the zoomed view, sorted by value (largest last); empty when the
// whole kind is to be tried. `single` is set when the window holds at most one place.
std::vector<int16_t> ViewWindow(HINSTANCE instance, PlaceType type, int n, bool* single) {
  *single = false;
  GlobeRecord* g = theMainGlobe;
  CornerList c = {};
  GetViewCornerLatLongs(g, c);
  const int16_t* byLong = LoadByLongitudeList(instance, type);
  const int16_t* byLat = LoadByLatitudeList(instance, type);
  const PlaceRecord* records = LoadPlaceRecords(instance, type);
  if (!byLong || !byLat || !records) return {};
  BinaryAngle minLat, maxLat, minLong, maxLong;
  if (c[3] != c[1]) {
    minLat = c[4];
    maxLat = c[0];
    minLong = c[7];
    maxLong = c[3];
  } else {
    // A quarter turn each way. A full circle is 2^32 in these angles, so 0x40000000 is 90 degrees.
    minLat = minLong = static_cast<BinaryAngle>(0xC0000000u);
    maxLat = maxLong = 0x40000000;
  }
  int latStart, latEnd, longStart = 1, longEnd = n;
  // With a pole in view all longitudes meet there, so longitude cannot narrow the search: it keeps
  // its full range and only the latitude away from the pole bounds the list.
  if (IsLatLongVisible(g, 0x40000000, 0)) {
    latStart = FindSortedPosition(records, byLat, 1, n, minLat, 0, 1);
    latEnd = n;
  } else if (IsLatLongVisible(g, -0x40000000, 0)) {
    latStart = 1;
    latEnd = FindSortedPosition(records, byLat, 1, n, maxLat, 1, 1);
  } else {
    // The low bound rounds down and the high bound up, so the window takes in a neighbour on each
    // side instead of losing places at the edge.
    latStart = FindSortedPosition(records, byLat, 1, n, minLat, 1, 1);
    latEnd = FindSortedPosition(records, byLat, latStart, n, maxLat, 0, 1);
    longStart = FindSortedPosition(records, byLong, 1, n, minLong, 1, 0);
    longEnd = FindSortedPosition(records, byLong, longStart, n, maxLong, 0, 0);
  }
  int64_t l1 = latEnd - latStart, l2 = longEnd - longStart;
  // A view across the 180 degree meridian has minLong above maxLong, and the longitude search then
  // collapses to a length of 1. With l1 = 40 the test 40 / 10 > 1 catches this, and the huge l2
  // forces the latitude list.
  if (!(IsLatLongVisible(g, 0x40000000, 0) || IsLatLongVisible(g, -0x40000000, 0)) && (l1 / 10 > l2 || l2 / 10 > l1))
    l2 = 2147483647;
  // Normally the shorter window wins, as it leaves fewer places to project. Places outside the
  // other range are still in it; the caller's visibility test drops them.
  bool useLatitude = l2 > l1;
  int start = useLatitude ? latStart : longStart;
  int64_t length = useLatitude ? l1 : l2;
  const int16_t* list = useLatitude ? byLat : byLong;
  if (length < 1) {
    *single = true;
    return {};
  }
  // The window never reaches past the kind's list.
  int end = static_cast<int>(std::min<int64_t>(start + length, n));
  // Both ends are included: start 5 and length 3 give positions 5 to 8, four places.
  std::vector<int16_t> window(list + (start - 1), list + end);
  // Smallest first, because the caller walks the list from the back. Values compare as unsigned,
  // and equal ones keep their list order.
  std::stable_sort(window.begin(), window.end(), [&](int16_t a, int16_t b) {
    return static_cast<uint32_t>(records[a - 1].value) < static_cast<uint32_t>(records[b - 1].value);
  });
  return window;
}

}  // namespace

// Labels one given place, or as many of a kind as limit and the free space allow, with the given
// place first. The label font must be selected in dc and taken must not be null. The answer counts
// the given place as one.
int PlotMultiplePlaces(OrbelWin* window, PlaceQueue* queue, HDC dc, int place, PlaceType type, int limit,
                       TakenRectList* taken) {
  HINSTANCE instance = GetAppInstance();
  GlobeRecord* g = theMainGlobe;
  int count = GetPlaceCount(type);
  if (count < 1) {
    if (type != MAPPINS && type != CITIES)
      ReportError(kErrorOwnText, 1, "Illegal type (%d) passed to PlotMultiplePlaces().", type);
    return 0;
  }
  char text[kPlaceNameSize];
  int given = 0;
  if (place != 0) {
    given = 1;
    BinaryAngle lat, lon;
    GetPlaceLatLong(instance, place, type, &lat, &lon);
    ScreenPoint sp = LatLongToGlobePoint(g, lat, lon);
    const char* name = GetPlaceName(instance, place, type);
    if (name) {
      LabelText(name, text);
      int icon = GetPlaceIconID(instance, place, type);
      POINT p = {sp.x, sp.y}, iconPoint;
      if (LayoutPlaceLabel(taken, text, dc, &p, icon, &iconPoint)) {
        QueuedPlace* q = AddPlaceToQueue(queue, text, place, type, p.x, p.y, icon, iconPoint.x, iconPoint.y, dc);
        // Only the given place is highlighted here; places from the candidate list stay plain.
        if (q) q->highlighted = 1;
      }
    }
    // Limit 1 with a place means just that place, which is how PlotPlaceTypes labels the
    // selection, the measure end and the home location.
    if (limit == 1) return 1;
  }
  std::vector<int16_t> candidates;
  // Narrowing to the view pays only when zoomed in on a kind with more than 20 places. Map pins
  // always go through their own list.
  if (count > 20 && g->zoomLevel != 0 && type != MAPPINS) {
    bool single = false;
    candidates = ViewWindow(instance, type, count, &single);
    if (single) return 1;
  } else {
    const int16_t* order = type == MAPPINS ? GetMapPinIDList() : LoadQuantList(instance, type);
    if (!order) return given;
    candidates.assign(order, order + count);
  }

  // Larger values first; the layout of one kind gives up after a second, so a slow machine still
  // redraws in time (measured as elapsed time, which also holds in the first second of the clock).
  DWORD start = GetTickCount();
  int placed = 0;
  int looked = 0;
  for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
    if (looked >= count || placed >= limit || queue->count > kMaxQueuedPlaces - 1) break;
    ++looked;
    int n = *it;
    // Already handled above as the given place.
    if (n == place) continue;
    BinaryAngle lat, lon;
    GetPlaceLatLong(instance, n, type, &lat, &lon);
    const char* name = GetPlaceName(instance, n, type);
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000100 is
    // 512 ms. Labels placed so far are kept.
    if (GetTickCount() - start > 1000) break;
    // Places on the far side of the globe would project onto the visible face too, so visibility
    // is checked before projecting.
    if (!name || !IsLatLongVisible(g, lat, lon)) continue;
    ScreenPoint sp = LatLongToGlobePoint(g, lat, lon);
    if (!(sp.x > 0 && sp.x < 640 && sp.y > 0 && sp.y < 480)) continue;
    LabelText(name, text);
    int icon = GetPlaceIconID(instance, n, type);
    POINT p = {sp.x, sp.y}, iconPoint;
    if (LayoutPlaceLabel(taken, text, dc, &p, icon, &iconPoint)) {
      AddPlaceToQueue(queue, text, n, type, p.x, p.y, icon, iconPoint.x, iconPoint.y, dc);
      // Only a label that found room counts against limit, so crowded places do not use up the
      // share of the others.
      ++placed;
    }
  }
  return placed + given;
}

// Fills the queue in order of importance: selection, measure end, home, map pins, the kinds from
// MOUNTAINS to VOLCANOES, then cities. Space taken early is lost to later kinds. Null window is
// allowed and just leaves out the home location.
int PlotPlaceTypes(OrbelWin* window, PlaceQueue* queue, HDC dc, uint32_t flags) {
  if (!queue->taken) queue->taken = static_cast<TakenRectList*>(std::calloc(1, sizeof(TakenRectList)));
  if (!queue->taken) return 0;
  HGDIOBJ oldFont = SelectObject(dc, LabelFont());
  int n = 0;
  for (int b = 1; b <= 16; ++b)
    if (flags & (1u << b)) ++n;
  if (flags & kShowMapPins) ++n;
  // Splits the free slots among the kinds to be shown: 30 slots and 4 kinds give 30 / 4 + 1 = 8
  // each. The + 1 keeps the share above zero when there are more kinds than slots.
  int share = n > 0 ? (kMaxQueuedPlaces - queue->count) / n + 1 : 0;
  int total = 0;
  // A selected place met again later in its own kind is not labelled twice, since its icon box
  // touches the one reserved here.
  if (queue->selectedNumber != 0)
    total = PlotMultiplePlaces(window, queue, dc, queue->selectedNumber, queue->selectedType, 1, queue->taken);
  if (queue->measureEndNumber != 0)
    total += PlotMultiplePlaces(window, queue, dc, queue->measureEndNumber, queue->measureEndType, 1, queue->taken);
  if ((flags & 0x800) && window && window->homePlaceType != 0) {
    int r = PlotMultiplePlaces(window, queue, dc, window->homePlaceNumber, window->homePlaceType, 1, queue->taken);
    if (r == 0) {
      // The home location's own place is not in its list (a home map pin missing from the current
      // pin list): label the home position itself rather than adding a pin to the user's list.
      r = PlotMultiplePlaces(window, queue, dc, 1, HOME_LOCATION, 1, queue->taken);
    }
    total += r;
  }
  if (flags & kShowMapPins) total += PlotMultiplePlaces(window, queue, dc, 0, MAPPINS, share, queue->taken);
  if (n > 0) {
    for (int b = MOUNTAINS; b <= VOLCANOES; ++b) {
      if (!(flags & (1u << b))) continue;
      // The rounded-up shares can add up to more than the queue holds, so the last kinds get only
      // what is left.
      if (total + share > kMaxQueuedPlaces) share = kMaxQueuedPlaces - total;
      total += PlotMultiplePlaces(window, queue, dc, 0, b, share, queue->taken);
    }
  }
  // Cities get all remaining slots instead of a share, and come last so that they do not crowd out
  // the other kinds.
  if (flags & kShowCities) total += PlotMultiplePlaces(window, queue, dc, 0, CITIES, kMaxQueuedPlaces - total, queue->taken);
  if (oldFont) SelectObject(dc, oldFont);
  return total;
}

namespace {

// Black text one pixel right and down, then the light text on top, so that labels read on any
// ground. The background mode must be transparent, or the second text would wipe out the shadow.
void DrawShadowedLabel(HDC dc, int x, int y, const char* text, bool highlighted) {
  int top = GlobeAreaTop();
  int length = static_cast<int>(std::strlen(text));
  SetTextColor(dc, RGB(0, 0, 0));
  TextOut(dc, x - 59, y - top + 1, text, length);
  SetTextColor(dc, highlighted ? RGB(255, 255, 255) : RGB(0xC0, 0xC0, 0xC0));
  TextOut(dc, x - 60, y - top, text, length);
}

void DarkenLabelBox(HDC dc, POINT point, const char* text, bool outline) {
  int x0 = point.x - 60 - 1, y0 = point.y - GlobeAreaTop();
  SIZE s = TextSize(dc, text);
  int w = s.cx + 2, h = s.cy;
  if (outline) {
    POINT box[5] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}, {x0, y0}};
    // Uses the pen selected in dc, the white one of DisplayPlaceQueue. The fifth point closes the
    // box.
    Polyline(dc, box, 5);
  }
  bool palette = GetDisplayBitsPerPixel() == 8;
  // Starts at 1, so the outline drawn above keeps its colour.
  for (int i = 1; i < w; ++i) {
    for (int j = 1; j < h; ++j) {
      // Halves each colour channel; the mask removes the bit shifted in from the channel above.
      // 0x0001FF shifts to 0x0000FF and is masked to 0x00007F. In 8-bit modes a fixed dark grey is
      // used instead.
      COLORREF c = palette ? 0x3F3F3F : (GetPixel(dc, x0 + i, y0 + j) >> 1) & 0x7F7F7F7F;
      SetPixel(dc, x0 + i, y0 + j, c);
    }
  }
}

void DrawQueuedIcon(HDC dc, int x, int y, HBITMAP bitmap) {
  int top = GlobeAreaTop();
  if (bitmap) {
    // The icon with its magenta key left out.
    DrawBitmapTransparent(dc, bitmap, x - 60, y - top, RGB(255, 0, 255));
    return;
  }
  // Without a bitmap the place still gets a mark: five red pixels in an X.
  const POINT dots[5] = {{0, 0}, {-2, -2}, {2, -2}, {-2, 2}, {2, 2}};
  for (const POINT& d : dots) SetPixel(dc, x - 60 + d.x, y - top + d.y, RGB(255, 0, 0));
}

}  // namespace

// Draws into a DC of the globe frame, not of the window. SaveDC and RestoreDC bracket the work, so
// colours and background mode need no restoring one by one.
void DisplayPlaceQueue(HDC dc, PlaceQueue* queue) {
  if (!queue) {
    ReportError(kErrorOwnText, 0, "Request to display queued text with NULL passed!");
    return;
  }
  int saved = SaveDC(dc);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  HGDIOBJ oldFont = SelectObject(dc, LabelFont());
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  if (queue->title[0] != '\0') {
    DarkenLabelBox(dc, queue->titlePoint, queue->title, false);
    DrawShadowedLabel(dc, queue->titlePoint.x, queue->titlePoint.y, queue->title, false);
  }
  for (int i = 0; i < queue->count; ++i) {
    QueuedPlace& p = queue->places[i];
    // Darkened before the text is drawn; the other way round the label itself would be dimmed.
    if (p.highlighted) DarkenLabelBox(dc, p.label, p.name, true);
    DrawShadowedLabel(dc, p.label.x, p.label.y, p.name, p.highlighted != 0);
    HBITMAP icon = GetMiniIcon(p.iconId);
    DrawQueuedIcon(dc, p.icon.x, p.icon.y, icon);
    // Each icon bitmap is fetched for this one drawing and has to be deleted here, or every redraw
    // would leak one per label.
    if (icon) DeleteObject(icon);
  }
  if (oldFont) SelectObject(dc, oldFont);
  if (oldPen) SelectObject(dc, oldPen);
  // The old pen is back in the DC by now, so the pen can be deleted.
  DeleteObject(pen);
  RestoreDC(dc, saved);
}

// Finds the place under a main-window point, else the nearest one within maximumDistance. A direct
// hit on an icon or label wins, the first in the queue if several match.
QueuedPlace* FindQueuedPlaceAt(PlaceQueue* queue, HDC dc, int x, int y, int maximumDistance) {
  // Label widths are not stored, so they are measured again and need the font the labels were
  // drawn with.
  HGDIOBJ old = SelectObject(dc, LabelFont());
  if (!old) return nullptr;
  QueuedPlace* found = nullptr;
  if (queue && queue->count > 0) {
    for (int i = 0; i < queue->count && !found; ++i) {
      QueuedPlace& p = queue->places[i];
      SIZE s = TextSize(dc, p.name);
      bool inIcon = x >= p.icon.x && x <= p.icon.x + 16 && y >= p.icon.y && y <= p.icon.y + 16;
      bool inLabel = x >= p.label.x && x <= p.label.x + s.cx && y >= p.label.y && y <= p.label.y + s.cy;
      if (inIcon || inLabel) found = &p;
    }
    if (!found) {
      uint32_t best = 0xFFFFFFFFu;
      QueuedPlace* nearest = nullptr;
      // The distance from v to the range lo..hi along one axis, 0 inside it.
      auto gap = [](int v, int lo, int hi) { return v < lo ? lo - v : (v > hi ? v - hi : 0); };
      for (int i = 0; i < queue->count; ++i) {
        QueuedPlace& p = queue->places[i];
        // The icon point is the box's top-left corner: the place itself is 8 pixels in.
        int ix = gap(x, p.icon.x, p.icon.x + 16), iy = gap(y, p.icon.y, p.icon.y + 16);
        // Squared distances are compared, which saves the root. Ties keep the earlier place, as
        // only a smaller value replaces best.
        uint32_t d = static_cast<uint32_t>(ix * ix + iy * iy);
        if (d < best) best = d, nearest = &p;
        SIZE s = TextSize(dc, p.name);
        int lx = gap(x, p.label.x, p.label.x + s.cx), ly = gap(y, p.label.y, p.label.y + s.cy);
        d = static_cast<uint32_t>(lx * lx + ly * ly);
        if (d < best) best = d, nearest = &p;
      }
      // Strictly nearer than the limit: for 10, a gap of 6 and 8 gives 100 and is refused, while 6
      // and 7 gives 85 and is accepted.
      if (static_cast<uint32_t>(maximumDistance * maximumDistance) > best) found = nearest;
    }
  }
  SelectObject(dc, old);
  return found;
}

// Moves the highlight without a new layout. The old place must be looked up before the numbers are
// overwritten. Number 0 clears the selection, and a place not in the queue is remembered for the
// next plotting.
void SelectQueuedPlace(PlaceQueue* queue, int number, PlaceType type) {
  if (!queue) return;
  if (QueuedPlace* old = FindSelectedQueuedPlace(queue)) old->highlighted = 0;
  queue->selectedNumber = number;
  queue->selectedType = type;
  if (QueuedPlace* now = FindSelectedQueuedPlace(queue)) now->highlighted = 1;
}

// Works like SelectQueuedPlace, on the measure's end point.
void SetMeasureEndPlace(PlaceQueue* queue, int number, PlaceType type) {
  if (!queue) return;
  if (QueuedPlace* old = FindMeasureEndQueuedPlace(queue)) old->highlighted = 0;
  queue->measureEndNumber = number;
  queue->measureEndType = type;
  if (QueuedPlace* now = FindMeasureEndQueuedPlace(queue)) now->highlighted = 1;
}

// The :: prefix reaches the free function; without it the name would resolve to this member, which
// would call itself without end.
void OrbelWin::SetMeasureEndPlace(PlaceQueue* queue, int32_t number, int32_t type) {
  ::SetMeasureEndPlace(queue, number, type);
}

namespace {
struct StoryCity {
  int place, mode;
};
// Pairs of city number and the mode that shows its story; the numbers are those of the CITIES
// list.
constexpr StoryCity kStoryCities[] = {{372, 2501}, {1666, 2502}, {1927, 2503}, {2038, 2504}, {2551, 2505}, {2958, 2506}};
}  // namespace

int IsStoryCity(int place) { return CityToStoryMode(place) != 0 ? 1 : 0; }

// 0 means the city has no story, which IsStoryCity relies on, so no mode in the table may be 0.
// City 2038 gives 2504.
int CityToStoryMode(int place) {
  for (const StoryCity& s : kStoryCities)
    if (s.place == place) return s.mode;
  return 0;
}
