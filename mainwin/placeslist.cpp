// The places list beside the globe and the list-type popup above it: the two controls as the main
// window makes them, the kinds of place the popup offers (with the map pins under their list's
// caption), and the list's filling by kind, from the pin list, from a pin file and, in the
// statistics, with only the places the chart has data for.
#include <cstdio>
#include <cstring>

#include "app/errors.h"
#include "app/program.h"
#include "app/textconv.h"
#include "features/miniicons.h"
#include "features/pininfo.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"
#include "stats/chart.h"
#include "stats/statdata.h"

namespace {

// Makes the main window's places list and the list-type popup above it, and fills them.
// CreateChildControls builds both, gives the popup its fixed rows with the pin caption slipped in
// at row 4, then has ListPlacesOfType read a kind's ids from a resource and add a named row for
// each. A row carries its place id as item data, which is how SelectCurrentPlaceInList finds a
// place again. Pins come from the pin list through AppendMapPins instead. In statistics mode the
// chart decides which places get a row, so it has to be set before the list is filled.
constexpr int kPinListRow = 4;
constexpr int kCountriesRow = 2;
constexpr int kPinListIcon = 308;
constexpr int kNameSize = 256;
// As a 16-bit value this is -32768, the end mark of the group and aggregate id lists. The resource
// lists and the pin list end at 0 instead.
constexpr int16_t kIdListEnd = static_cast<int16_t>(0x8000);

// The popup's fixed rows; the pin list's row goes in at kPinListRow.
struct ListTypeRow {
  const char* text;
  int icon;
};
// Order matters, since rows are addressed by number: Countries is row 2, and with the pin row in
// at 4, Mountains moves from row 4 to row 5. ShowPlaceListForSubmode also takes the row as the
// submode less one.
constexpr ListTypeRow kFixedRows[] = {
    {"Cities", 302},     {"Continents", 315},   {"Countries", 130}, {"Groups", 315},
    {"Mountains", 303},  {"Ocean Depths", 304}, {"Rivers", 305},    {"Seas + Lakes", 313},
    {"Volcanoes", 306},
};

int SmallScreenShift() { return SmallScreen ? CaptionMenuHeight : 0; }

// A row with a fresh copy of its icon; the popup keeps a copy of its own.
void AddRow(PopupList* popup, const char* text, int icon) {
  HBITMAP bitmap = GetMiniIcon(icon);
  popup->addItem(text, bitmap, 0);
  if (bitmap) DeleteObject(bitmap);
}

void InsertRow(PopupList* popup, int32_t index, const char* text, int icon) {
  HBITMAP bitmap = GetMiniIcon(icon);
  if (index < popup->itemCount())
    popup->insertItem(index, text, bitmap, 0);
  else
    popup->addItem(text, bitmap, 0);
  if (bitmap) DeleteObject(bitmap);
}

// A name in the program's character set; "" for a place without one.
void DisplayName(PlaceType type, int32_t id, char* out, size_t size) {
  const char* name = GetPlaceName(GetAppInstance(), id, type);
  CopyMacToAnsi(name ? name : "", out, size);
}

void SetRowData(HWND list, LRESULT row, int32_t id) {
  // LB_ERR and LB_ERRSPACE are negative, so a row that could not be added gets no item data.
  if (row >= 0) SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(row), id);
}

// Each live pin of the pin list, in the list's order, with its id as the row's item data.
void AppendMapPins(HWND list) {
  const int16_t* ids = GetMapPinIDList();
  for (int i = 0; ids && ids[i] != 0; ++i) {
    if (!GetMapPinRecord(ids[i])) continue;
    const char* name = GetPlaceName(GetAppInstance(), ids[i], MAPPINS);
    SetRowData(list, SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name ? name : "")), ids[i]);
  }
}

}  // namespace

int OrbelWin::CreateChildControls() {
  HWND window = GetHandle();
  const int shift = SmallScreenShift();
  const HPALETTE palette = DisplayBitsPerPixel == 8 ? GetPalette() : nullptr;

  popupList.SetTextColour(0);
  popupList.background = stripBitmap;
  popupList.backgroundPalette = palette;
  popupList.CreateW(window, Rect(454, 92 - shift, 148, 18));

  placeList.SetTextColour(0);
  placeList.setBackgroundBitmap(stripBitmap);
  if (palette) placeList.setPalette(palette);
  placeList.CreateW(window, Rect(417, 124 - shift, 185, 116));

  for (const ListTypeRow& row : kFixedRows) AddRow(&popupList, row.text, row.icon);
  InsertPinListTypeItem(&popupList, modeParameters.mode);
  popupList.setCurSel(kCountriesRow);
  if (popupList.GetHandle()) ShowWindow(popupList.GetHandle(), SW_SHOW);

  if (HWND list = placeList.GetHandle()) ListPlacesOfType(list, 0, modeParameters.submode);
  SetupVisualModeChanges();
  FocusMainSearchEdit(window);
  return 1;
}

