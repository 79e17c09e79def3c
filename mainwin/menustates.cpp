// The menu states: the reset for each mode, and the states that follow the globe's zoom, the
// display flags, the clipboard, the selected place and the chart shown.
#include <initializer_list>

#include "app/errors.h"
#include "app/program.h"
#include "features/pininfo.h"
#include "globe/labels.h"
#include "globe/tiling.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"
#include "resources/orbelids.h"

namespace {

// The Display items and the display flag each shows.
struct DisplayItem {
  int command;
  // Tested bit by bit against the display flags, so the item is checked when its bit is set.
  uint32_t flag;
};
// The item for the bare globe is not in the table, because it is checked by the lack of flags and
// not by a flag of its own.
constexpr DisplayItem kDisplayItems[] = {
    {IDM_GRID, kShowGrid},        {IDM_CITIES, kShowCities},         {IDM_MAPPINS, kShowMapPins},
    {IDM_MOUNTAINS, kShowMountains}, {IDM_OCEANDEPTHS, kShowOceanDepths}, {IDM_RIVERS, kShowRivers},
    {IDM_SEASANDLAKES, kShowSeasAndLakes}, {IDM_VOLCANOES, kShowVolcanoes},
};

// MF_BYCOMMAND finds the item by its id in the popups under the bar as well, so the caller need
// not know which popup holds it.
void Check(HMENU bar, int command, bool on) {
  CheckMenuItem(bar, static_cast<UINT>(command), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

// The main window object when `window` is its window.
OrbelWin* MainObjectOf(HWND window) {
  // The null test on the window comes first: a main object without a window yet could have a null
  // handle too, and the two would then compare equal.
  if (!window || !MainWindowObject || MainWindowObject->GetHandle() != window) return nullptr;
  return MainWindowObject;
}

// The File items of the map-pin lists.
constexpr const char* kPinListItems[] = {"&File\n&New Map Pin List", "&File\n&Open Map Pin List...",
                                         "&File\nOpen Special &List", "&File\n&Save Map Pin List",
                                         "&File\nSave Map Pin List &As..."};
constexpr int kPinFileNameSize = 260;  // the picture file's name follows the text file's
constexpr const char* kPrintChart = "&File\nPrint &Chart...";
// The Edit items that no pin and no place may use in the statistics, the quiz and the like.
constexpr const char* kEditItems[] = {"&Edit\n&Undo",           "&Edit\nCu&t",
                                      "&Edit\n&Copy",           "&Edit\n&Paste",
                                      "&Edit\n&Delete",         "&Edit\n&New Map Pin...",
                                      "&Edit\n&Edit Map Pin...", "&Edit\nDelete &Map Pin",
                                      "&Edit\n&Show Map Pin Info", "&Edit\nSet Home &Location",
                                      "&Edit\nDistance To &Home..."};
// A count from the front of kEditItems, so the order of that array matters: an item put among the
// first five is grayed with the clipboard items.
constexpr int kClipboardEditItems = 5;  // Undo to Delete
// Takes in the five clipboard items and New, Edit and Delete Map Pin. The last three entries, Show
// Map Pin Info and the two home items, are set by the selection instead.
constexpr int kPinEditItems = 8;        // ... to Delete Map Pin
constexpr const char* kEditMapPin = "&Edit\n&Edit Map Pin...";
constexpr const char* kDeleteMapPin = "&Edit\nDelete &Map Pin";
constexpr const char* kShowMapPinInfo = "&Edit\n&Show Map Pin Info";
constexpr const char* kSetHome = "&Edit\nSet Home &Location";
constexpr const char* kDistanceToHome = "&Edit\nDistance To &Home...";

void Gray(OrbelWin* w, std::initializer_list<const char*> paths) {
  for (const char* path : paths) grayMenuItemByPath(path, w);
}
void Enable(OrbelWin* w, std::initializer_list<const char*> paths) {
  for (const char* path : paths) enableMenuItemByPath(path, w);
}

// Both ends belong to the range, so 2107 is in 2105 to 2107.
bool InRange(int32_t mode, int32_t from, int32_t to) { return mode >= from && mode <= to; }

// 2617 is left out on purpose of the test: InRange stops at 2616 and the single tests start again
// at 2618.
bool HasModeSpecificPinFile(int32_t mode) { return mode == 2108 || InRange(mode, 2612, 2616) || mode == 2618 || mode == 2619; }
// 2108 falls between the range and 2109, so Distance To Home stays gray there even when Set Home
// is enabled.
bool AllowsDistanceToHome(int32_t mode) { return InRange(mode, 2000, 2002) || InRange(mode, 2105, 2107) || mode == 2109; }
bool IsPointPlace(int32_t type) {
  return type == CITIES || type == MAPPINS || type == MOUNTAINS || type == OCEAN_DEPTHS || type == VOLCANOES;
}

// The File row of the modes without pin lists: the lists and Print Chart grayed.
void FileWithoutPinLists(OrbelWin* w) {
  // The popup is set as a whole first and its single items after it, so that the item states have
  // the last word.
  enableMenuByPath("&File", w);
  for (const char* path : kPinListItems) grayMenuItemByPath(path, w);
  grayMenuItemByPath(kPrintChart, w);
}
void EditWithoutPlaces(OrbelWin* w) {
  enableMenuByPath("&Edit", w);
  for (const char* path : kEditItems) grayMenuItemByPath(path, w);
}
// The Edit popup grayed but its entry, with the items that are left named.
void EditOnly(OrbelWin* w, std::initializer_list<const char*> left) {
  // Three steps whose order counts: the popup is grayed, its entry is enabled again so that it can
  // still be opened, and then the named items are enabled. Graying last would undo the other two.
  grayMenuByPath("&Edit", w);
  enableMenuItemByPath("&Edit", w);
  Enable(w, left);
}

// The map-pin and home items by the selected place, grayed without one.
void SelectionItems(OrbelWin* w, int32_t mode, bool home) {
  // No queue and a queue without a selected place are treated alike: both give a null selection
  // and gray items.
  const QueuedPlace* selected = w->placeQueue ? FindSelectedQueuedPlace(w->placeQueue) : nullptr;
  HWND window = w->GetHandle();
  if (selected)
    resetMappinMenuItems(GetQueuedPlaceType(selected), GetQueuedPlaceID(selected), window);
  else
    Gray(w, {kEditMapPin, kDeleteMapPin, kShowMapPinInfo});
  // The modes with their own pin lists pass false and settle the home items in resetMenusForMode.
  if (!home) return;
  if (selected)
    resetHomeLocAndDistMenuItems(GetQueuedPlaceType(selected), mode, GetQueuedPlaceID(selected), window);
  else
    Gray(w, {kSetHome, kDistanceToHome});
}

}  // namespace

// Picks one row by mode and sets each popup from whole to part. A mode that matches no row keeps
// its popups as they were and gets just the clipboard items and the redraw at the end.
void resetMenusForMode(OrbelWin* w, int32_t mode) {
  if (!w || !w->GetHandle() || !GetMenu(w->GetHandle())) return;
  const bool mainGlobes = InRange(mode, 2000, 2002);
  // 2108 is not in this set although its number lies between 2107 and 2109; it has its own pin
  // file and takes the ownPins row below.
  const bool earthScience = InRange(mode, 2101, 2107) || mode == 2109;  // 2103 shares its neighbours' row
  const bool ownPins = HasModeSpecificPinFile(mode);
  if (mainGlobes || earthScience) {
    enableMenuByPath("&File", w);
    grayMenuItemByPath(kPrintChart, w);
    if (mainGlobes) {
      enableMenuByPath("&Edit", w);
      // Cut, Copy, Paste and Delete may come back in resetEditMenuForClipboard at the end. Undo is
      // not among the items handled there, so it stays gray.
      for (int i = 0; i < kClipboardEditItems; ++i) grayMenuItemByPath(kEditItems[i], w);
    } else {
      EditOnly(w, {"&Edit\n&New Map Pin...", "&Edit\nP&references...", "&Edit\nGet &Info"});
    }
    // Runs after the Edit popup is set, so the selected place decides the pin and home items
    // whatever the popup calls left.
    SelectionItems(w, mode, true);
    enableMenuByPath("&Contents", w);
    enableMenuByPath("&Display", w);
    // Follows the enabling of Display, so that a globe at the end of its zoom still gets a gray
    // Zoom In or Zoom Out.
    resetZoomMenuItems(w);
    enableMenuByPath("&Sound", w);
  } else if (mode == kModeStatistics) {
    enableMenuByPath("&File", w);
    // The lists are grayed here and not through FileWithoutPinLists, which would gray Print Chart
    // too; in the statistics that item follows the chart kind.
    for (const char* path : kPinListItems) grayMenuItemByPath(path, w);
    EditWithoutPlaces(w);
    enableMenuByPath("&Contents", w);
    enableMenuByPath("&Display", w);
    resetZoomMenuItems(w);
    enableMenuByPath("&Sound", w);
  } else if (mode == kModeQuizGame) {
    FileWithoutPinLists(w);
    EditWithoutPlaces(w);
    grayMenuByPath("&Contents", w);
    grayMenuByPath("&Display", w);
    enableMenuByPath("&Sound", w);
  } else if (ownPins) {
    FileWithoutPinLists(w);
    enableMenuByPath("&Edit", w);
    for (int i = 0; i < kPinEditItems; ++i) grayMenuItemByPath(kEditItems[i], w);
    // Comes after the loop, so a selected user pin turns Edit and Delete Map Pin on again after
    // they were grayed.
    SelectionItems(w, mode, false);
    // The home items by the selection alone: no place, or a point place, grays them.
    const QueuedPlace* selected = w->placeQueue ? FindSelectedQueuedPlace(w->placeQueue) : nullptr;
    if (!selected || IsPointPlace(GetQueuedPlaceType(selected))) Gray(w, {kSetHome, kDistanceToHome});
    enableMenuByPath("&Contents", w);
    enableMenuByPath("&Display", w);
    resetZoomMenuItems(w);
    enableMenuByPath("&Sound", w);
  } else if (mode == kModePostcards || InRange(mode, 2401, 2407) || InRange(mode, 2201, 2204) ||
             InRange(mode, 2301, 2309) || InRange(mode, 2601, 2611)) {
    FileWithoutPinLists(w);
    EditWithoutPlaces(w);
    enableMenuByPath("&Contents", w);
    grayMenuByPath("&Display", w);
    enableMenuByPath("&Sound", w);
  } else if (InRange(mode, 2501, 2506)) {
    FileWithoutPinLists(w);
    EditOnly(w, {"&Edit\nP&references...", "&Edit\nGet &Info"});
    enableMenuByPath("&Contents", w);
    grayMenuItemByPath("&Display", w);  // its items keep their states
    enableMenuByPath("&Sound", w);
  }
  // Last of the item settings for every row, because the rows gray or enable the clipboard items
  // without looking at the search edit or the clipboard.
  resetEditMenuForClipboard(w->GetHandle());
  // Windows does not repaint the bar by itself when a top-level entry changes state, so the new
  // look needs this call.
  DrawMenuBar(w->GetHandle());
}

// The pin's flags decide: a user pin gets all three items, a program pin with a text or picture
// file gets Show Map Pin Info alone, and other pins and places get none.
void resetMappinMenuItems(int32_t placeType, int32_t place, HWND window) {
  OrbelWin* w = MainObjectOf(window);
  if (!w) return;
  if (placeType != MAPPINS) {
    Gray(w, {kEditMapPin, kDeleteMapPin, kShowMapPinInfo});
    return;
  }
  const PlaceRecord* record = getPlaceRecordFromPlaceID(GetAppInstance(), place, MAPPINS);
  if (!record) {
    // A pin that went from under the selection: the items go gray and the program goes on.
    Gray(w, {kEditMapPin, kDeleteMapPin, kShowMapPinInfo});
    ReportError(kErrorOwnText, 1, "resetMappinMenuItems-failed to find a PlaceRecord for mappin.");
    return;
  }
  const char* names = GetPinFileNames(place);
  if (!names) return;
  // The cast takes the low 16 bits without a sign, so a field with its top bit set becomes 32768
  // or more and not a negative number.
  const int flags = static_cast<uint16_t>(record->mapPinField);
  if (IsUserPin(flags)) {
    Enable(w, {kEditMapPin, kDeleteMapPin, kShowMapPinInfo});
    return;
  }
  const char* textFile = names;
  const char* pictureFile = names + kPinFileNameSize;
  // One file name is enough; the picture's name is read 260 bytes after the start of the text
  // file's.
  if (IsAppPin(flags) && (!IsNullPinFileName(textFile) || !IsNullPinFileName(pictureFile))) {
    Gray(w, {kEditMapPin, kDeleteMapPin});
    Enable(w, {kShowMapPinInfo});
    return;
  }
  Gray(w, {kEditMapPin, kDeleteMapPin, kShowMapPinInfo});
}

// Set Home needs a point place whose pin icon is not barred. Distance To Home needs the same and a
// mode that allows it, so it is never enabled here while Set Home is gray.
void resetHomeLocAndDistMenuItems(int32_t placeType, int32_t mode, int32_t place, HWND window) {
  OrbelWin* w = MainObjectOf(window);
  if (!w) return;
  if (!IsPointPlace(placeType)) {
    Gray(w, {kSetHome, kDistanceToHome});
    return;
  }
  const PlaceRecord* record = getPlaceRecordFromPlaceID(GetAppInstance(), place, placeType);
  if (!record) {
    Gray(w, {kSetHome, kDistanceToHome});
    ReportError(kErrorOwnText, 1, "resetHomeLocAndDistMenuItems-failed to find a PlaceRecord for mappin.");
    return;
  }
  const int icon = GetPinIconID(static_cast<uint16_t>(record->mapPinField));
  // In mode 2108 a selected map pin grays both items here, while a city passes this part of the
  // test and is then judged by its icon. The icon range includes both 1001 and 1050.
  if ((HasModeSpecificPinFile(mode) && placeType == MAPPINS) || icon == 305 || icon == 313 ||
      (icon >= 1001 && icon <= 1050)) {
    Gray(w, {kSetHome, kDistanceToHome});
    return;
  }
  enableMenuItemByPath(kSetHome, w);
  // With mode 2106 both items end enabled; with mode 2103 Set Home is enabled and Distance To Home
  // grayed.
  if (AllowsDistanceToHome(mode))
    enableMenuItemByPath(kDistanceToHome, w);
  else
    grayMenuItemByPath(kDistanceToHome, w);
}

// The top-level entry is added first, since the items name it as their parent. Ids 3203 to 3206
// must stay in the order of chart kinds 13 to 16, because resetMenusForChartKind computes them.
void addStatisticsMenu(OrbelWin* w) {
  appendToTopLevelMenu("S&tatistics", w);
  addSubMenuItems("&Create Statistic", 3201, "S&tatistics", 0, w);
  addSubMenuItems("L&ogarithmic Scale", 3202, "S&tatistics", 0, w);
  addSubMenuSeparator("S&tatistics", w);
  addSubMenuItems("&Globe Chart", 3203, "S&tatistics", 0, w);
  addSubMenuItems("&Line Chart", 3204, "S&tatistics", 0, w);
  addSubMenuItems("&Ranking Table", 3205, "S&tatistics", 0, w);
  addSubMenuItems("&Scatter Chart", 3206, "S&tatistics", 0, w);
}

void resetMenusForChartKind(OrbelWin* w, int32_t oldKind, int32_t newKind) {
  if (!w) return;
  // Kind 15 gives 3203 + 2 = 3205, the Ranking Table. A kind outside 13 to 16 gives 0, which the
  // tests below take as no item.
  auto itemOf = [](int32_t kind) { return kind >= 13 && kind <= 16 ? 3203 + (kind - 13) : 0; };
  // Unchecking comes before checking, so the item ends checked when the old and the new kind are
  // the same.
  if (int id = itemOf(oldKind)) uncheckMenuItemById(id, w);
  if (int id = itemOf(newKind)) checkMenuItemById(id, w);
  // Display serves kind 13 alone: a change from 13 to 14 grays it, one from 14 to 13 enables it
  // and then sets the zoom items again, and one from 14 to 15 leaves it alone.
  if (oldKind == 13) {
    grayMenuByPath("&Display", w);
  } else if (newKind == 13) {
    enableMenuByPath("&Display", w);
    resetZoomMenuItems(w);
  }
  // Kind 16 has no Print Chart: going from 14 to 16 grays the item, going back enables it.
  if (oldKind == 16)
    enableMenuItemByPath(kPrintChart, w);
  else if (newKind == 16)
    grayMenuItemByPath(kPrintChart, w);
  if (w->GetHandle()) DrawMenuBar(w->GetHandle());
}

// Answers 0 when there is no window or menu to set and 1 otherwise. Without a globe both items are
// grayed, which still counts as done.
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
    // Flags that hold only bits outside the table leave this item unchecked as well as all the
    // others.
    Check(bar, IDM_JUSTGLOBE, flags == 0);
    for (const DisplayItem& item : kDisplayItems) Check(bar, item.command, flags != 0 && (flags & item.flag));
  }
  // The checks work on any window with a menu, but the zoom items are set only when the window is
  // the main one.
  if (OrbelWin* main = MainObjectOf(window)) resetZoomMenuItems(main);
}

