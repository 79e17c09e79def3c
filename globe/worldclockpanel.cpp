// The World Clock panel: its six popup lists filled and read, the moment and time zone checked and
// kept, and the globe re-shaded.
#include "globe/worldclockpanel.h"

#include <cstdio>
#include <new>

#include "app/errors.h"
#include "app/program.h"
#include "globe/grid.h"
#include "globe/tiling.h"
#include "globe/worldclock.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"

WorldClockPanelRecord theWorldClockPanel = {12, 0, 0, 1, 1, kDefaultTimeZone};

const TimeZoneEntry TimeZoneTable[kTimeZoneCount] = {
    {"GMT - 11", -11}, {"GMT - 10", -10}, {"GMT - 9", -9}, {"Pacific", -8}, {"Mountain", -7}, {"Central", -6},
    {"Eastern", -5},   {"GMT - 4", -4},   {"GMT - 3", -3}, {"GMT - 2", -2}, {"GMT - 1", -1},  {"GMT", 0},
    {"GMT + 1", 1},    {"GMT + 2", 2},    {"GMT + 3", 3},  {"GMT + 4", 4},  {"GMT + 5", 5},   {"GMT + 6", 6},
    {"GMT + 7", 7},    {"GMT + 8", 8},    {"GMT + 9", 9},  {"GMT + 10", 10}, {"GMT + 11", 11}, {"GMT + 12", 12},
};

namespace {

constexpr const char* kSettingsFile = ".\\orbel.ini";
constexpr const char* kSettingsSection = "Preferences";
constexpr int32_t kFirstListId = kHourListId;
constexpr int kListCount = 6;

constexpr int32_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};

// Where each list stands in the main window's client area, in control id order.
struct ListPlace {
  int x, y, width, height;
};
constexpr ListPlace kListPlaces[kListCount] = {
    {456, 278, 36, 16}, {500, 278, 36, 16}, {556, 278, 40, 16},
    {456, 302, 36, 16}, {500, 302, 96, 16}, {520, 239, 82, 16},
};

WorldClockPopupList* theLists[kListCount] = {};

WorldClockPopupList*& Slot(int32_t id) { return theLists[id - kFirstListId]; }
bool IsPanelId(int32_t id) { return id >= kFirstListId && id < kFirstListId + kListCount; }

// On a small screen the main window's client area starts below the caption and menu.
int SmallScreenShift() { return SmallScreen ? CaptionMenuHeight : 0; }

void SelectItem(int32_t id, int32_t index) {
  if (WorldClockPopupList* list = Slot(id)) list->setCurSel(index);
}

void FillTexts(WorldClockPopupList* hours, WorldClockPopupList* minutes, WorldClockPopupList* halves,
               WorldClockPopupList* months, WorldClockPopupList* zones) {
  char text[8];
  for (int h = 1; h <= 12; ++h) {
    std::snprintf(text, sizeof text, "%2d:", h);
    hours->addItem(text, nullptr, 0);
  }
  for (int m = 0; m < 60; m += 5) {
    std::snprintf(text, sizeof text, "%02d", m);
    minutes->addItem(text, nullptr, 0);
  }
  halves->addItem("AM", nullptr, 0);
  halves->addItem("PM", nullptr, 0);
  for (const char* name : kMonthNames) months->addItem(name, nullptr, 0);
  for (const TimeZoneEntry& zone : TimeZoneTable) zones->addItem(zone.text, nullptr, zone.hours);
}

// The globe as the new moment shows it: the features, the grid and the blit to the window.
void RedrawMainGlobe() {
  OrbelWin* main = MainWindowObject;
  HWND window = GetMainWindowHandle();
  if (!main || !window) return;
  HDC dc = GetDC(window);
  if (!dc) return;
  if (theMainGlobe) updateGlobeFeatureList(main, dc, theMainGlobe, 7);
  GlobeGridOverlay(main->globePAVI, main->DisplayFlags, 1);
  main->DrawGlobe(dc);
  ReleaseDC(window, dc);
}

bool ValidLocalTime(const SYSTEMTIME& t) {
  return t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 && t.wDay <= kMonthDays[t.wMonth - 1] + (t.wMonth == 2) &&
         t.wHour <= 23 && t.wMinute <= 59;
}

}  // namespace

