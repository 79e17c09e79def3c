// The statistics mode on the real main window over a set of statistics, driven as a person drives
// it: a category chosen in the popup and a statistic in the list, the year bar dragged, the chart
// buttons pressed as the Statistics menu presses them, a ranking row and a place clicked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "app/program.h"
#include "app/timebars.h"
#include "globe/places.h"
#include "globe/tiling.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "resources/orbelids.h"
#include "stats/chart.h"
#include "stats/linechart.h"
#include "stats/rankingchart.h"
#include "stats/scatter.h"
#include "stats/shadedchart.h"
#include "stats/statdata.h"
#include "stats/statlists.h"
#include "support/error_trap.h"
#include "support/stats_fixture.h"

#include "mode_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

// Fixture that builds its own small set of statistics from countries of the installed places list
// and then opens the main window on it. Values and row order are known in advance, so a test can
// say which country ranks first or drops out. The helpers act through window messages and clicks,
// then run the message loop until idle so that the results are in place when they return.
class StatChartsTest : public orbel::test::ModeWindowTest {
 protected:
  void SetUp() override {
    ModeWindowTest::SetUp();
    // The remembered list choices and the chart year are set through free functions, not through
    // the window. Fixing them here keeps an earlier test from deciding which category, statistic
    // or year this one starts with.
    ResetStatListMemory();
    SetChartYear(1992);
    // The set's files go into a folder of this test's own, never into the installation.
    std::error_code error;
    // Removing a folder that is not there is no error. The same error object then goes to the
    // copy, which overwrites it, so the assertion below judges the copy alone.
    fs::remove(folder.path() / "stats", error);
    fs::copy(orbel::test::kRoadInstallation / "stats", folder.path() / "stats", fs::copy_options::recursive, error);
    ASSERT_FALSE(error) << error.message();
    install.UseFolder(folder.path());
    // Installed twice on purpose. The empty set comes first, so that the places list and its names
    // can be read below; the real set is built from the countries picked there and replaces it
    // before the window is made.
    ASSERT_TRUE(install.InstallWithInstallation(statwriter::Set{}, orbel::test::kRoadInstallation));
    // Countries of the places list with a name, in their list's order.
    HRSRC found = FindResource(GetAppInstance(), MAKEINTRESOURCE(getkPlaceLBList(COUNTRIES)), RT_RCDATA);
    ASSERT_NE(found, nullptr);
    const auto* listed = static_cast<const int16_t*>(LockResource(LoadResource(GetAppInstance(), found)));
    ASSERT_NE(listed, nullptr);
    // The resource is a list of 16-bit ids ended by 0. The loop stops at that 0 or at twelve
    // countries, and takes ids from 51 to 255 that have a name and are not kNoPositionCountry.
    for (const int16_t* id = listed; *id != 0 && countries.size() < 12; ++id)
      if (*id > 50 && *id < 256 && *id != kNoPositionCountry && GetPlaceName(GetAppInstance(), *id, COUNTRIES))
        countries.push_back(*id);
    // Few() takes the first eight, and the tests rely on the last country lying outside them, so a
    // shorter list must stop the setup.
    ASSERT_GE(countries.size(), 12u);
    // Each country's value grows with its row: the last country ranks first.
    auto rising = [](int row, int j) { return float(10 + 5 * row + j); };
    statwriter::Set set;
    set.units = {"units"};
    // The three series differ in their years so that the year bar tells them apart: Alpha has 26
    // yearly values, Beta 16, and Gamma 7 at steps of five years. Gamma also covers just the first
    // eight countries.
    set.statistics = {stats_test::MakeSeries(1970, 1995, 1, countries, rising, "Alpha", 1),
                      stats_test::MakeSeries(1980, 1995, 1, countries, rising, "Beta", 1),
                      stats_test::MakeSeries(1960, 1990, 5, Few(), rising, "Gamma", 1)};
    // The numbers are the places of the statistics above, counted from 1. Category 1 holds Alpha
    // and Beta, and category 5, the sixth when counting from 0, holds Gamma.
    set.categories[1] = {1, 2};
    set.categories[5] = {3};
    ASSERT_TRUE(install.InstallWithInstallation(set, orbel::test::kRoadInstallation));
    Make();
  }
  void TearDown() override {
    // The statistics mode is left while the installed set still exists, before the base class
    // tears down. SetUp can stop at an assertion before Make(), which is why `window` is tested
    // first.
    if (window && window->mode == kModeStatistics) ChangeMode(window, kModePhysical);
    ModeWindowTest::TearDown();
  }
  std::vector<int16_t> Few() const { return std::vector<int16_t>(countries.begin(), countries.begin() + 8); }

