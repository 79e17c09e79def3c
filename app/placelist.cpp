// PlaceList: the search edit and the owner-drawn list of place names with their kind icons, kept
// in step, in the window's font and brush.
#include "app/placelist.h"

#include <cstring>

#include "app/appw.h"
#include "app/program.h"
#include "app/transbmp.h"
#include "features/miniicons.h"
#include "features/pininfo.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"


// Runs a search edit and an owner-drawn list as one control. CreateW makes both as children of the
// same parent, and font, brush and clearing calls go to the two of them. The link works in both
// directions: selectMatchingRow moves the selection to fit a text, and DrawListItem writes the
// selected row's text back into the edit while editFollowsSelection is set. Each row's item data,
// together with the main window's mode and list type, decides which icon is drawn.
PlaceList::PlaceList() : OrbelZRW(), searchEdit(this) {}
PlaceList::PlaceList(int32_t id) : OrbelZRW(id), searchEdit(this) {}

HFONT PlaceList::SetFont(HFONT font) {
  searchEdit.SetFont(font);
  return OrbelZRW::SetFont(font);
}

HBRUSH PlaceList::SetBrush(HBRUSH brush) {
  searchEdit.SetBrush(brush);
  WindowObject::SetBrush(brush);
  return GetBrush();
}

int PlaceList::Destroy() {
  // The edit is a sibling of the list box, not its child, so destroying the list box alone would
  // leave it on the screen.
  searchEdit.Destroy();
  return OrbelZRW::Destroy();
}

void PlaceList::ClearText() {
  if (searchEdit.GetHandle()) SetWindowText(searchEdit.GetHandle(), "");
  if (GetHandle()) SendMessage(GetHandle(), LB_RESETCONTENT, 0, 0);
}

HBRUSH PlaceList::CtlColor(UINT, HDC dc, LPARAM) {
  SetTextColor(dc, GetTextColour());
  SetBkMode(dc, TRANSPARENT);
  SetBkColor(dc, GetBackColour());
  return GetBrush();
}

void PlaceList::ShareBrush(HBRUSH like, HBRUSH brush) {
  searchEdit.ShareBrush(like, brush);
  OrbelZRW::ShareBrush(like, brush);
}

void PlaceList::ReplaceBrush(HBRUSH like, HBRUSH brush) {
  searchEdit.ShareBrush(like, brush);
  OrbelZRW::ReplaceBrush(like, brush);
}

HBRUSH PlaceList::EditCtlColor(UINT message, HDC dc, LPARAM lParam) { return searchEdit.CtlColor(message, dc, lParam); }

void PlaceList::selectMatchingRow(const char* text) {
  if (!GetHandle() || !text) return;
  // A start of -1 makes the search begin at the top row, wherever the selection is.
  const LRESULT found = SendMessage(GetHandle(), LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
  if (found == LB_ERR) return;
  // Selecting the same row again would redraw it for nothing, and drawing a selected row can
  // rewrite the edit's text.
  if (found == SendMessage(GetHandle(), LB_GETCURSEL, 0, 0)) return;
  SendMessage(GetHandle(), LB_SETCURSEL, static_cast<WPARAM>(found), 0);
}

int PlaceList::CreateW(HWND parent, Rect r) {
  // Has to come before the edit is created, since CreateSingleLine is given no id of its own.
  searchEdit.SetControlId(GetControlId() + ControlIdOffset);
  HFONT font = GetOrbel10Font();
  if (searchEdit.CreateSingleLine(parent, font, "", 0, Rect(r.x, r.y, r.width, 20))) {
    ShowWindow(searchEdit.GetHandle(), SW_SHOW);
    if (font) SendMessage(searchEdit.GetHandle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  }
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                      LBS_HASSTRINGS | LBS_DISABLENOSCROLL;
  // The edit takes the top 20 pixels and the list starts 23 down, leaving a gap of 3. With
  // r.height = 200 the list is 177 high. For a child window the menu argument carries the control
  // id, by which the parent recognises its notifications.
  HWND listBox = CreateWindowEx(0, "listbox", "", style, r.x + 1, r.y + 23, r.width - 2, r.height - 23, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(GetControlId())), GetAppInstance(), nullptr);
  if (!listBox) {
    MessageBox(GetMainWindowHandle(), "oh dear", "oh dear", MB_OK);
    return 0;
  }
  SetHandle(listBox);
  return 1;
}

namespace {

// The mini icon of a row, by the kind of places the main window lists; null when there is none.
HBITMAP RowIcon(int32_t listType, int32_t place) {
  // The caller deletes the bitmap it gets, so a new case must return one that the caller may
  // delete, or null for a row without an icon.
  switch (listType) {
    case 1: return GetMiniIcon(GetCityIcon(GetAppInstance(), place));
    case 2:
    case 3:
    case 4: return GetCountryMiniIcon(place);
    case 5: {
      const PlaceRecord* pin = GetMapPinRecord(place);
      // A place number with no pin record gives no icon; the row's text is drawn all the same.
      return pin ? GetMiniIcon(GetPinIconID(pin->mapPinField)) : nullptr;
    }
    case 6: return GetMiniIcon(303);
    case 7: return GetMiniIcon(304);
    case 8: return GetMiniIcon(305);
    case 9: return GetMiniIcon(313);
    case 10: return GetMiniIcon(306);
    // For other list types the row's item data is itself the icon number.
    default: return GetMiniIcon(place);
  }
}

}  // namespace

void PlaceList::DrawListItem(DRAWITEMSTRUCT* item) {
  HDC dc = item->hDC;
  char text[128];
  ReadListBoxText(item->hwndItem, static_cast<int>(item->itemID), text, sizeof text);
  if (item->itemState & ODS_SELECTED) {
    FillRect(dc, &item->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetTextColor(dc, RGB(255, 255, 255));
    // The edit is updated while drawing, so it follows the selection however that was changed, by
    // mouse, keyboard or selectMatchingRow.
    if (editFollowsSelection && searchEdit.GetHandle()) searchEdit.SetEditText(text);
  } else {
    PaintItemBackground(dc, item->rcItem);
    SetTextColor(dc, RGB(0, 0, 0));
  }
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = nullptr;
  if (HFONT font = GetOrbel10Font()) oldFont = SelectObject(dc, font);
  // The text starts 30 pixels in to clear the icon, which begins at 4.
  TextOut(dc, item->rcItem.left + 30, item->rcItem.top + 1, text, static_cast<int>(std::strlen(text)));
  if (oldFont) SelectObject(dc, oldFont);

  // Item data 0 marks a row without an icon. The text is already drawn by now, so returning here
  // loses only the icon.
  if (!MainWindowObject || item->itemData == 0) return;
  // Statistics mode draws country icons whatever list type the main window holds, since type 3
  // leads to GetCountryMiniIcon.
  const int32_t listType = MainWindowObject->mode == kModeStatistics ? 3 : MainWindowObject->placeListType;
  HBITMAP icon = RowIcon(listType, static_cast<int32_t>(item->itemData));
  if (!icon) return;
  // Magenta is the colour that DrawBitmapTransparent leaves out, so the row's background shows
  // through there.
  DrawBitmapTransparent(dc, icon, item->rcItem.left + 4, item->rcItem.top, RGB(255, 0, 255));
  DeleteObject(icon);
}