void resetEditMenuForClipboard(HWND window) {
  OrbelWin* main = MainObjectOf(window);
  if (!main) return;
  static const char* const kClipboardItems[] = {"&Edit\nCu&t", "&Edit\n&Copy", "&Edit\n&Delete"};
  // The clipboard items act on the search edit, so without one all four are grayed and the
  // clipboard is not opened.
  HWND edit = GetMainSearchEdit(window);
  if (!edit) {
    for (const char* path : kClipboardItems) grayMenuItemByPath(path, main);
    grayMenuItemByPath("&Edit\n&Paste", main);
    return;
  }
  for (const char* path : kClipboardItems) enableMenuItemByPath(path, main);
  bool text = false;
  // Opening fails while another window holds the clipboard; text then stays false and Paste is
  // grayed. The clipboard is closed only after a successful open, and at once, since other
  // programs wait for it.
  if (OpenClipboard(edit)) {
    text = IsClipboardFormatAvailable(CF_TEXT) != 0;
    CloseClipboard();
  }
  if (text)
    enableMenuItemByPath("&Edit\n&Paste", main);
  else
    grayMenuItemByPath("&Edit\n&Paste", main);
}

// Zero grays both items. Any other value enables Set Home, and Distance To Home too unless the
// mode is excepted below.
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