int32_t DaysInMonth(int32_t month) { return month >= 1 && month <= 12 ? kMonthDays[month - 1] : 0; }

int32_t NormaliseTimeZone(int32_t zone) {
  if (zone == kNoTimeZone) return zone;
  return zone >= -11 && zone <= 12 ? zone : kDefaultTimeZone;
}

int32_t ReadTimeZoneSetting() {
  // The settings file's keys match without regard to case: "Time zone" reads "Time Zone".
  const UINT raw = GetPrivateProfileInt(kSettingsSection, "Time zone", kDefaultTimeZone, kSettingsFile);
  return NormaliseTimeZone(static_cast<int32_t>(raw));
}

int32_t WorldClockMoment(const WorldClockPanelRecord& record) {
  const int32_t month = record.month >= 1 && record.month <= 12 ? record.month : 1;
  int32_t dayOfYear = record.day - 1;
  for (int32_t m = 1; m < month; ++m) dayOfYear += kMonthDays[m - 1];
  // 12 AM is hour 0 of the chosen day and 12 PM is noon; 1..11 count from midnight or noon.
  const int32_t hour = record.hour % 12 + (record.pm ? 12 : 0);
  return dayOfYear * 86400 + hour * 3600 + record.minute * 60;
}

// ---- the lists ----------------------------------------------------------------------------------

// A list deleted by whoever holds it is forgotten by the panel, so that no choice reaches it later.
WorldClockPopupList::~WorldClockPopupList() {
  for (WorldClockPopupList*& list : theLists)
    if (list == this) list = nullptr;
}

LRESULT WorldClockPopupList::ProcessCommand(UINT message, WPARAM wParam, LPARAM lParam) {
  PopupList::ProcessCommand(message, wParam, lParam);
  // Only a choice from the list's own menu (no control handle) is the user's.
  if (lParam == 0 && getCurSel() >= 0) WorldClockSelection(GetControlId(), getCurSel());
  return 0;
}

WorldClockPopupList* WorldClockPanelList(int32_t id) { return IsPanelId(id) ? Slot(id) : nullptr; }

int CreateWorldClockPanel() {
  OrbelWin* main = MainWindowObject;
  HWND window = GetMainWindowHandle();
  if (!main || !window) return 0;
  // A panel still standing goes first, so that no list is left outside the main window's controls.
  DestroyWorldClockPanel();

  for (int i = 0; i < kListCount; ++i) {
    theLists[i] = new (std::nothrow) WorldClockPopupList();
    if (!theLists[i]) {
      ReportError(kErrorMemory, 0);
      DestroyWorldClockPanel();
      return 0;
    }
  }
  const int shift = SmallScreenShift();
  for (int i = 0; i < kListCount; ++i) {
    WorldClockPopupList* list = theLists[i];
    list->background = main->backgroundBitmap;
    if (GetDisplayBitsPerPixel() == 8) list->backgroundPalette = TheProgramPalette.handle;
    main->addControl(list, kFirstListId + i);
    const ListPlace& at = kListPlaces[i];
    list->CreateW(window, Rect(at.x, at.y - shift, at.width, at.height));
    ShowWindow(list->GetHandle(), SW_SHOW);
  }
  FillTexts(Slot(kHourListId), Slot(kMinuteListId), Slot(kAmPmListId), Slot(kMonthListId), Slot(kTimeZoneListId));
  FillDayList(31);

  SYSTEMTIME now{};
  GetLocalTime(&now);
  if (!ValidLocalTime(now)) {
    // The clock keeps its previous moment.
    ReportError(kErrorOwnText, 1, "Cannot read valid time from the operating system");
    return 1;
  }
  const int32_t hour = now.wHour % 12 == 0 ? 12 : now.wHour % 12;
  const int32_t pm = now.wHour >= 12 ? 1 : 0;
  SetWorldClockPanel(hour, now.wMinute - now.wMinute % 5, pm, now.wDay, now.wMonth, ReadTimeZoneSetting());
  return 1;
}

