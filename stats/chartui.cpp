// The main window pieces the charts use alike: the small-screen shift, the places list refill,
// the chart menu items, the message box drawn in place of a chart and right-aligned labels.
#include "stats/chartui.h"

#include <cstring>

#include "app/program.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"
#include "stats/chart.h"

namespace {

// Small helpers that tie the charts to the main window. They reach it through the global window
// handle or object, and those that look up a menu, a child control or the current chart do nothing
// or answer 0 or null when it is absent. The drawing helpers depend only on the DC and the
// coordinates they are given.
constexpr int kGlobeTop = 87;
// The places list shows the countries of the statistics views.
constexpr int kStatisticsPlaceList = 16005;

}  // namespace

int ChartShift() { return SmallScreen ? CaptionMenuHeight : 0; }
int ChartTop() { return kGlobeTop - ChartShift(); }

HWND MainWindowChild(int id) { return MainWindowHandle ? GetDlgItem(MainWindowHandle, id) : nullptr; }

void RefillStatisticsPlaces(OrbelWin* mainWindow) {
  HWND places = MainWindowChild(kPlacesListId);
  // Both are checked before the list is emptied, so a list that cannot be refilled keeps its rows.
  if (!mainWindow || !places) return;
  SendMessage(places, LB_RESETCONTENT, 0, 0);
  mainWindow->ListPlacesOfType(places, kStatisticsPlaceList, mainWindow->submode);
}

void CheckLogScaleItem(int on) {
  HMENU menu = MainWindowHandle ? GetMenu(MainWindowHandle) : nullptr;
  if (menu) CheckMenuItem(menu, kLogScaleCommand, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

int LogScaleItemChecked() {
  HMENU menu = MainWindowHandle ? GetMenu(MainWindowHandle) : nullptr;
  if (!menu) return 0;
  const UINT state = GetMenuState(menu, kLogScaleCommand, MF_BYCOMMAND);
  // GetMenuState answers -1 for a missing item; that value has all bits set and would pass the
  // MF_CHECKED test by itself.
  return state != UINT(-1) && (state & MF_CHECKED) ? 1 : 0;
}

void ShowChartDrawn(OrbelWin* mainWindow, int drawn, int withDisplayMenu) {
  SetChartDrawn(drawn);
  if (drawn) {
    enableMenuItemByPath(kPrintChartItem, mainWindow);
    if (withDisplayMenu) enableMenuByPath(kDisplayMenuItem, mainWindow);
  } else {
    grayMenuItemByPath(kPrintChartItem, mainWindow);
    if (withDisplayMenu) grayMenuByPath(kDisplayMenuItem, mainWindow);
  }
  // A change to an item of the menu bar itself does not show until the bar is redrawn.
  if (withDisplayMenu && MainWindowHandle) DrawMenuBar(MainWindowHandle);
}

void DrawChartMessage(HDC dc, const RECT& box, const char* text) {
  LOGFONT f{};
  f.lfHeight = -16;
  f.lfWeight = FW_BOLD;
  f.lfQuality = PROOF_QUALITY;
  f.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  std::strcpy(f.lfFaceName, "Arial");
  HFONT font = CreateFontIndirect(&f);
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  FillRect(dc, &box, black);
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, OPAQUE);
  // The wrapped text's height first, so that the lines stand in the middle of the box.
  RECT measure = box;
  const int length = static_cast<int>(std::strlen(text));
  // DT_CALCRECT draws nothing but changes the rectangle it gets, hence the copy of the box.
  const int height = DrawText(dc, text, length, &measure, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
  RECT lines = box;
  // In a box from 100 to 300, text 48 high gets its top at 100 + (200 - 48) / 2 = 176 and its
  // bottom at 224.
  lines.top = box.top + ((box.bottom - box.top) - height) / 2;
  lines.bottom = lines.top + height;
  DrawText(dc, text, length, &lines, DT_CENTER | DT_WORDBREAK);
  if (oldFont) SelectObject(dc, oldFont);
  if (font) DeleteObject(font);
}

void DrawTextRightAt(HDC dc, const char* text, int right, int y, bool yIsBottom) {
  SIZE size{0, 0};
  const int length = static_cast<int>(std::strlen(text));
  GetTextExtentPoint32(dc, text, length, &size);
  // The rectangle is exactly as wide as the text, so DT_CENTER still leaves the right edge in
  // place: text 45 wide with right = 200 starts at 155. With yIsBottom, y = 90 and a height of 16
  // give 74 to 90.
  RECT r{right - size.cx, yIsBottom ? y - size.cy : y, right, yIsBottom ? y : y + size.cy};
  DrawText(dc, text, length, &r, DT_SINGLELINE | DT_CENTER | DT_NOPREFIX);
}

int CurrentChartId() { return MainWindowObject ? MainWindowObject->submode : 0; }
