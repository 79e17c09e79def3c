// The line chart: the six slots and how countries come, go and are replaced, the default
// countries, the automatic log scale, the per-year spread, points and the legend's clicks.
#include "stats/linechart.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "stats/statdata.h"
#include "support/app_frame_fixture.h"
#include "support/stats_chart_host.h"
#include "support/stats_fixture.h"

namespace {

using stats_test::MakeSeries;

std::vector<int16_t> Ids(int from, int to) {
  std::vector<int16_t> ids;
  for (int i = from; i <= to; ++i) ids.push_back(int16_t(i));
  return ids;
}

class LineChartTest : public app_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // This global outlasts the chart, so without clearing it the countries of one test would fill
    // the slots of the next in place of the defaults.
    std::memset(RememberedLineCountries, 0, sizeof RememberedLineCountries);
  }
  void Install(std::vector<statwriter::Series> series) {
    statwriter::Set set;
    set.statistics = std::move(series);
    // Statistics are numbered from 1 in the order given and category 1 lists them all, so
    // ChooseStatistic(2) picks the second series.
    for (size_t i = 1; i <= set.statistics.size(); ++i) set.categories[1].push_back(int(i));
    ASSERT_TRUE(install.InstallWithPlaces(set));
    ASSERT_TRUE(host.Open());
    host.statistics.GetHandle();
    SendMessage(host.statistics.GetHandle(), LB_SETCURSEL, 0, 0);
    chart = host.ShowLineChart();
  }
  std::vector<int> Slots() const {
    std::vector<int> s;
    for (int i = 0; i < kLineSlots; ++i) s.push_back(chart->slotCountry(i));
    return s;
  }
  stats_test::StatInstall install;
  stats_test::ChartHost host;
  // Null until Install, and no longer valid after host.DeleteChart() until it is taken again from
  // ShowLineChart().
  LineChart* chart = nullptr;
};

// If the last year decided, country 2 with its 500 in 1985 would take slot 1. In 1984 the values
// run from 10 to 90, which puts country 1 in slot 0 and country 9 in slot 1.
TEST_F(LineChartTest, DefaultsAreTheLowestAndHighestAndASeventhCountryReplacesTheOldest) {
  // Country i has i x 10 in every year but 1985, the last, where country 2 is the highest.
  Install({MakeSeries(1980, 1985, 1, Ids(1, 9), [](int row, int j) { return j == 5 && row == 1 ? 500.0f : float((row + 1) * 10); }),
           MakeSeries(1980, 1985, 1, {1, 2, 4, 5, 6, 7, 8, 9}, [](int row, int) { return float(row + 1); })});
  // The year before the last year with data decides: 1 the lowest, 9 the highest.
  EXPECT_EQ(Slots(), (std::vector<int>{1, 9, 0, 0, 0, 0}));
  for (CountryID c : {2, 3, 4, 5}) chart->selectCountry(c);
  EXPECT_EQ(Slots(), (std::vector<int>{1, 9, 2, 3, 4, 5}));
  // The six slots are full now. Country 6 takes slot 0 from country 1, then 7 takes slot 1 from
  // country 9; the newcomer goes in the old one's place and nothing shifts.
  chart->selectCountry(6);
  EXPECT_EQ(Slots(), (std::vector<int>{6, 9, 2, 3, 4, 5}));
  chart->selectCountry(7);
  EXPECT_EQ(Slots(), (std::vector<int>{6, 7, 2, 3, 4, 5}));
  chart->selectCountry(3);
  EXPECT_EQ(Slots(), (std::vector<int>{6, 7, 2, 3, 4, 5})) << "a country shown keeps its slot";
  chart->selectCountry(0xFFFF);
  EXPECT_EQ(Slots(), (std::vector<int>{6, 7, 2, 3, 4, 5}));

  // Statistic 2 has no country 3: it drops out and the others close up.
  host.ChooseStatistic(2);
  EXPECT_EQ(Slots(), (std::vector<int>{6, 7, 2, 4, 5, 0}));
}

TEST_F(LineChartTest, TheHighestCountryIsFoundWhenItComesFirst) {
  // Country i has 100 - i x 10: the first country is the highest, the last the lowest.
  Install({MakeSeries(1980, 1985, 1, Ids(1, 9), [](int row, int) { return float(90 - row * 10); })});
  // Slot 0 is for the lowest and slot 1 for the highest, whatever their place in the series:
  // country 9 has 10 and country 1 has 90.
  EXPECT_EQ(Slots(), (std::vector<int>{9, 1, 0, 0, 0, 0}));
}

TEST_F(LineChartTest, AOneCountryStatisticShowsTheWorld) {
  Install({MakeSeries(1980, 1985, 1, {330}, [](int, int j) { return float(j + 1); })});
  // The only country is the lowest and the highest at once and must fill one slot, not two.
  EXPECT_EQ(Slots(), (std::vector<int>{330, 0, 0, 0, 0, 0}));
  EXPECT_EQ(chart->isShowingData(), 1);
}

