// The mini icons: the 16 x 16 cells of the strip bitmap "minicons.bmp" (or its JPEG), found
// through the id table RCDATA 27302, 25 cells a row in the table's order; each asked-for icon is
// copied into a bitmap of its own. The strip stays selected into a memory DC of its own while it
// is loaded, so handing out an icon costs one blit. Also the city icon of a city's class.
#include "features/miniicons.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "app/errors.h"
#include "app/program.h"
#include "globe/places.h"
#include "imaging/bbits.h"
#include "imaging/jpeg.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "platform/win.h"
#include "stats/shadedchart.h"

namespace {

constexpr int kIconIdsResource = 27302;
constexpr int kIconsPerRow = 25;
constexpr int kIconSize = 16;

HBITMAP strip = nullptr;
const int16_t* iconIds = nullptr;
int iconIdCount = 0;
// The strip selected into a memory DC of its own (and what that DC held before), and a memory DC
// the new icons are drawn in.
HDC stripDc = nullptr, iconDc = nullptr;
HGDIOBJ stripDcBefore = nullptr;
// (id, cell) sorted by id; the first cell of an id that the table holds twice.
std::vector<std::pair<int16_t, int>> cellsById;

int IconIndex(int id) {
  const auto at = std::lower_bound(cellsById.begin(), cellsById.end(), id,
                                   [](const std::pair<int16_t, int>& e, int wanted) { return e.first < wanted; });
  return at != cellsById.end() && at->first == id ? at->second : -1;
}

void IndexIconIds() {
  cellsById.clear();
  cellsById.reserve(static_cast<size_t>(iconIdCount));
  for (int i = 0; i < iconIdCount; ++i) cellsById.emplace_back(iconIds[i], i);
  std::stable_sort(cellsById.begin(), cellsById.end(),
                   [](const std::pair<int16_t, int>& a, const std::pair<int16_t, int>& b) { return a.first < b.first; });
}

// Gives both DCs back; handles that no longer hold the strip (the display was started anew
// under them) are only forgotten, as they may name someone else's objects now.
void ReleaseIconDcs() {
  if (stripDc && strip && GetCurrentObject(stripDc, OBJ_BITMAP) == strip) {
    SelectObject(stripDc, stripDcBefore);
    DeleteDC(stripDc);
    if (iconDc) DeleteDC(iconDc);
  }
  stripDc = iconDc = nullptr;
  stripDcBefore = nullptr;
}

}  // namespace

void LoadMiniIcons() {
  if (!MainWindowObject) {
    ReportError(kErrorOwnText, 1, "LoadMiniIcons() called before 'orbel' is initialized");
    return;
  }
  HPALETTE palette = TheProgramPalette.handle;
  if (!palette) {
    ReportError(kErrorOwnText, 1, "LoadMiniIcons() called before 'orbel->palette()' is initialized");
    return;
  }
  char path[260];
  FileName("minicons.bmp", path);
  size_t length = std::strlen(path);
  HGLOBAL dib = nullptr;
  if (length >= 3) {
    std::memcpy(path + length - 3, "jpg", 3);
    dib = LoadJpegFile(path);
    std::memcpy(path + length - 3, "bmp", 3);
  }
  if (!dib) dib = LoadDibFile(path);
  if (!dib) {
    ReportError(kErrorReadFile, 0, path);
    return;
  }
  ReleaseIconDcs();  // an earlier load's strip goes, with the DC that holds it
  if (strip) DeleteObject(strip);
  strip = BitmapHandleFromDibHandle(dib, palette, DIB_RGB_COLORS, 0);
  FreeGlobalHandle(dib);
  HINSTANCE instance = GetAppInstance();
  HRSRC found = FindResource(instance, MAKEINTRESOURCE(kIconIdsResource), RT_RCDATA);
  if (!found) {
    ReportError(kErrorOwnText, 0, "Cannot find icon ids resource");
    return;
  }
  HGLOBAL loaded = LoadResource(instance, found);
  iconIds = loaded ? static_cast<const int16_t*>(LockResource(loaded)) : nullptr;
  if (!iconIds) {
    ReportError(kErrorMemory, 0);
    return;
  }
  iconIdCount = static_cast<int>(SizeofResource(instance, found) / sizeof(int16_t));
  IndexIconIds();
}

void UnloadMiniIcons() {
  ReleaseIconDcs();
  cellsById.clear();
  if (strip) DeleteObject(strip);
  strip = nullptr;
  iconIds = nullptr;
  iconIdCount = 0;
}

HBITMAP GetMiniIcon(int iconId) {
  if (!strip || !iconIds) return nullptr;
  int index = IconIndex(iconId);
  if (index < 0) return nullptr;
  if (!stripDc || !iconDc) {
    ReleaseIconDcs();
    HDC screen = GetDC(nullptr);
    stripDc = CreateCompatibleDC(screen);
    iconDc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (!stripDc || !iconDc) {
      ReleaseIconDcs();
      return nullptr;
    }
    stripDcBefore = SelectObject(stripDc, strip);
  }
  // The icon takes the strip's format, which the strip took from the display.
  HBITMAP icon = CreateCompatibleBitmap(stripDc, kIconSize, kIconSize);
  if (!icon) return nullptr;
  HGDIOBJ before = SelectObject(iconDc, icon);
  BitBlt(iconDc, 0, 0, kIconSize, kIconSize, stripDc, (index % kIconsPerRow) * kIconSize,
         (index / kIconsPerRow) * kIconSize, SRCCOPY);
  SelectObject(iconDc, before);
  return icon;
}

HBITMAP GetCountryMiniIcon(int country) { return GetMiniIcon(1000 + StatCountryId(static_cast<CountryID>(country))); }

int GetCityIcon(HINSTANCE instance, int city) {
  const PlaceRecord* r = getPlaceRecordFromPlaceID(instance, city, CITIES);
  if (!r) {
    ReportError(kErrorOwnText, 1, "GetCityIcon - getPlaceRecordFromPlaceID returned NULL.");
    return 302;
  }
  switch (r->mapPinField) {
    case 0: return 300;
    case 1: return 301;
    case 2: return 302;
    default:
      ReportError(kErrorOwnText, 1, "iconType - case CITIES - passed an invalid mapPinField.");
      return 302;
  }
}
