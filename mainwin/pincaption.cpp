// The caption of the pin list where the user sees it: the Display menu's map-pin item (command
// 143) and the pin list's row of the list-type popup above the places list.
#include <cstdio>
#include <cstring>

#include "app/errors.h"
#include "features/mappins.h"
#include "globe/places.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"

namespace {
constexpr int kMapPinsItem = 143;
constexpr int kPinListRow = 4;
}  // namespace

void MapPinsItemText(const char* caption, char* out, size_t size) {
  if (!out || size == 0) return;
  if (caption && std::strcmp(caption, "Map Pins") == 0)
    std::snprintf(out, size, "Map &Pins");
  else
    std::snprintf(out, size, "Map &Pins: %s", caption ? caption : "");
}

void resetDisplayMenuComboListbox(OrbelWin* window, const char* newCaption, const char* oldCaption) {
  if (!window) return;
  char oldItem[300], newItem[300];
  MapPinsItemText(oldCaption, oldItem, sizeof oldItem);
  MapPinsItemText(newCaption, newItem, sizeof newItem);
  changeSubMenuItems(oldItem, newItem, kMapPinsItem, "&Display", window);
  if (window->DisplayFlags & kShowMapPins) checkMenuItemById(kMapPinsItem, window);

  HWND popup = window->popupList.GetHandle();
  RemoveListTypeItem(popup, oldCaption);
  InsertPinListTypeItem(&window->popupList, window->modeParameters.mode);
  // The caption's own row, whole and from the pin row on: a list called "c" or "cities" is not
  // the kind of place whose row comes first.
  if (popup) {
    const LRESULT row = SendMessage(popup, CB_FINDSTRINGEXACT, kPinListRow - 1,
                                    reinterpret_cast<LPARAM>(newCaption ? newCaption : ""));
    if (row == CB_ERR) {
      ReportError(kErrorOwnText, 1, "Error using CB_SELECTSTRING in resetDisplayMenuComboListbox in orbelmsg");
      SendMessage(popup, CB_SETCURSEL, 0, 0);
    } else {
      SendMessage(popup, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    }
  }
  window->modeParameters.submode = MAPPINS;
  ClearMainSearchEdit(window->GetHandle());
  if (HWND places = window->placeList.GetHandle()) SendMessage(places, LB_RESETCONTENT, 0, 0);
}