int DestroyWorldClockPanel() {
  OrbelWin* main = MainWindowObject;
  for (int i = 0; i < kListCount; ++i) {
    if (!theLists[i]) continue;
    // The main window destroys and deletes the controls it holds; a list it does not hold (its
    // window already gone) is deleted here.
    if (!main || main->findControl(kFirstListId + i) != theLists[i] || !main->removeControl(kFirstListId + i)) {
      if (HWND handle = theLists[i]->GetHandle()) DestroyWindow(handle);
      delete theLists[i];
    }
    theLists[i] = nullptr;
  }
  return 1;
}

int32_t FillDayList(int32_t days) {
  WorldClockPopupList* list = Slot(kDayListId);
  if (!list) return days;
  const int32_t selected = list->getCurSel();
  list->CbResetContent(CB_RESETCONTENT, 0, 0);
  char text[8];
  for (int32_t d = 1; d <= days && d <= 31; ++d) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(d));
    list->addItem(text, nullptr, 0);
  }
  list->setCurSel(selected);
  return days;
}

int SetWorldClockPanel(int32_t hour, int32_t minute, int32_t pm, int32_t day, int32_t month, int32_t zone) {
  if (hour < 1 || hour > 12 || minute < 0 || minute > 59 || month < 1 || month > 12 || day < 1 || day > 31) return 0;
  pm = pm ? 1 : 0;
  minute -= minute % 5;
  zone = NormaliseTimeZone(zone);
  // A day past the month's end is that month's last day.
  const int32_t days = DaysInMonth(month);
  if (day > days) day = days;

  SelectItem(kHourListId, hour - 1);
  SelectItem(kMinuteListId, minute / 5);
  SelectItem(kAmPmListId, pm);
  SelectItem(kMonthListId, month - 1);
  FillDayList(days);
  SelectItem(kDayListId, day - 1);
  SelectItem(kTimeZoneListId, zone == kNoTimeZone ? 0 : zone + 11);
  theWorldClockPanel = {hour, minute, pm, day, month, zone};
  SetWorldClockTime(&theWorldClockPanel);
  return 1;
}

int WorldClockSelection(int32_t id, int32_t index) {
  if (!IsPanelId(id) || !Slot(id) || index < 0 || index >= Slot(id)->itemCount()) return 0;
  WorldClockPanelRecord& r = theWorldClockPanel;
  switch (id) {
    case kHourListId:
      r.hour = index + 1;
      break;
    case kMinuteListId:
      r.minute = index * 5;
      break;
    case kAmPmListId:
      r.pm = index == 1 ? 1 : 0;
      break;
    case kDayListId:
      r.day = index + 1;
      break;
    case kMonthListId: {
      r.month = index + 1;
      const int32_t days = FillDayList(DaysInMonth(r.month));
      // 31 January then February is the last of February, not a day of March.
      if (r.day > days) {
        r.day = days;
        SelectItem(kDayListId, r.day - 1);
      }
      break;
    }
    case kTimeZoneListId: {
      const Object* item = Slot(id)->itemAt(index);
      const PopItem* entry = dynamic_cast<const PopItem*>(item);
      if (!entry) return 0;
      r.zone = entry->value;
      char text[16];
      std::snprintf(text, sizeof text, "%d", static_cast<int>(r.zone));
      WritePrivateProfileString(kSettingsSection, "Time Zone", text, kSettingsFile);
      break;
    }
    default:
      return 0;
  }
  SetWorldClockTime(&r);
  RedrawMainGlobe();
  return 1;
}

void SetWorldClockTime(const WorldClockPanelRecord* record) {
  if (!record) return;
  theWorldClock.clockTime = WorldClockMoment(*record);
  if (record->zone != kNoTimeZone) theWorldClock.utcOffset = -3600 * record->zone;
  // The frame shaded last is fetched again through the main window, which shades it anew.
  if (theWorldClock.lastReader) getModeSpecificAVIFrame(theWorldClock.lastReader, theWorldClock.lastFrame);
}

void DrawTimeZoneLabel(HDC dc, const PAINTSTRUCT* paint) {
  if (!dc || !paint) return;
  const int shift = SmallScreenShift();
  RECT label{452, 239 - shift, 516, 253 - shift};
  RECT meet;
  if (!IntersectRect(&meet, &label, &paint->rcPaint)) return;
  const int saved = SaveDC(dc);
  SelectObject(dc, GetOrbelXB11Font());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  DrawText(dc, "Time Zone:", -1, &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
  RestoreDC(dc, saved);
}