  // A click in the middle of a list's row.
  void ClickRow(HWND list, int row) {
    RECT r{};
    // The rectangle is in the list's client coordinates and is converted to the screen before the
    // click. A failed assertion in a helper returns from the helper only, so the calling test goes
    // on and fails at its own checks.
    ASSERT_NE(SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r)), LB_ERR);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(list, &p);
    pt::Click(p.x, p.y);
    pt::RunUntilIdle();
  }
  std::vector<LRESULT> RowData(HWND list) {
    std::vector<LRESULT> data;
    // A list box answers an error with -1, which leaves the loop unentered and the result empty.
    // The data are in row order: statistic numbers for the statistic list, country ids for the
    // places list.
    const LRESULT n = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) data.push_back(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    return data;
  }
  // The chart button pressed unseen, as the Statistics menu presses it.
  void ChooseChart(int button) {
    HWND h = Item(button);
    ASSERT_NE(h, nullptr);
    // The messages go straight to the button's window, as a hidden window cannot be hit by a click
    // on the screen. Position 12, 12 lies well within the button.
    PostMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 12));
    PostMessage(h, WM_LBUTTONUP, 0, MAKELPARAM(12, 12));
    pt::RunUntilIdle();
  }
  HWND Places() { return window->placeList.GetHandle(); }
  bool Listed(int16_t country) {
    const std::vector<LRESULT> rows = RowData(Places());
    return std::find(rows.begin(), rows.end(), LRESULT(country)) != rows.end();
  }

  // Destroyed after TearDown has run, so the set is still there while the statistics mode is being
  // left.
  stats_test::StatInstall install;
  std::vector<int16_t> countries;
};

TEST_F(StatChartsTest, ACategoryAndAStatisticChosenInTheListsAreWhatTheGlobeShows) {
  ErrorTrap trap;
  ASSERT_EQ(ChangeMode(window, kModeStatistics), 1);
  EXPECT_EQ(RowData(Item(20)), (std::vector<LRESULT>{1, 2})) << "the current category's statistics";
  for (int16_t c : countries) EXPECT_TRUE(Listed(c)) << "country " << c << " has data";

  // The category popup opened over its face and the sixth category chosen.
  const RECT face = ClientRect(26);
  const POINT at = Screen((face.left + face.right) / 2, (face.top + face.bottom) / 2);
  bool opened = false;
  // The step is queued before the click that opens the popup and runs once the loop is idle. It
  // chooses position 5, counted from 0, in the innermost open level. `opened` records whether
  // there was a popup at all, so a failure points at the popup and not at the list.
  pt::RunStepsWhenIdle({[&] {
    opened = pt::OpenMenuLevels() >= 1;
    if (opened) pt::ClickMenuItem(pt::OpenMenuLevels() - 1, 5);
  }});
  pt::Click(at.x, at.y);
  pt::RunUntilIdle();
  ASSERT_TRUE(opened) << "the popup opens";
  ASSERT_EQ(RowData(Item(20)), (std::vector<LRESULT>{3}));

  ClickRow(Item(20), 0);
  ASSERT_NE(GetPrimaryStatistic(), nullptr);
  // Of the three series only Gamma starts in 1960, so the first year is enough to identify it.
  EXPECT_EQ(GetPrimaryStatistic()->firstYear, 1960) << "the globe shows the chosen statistic";
  YearBar* bar = window->StatisticsYearBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getCount(), 7) << "1960 to 1990 by 5";
  for (int16_t c : Few()) EXPECT_TRUE(Listed(c)) << "country " << c;
  // The last of the twelve countries is outside Few(), so Gamma has no data for it, although Alpha
  // listed it on entry.
  EXPECT_FALSE(Listed(countries.back())) << "a country without data drops out of the places list";
  EXPECT_EQ(trap.boxes().size(), 0u) << trap.firstText();
}

TEST_F(StatChartsTest, TheDraggedYearBarSetsTheChartYearAndARankingRowSelectsItsCountry) {
  ErrorTrap trap;
  ASSERT_EQ(ChangeMode(window, kModeStatistics), 1);
  ClickRow(Item(20), 1);  // Beta, 1980 to 1995
  YearBar* bar = window->StatisticsYearBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->getCount(), 16);
  RECT client = ClientRect(21);
  const POINT thumb = Screen(client.left + bar->getThumbX() + 16, client.top + 20);
  // The drag ends 200 pixels left of the bar, well past its start, so the thumb has to stop at
  // position 0. That is Beta's first year, 1980, instead of the 1992 from SetUp.
  const POINT before = Screen(client.left - 200, client.top + 20);
  pt::Drag(thumb.x, thumb.y, before.x, before.y, 10);
  pt::RunUntilIdle();
  EXPECT_EQ(bar->getPosition(), 0);
  EXPECT_EQ(GetChartYear(), 1980);

  ChooseChart(kRankingChartButton);
  ASSERT_EQ(window->modeParameters.submode, kRankingChartId);
  // Fetched again after the switch of charts, so nothing below depends on the bar object of the
  // globe chart.
  bar = window->StatisticsYearBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getPosition(), 0) << "the ranking keeps the chart year";
  HWND ranking = Item(29);
  ASSERT_NE(ranking, nullptr) << "the ranking table's list";
  ASSERT_EQ(SendMessage(ranking, LB_GETCOUNT, 0, 0), LRESULT(countries.size()));
  ClickRow(ranking, 0);
  const LRESULT selected = SendMessage(Places(), LB_GETCURSEL, 0, 0);
  ASSERT_NE(selected, LB_ERR);
  // Row 0 of the ranking must lead to the last country, since `rising` gives it the highest value.
  // The choice is read back from the places list, so this follows the click from one list into the
  // other.
  EXPECT_EQ(SendMessage(Places(), LB_GETITEMDATA, static_cast<WPARAM>(selected), 0), LRESULT(countries.back()))
      << "the first rank is the highest value";
  EXPECT_EQ(trap.boxes().size(), 0u) << trap.firstText();
}

