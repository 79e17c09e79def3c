// The menu states that follow the globe's zoom, the display flags, the clipboard and the place
// under the cursor.
#include "app/program.h"
#include "globe/tiling.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"
#include "resources/orbelids.h"

namespace {

// The Display items and the display flag each shows.
struct DisplayItem {
  int command;
  uint32_t flag;
};
constexpr DisplayItem kDisplayItems[] = {
    {IDM_GRID, kShowGrid},        {IDM_CITIES, kShowCities},         {IDM_MAPPINS, kShowMapPins},
    {IDM_MOUNTAINS, kShowMountains}, {IDM_OCEANDEPTHS, kShowOceanDepths}, {IDM_RIVERS, kShowRivers},
    {IDM_SEASANDLAKES, kShowSeasAndLakes}, {IDM_VOLCANOES, kShowVolcanoes},
};

void Check(HMENU bar, int command, bool on) {
  CheckMenuItem(bar, static_cast<UINT>(command), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

// The main window object when `window` is its window.
OrbelWin* MainObjectOf(HWND window) {
  if (!window || !MainWindowObject || MainWindowObject->GetHandle() != window) return nullptr;
  return MainWindowObject;
}

}  // namespace

int resetZoomMenuItems(OrbelWin* mainWindow) {
  if (!mainWindow || !mainWindow->GetHandle() || !GetMenu(mainWindow->GetHandle())) return 0;
  const GlobeRecord* globe = theMainGlobe;
  if (globe && globe->canZoomIn)
    enableMenuItemByPath("&Display\nZoom &In", mainWindow);
  else
    grayMenuItemByPath("&Display\nZoom &In", mainWindow);
  if (globe && globe->canZoomOut)
    enableMenuItemByPath("&Display\n&Zoom Out", mainWindow);
  else
    grayMenuItemByPath("&Display\n&Zoom Out", mainWindow);
  return 1;
}

void resetDisplayMenuChecks(HWND window, uint32_t flags) {
  HMENU bar = window ? GetMenu(window) : nullptr;
  if (bar) {
    Check(bar, IDM_JUSTGLOBE, flags == 0);
    for (const DisplayItem& item : kDisplayItems) Check(bar, item.command, flags != 0 && (flags & item.flag));
  }
  if (OrbelWin* main = MainObjectOf(window)) resetZoomMenuItems(main);
}

void resetEditMenuForClipboard(HWND window) {
  OrbelWin* main = MainObjectOf(window);
  if (!main) return;
  static const char* const kClipboardItems[] = {"&Edit\nCu&t", "&Edit\n&Copy", "&Edit\n&Delete"};
  HWND edit = GetMainSearchEdit(window);
  if (!edit) {
    for (const char* path : kClipboardItems) grayMenuItemByPath(path, main);
    grayMenuItemByPath("&Edit\n&Paste", main);
    return;
  }
  for (const char* path : kClipboardItems) enableMenuItemByPath(path, main);
  bool text = false;
  if (OpenClipboard(edit)) {
    text = IsClipboardFormatAvailable(CF_TEXT) != 0;
    CloseClipboard();
  }
  if (text)
    enableMenuItemByPath("&Edit\n&Paste", main);
  else
    grayMenuItemByPath("&Edit\n&Paste", main);
}

void setHomeAndDistanceItems(int enable) {
  OrbelWin* main = MainWindowObject;
  if (!main) return;
  if (!enable) {
    grayMenuItemByPath("&Edit\nSet Home &Location", main);
    grayMenuItemByPath("&Edit\nDistance To &Home...", main);
    return;
  }
  enableMenuItemByPath("&Edit\nSet Home &Location", main);
  // The statistics and the first Earth-science topics keep the item as their menus set it.
  const int32_t mode = main->modeParameters.mode;
  if (mode == kModeStatistics || (mode >= 2101 && mode <= 2104)) return;
  enableMenuItemByPath("&Edit\nDistance To &Home...", main);
}
