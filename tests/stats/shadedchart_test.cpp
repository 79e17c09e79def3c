// The shaded globe: values to colour indexes on the linear, log and signed log scales, the table
// per CountryID with groups coloured first-wins, the year kept on the years with data, the
// automatic log scale and the messages in place of a statistic it cannot show.
#include "stats/shadedchart.h"

#include <gtest/gtest.h>

#include "app/program.h"
#include "globe/colouring.h"
#include "stats/statdata.h"
#include "support/app_frame_fixture.h"
#include "support/globe_places_fixture.h"
#include "support/stats_chart_host.h"
#include "support/stats_fixture.h"

namespace {

using stats_test::MakeSeries;

// A one-year statistic (1992) of the given countries and values.
statwriter::Series OneYear(std::vector<int16_t> ids, std::vector<float> values) {
  return MakeSeries(1992, 1992, 1, std::move(ids), [values](int row, int) { return values[size_t(row)]; });
}

class GlobeChartTest : public app_test::FrameworkTest {
 protected:
  void Install(std::vector<statwriter::Series> series) {
    statwriter::Set set;
    set.statistics = std::move(series);
    for (size_t i = 1; i <= set.statistics.size(); ++i) set.categories[1].push_back(int(i));
    globe_places_fixture::PlaceSet places = globe_places_fixture::StandardPlaces();
    places.groups[345 - 320] = {10, 11, 12};
    ASSERT_TRUE(install.InstallWithPlaces(set, &places));
    ASSERT_TRUE(host.Open());
    chart = host.ShowGlobeChart();
  }
  stats_test::StatInstall install;
  stats_test::ChartHost host;
  GlobeChart* chart = nullptr;
};

TEST_F(GlobeChartTest, ValuesTakeTheirRampIndexOnEachScale) {
  Install({OneYear({1, 2}, {0, 253}), OneYear({1, 2, 3}, {1, 10, 100}), OneYear({1, 2, 3, 4}, {-100, -1, 1, 100}),
           OneYear({1, 2}, {7, 7})});
  struct Case {
    int statistic, log;
    float value;
    int index;
  } cases[] = {
      {1, 0, 0, 2},      {1, 0, 253, 255},  {1, 0, 126.5f, 128}, {1, 0, 300, 255}, {1, 0, -5, 2},
      {2, 1, 1, 2},      {2, 1, 10, 128},   {2, 1, 100, 255},    {2, 1, 0, 2},
      // Both signs: 126 indexes for the negative logs, then zero, then the positive ones.
      {3, 1, 100, 255},  {3, 1, 1, 129},    {3, 1, 0, 129},      {3, 1, -1, 128},  {3, 1, -100, 2},
      {4, 0, 7, 0},  // nothing to shade
  };
  for (const Case& c : cases) {
    host.ChooseStatistic(c.statistic);
    chart->setLogScale(c.log);
    EXPECT_EQ(chart->valueToColourIndex(c.value), c.index) << "statistic " << c.statistic << ", value " << c.value;
  }
  host.ChooseStatistic(3);
  chart->setLogScale(1);
  EXPECT_EQ(ShadedScaleSpansZero(), 1);
  EXPECT_EQ(chart->negativeBand(), 126);
}

TEST_F(GlobeChartTest, TheTableColoursGroupsFirstWinsAndStoresGroup329AsCountry80) {
  // 345 expands to 10, 11 and 12; 11 comes first with its own value. 320 is the US states'.
  Install({MakeSeries(1990, 1992, 1, {11, 345, 80, 700, 330, 144, 320},
                      [](int row, int year) {
                        const float v[] = {100, 0, 50, 60, 5000, 10, 20};
                        return year == 1 ? kNoData : v[row];
                      })});
  host.ChooseStatistic(1);
  ASSERT_EQ(chart->getLogScale(), 0);
  const uint8_t* table = GetShadedStatsLookupTable();
  ASSERT_EQ(table, chart->colourIndexTable());
  EXPECT_EQ(table[11], 255);
  EXPECT_EQ(table[10], 2);
  EXPECT_EQ(table[12], 2);
  EXPECT_EQ(table[80], 128);
  EXPECT_EQ(table[144], 27);
  EXPECT_EQ(table[5], 52) << "a US state through its group";
  EXPECT_EQ(table[330], 1) << "regional totals colour nothing";
  EXPECT_EQ(table[200], 1);
  EXPECT_EQ(table[0], 1);

  float value = 0;
  EXPECT_EQ(chart->getCountryValue(329, &value), 1);
  EXPECT_EQ(value, 50);
  EXPECT_EQ(chart->hasCountry(329), 1);
  EXPECT_EQ(chart->hasCountry(345), 0) << "a value of 0 is no data here";
  EXPECT_EQ(chart->findCountryWithData(344), 144);
  EXPECT_EQ(chart->findCountryWithData(5), 320) << "a state without data: its parent";
  EXPECT_EQ(chart->findCountryWithData(200), 200);

  // The year bar offers the two years with data; a position beyond them is the last.
  EXPECT_EQ(host.yearBar->getCount(), 2);
  chart->yearChanged(99);
  EXPECT_EQ(chart->shownYear(), 1992);
  EXPECT_EQ(GetChartYear(), 1992);
  chart->yearChanged(0);
  EXPECT_EQ(chart->shownYear(), 1990);

  host.DeleteChart();
  EXPECT_NE(GetShadedStatsLookupTable(), table);
  EXPECT_EQ(GetShadedStatsLookupTable()[11], 1) << "no live chart: no data";
}

TEST_F(GlobeChartTest, TheChartOpenedOnAnEarlierChartsYearColoursThatYear) {
  // The chart loads the statistic's last year, then its bar goes to the charts' year: the
  // colours must be that year's, as the bar and the legend say.
  statwriter::Set set;
  set.statistics = {MakeSeries(1990, 1991, 1, {1, 2}, [](int row, int year) {
    return float(row == year ? 10 : 20);  // 1990: 10 and 20; 1991: 20 and 10
  })};
  set.categories[1] = {1};
  globe_places_fixture::PlaceSet places = globe_places_fixture::StandardPlaces();
  ASSERT_TRUE(install.InstallWithPlaces(set, &places));
  ASSERT_TRUE(host.Open());
  host.ChooseStatistic(1);
  SetChartYear(1990);
  ShadedStatsRecolourPending = 0;  // as when the shaded globe comes from the Contents menu
  chart = host.ShowGlobeChart();
  EXPECT_EQ(chart->shownYear(), 1990);
  const uint8_t* table = GetShadedStatsLookupTable();
  EXPECT_EQ(table[1], 2) << "country 1's 1990 value, the smallest";
  EXPECT_GE(table[2], 254) << "country 2's 1990 value, the largest";
}

TEST_F(GlobeChartTest, CountryIdsOutsideTheTableAreSkipped) {
  // On a true-colour screen the table's entries reach the country colours too: an id below 0 or
  // past the table's end must write neither the table nor the colours around them.
  Install({OneYear({-1, 1, -200, 2, 661, 700, 32767}, {50, 10, 50, 20, 50, 50, 50})});
  const int32_t oldBits = DisplayBitsPerPixel;
  DisplayBitsPerPixel = 32;
  const int32_t oldMarker = theCountryColouring.marker;
  theCountryColouring.marker = 0x5A5A5A5A;
  host.ChooseStatistic(1);
  chart->setLogScale(0);
  const uint8_t* table = GetShadedStatsLookupTable();
  EXPECT_EQ(table[1], 2);
  EXPECT_GT(table[2], 2);
  EXPECT_EQ(theCountryColouring.marker, 0x5A5A5A5A) << "the word before the country colours";
  for (int id = 3; id < kShadedStatsTableSize; ++id) EXPECT_EQ(table[id], 1) << id;
  theCountryColouring.marker = oldMarker;
  DisplayBitsPerPixel = oldBits;
}

TEST_F(GlobeChartTest, TheLogScaleFollowsEachNewStatistic) {
  Install({OneYear({1, 2, 3}, {-5, 1, 1e9f}), OneYear({1, 2}, {1, 400000}), OneYear({1, 2}, {0, 1e9f})});
  host.ChooseStatistic(1);
  EXPECT_EQ(chart->getLogScale(), 1);
  EXPECT_EQ(host.LogScaleChecked(), 1);
  host.ChooseStatistic(2);
  EXPECT_EQ(chart->getLogScale(), 0);
  EXPECT_EQ(host.LogScaleChecked(), 0);
  host.ChooseStatistic(3);
  EXPECT_EQ(chart->getLogScale(), 0) << "a minimum of 0 keeps the scale linear";
}

TEST_F(GlobeChartTest, AStatisticItCannotShowGetsItsMessage) {
  Install({MakeSeries(1990, 1991, 1, {1, 2}, [](int, int) { return kNoData; }), OneYear({4}, {3}),
           OneYear({1, 2}, {1, 2})});
  host.ChooseStatistic(1);
  EXPECT_EQ(chart->isShowingData(), 0);
  EXPECT_EQ(chart->cannotDisplayMessage(),
            "There are no valid years defined for this statistic. You cannot view this statistic at all.");
  host.ChooseStatistic(2);
  EXPECT_EQ(chart->cannotDisplayMessage(),
            "There is only one time-series for this statistic. You cannot usefully display this with a Globe Chart. "
            "Try using a Line Chart.");
  chart->draw();
  EXPECT_EQ(IsChartDrawn(), 0);
  EXPECT_EQ(app_test::ScreenColour(200, 180), RGB(0, 0, 0)) << "the message's black box";
  host.ChooseStatistic(3);
  chart->draw();
  EXPECT_EQ(chart->isShowingData(), 1);
  EXPECT_EQ(IsChartDrawn(), 1);
}

}  // namespace