TEST_F(StatChartsTest, BackToTheGlobeChartTheGlobeTurnsToThePlaceChosenMeanwhile) {
  ErrorTrap trap;
  ASSERT_EQ(ChangeMode(window, kModeStatistics), 1);
  ChooseChart(kLineChartButton);
  ASSERT_EQ(window->modeParameters.submode, kLineChartId);
  const std::vector<LRESULT> rows = RowData(Places());
  ASSERT_GE(rows.size(), 3u);
  ClickRow(Places(), 2);
  // The id comes from the rows read before the click, so it is independent of what the window
  // records as selected.
  const CountryID chosen = static_cast<CountryID>(rows[2]);
  ChooseChart(kGlobeChartButton);
  ASSERT_EQ(window->modeParameters.submode, kGlobeChartId);
  EXPECT_EQ(window->selectedCountry, chosen);
  ASSERT_NE(theMainGlobe, nullptr);
  EXPECT_EQ(theMainGlobe->country, chosen) << "the globe turned to the place";
  // Window and globe each hold a frame, and the two must agree after the turn.
  EXPECT_EQ(window->globeFrame, theMainGlobe->frame);
  EXPECT_EQ(trap.boxes().size(), 0u) << trap.firstText();
}

// The chart's own scale switch, read by the chart's kind.
int LogScaleOf(Chart* chart) {
  switch (chart->kind()) {
    case 0: return static_cast<LineChart*>(chart)->getLogScale();
    case 1: return static_cast<GlobeChart*>(chart)->getLogScale();
    case 2: return static_cast<RankingChart*>(chart)->getLogScale();
    case 3: return static_cast<ScatterChart*>(chart)->getLogScale();
    default: return -1;
  }
}

TEST_F(StatChartsTest, TheLogarithmicScaleCommandSwitchesTheShownChartAndRepaintsTheChartArea) {
  ErrorTrap trap;
  ASSERT_EQ(ChangeMode(window, kModeStatistics), 1);
  const RECT area{window->globeX, window->globeY, window->globeX + 312, window->globeY + 312};
  // Asks for the pending update rectangle without erasing and tests that it contains the area. A
  // larger rectangle passes too. It has to be called before the message loop runs, because
  // painting empties the rectangle.
  auto repainted = [&] {
    RECT update{};
    return GetUpdateRect(Handle(), &update, FALSE) && update.left <= area.left && update.top <= area.top &&
           update.right >= area.right && update.bottom >= area.bottom;
  };
  struct Case {
    int button, kind;
  };
  for (const Case& c : {Case{kGlobeChartButton, 1}, Case{kLineChartButton, 0}, Case{kRankingChartButton, 2},
                        Case{kScatterChartButton, 3}}) {
    SCOPED_TRACE(c.kind);
    ChooseChart(c.button);
    Chart* chart = window->chart;
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->kind(), c.kind);
    const int before = LogScaleOf(chart);
    // Two passes, there and back: a chart starting at 0 must go to 1 and then to 0, one starting
    // at 1 to 0 and then to 1. Each chart is left with the scale it had.
    for (int expected : {before ? 0 : 1, before}) {
      // Drops any paint still pending, so that the rectangle seen afterwards comes from the
      // command.
      ValidateRect(Handle(), nullptr);
      SendMessage(Handle(), WM_COMMAND, IDM_LOGSCALE, 0);
      EXPECT_EQ(LogScaleOf(chart), expected);
      EXPECT_TRUE(repainted()) << "the chart area is painted again";
      pt::RunUntilIdle();
    }
  }
  // Without a chart only the area is painted again.
  ChangeMode(window, kModePhysical);
  ASSERT_EQ(window->chart, nullptr);
  pt::RunUntilIdle();
  ValidateRect(Handle(), nullptr);
  SendMessage(Handle(), WM_COMMAND, IDM_LOGSCALE, 0);
  EXPECT_TRUE(repainted());
  EXPECT_EQ(trap.boxes().size(), 0u) << trap.firstText();
}

}  // namespace
