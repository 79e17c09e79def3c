// The World Clock's panel: the moment its six lists stand for, the lists set from the computer's
// clock and the remembered zone, choices made with the mouse that move the clock and shade the
// globe again at once, the zone kept in the settings, and the "Time Zone:" label.
#include "globe/worldclockpanel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/program.h"
#include "globe/tiling.h"
#include "globe/worldclock.h"
#include "imaging/avireader.h"
#include "mainwin/orbelwin.h"
#include "platform/kernel/clock.h"
#include "platform/testing/dialog_driver.h"
#include "support/app_frame_fixture.h"
#include "support/error_trap.h"
#include "support/globe_view_fixture.h"
#include "support/imaging_fixtures.h"
#include "support/mainwin_fixture.h"

namespace {

namespace pt = plat::testing;

// The panel's clock values are seconds since 1 January 0h, so the expected numbers below are built
// as day of the year * kDay plus the time of day.
constexpr int32_t kDay = 86400;
constexpr int32_t kHour = 3600;

// Days before each month, February of 28 days.
int32_t DayOfYear(int month, int day) {
  static const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  // Counts from 0, as the clock does: 1 January is 0 and 21 June is 151 + 21 - 1 = 171. The month
  // must be 1 to 12.
  return before[month - 1] + day - 1;
}

// Seconds since 1970 UTC of a date and time (in 1995 unless told).
int64_t At1995(int month, int day, int hour, int minute, int year = 1995) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  // timegm reads the fields as UTC whatever TZ says, which agrees with the local time the fixture
  // sets.
  return static_cast<int64_t>(timegm(&t));
}