void OrbelWin::UpdateControls() { CreateChildControls(); }

// Gives the default caption of the pin row for a mode, or an empty string for a mode without one:
// 2108 gives Plate Names, 2105 Map Pins, 2617 nothing. A caption that is not empty also becomes
// the combo menu text, so the call has an effect beyond out.
void PinListCaptionForMode(int32_t mode, char* out, size_t size) {
  const char* caption = "";
  if ((mode >= 2000 && mode <= 2002) || (mode >= 2101 && mode <= 2107) || mode == 2109) caption = "Map Pins";
  switch (mode) {
    case 2108: caption = "Plate Names"; break;
    case 2612: caption = "Extinction Picons"; break;
    case 2613: caption = "Habitat Picons"; break;
    case 2614: caption = "Nuclear Picons"; break;
    case 2615: caption = "Oil Picons"; break;
    case 2616: caption = "Overfishing Picons"; break;
    case 2618: caption = "Population Picons"; break;
    case 2619: caption = "Toxic Waste Picons"; break;
    default: break;
  }
  std::snprintf(out, size, "%s", caption);
  if (caption[0]) SetComboMenuText(caption);
}

// Prefers the combo menu text while there are pins, and falls back on the mode's default when
// there are no pins or no text. An empty caption adds no row and gives 0, which leaves Mountains
// at row 4.
int InsertPinListTypeItem(PopupList* popup, int32_t mode) {
  char caption[kNameSize] = "";
  const char* current = GetMapPinCount() > 0 ? GetComboMenuText() : nullptr;
  if (current)
    std::snprintf(caption, sizeof caption, "%s", current);
  else
    PinListCaptionForMode(mode, caption, sizeof caption);
  if (!caption[0]) return 0;
  InsertRow(popup, kPinListRow, caption, kPinListIcon);
  if (mode >= 2601 && mode <= 2618) popup->setCurSel(kPinListRow);
  return 1;
}

int InsertPinListItemText(PopupList* popup, const char* text) {
  InsertRow(popup, kPinListRow, text ? text : "", kPinListIcon);
  popup->setCurSel(kPinListRow);
  return 1;
}

// Removes the pin row if its text matches; the result is 1 either way. The search begins after row
// 3 but wraps round to the top, so a hit may be another row: with the text Cities and a different
// pin caption it answers row 0, and the comparison with row 4 keeps that row.
int RemoveListTypeItem(HWND popupWindow, const char* text) {
  if (!popupWindow || !text) return 1;
  // Only the pin row: a pin list may be called "cities" as well as a kind of place.
  const LRESULT row = SendMessage(popupWindow, CB_FINDSTRINGEXACT, kPinListRow - 1, reinterpret_cast<LPARAM>(text));
  if (row != kPinListRow) return 1;
  // The selection moves to Countries first, since deleting the selected row would leave the popup
  // with none.
  if (SendMessage(popupWindow, CB_GETCURSEL, 0, 0) == row)
    SendMessage(popupWindow, CB_SETCURSEL, kCountriesRow, 0);
  SendMessage(popupWindow, CB_DELETESTRING, static_cast<WPARAM>(row), 0);
  return 1;
}

void OrbelWin::ShowPlaceListForSubmode() {
  HWND window = GetHandle();
  InvalidateGlobeAreas(window);
  popupList.setCurSel(modeParameters.submode - 1);
  if (modeParameters.submode == MAPPINS)
    ListMapPins();
  else
    FillPlaceList(modeParameters.submode - 1, modeParameters.mode);
  HWND popup = popupList.GetHandle();
  HWND edit = placeList.GetSearchEdit().GetHandle();
  HWND list = placeList.GetHandle();
  if (popup && !IsWindowVisible(popup)) {
    ShowWindow(popup, SW_SHOW);
    if (edit) ShowWindow(edit, SW_SHOW);
  }
  if (list && !IsWindowVisible(list)) ShowWindow(list, SW_SHOW);
}

// Looks for the row whose item data, cut to 16 bits, equals selectedCountry, and stops at the
// first. Without a match the selection stays as it was. SelectAllMainSearchEdit runs in either
// case.
void OrbelWin::SelectCurrentPlaceInList() {
  HWND list = placeList.GetHandle();
  if (list) {
    const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
      const LRESULT data = SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
      if (static_cast<int16_t>(data) == selectedCountry) {
        SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        break;
      }
    }
  }
  SelectAllMainSearchEdit(GetHandle());
}

