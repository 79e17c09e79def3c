// The World Clock's panel: six popup lists beside the globe (hour, minute, AM/PM, day, month and
// time zone) that set the moment for which the globe shows day and night, and the "Time Zone:"
// label left of the zone list. Every choice re-shades the last shaded globe frame at once; a new
// zone is kept in the settings file for the next visit of the mode.
#pragma once

#include <cstdint>

#include "app/popuplist.h"
#include "platform/types.h"
#include "platform/user.h"

// The moment the panel shows (one instance, program-wide; it outlives the panel).
struct WorldClockPanelRecord {
  int32_t hour;    // 1..12
  int32_t minute;  // 0..55, a multiple of 5
  int32_t pm;      // 0 AM, 1 PM
  int32_t day;     // 1..31
  int32_t month;   // 1..12
  int32_t zone;    // hours east of Greenwich, -11..12; kNoTimeZone for none
};
extern WorldClockPanelRecord theWorldClockPanel;

constexpr int32_t kNoTimeZone = 32768;
constexpr int32_t kDefaultTimeZone = -8;

// The panel's lists by control id in the main window.
enum : int32_t {
  kHourListId = 25,
  kMinuteListId = 26,
  kAmPmListId = 27,
  kDayListId = 28,
  kMonthListId = 29,
  kTimeZoneListId = 30,
};

struct TimeZoneEntry {
  const char* text;
  int32_t hours;
};
constexpr int kTimeZoneCount = 24;
// In list order: entry i is i - 11 hours east of Greenwich.
extern const TimeZoneEntry TimeZoneTable[kTimeZoneCount];

// The days of a month 1..12 (February always 28); 0 for any other month.
int32_t DaysInMonth(int32_t month);
// The zone the settings file keeps ("Preferences", "Time zone"): kNoTimeZone as written, any
// other value outside -11..12 the default.
int32_t ReadTimeZoneSetting();
// A zone as the panel takes it: -11..12 and kNoTimeZone stand, anything else is the default.
int32_t NormaliseTimeZone(int32_t zone);
// Seconds from 1 January 0h to the record's moment; 12 AM is the first hour of the chosen day.
int32_t WorldClockMoment(const WorldClockPanelRecord& record);

// A popup list that tells the panel of every choice made in it.
class WorldClockPopupList : public PopupList {
 public:
  WorldClockPopupList() = default;
  ~WorldClockPopupList() override;
  LRESULT ProcessCommand(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Builds, fills, places and shows the six lists and sets them to the local time; 1 when made.
int CreateWorldClockPanel();
// Removes the six lists from the main window; 1.
int DestroyWorldClockPanel();
// Selects the matching items, keeps the values and shades the globe for them; 1, or 0 (nothing
// changed) when the hour, minute, AM/PM, day or month is out of its range.
int SetWorldClockPanel(int32_t hour, int32_t minute, int32_t pm, int32_t day, int32_t month, int32_t zone);
// Refills the day list with "1" .. days and selects the previously selected index again.
int32_t FillDayList(int32_t days);
// A choice of item `index` in list `id`: the record changes, the globe is shaded and redrawn.
// 1, or 0 for an id that is not the panel's or an index with no item.
int WorldClockSelection(int32_t id, int32_t index);
// Turns the record into the World Clock's moment and zone offset and shades the last shaded
// globe frame again.
void SetWorldClockTime(const WorldClockPanelRecord* record);
// Draws "Time Zone:" when its place meets the rectangle being painted.
void DrawTimeZoneLabel(HDC dc, const PAINTSTRUCT* paint);
// The panel's list under a control id, or null when there is none.
WorldClockPopupList* WorldClockPanelList(int32_t id);