TEST_F(LineChartTest, NoYearsGiveNoDefaultsAndTheirMessage) {
  // Statistic 1 has no value in any year and statistic 2 only in 1982, so the number of years with
  // data, 0 or 1, picks the message.
  Install({MakeSeries(1980, 1985, 1, Ids(1, 3), [](int, int) { return kNoData; }),
           MakeSeries(1980, 1985, 1, Ids(1, 3), [](int, int j) { return j == 2 ? 4.0f : kNoData; })});
  EXPECT_EQ(Slots(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(chart->isShowingData(), 0);
  EXPECT_STREQ(chart->cannotDisplayMessage(),
               "This statistic does not have any valid years defined. You cannot display this with a Line Chart. You "
               "cannot view this statistic at all.");
  host.ChooseStatistic(2);
  EXPECT_STREQ(chart->cannotDisplayMessage(),
               "This statistic has data for only one year. You cannot display this with a Line Chart. Try a Shaded "
               "Map, Ranking or Scatter Chart.");
  chart->draw();
  EXPECT_EQ(IsChartDrawn(), 0);
  EXPECT_NE(GetMenuState(GetMenu(host.handle()), 218, MF_BYCOMMAND) & MF_GRAYED, 0u) << "Print Chart grayed";
}

TEST_F(LineChartTest, ARangeOfMoreThanHalfAMillionSwitchesToTheLogScale) {
  Install({MakeSeries(1980, 1981, 1, {1, 2}, [](int row, int) { return row ? 1e6f : 2.0f; }),
           MakeSeries(1980, 1981, 1, {1, 2}, [](int row, int) { return row ? 2e6f : 2.0f; })});
  // Statistic 1 spans 999,998, past the limit too, yet choosing it while it is already shown
  // leaves a scale turned off by hand alone. Changing to statistic 2, which spans 1,999,998, turns
  // it on.
  chart->setLogScale(0, 1);
  host.ChooseStatistic(1);
  EXPECT_EQ(chart->getLogScale(), 0);
  host.ChooseStatistic(2);
  EXPECT_EQ(chart->getLogScale(), 1);
  EXPECT_EQ(host.LogScaleChecked(), 1);
  host.ChooseStatistic(1);
  EXPECT_EQ(chart->getLogScale(), 1) << "switched on, the scale stays on";
}

TEST_F(LineChartTest, TheSpreadCountsZerosButNotRegionsOrNoData) {
  // Countries 1-8 have 1..8, country 9 has no data, country 10 has 0, The World (330) 1000.
  Install({MakeSeries(1980, 1981, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 330}, [](int row, int) {
    if (row == 8) return kNoData;
    if (row == 9) return 0.0f;
    if (row == 10) return 1000.0f;
    return float(row + 1);
  })});
  // Nine values count, 0 to 8, and the five figures are the sorted values at places 0, 2, 4, 6 and
  // 8: lowest, lower quartile, median, upper quartile, highest. Without country 10's 0 the first
  // would be 1; with The World the last would be 1000.
  const float expected[] = {0, 2, 4, 6, 8};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(chart->spreadValue(r, 1), expected[r]) << r;
  EXPECT_EQ(chart->rangeMinimum(), 1) << "the range leaves 0 out";
  EXPECT_EQ(chart->rangeMaximum(), 8);
}

TEST_F(LineChartTest, PointsLeaveOutZeroAndNoDataAndEndWithTheirMark) {
  // Country 2 gets 1, 0, 3, no data and 5. Its points are for 1980, 1982 and 1984, packed
  // together, so p[1] is 1982 and not 1981.
  Install({MakeSeries(1980, 1984, 1, {1, 2}, [](int row, int j) {
    if (row == 1 && j == 1) return 0.0f;
    if (row == 1 && j == 3) return kNoData;
    return float(j + 1);
  })});
  chart->selectCountry(2);
  // Country 2 may already be a default, and selecting it then leaves it where it is, so its slot
  // is looked up rather than assumed.
  const int slot = chart->slotCountry(0) == 2 ? 0 : chart->slotCountry(1) == 2 ? 1 : 2;
  ASSERT_EQ(chart->slotCountry(slot), 2);
  const POINT* p = chart->slotPoints(slot);
  const RECT plot = chart->plotArea();
  EXPECT_EQ(p[0].x, plot.left);
  EXPECT_EQ(p[0].y, plot.bottom) << "the minimum at the plot's foot";
  EXPECT_EQ(p[2].y, plot.top) << "the maximum at its top";
  // An x of -1 closes the array: a reader must stop there and not count on one point per year.
  EXPECT_EQ(p[3].x, -1) << "three points, then the end mark";
}

TEST_F(LineChartTest, ALogScaleOfNoHeightPutsItsValuesInTheMiddle) {
  Install({MakeSeries(1980, 1981, 1, {1, 2, 3}, [](int row, int) {
    // The three floats differ, but their base-10 logarithms round to 2 in float, which leaves a
    // log range of zero that cannot be divided by.
    const float v[] = {100.0f, 100.00001f, 100.00002f};
    return v[row];
  })});
  chart->setLogScale(1, 1);
  const RECT plot = chart->plotArea();
  EXPECT_EQ(chart->valueToY(100.00001f), plot.top + (plot.bottom - plot.top) / 2);
}

TEST_F(LineChartTest, ALegendClickSelectsItsSlotAndDeleteTakesItsCountryAway) {
  Install({MakeSeries(1980, 1985, 1, Ids(1, 4), [](int row, int) { return float(row + 1); })});
  // The places list as the statistics mode fills it.
  SendMessage(host.places.GetHandle(), LB_RESETCONTENT, 0, 0);
  for (int c = 1; c <= 4; ++c) {
    const std::string name = "place " + std::to_string(c);
    const LRESULT row = SendMessage(host.places.GetHandle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendMessage(host.places.GetHandle(), LB_SETITEMDATA, WPARAM(row), c);
  }
  // The legend has three columns and two rows, numbered across. A point 4 down is in the first row
  // and 20 down in the second, so the third column of the second row is 1 x 3 + 2 = slot 5.
  const RECT box = chart->legendBox();
  const int third = (box.right - box.left) / 3;
  POINT second{box.left + third + 20, box.top + 4};  // slot 1, the highest: country 4
  auto deleteGrayed = [&] { return (GetMenuState(GetMenu(host.handle()), 114, MF_BYCOMMAND) & MF_GRAYED) != 0; };
  EXPECT_EQ(chart->click(&second), 1);
  EXPECT_EQ(chart->selected(), 1);
  EXPECT_FALSE(deleteGrayed());
  EXPECT_EQ(SendMessage(host.places.GetHandle(), LB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(chart->click(&second), 1);
  EXPECT_EQ(chart->selected(), -1) << "a second click lets go";
  EXPECT_TRUE(deleteGrayed());
  POINT empty{box.left + 2 * third + 20, box.top + 20};  // slot 5
  chart->click(&empty);
  EXPECT_EQ(chart->selected(), 5);
  EXPECT_TRUE(deleteGrayed()) << "an empty slot has nothing to delete";
  POINT outside{box.left - 5, box.top + 4};
  EXPECT_EQ(chart->click(&outside), 0);

  // Slot 5 is still selected, so this click moves the selection to slot 1 and the deletion takes
  // country 4.
  chart->click(&second);
  chart->deleteSelected();
  EXPECT_EQ(Slots(), (std::vector<int>{1, 0, 0, 0, 0, 0}));
  chart->selectCountry(3);
  EXPECT_EQ(Slots(), (std::vector<int>{1, 3, 0, 0, 0, 0})) << "the freed slot takes the next country";
}

TEST_F(LineChartTest, TheCountriesOutliveTheChart) {
  Install({MakeSeries(1980, 1985, 1, Ids(1, 4), [](int row, int) { return float(row + 1); })});
  chart->selectCountry(3);
  host.DeleteChart();
  // Country 3 was added after the defaults 1 and 4, so it is remembered at index 2. A chart that
  // only worked out its defaults again would lose it.
  EXPECT_EQ(RememberedLineCountries[2], 3);
  chart = host.ShowLineChart();
  EXPECT_EQ(Slots(), (std::vector<int>{1, 4, 3, 0, 0, 0}));
}

TEST_F(LineChartTest, TwentyYearsAreMarkedEveryThirdYear) {
  Install({MakeSeries(1982, 2001, 1, Ids(1, 3), [](int row, int j) { return float(row + j + 1); })});
  chart->draw();
  const RECT plot = chart->plotArea();
  const float spacing = float(plot.right - plot.left - 4) / 19;
  for (int k = 0; k < 20; ++k) {
    const POINT dot = app_test::OnScreen(host.handle(), plot.left + int(spacing * float(k)), plot.bottom + 4);
    // A white pixel below the plot is a mark. It is expected at k = 0, 3 and so on to 18, the
    // years 1982 to 2000, and nowhere between.
    EXPECT_EQ(app_test::ScreenColour(dot.x, dot.y) == RGB(255, 255, 255), k % 3 == 0) << "year " << 1982 + k;
  }
  EXPECT_EQ(IsChartDrawn(), 1);
}

TEST(LineChartYears, TwoDigitLabels) {
  const std::pair<int, const char*> cases[] = {{1999, "99"}, {2000, "00"}, {2001, "01"}, {1905, "05"}};
  for (const auto& [year, text] : cases) {
    char out[8];
    FormatLineChartYear(year, out, sizeof out);
    EXPECT_STREQ(out, text) << year;
  }
}

}  // namespace
