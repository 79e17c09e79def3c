// The ranking table: its rows in order without zeros, no data or regional totals, the row drawing
// with bars either way, the message for one ranked country, and the selection across years.
#include "stats/rankingchart.h"

#include <gtest/gtest.h>

#include "stats/statdata.h"
#include "support/app_frame_fixture.h"
#include "support/stats_chart_host.h"
#include "support/stats_fixture.h"

namespace {

using stats_test::MakeSeries;

class RankingChartTest : public app_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // The chart year belongs to the program and not to the chart, so it is set before the chart
    // opens; an earlier test may have left another.
    SetChartYear(1992);
    statwriter::Set set;
    // 1990 and 1992; in 1992 country 2 has 0, 3 no data and The World (330) the total.
    set.statistics = {
        MakeSeries(1990, 1992, 2, {1, 2, 3, 4, 5, 6, 330},
                   [](int row, int j) {
                     const float y1990[] = {1, 2, 3, 4, 5, 6, 100};
                     const float y1992[] = {5, 0, kNoData, 9, -3, 7, 1000};
                     return j == 0 ? y1990[row] : y1992[row];
                   }),
        MakeSeries(1992, 1992, 1, {1, 2, 3}, [](int row, int) { return row == 0 ? 4.0f : 0.0f; }),
        MakeSeries(1992, 1992, 1, {1, 2, 3}, [](int row, int) { return -float(row + 1); }),
    };
    set.categories[1] = {1, 2, 3};
    ASSERT_TRUE(install.InstallWithPlaces(set));
    ASSERT_TRUE(host.Open());
    host.ChooseStatistic(1);
    chart = host.ShowRankingChart();
  }
  std::vector<int> Countries() const {
    std::vector<int> ids;
    for (const RankingRow& r : chart->rankedRows()) ids.push_back(r.country);
    return ids;
  }
  stats_test::StatInstall install;
  stats_test::ChartHost host;
  RankingChart* chart = nullptr;
};

TEST_F(RankingChartTest, RowsRunFromTheLargestValueAndLeaveOutZerosNoDataAndTotals) {
  EXPECT_EQ(chart->shownYear(), 1992);
  // The values left in 1992 are 9, 7, 5 and -3: a negative value is ranked, while 0 gets no row.
  EXPECT_EQ(Countries(), (std::vector<int>{4, 6, 1, 5}));
  EXPECT_EQ(SendMessage(chart->listWindow(), LB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(chart->hasCountry(2), 1) << "listed, whatever its value";
  EXPECT_EQ(chart->hasCountry(9), 0);
  chart->paint(nullptr);
  EXPECT_TRUE(IsWindowVisible(chart->listWindow()));
  EXPECT_EQ(IsChartDrawn(), 1);

  // The bar's positions count the statistic's years, so 0 is 1990. The program's chart year moves
  // with it, and The World's 100 still gets no row.
  host.MoveYearBar(0);
  EXPECT_EQ(chart->shownYear(), 1990);
  EXPECT_EQ(GetChartYear(), 1990);
  EXPECT_EQ(Countries(), (std::vector<int>{6, 5, 4, 3, 2, 1}));
}

TEST_F(RankingChartTest, TheSelectedCountryStaysSelectedAcrossYears) {
  // The selection follows the country, not the row: country 6 is on row 1 in 1992 with 7 and on
  // row 0 in 1990 with 6.
  chart->selectListRow(1);  // country 6
  EXPECT_EQ(chart->selectedCountryId(), 6);
  host.MoveYearBar(0);
  EXPECT_EQ(SendMessage(chart->listWindow(), LB_GETCURSEL, 0, 0), 0) << "first in 1990";
  chart->selectCountry(2);
  EXPECT_EQ(SendMessage(chart->listWindow(), LB_GETCURSEL, 0, 0), 4);
  // Country 2 has 0 in 1992, so the selection is dropped rather than passed to another country.
  host.MoveYearBar(1);
  EXPECT_EQ(chart->selectedCountryId(), -1) << "country 2 has no row in 1992";
  EXPECT_EQ(SendMessage(chart->listWindow(), LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(RankingChartTest, OneRankedCountryShowsItsMessageInsteadOfTheList) {
  // Values of 4, 0 and 0 leave one row, and the message goes by ranked rows, not by the three
  // countries listed.
  host.ChooseStatistic(2);
  EXPECT_EQ(chart->rankedRows().size(), 1u);
  chart->paint(nullptr);
  EXPECT_FALSE(IsWindowVisible(chart->listWindow()));
  EXPECT_EQ(IsChartDrawn(), 0);
  EXPECT_EQ(chart->cannotDisplayMessage(),
            "There is only one time-series for this statistic. You cannot display this with a Ranking Chart. Try "
            "using a Line Chart.");
}

TEST_F(RankingChartTest, RowsDrawTheirBarsFromTheOriginEitherWay) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // The screen's DC is used because a new memory DC holds a monochrome bitmap and would give
  // another one. The height of 64 fits the four 16-pixel rows drawn below.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 64);
  SelectObject(dc, bitmap);
  auto pixel = [&](int x, int y) { return GetPixel(dc, x, y); };
  const COLORREF grey = RGB(192, 192, 192), black = RGB(0, 0, 0);
  chart->setLogScale(0);
  // Bars start at x 224 and are at most 63 pixels long, so 9 fills 224 to 286 and leaves 287 grey.
  chart->drawRow(dc, 0, 0, 0, false);  // 9, the largest: a bar of 63 to the right
  EXPECT_EQ(pixel(225, 8), black);
  EXPECT_EQ(pixel(224 + 62, 8), black);
  EXPECT_EQ(pixel(224 + 63, 8), grey);
  EXPECT_EQ(pixel(223, 8), grey);
  chart->drawRow(dc, 3, 0, 16, true);  // -3 on a selected row: leftwards, white on black
  EXPECT_EQ(pixel(223, 24), RGB(255, 255, 255));
  EXPECT_EQ(pixel(224 - 21, 24), RGB(255, 255, 255)) << "3 / 9 of 63";
  EXPECT_EQ(pixel(224 - 24, 24), black);

  // The quotient is 0.602, and 0.602 x 63 is 37.9, cut to 37.
  chart->setLogScale(1);  // log10(3 + 1) of log10(9 + 1): 37 pixels
  chart->drawRow(dc, 3, 0, 48, false);
  EXPECT_EQ(pixel(224 - 37, 56), black);
  EXPECT_EQ(pixel(224 - 38, 56), grey);

  chart->setLogScale(0);
  host.ChooseStatistic(3);
  // With no value above zero the largest size, 3, still sets the scale, and row 0 gets 1 / 3 of
  // 63, or 21 pixels.
  chart->drawRow(dc, 0, 0, 32, false);  // all negative: -1 of -3, a third of the bar
  EXPECT_EQ(pixel(223, 40), black);
  EXPECT_EQ(pixel(224 - 19, 40), black);
  EXPECT_EQ(pixel(224, 40), grey);
  // The DC goes first, because a bitmap cannot be deleted while it is selected into one.
  DeleteDC(dc);
  DeleteObject(bitmap);
  ReleaseDC(nullptr, screen);
}

}  // namespace