// Records read hour, minute, PM flag, day, month, zone. Hour 12 counts as 0 before PM adds its 12
// hours, so 12:30 PM is 12.5 hours into the day and 12:10 AM ten minutes. 3:05 PM on 1 March is 59
// * 86400 + 15 * 3600 + 300 = 5151900.
TEST(WorldClockMoment, TwelveHourTimesAndDatesBecomeSecondsOfTheYear) {
  struct Case {
    WorldClockPanelRecord record;
    int32_t seconds;
  } const cases[] = {
      {{12, 30, 1, 21, 6, 0}, DayOfYear(6, 21) * kDay + 12 * kHour + 30 * 60},  // half past noon
      {{12, 10, 0, 21, 6, 0}, DayOfYear(6, 21) * kDay + 10 * 60},               // 12 AM begins the day
      {{1, 0, 0, 1, 1, 0}, kHour},
      {{11, 55, 1, 31, 12, 0}, 364 * kDay + 23 * kHour + 55 * 60},
      {{3, 5, 1, 1, 3, 0}, 59 * kDay + 15 * kHour + 5 * 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(WorldClockMoment(c.record), c.seconds);
  }
  EXPECT_EQ(DayOfYear(6, 21), 171);
}

TEST(WorldClockMoment, MonthLengthsAndZonesTheSettingsMayHold) {
  const int32_t lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(DaysInMonth(m), lengths[m - 1]) << m;
  EXPECT_EQ(DaysInMonth(0), 0);
  EXPECT_EQ(DaysInMonth(13), 0);

  // Pairs of a stored zone and the zone used for it. The range is lopsided, -11 to 12, so 12 is
  // kept but -12 becomes the default. The value for no zone lies outside the range and is still
  // kept.
  const int32_t zones[][2] = {{-11, -11}, {12, 12}, {0, 0}, {kNoTimeZone, kNoTimeZone},
                              {13, kDefaultTimeZone}, {-12, kDefaultTimeZone}, {32767, kDefaultTimeZone}};
  for (const auto& z : zones) EXPECT_EQ(NormaliseTimeZone(z[0]), z[1]) << z[0];

  // The position in the list fixes the zone, index - 11, so reordering the table would change what
  // a choice means: index 3 is -8, index 6 is -5.
  for (int i = 0; i < kTimeZoneCount; ++i) EXPECT_EQ(TimeZoneTable[i].hours, i - 11) << TimeZoneTable[i].text;
  EXPECT_STREQ(TimeZoneTable[3].text, "Pacific");
  EXPECT_STREQ(TimeZoneTable[6].text, "Eastern");
}

// A main window on the headless screen with the shipped globe view, an installation folder for
// ".\orbel.ini", the local time in UTC and a globe frame the World Clock shaded before.
class WorldClockPanel : public app_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // The old value is copied before setenv, which may invalidate the pointer from getenv. hadTz
    // tells an unset TZ from an empty one, so that TearDown can restore either.
    const char* tz = std::getenv("TZ");
    hadTz = tz != nullptr;
    if (tz) oldTz = tz;
    setenv("TZ", "UTC", 1);
    tzset();
    real = std::make_unique<orbel::test::RealMainWindow>();
    window = &real->get();
    // The fixture's own solid bitmap replaces the window's background, so the first one is deleted
    // here.
    DeleteObject(window->backgroundBitmap);
    background = app_test::SolidBitmap(RGB(0, 0, 128), 640, 480);
    ASSERT_EQ(window->createWindow("WOBJClass", "Orbel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                  nullptr, GetAppInstance(), nullptr),
              1);
    MainWindowObject = window;
    MainWindowHandle = window->GetHandle();
    theMainGlobe = &view.record;
    window->backgroundBitmap = background;
    window->globePAVI = &frame;
    theWorldClock.lastReader = &frame;
    theWorldClock.lastFrame = 3;
    theWorldClock.clockTime = 0;
    // 1234 is no whole number of hours, so no zone can produce it; finding it later shows that the
    // offset was left alone.
    theWorldClock.utcOffset = 1234;
    SetTime(At1995(6, 21, 12, 32));
  }
  void TearDown() override {
    // The lists are children of the main window, so the panel goes while the window still exists.
    DestroyWorldClockPanel();
    window->Destroy();
    // Takes the fixture's bitmap away from the window before the window object is destroyed; it is
    // deleted once, further down.
    window->backgroundBitmap = nullptr;
    real.reset();
    MainWindowObject = nullptr;
    MainWindowHandle = nullptr;
    theMainGlobe = nullptr;
    theWorldClock.lastReader = nullptr;
    theWorldClock.clockTime = theWorldClock.utcOffset = 0;
    SmallScreen = 0;
    CaptionMenuHeight = 0;
    DeleteObject(background);
    if (hadTz)
      setenv("TZ", oldTz.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    FrameworkTest::TearDown();
  }
  static void SetTime(int64_t seconds) { plat::kernel::SetWallClock(seconds * 1000); }
  void WriteSettings(const std::string& text) { std::ofstream(install.File("orbel.ini")) << text; }
  std::string Settings() {
    std::ifstream in(install.File("orbel.ini"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A missing list or an empty selection comes back as a marker text, so a failed comparison says
  // which of the two happened and nothing is read through a null pointer.
  static std::string Shown(int32_t id) {
    WorldClockPopupList* list = WorldClockPanelList(id);
    if (!list) return "<no list>";
    const char* text = list->selectedText();
    return text ? text : "<none>";
  }
  // Opens a list with a click on it and picks the item at `index` from its menu, as a person does.
  static void Choose(int32_t id, int index) {
    WorldClockPopupList* list = WorldClockPanelList(id);
    ASSERT_NE(list, nullptr);
    const POINT o = app_test::OnScreen(list->GetHandle(), 0, 0);
    bool picked = false;
    // Queued before the click, because the open menu has to be answered while the click is still
    // being handled. The step writes to a local by reference, so the queue is run until idle
    // before this function ends.
    pt::RunStepsWhenIdle({[&] { picked = pt::ClickMenuItem(0, index); }});
    pt::Click(o.x + 10, o.y + 8);
    pt::RunUntilIdle();
    ASSERT_TRUE(picked) << "list " << id << " item " << index;
  }

  imaging_fixtures::GreyInstall install;
  globe_view_fixture::View view;
  std::unique_ptr<orbel::test::RealMainWindow> real;
  OrbelWin* window = nullptr;
  HBITMAP background = nullptr;
  PAVI frame{};
  std::string oldTz;
  bool hadTz = false;
};

// Minutes are cut down to the list's steps of five and the clock takes the shown time, not the
// computer's: 12:32 gives 12:30, 23:59 gives 11:55 PM and 9:04 gives 9:00. Midnight's hour is
// shown as 12 AM.
TEST_F(WorldClockPanel, OpensOnTheComputersTimeAndTheRememberedZone) {
  struct Case {
    int hour, minute;
    const char *shownHour, *shownMinute, *half;
    int32_t seconds;
  } const cases[] = {
      {12, 32, "12:", "30", "PM", 12 * kHour + 30 * 60},
      {0, 10, "12:", "10", "AM", 10 * 60},
      {23, 59, "11:", "55", "PM", 23 * kHour + 55 * 60},
      {9, 4, " 9:", "00", "AM", 9 * kHour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shownHour + std::string(c.shownMinute) + c.half);
    SetTime(At1995(6, 21, c.hour, c.minute));
    ASSERT_EQ(CreateWorldClockPanel(), 1);
    EXPECT_EQ(Shown(kHourListId), c.shownHour);
    EXPECT_EQ(Shown(kMinuteListId), c.shownMinute);
    EXPECT_EQ(Shown(kAmPmListId), c.half);
    EXPECT_EQ(Shown(kDayListId), "21");
    EXPECT_EQ(Shown(kMonthListId), "June");
    EXPECT_EQ(Shown(kTimeZoneListId), "Pacific") << "no setting: the default zone";
    EXPECT_EQ(theWorldClock.clockTime, 171 * kDay + c.seconds);
    // The offset is what is added to the local time to get UTC, so its sign is opposite to the
    // zone's: Pacific is -8 and gives +8 hours.
    EXPECT_EQ(theWorldClock.utcOffset, 8 * kHour);
  }
  // Every new panel replaces the last: one list per id in the main window->
  EXPECT_EQ(window->CountControls(), 6u);
  // In order of the ids: hours, five-minute steps, AM and PM, the 30 days of June, months and
  // zones. Only the day list's length depends on the date.
  const int32_t counts[] = {12, 12, 2, 30, 12, 24};
  for (int32_t id = kHourListId; id <= kTimeZoneListId; ++id) {
    WorldClockPopupList* list = WorldClockPanelList(id);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(window->findControl(id), list);
    EXPECT_EQ(list->itemCount(), counts[id - kHourListId]) << id;
    EXPECT_EQ(list->background, background);
    EXPECT_TRUE(IsWindowVisible(list->GetHandle()));
  }
  // The zone list beside its label, in the main window's client area.
  RECT r;
  GetWindowRect(WorldClockPanelList(kTimeZoneListId)->GetHandle(), &r);
  const POINT o = app_test::OnScreen(window->GetHandle(), 520, 239);
  EXPECT_EQ(r.left, o.x);
  EXPECT_EQ(r.top, o.y);
  EXPECT_EQ(r.right - r.left, 82);
  EXPECT_EQ(r.bottom - r.top, 16);
}

// The steps build on each other, so their order matters. Index 2 of the hours is 3 and keeps PM,
// giving 15:30; minute index 9 is 45; choosing AM takes off 12 hours. The last step sets hour 12
// with AM still chosen, which is 0:45 and not 12:45.
TEST_F(WorldClockPanel, EachListsChoiceMovesTheClockAndRedrawsTheGlobeAtOnce) {
  SetTime(At1995(6, 21, 12, 30));
  ASSERT_EQ(CreateWorldClockPanel(), 1);
  struct Step {
    int32_t id;
    int index;
    const char* shown;
    int32_t seconds;  // the clock after the choice
  } const steps[] = {
      {kHourListId, 2, " 3:", 171 * kDay + 15 * kHour + 30 * 60},
      {kMinuteListId, 9, "45", 171 * kDay + 15 * kHour + 45 * 60},
      {kAmPmListId, 0, "AM", 171 * kDay + 3 * kHour + 45 * 60},
      {kDayListId, 0, "1", 151 * kDay + 3 * kHour + 45 * 60},
      {kMonthListId, 11, "December", 334 * kDay + 3 * kHour + 45 * 60},
      {kHourListId, 11, "12:", 334 * kDay + 45 * 60},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.shown);
    Choose(s.id, s.index);
    EXPECT_EQ(Shown(s.id), s.shown);
    EXPECT_EQ(theWorldClock.clockTime, s.seconds);
  }
  EXPECT_EQ(theWorldClock.utcOffset, 8 * kHour) << "the zone was not touched";
  EXPECT_EQ(theWorldClockPanel.hour, 12);
  EXPECT_EQ(theWorldClockPanel.pm, 0);
  EXPECT_EQ(theWorldClockPanel.month, 12);
  EXPECT_EQ(WorldClockPanelList(kDayListId)->itemCount(), 31);
}

TEST_F(WorldClockPanel, AChosenZoneIsSavedAndTheNextPanelStartsInIt) {
  ASSERT_EQ(CreateWorldClockPanel(), 1);
  Choose(kTimeZoneListId, 6);
  EXPECT_EQ(Shown(kTimeZoneListId), "Eastern");
  EXPECT_EQ(theWorldClockPanel.zone, -5);
  EXPECT_EQ(theWorldClock.utcOffset, 5 * kHour);
  EXPECT_NE(Settings().find("Time Zone=-5"), std::string::npos) << Settings();
  EXPECT_EQ(ReadTimeZoneSetting(), -5);

  // The last entry is 23 - 11 = 12, the offset farthest the other way. Eastern is chosen again
  // afterwards so that it is the zone left in the settings.
  Choose(kTimeZoneListId, 23);
  EXPECT_EQ(theWorldClock.utcOffset, -12 * kHour);
  Choose(kTimeZoneListId, 6);

  ASSERT_EQ(DestroyWorldClockPanel(), 1);
  // Cleared so that the five hours expected below have to be set by the new panel.
  theWorldClock.utcOffset = 0;
  ASSERT_EQ(CreateWorldClockPanel(), 1);
  EXPECT_EQ(Shown(kTimeZoneListId), "Eastern");
  EXPECT_EQ(theWorldClock.utcOffset, 5 * kHour);
}

// The key is found in any mix of capitals. A number outside the zones falls back to Pacific, while
// text without digits reads as 0 and shows GMT. 32768 means no zone: the list rests on its first
// entry and the clock's offset is not touched.
TEST_F(WorldClockPanel, HandEditedZonesInTheSettings) {
  struct Case {
    const char* line;
    const char* shown;
    int32_t offset;  // 1234: the offset the clock had
  } const cases[] = {
      {"Time zone=32768", "GMT - 11", 1234},  // no zone: the offset stays as it was
      {"TIME ZONE=9", "GMT + 9", -9 * kHour},
      {"Time Zone=13", "Pacific", 8 * kHour},
      {"Time Zone=-40", "Pacific", 8 * kHour},
      {"Time Zone=east", "GMT", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WriteSettings(std::string("[Preferences]\n") + c.line + "\n");
    // Put back for each case, or an offset left by the case before could pass for this one's.
    theWorldClock.utcOffset = 1234;
    ASSERT_EQ(CreateWorldClockPanel(), 1);
    EXPECT_EQ(Shown(kTimeZoneListId), c.shown);
    EXPECT_EQ(theWorldClock.utcOffset, c.offset);
  }
}

TEST_F(WorldClockPanel, ADayPastTheNewMonthsEndBecomesItsLastDay) {
  SetTime(At1995(1, 31, 8, 0));
  ASSERT_EQ(CreateWorldClockPanel(), 1);
  EXPECT_EQ(Shown(kDayListId), "31");
  Choose(kMonthListId, 1);  // February
  EXPECT_EQ(Shown(kMonthListId), "February");
  EXPECT_EQ(WorldClockPanelList(kDayListId)->itemCount(), 28);
  EXPECT_EQ(Shown(kDayListId), "28");
  EXPECT_EQ(theWorldClockPanel.day, 28);
  // Keeping day 31 would give 31 + 31 - 1 = 61, which is 3 March; the cut to 28 gives 58.
  EXPECT_EQ(theWorldClock.clockTime, DayOfYear(2, 28) * kDay + 8 * kHour) << "not 3 March";
  // Back to a longer month the day stays and the list grows again.
  Choose(kMonthListId, 2);
  EXPECT_EQ(WorldClockPanelList(kDayListId)->itemCount(), 31);
  EXPECT_EQ(Shown(kDayListId), "28");
  EXPECT_EQ(theWorldClock.clockTime, DayOfYear(3, 28) * kDay + 8 * kHour);
  // The computer's leap day opens on the last day the list has, without an error.
  {
    ErrorTrap trap;
    // 1996 has a 29 February, but the panel's February has 28 days, so the date needs the same cut
    // when the panel opens.
    SetTime(At1995(2, 29, 8, 0, 1996));
    ASSERT_EQ(CreateWorldClockPanel(), 1);
    EXPECT_TRUE(trap.boxes().empty()) << trap.firstText();
    EXPECT_EQ(Shown(kDayListId), "28");
    EXPECT_EQ(Shown(kMonthListId), "February");
  }
  // A day that fits the new month is kept as it is.
  Choose(kMonthListId, 2);
  Choose(kDayListId, 29);
  Choose(kMonthListId, 3);  // April
  EXPECT_EQ(Shown(kDayListId), "30");
  EXPECT_EQ(theWorldClock.clockTime, DayOfYear(4, 30) * kDay + 8 * kHour);

  // Set by hand, out-of-range values change nothing; a 31st of a short month is its last day.
  EXPECT_EQ(SetWorldClockPanel(13, 0, 0, 1, 1, 0), 0);
  EXPECT_EQ(SetWorldClockPanel(1, 0, 0, 1, 0, 0), 0);
  EXPECT_EQ(SetWorldClockPanel(1, 0, 0, 32, 1, 0), 0);
  EXPECT_EQ(theWorldClockPanel.month, 4);
  // Minute 7 drops to 5 and a PM flag of 5 counts as PM like any other nonzero value, so the time
  // is 1:05 PM. Day 31 fits no September and becomes 30.
  EXPECT_EQ(SetWorldClockPanel(1, 7, 5, 31, 9, 0), 1);
  EXPECT_EQ(Shown(kDayListId), "30");
  EXPECT_EQ(Shown(kMinuteListId), "05");
  EXPECT_EQ(Shown(kAmPmListId), "PM");
  EXPECT_EQ(theWorldClock.clockTime, DayOfYear(9, 30) * kDay + 13 * kHour + 5 * 60);
}

TEST_F(WorldClockPanel, ChoicesOutsideThePanelOrWithoutAShadedFrame) {
  ASSERT_EQ(CreateWorldClockPanel(), 1);
  const WorldClockPanelRecord before = theWorldClockPanel;
  // An id that belongs to no list, an index one past the twelve hours and a negative index are
  // refused before the record changes.
  EXPECT_EQ(WorldClockSelection(24, 0), 0);
  EXPECT_EQ(WorldClockSelection(kHourListId, 12), 0);
  EXPECT_EQ(WorldClockSelection(kTimeZoneListId, -1), 0);
  EXPECT_EQ(theWorldClockPanel.hour, before.hour);
  EXPECT_EQ(theWorldClockPanel.zone, before.zone);

  // Before any frame was shaded a choice only moves the clock.
  theWorldClock.lastReader = nullptr;
  EXPECT_EQ(WorldClockSelection(kHourListId, 5), 1);
  // The panel opened at 12:30 PM; hour index 5 is 6 o'clock and PM stays, hence 18:30.
  EXPECT_EQ(theWorldClock.clockTime, 171 * kDay + 18 * kHour + 30 * 60);
}

TEST_F(WorldClockPanel, DestroyingRemovesTheListsFromTheMainWindow) {
  ASSERT_EQ(CreateWorldClockPanel(), 1);
  // The handle is fetched first, since the panel gives no list to ask once it is destroyed.
  HWND hour = WorldClockPanelList(kHourListId)->GetHandle();
  ASSERT_TRUE(IsWindow(hour));
  EXPECT_EQ(DestroyWorldClockPanel(), 1);
  EXPECT_FALSE(IsWindow(hour));
  EXPECT_EQ(window->CountControls(), 0u);
  for (int32_t id = kHourListId; id <= kTimeZoneListId; ++id) {
    EXPECT_EQ(WorldClockPanelList(id), nullptr);
    EXPECT_EQ(window->findControl(id), nullptr);
  }
  EXPECT_EQ(WorldClockSelection(kHourListId, 0), 0);
  EXPECT_EQ(DestroyWorldClockPanel(), 1);  // twice is harmless
  // The record outlives the panel.
  EXPECT_EQ(theWorldClockPanel.day, 21);
}

TEST_F(WorldClockPanel, TheZoneLabelShowsWhereThePaintMeetsIt) {
  HDC dc = GetDC(window->GetHandle());
  PAINTSTRUCT paint{};
  const POINT o = app_test::OnScreen(window->GetHandle(), 452, 239);
  const int before = pt::CountPixels(o.x, o.y, 64, 14, 0x000000);

  paint.rcPaint = {0, 0, 100, 100};  // elsewhere: nothing drawn
  DrawTimeZoneLabel(dc, &paint);
  EXPECT_EQ(pt::CountPixels(o.x, o.y, 64, 14, 0x000000), before);

  // Red text on an opaque background differs from what the label draws with, so the checks can
  // tell both that the caller's colour was not used and that its settings came back.
  const COLORREF textColour = SetTextColor(dc, RGB(255, 0, 0));
  const int mode = SetBkMode(dc, OPAQUE);
  // The label covers 452 to 516 across and 239 to 253 down, so this rectangle meets it in a strip
  // 16 wide and 3 high.
  paint.rcPaint = {500, 250, 520, 260};  // a corner of the label is enough
  DrawTimeZoneLabel(dc, &paint);
  EXPECT_GT(pt::CountPixels(o.x, o.y, 64, 14, 0x000000), before + 20) << "black text";
  EXPECT_EQ(pt::CountPixels(o.x, o.y, 64, 14, 0xFF0000), 0);
  EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 0)) << "the context's state is given back";
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  SetTextColor(dc, textColour);
  SetBkMode(dc, mode);
  ReleaseDC(window->GetHandle(), dc);
}

TEST_F(WorldClockPanel, OnASmallScreenEverythingMovesUpByTheCaptionAndMenu) {
  // Both values are set before the panel is created, because the lists take their places then.
  SmallScreen = 1;
  CaptionMenuHeight = 38;
  ASSERT_EQ(CreateWorldClockPanel(), 1);
  RECT r;
  GetWindowRect(WorldClockPanelList(kDayListId)->GetHandle(), &r);
  const POINT list = app_test::OnScreen(window->GetHandle(), 456, 302 - 38);
  EXPECT_EQ(r.left, list.x);
  EXPECT_EQ(r.top, list.y);

  HDC dc = GetDC(window->GetHandle());
  PAINTSTRUCT paint{};
  // Exactly the label's moved place, 201 to 215 down. It does not touch the usual 239 to 253, so a
  // label tested or drawn at its old height would leave the counted area unchanged.
  paint.rcPaint = {452, 239 - 38, 516, 253 - 38};
  const POINT label = app_test::OnScreen(window->GetHandle(), 452, 239 - 38);
  const int before = pt::CountPixels(label.x, label.y, 64, 14, 0x000000);
  DrawTimeZoneLabel(dc, &paint);
  EXPECT_GT(pt::CountPixels(label.x, label.y, 64, 14, 0x000000), before + 20);
  ReleaseDC(window->GetHandle(), dc);
}

}  // namespace
