#include "features/miniicons.h"

#include <cstring>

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

int IconIndex(int id) {
  for (int i = 0; i < iconIdCount; ++i)
    if (iconIds[i] == id) return i;
  return -1;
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
}

void UnloadMiniIcons() {
  if (strip) DeleteObject(strip);
  strip = nullptr;
  iconIds = nullptr;
  iconIdCount = 0;
}

HBITMAP GetMiniIcon(int iconId) {
  if (!strip || !iconIds) return nullptr;
  int index = IconIndex(iconId);
  if (index < 0) return nullptr;
  HDC screen = GetDC(nullptr);
  HDC from = CreateCompatibleDC(screen);
  HDC to = CreateCompatibleDC(screen);
  HBITMAP icon = CreateCompatibleBitmap(screen, kIconSize, kIconSize);
  HGDIOBJ oldFrom = SelectObject(from, strip);
  HGDIOBJ oldTo = SelectObject(to, icon);
  BitBlt(to, 0, 0, kIconSize, kIconSize, from, (index % kIconsPerRow) * kIconSize, (index / kIconsPerRow) * kIconSize,
         SRCCOPY);
  SelectObject(from, oldFrom);
  SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);
  ReleaseDC(nullptr, screen);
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
