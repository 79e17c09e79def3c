// The scatter chart: the years and countries two statistics share, the flags' places and the
// click that finds one, and the message for statistics without a common year.
#include "stats/scatter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "stats/shadedchart.h"
#include "stats/statdata.h"
#include "support/app_frame_fixture.h"
#include "support/stats_chart_host.h"
#include "support/stats_fixture.h"

namespace {

using stats_test::MakeSeries;

class ScatterChartTest : public app_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    SetChartYear(1992);
    SetYearResetState(0);
    statwriter::Set set;
    set.statistics = {
        // 1: 1970-1990 by 5; 2: 1970-1990 by 2 (1970, 1980 and 1990 in common with 1).
        MakeSeries(1970, 1990, 5, {1, 2, 3, 327, 328}, [](int row, int j) { return float(row * 100 + j); }),
        MakeSeries(1970, 1990, 2, {2, 3, 5, 327, 328}, [](int row, int j) { return float(row * 10 + j + 1); }),
        // 3: far apart in value, for the flags' places; 4: years no other statistic has.
        MakeSeries(1990, 1991, 1, {1, 2, 3}, [](int row, int) { return float(row * row * 50); }),
        MakeSeries(1950, 1955, 5, {1, 2, 3}, [](int row, int) { return float(row + 1); }),
    };
    set.categories[1] = {1, 2, 3, 4};
    ASSERT_TRUE(install.InstallWithPlaces(set));
    ASSERT_TRUE(host.Open());
  }
  // y is chosen in the main list and x in the second one, once the chart is there to be told.
  // Linear scales keep distances on the plot proportional to the values.
  void Show(int y, int x) {
    host.ChooseStatistic(y);
    chart = host.ShowScatterChart();
    chart->setLogScale(0, 0);
    ChooseX(x);
  }
  // The row is found by its item data, so the list's order does not matter. LB_SETCURSEL sends the
  // parent no notice, which is why the chart is told directly.
  void ChooseX(int statNo) {
    HWND list = host.secondStatistics->GetHandle();
    const LRESULT rows = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT r = 0; r < rows; ++r)
      if (SendMessage(list, LB_GETITEMDATA, WPARAM(r), 0) == statNo) {
        SendMessage(list, LB_SETCURSEL, WPARAM(r), 0);
        chart->selectSecondStatistic(statNo);
        return;
      }
    ADD_FAILURE() << "no row for " << statNo;
  }
  stats_test::StatInstall install;
  stats_test::ChartHost host;
  ScatterChart* chart = nullptr;
};

TEST_F(ScatterChartTest, TheChartTakesTheYearsAndCountriesBothStatisticsHave) {
  Show(2, 1);
  // Steps of 5 and of 2 from 1970 meet every 10 years. Countries 2, 3, 327 and 328 are in both
  // statistics, and the limit then takes 328 out.
  EXPECT_EQ(chart->commonYearList(), (std::vector<int32_t>{1970, 1980, 1990}));
  EXPECT_EQ(chart->commonYearStep(), 10);
  EXPECT_EQ(chart->commonCountries(), (std::vector<int16_t>{2, 3, 327})) << "groups from 328 are never plotted";
  EXPECT_EQ(host.yearBar->getCount(), 3);
  EXPECT_EQ(chart->isShowingData(), 1);
  EXPECT_EQ(chart->hasCountry(3), 1);
  EXPECT_EQ(chart->hasCountry(5), 0);
  float x = 0, y = 0;
  host.MoveYearBar(1);
  EXPECT_EQ(chart->shownYear(), 1980);
  EXPECT_EQ(GetChartYear(), 1980);
  // The same year has a different index in each series: 1980 is j = 2 by fives and j = 5 by twos.
  // That gives 2 x 100 + 2 = 202 and 1 x 10 + 5 + 1 = 16.
  ASSERT_EQ(chart->getCountryXY(3, &x, &y), 1);
  EXPECT_EQ(x, 202) << "statistic 1, row 2, 1980";
  EXPECT_EQ(y, 16) << "statistic 2, row 1, 1980";
}