int OrbelWin::ListMapPins() {
  HWND list = placeList.GetHandle();
  if (!list) return 1;
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  AppendMapPins(list);
  return 1;
}

void OrbelWin::ListPinFile(HWND listBox, const char* fileName) {
  if (!fileName || !fileName[0]) return;
  // A file that does not load lists nothing: the rows would be the pins of another list.
  if (!LoadMapPinFile(fileName)) return;
  AppendMapPins(listBox);
}

int OrbelWin::ListPlacesOfType(HWND listBox, int, int32_t placeType) {
  HINSTANCE instance = GetAppInstance();
  HRSRC found = FindResource(instance, MAKEINTRESOURCE(getkPlaceLBList(placeType)), RT_RCDATA);
  if (!found) {
    ReportError(kErrorOwnText, 0, "FindResource COUNTRIES_CTRY_LIST failed");
    return 0;
  }
  HGLOBAL loaded = LoadResource(instance, found);
  if (!loaded) {
    ReportError(kErrorOwnText, 0, "LoadResource COUNTRIES_CTRY_LIST failed");
    return 0;
  }
  const auto* ids = static_cast<const int16_t*>(LockResource(loaded));
  if (!ids) {
    ReportError(kErrorOwnText, 0, "LockResource COUNTRIES_CTRY_LIST failed");
    return 0;
  }

  const bool statistics = modeParameters.mode == kModeStatistics;
  // In statistics mode SetStatisticsSubmode passes a chart submode as placeType. It still picks
  // the resource, but the names have to be looked up as countries.
  const PlaceType names = statistics ? COUNTRIES : placeType;
  // Null outside statistics mode and while no chart exists; the list then goes in unfiltered and
  // without groups or aggregate regions.
  Chart* withData = statistics ? chart : nullptr;
  char name[kNameSize];
  // Each row's item data goes on the row the list box answers for it, whatever was there before.
  for (const int16_t* id = ids; *id != 0; ++id) {
    if (withData && !withData->hasCountry(*id)) continue;
    DisplayName(names, *id, name, sizeof name);
    SetRowData(listBox, AddListBoxString(GetHandle(), listBox, name), *id);
  }
  if (withData) {
    const int16_t* groups = GetCountryGroupIds();
    for (int i = 0; groups && i < GetCountryGroupCount() && groups[i] != kIdListEnd; ++i) {
      if (!withData->hasCountry(groups[i])) continue;
      DisplayName(COUNTRIES, groups[i], name, sizeof name);
      SetRowData(listBox, InsertListBoxStringSorted(listBox, name), groups[i]);
    }
    const int16_t* aggregates = GetAggregateRegionIds();
    for (int i = 0; aggregates && i < GetAggregateRegionCount() && aggregates[i] != kIdListEnd; ++i) {
      if (!withData->hasCountry(aggregates[i])) continue;
      DisplayName(COUNTRIES, aggregates[i], name, sizeof name);
      SetRowData(listBox, AddListBoxString(GetHandle(), listBox, name), aggregates[i]);
    }
  }
  // FreeResource answers zero for success, so a nonzero result is the failure.
  if (FreeResource(loaded)) {
    ReportError(kErrorOwnText, 1, "FreeResource COUNTRIES_CTRY_LIST+ failed");
    return 0;
  }
  return 1;
}

int AddListBoxString(HWND, HWND listBox, const char* text) {
  return static_cast<int>(SendMessage(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

// Puts a row before the first one that sorts after it, comparing text with accents folded. With
// rows Chad and Peru, Mali goes in at 1; an equal name goes in after the one already there.
// LB_INSERTSTRING does no sorting of its own, so the result is in order only if the rows were
// before.
int InsertListBoxStringSorted(HWND listBox, const char* text) {
  if (!listBox || !IsWindow(listBox) || !text) return 0;
  char folded[kNameSize], row[kNameSize], rowFolded[kNameSize];
  FoldAccents(text, folded, sizeof folded);
  const LRESULT count = SendMessage(listBox, LB_GETCOUNT, 0, 0);
  LRESULT at = count;
  for (LRESULT i = 0; i < count; ++i) {
    // LB_GETTEXT takes no buffer size, so a row whose text and terminator exceed 256 bytes is
    // passed over.
    if (SendMessage(listBox, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) >= kNameSize) continue;
    row[0] = '\0';
    SendMessage(listBox, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(row));
    FoldAccents(row, rowFolded, sizeof rowFolded);
    if (std::strcmp(rowFolded, folded) > 0) {
      at = i;
      break;
    }
  }
  return static_cast<int>(
      SendMessage(listBox, LB_INSERTSTRING, static_cast<WPARAM>(at == count ? -1 : at), reinterpret_cast<LPARAM>(text)));
}