TEST_F(ScatterChartTest, AClickWithinElevenPixelsOfAFlagFindsIt) {
  Show(3, 3);
  // The flags that hitTest() and click() look through are placed by painting, so this comes first.
  // Statistic 3 gives 0, 50 and 200, and country 1 is plotted in spite of its 0.
  chart->paint(nullptr);
  ASSERT_EQ(chart->plotted().size(), 3u);
  auto* middle = static_cast<PlottedCountry*>(chart->plotted().elementAt(1));
  EXPECT_EQ(middle->country, 2);
  // The places list as the statistics mode fills it: country 2 on its second row.
  SendMessage(host.places.GetHandle(), LB_RESETCONTENT, 0, 0);
  for (int c = 1; c <= 3; ++c) {
    const std::string name = "place " + std::to_string(c);
    const LRESULT row = SendMessage(host.places.GetHandle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendMessage(host.places.GetHandle(), LB_SETITEMDATA, WPARAM(row), c);
  }
  // The limit is inclusive: 11 pixels from the flag's point is a hit and 12 is not.
  POINT close{middle->x + 11, middle->y};
  EXPECT_EQ(chart->hitTest(close), middle);
  POINT beyond{middle->x + 12, middle->y};
  EXPECT_EQ(chart->hitTest(beyond), nullptr);
  EXPECT_EQ(chart->click(&close), 1);
  EXPECT_EQ(SendMessage(host.places.GetHandle(), LB_GETCURSEL, 0, 0), 1);
  POINT outside{10, 10};
  EXPECT_EQ(chart->click(&outside), 0);
}

TEST_F(ScatterChartTest, OneStatisticOnBothAxesPlotsTheDiagonal) {
  Show(3, 3);
  chart->paint(nullptr);
  const RECT plot = chart->plotArea();
  for (uint32_t i = 0; i < chart->plotted().size(); ++i) {
    auto* p = static_cast<PlottedCountry*>(chart->plotted().elementAt(i));
    const double along = double(p->x - plot.left) / (plot.right - plot.left);
    // Screen y grows downwards, so height is measured from the plot's bottom. The tolerance of
    // 0.01 leaves room for places rounded to whole pixels.
    const double up = double(plot.bottom - p->y) / (plot.bottom - plot.top);
    EXPECT_NEAR(along, up, 0.01) << "country " << p->country;
  }
  EXPECT_EQ(IsChartDrawn(), 1);
}

TEST_F(ScatterChartTest, NoCommonYearShows1992AndItsMessage) {
  // Statistic 4 has only 1950 and 1955, and statistic 1 starts in 1970. The year bar still keeps
  // one position.
  Show(4, 1);
  EXPECT_EQ(chart->isShowingData(), 0);
  EXPECT_EQ(GetChartYear(), 1992);
  EXPECT_EQ(host.yearBar->getCount(), 1);
  EXPECT_EQ(chart->cannotDisplayMessage(), "These statistics have no years in common.");
  chart->paint(nullptr);
  EXPECT_EQ(IsChartDrawn(), 0);
  EXPECT_EQ(chart->print(nullptr), 0) << "the scatter chart prints nothing";
}

TEST(PlottedCountries, HashAndOrder) {
  PlottedCountry a(3, 100, 200), b(4, 100, 200);
  EXPECT_STREQ(a.isA().name(), "DudoDerad: Plotted Country");
  // The arithmetic wraps at 32 bits: 3 x 0xFFFF0001 is 0xFFFD0003, and less 0x10000 it is
  // 0xFFFC0003. XOR with y in the upper half and x in the lower, 0x00C80064, gives 0xFF340067.
  EXPECT_EQ(a.hash(), (3u * 0xFFFF0001u - 65536u) ^ (200u << 16 | 100u));
  // Both flags are at the same place, so the country number decides: 3 comes before 4.
  EXPECT_EQ(a.less(b), 1);
  EXPECT_EQ(b.less(a), 0);
}

}  // namespace
