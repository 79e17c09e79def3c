// What the charts share: the chart year, the years with data, the axis-label clip, the cached
// background strip, the drawn flag and the message in place of a statistic lost to a damaged file.
#include "stats/chart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/program.h"
#include "imaging/bbits.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "stats/statdata.h"
#include "stats/linechart.h"
#include "stats/rankingchart.h"
#include "stats/shadedchart.h"
#include "support/app_frame_fixture.h"
#include "support/error_trap.h"
#include "support/stats_chart_host.h"
#include "support/stats_fixture.h"

namespace {

// The drawn flag as the program starts, before any test has drawn a chart.
const int kDrawnAtStart = IsChartDrawn();

TEST(ChartDrawn, TheFlagIsClearUntilAChartHasDrawn) { EXPECT_EQ(kDrawnAtStart, 0); }

// A statistic over 1980-1985 in place, values row-major by country.
struct OwnStatistic {
  Statistic s{};
  std::vector<int16_t> ids;
  std::vector<float> values;
  OwnStatistic(int countries, std::vector<float> v) : ids(size_t(countries), 4), values(std::move(v)) {
    s.firstYear = 1980;
    s.lastYear = 1985;
    s.yearStep = 1;
    s.countryCount = uint16_t(countries);
    s.countryIds = ids.data();
    s.values = values.data();
  }
};

TEST(ChartYear, SettingItAnswersTheYearItReplaces) {
  const int before = GetChartYear();
  EXPECT_EQ(SetChartYear(1975), before);
  EXPECT_EQ(GetChartYear(), 1975);
  EXPECT_EQ(SetChartYear(before), 1975);
}

TEST(YearsWithData, ZeroAndNoDataDoNotCount) {
  // Year indices: 0 all zero, 1 one value, 2 only no data, 3 a value, 4 zero and no data, 5 a value.
  OwnStatistic two(2, {0, 5, kNoData, 0, 0, 1,  //
                       0, 0, kNoData, 7, kNoData, 0});
  uint16_t* list = nullptr;
  int count = -1;
  EXPECT_EQ(ListYearsWithData(&two.s, &count, &list), 3);
  EXPECT_EQ(count, 3);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list[0], 1);
  EXPECT_EQ(list[1], 3);
  EXPECT_EQ(list[2], 5);
  std::free(list);

  OwnStatistic none(1, {0, 0, kNoData, 0, 0, kNoData});
  EXPECT_EQ(ListYearsWithData(&none.s, &count, &list), 0);
  EXPECT_EQ(list, nullptr) << "no list for no years";
  none.s.yearStep = 0;
  EXPECT_EQ(ListYearsWithData(&none.s, nullptr, nullptr), 0);
  EXPECT_EQ(ListYearsWithData(nullptr, &count, &list), 0);
}

class ChartScreen : public app_test::FrameworkTest {
 protected:
  void TearDown() override {
    DeleteChartBackground();
    SmallScreen = 0;
    CaptionMenuHeight = 0;
    FrameworkTest::TearDown();
  }
};

TEST_F(ChartScreen, TheAxisClipIsTheStripLeftOfTheGlobe) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 640, 480);
  SelectObject(dc, bitmap);
  for (int small : {0, 1}) {
    SmallScreen = small;
    CaptionMenuHeight = 38;
    ASSERT_EQ(SetAxisLabelClip(dc), 1);
    RECT box{};
    GetClipBox(dc, &box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 60);
    EXPECT_EQ(box.top, small ? 71 - 38 : 71);
    EXPECT_EQ(box.bottom, small ? 480 - 38 : 480);
    ASSERT_EQ(ClearChartClip(dc), 1);
    GetClipBox(dc, &box);
    EXPECT_EQ(box.right, 640);
  }
  EXPECT_EQ(SetAxisLabelClip(nullptr), 0);
  DeleteDC(dc);
  DeleteObject(bitmap);
  ReleaseDC(nullptr, screen);
}

TEST_F(ChartScreen, TheBackgroundStripIsKeptAndPutBack) {
  // An 8-bit picture whose column x has the palette entry x, rows from the top.
  HGLOBAL dib = NewDib(8, 64, 100);
  auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  auto* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<uint8_t*>(h) + h->biSize);
  for (int i = 0; i < 256; ++i) table[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0};
  std::vector<uint8_t*> rows(100);
  BuildDibRowTable(h, rows.data());
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 64; ++x) rows[size_t(y)][x] = uint8_t(x);
  SaveChartBackground(h, 32, 10, 54, 90);
  ASSERT_NE(GetChartBackground(), nullptr);

  HDC screen = GetDC(nullptr);
  HBITMAP target = CreateCompatibleBitmap(screen, 100, 100);
  RestoreChartBackground(target, 5, 7);
  HDC dc = CreateCompatibleDC(screen);
  SelectObject(dc, target);
  const COLORREF c = GetPixel(dc, 5 + 3, 7 + 40);  // picture column 35
  EXPECT_EQ(c, RGB(35 / 2, 255 - 35, 35));
  EXPECT_EQ(GetPixel(dc, 5 + 24, 7), RGB(0, 0, 0)) << "22 columns, kept 4-aligned";
  DeleteDC(dc);

  SaveChartBackground(h, 0, 0, 8, 8);  // replaces the kept strip
  DeleteChartBackground();
  EXPECT_EQ(GetChartBackground(), nullptr);
  RestoreChartBackground(target, 0, 0);  // nothing kept: nothing happens
  DeleteObject(target);
  ReleaseDC(nullptr, screen);
  GlobalUnlock(dib);
  GlobalFree(dib);
}

// A record the data file no longer holds whole: the error is reported once and can be continued,
// and each chart then shows its own message for a missing statistic: the line chart adds its own
// box and counts the missing statistic as one year.
class DamagedRecord : public app_test::FrameworkTest {
 protected:
  stats_test::StatInstall install;
  stats_test::ChartHost host;
};

TEST_F(DamagedRecord, EachChartShowsItsOwnMessageForTheLostStatistic) {
  statwriter::Set set;
  auto values = [](int row, int j) { return float(row * 10 + j + 1); };
  set.statistics = {stats_test::MakeSeries(1990, 1992, 1, {51, 52, 53}, values),
                    stats_test::MakeSeries(1990, 1992, 1, {51, 52, 53}, values)};
  set.categories[1] = {1, 2};
  ASSERT_TRUE(install.InstallWithPlaces(set));
  // Statistic 2 is the last record: the file ends three bytes early.
  std::filesystem::resize_file(install.DataFile(), std::filesystem::file_size(install.DataFile()) - 3);
  ErrorTrap trap;  // a chart may open on the remembered row, statistic 2
  ASSERT_TRUE(host.Open());
  const std::string noYears = "There are no valid years defined for this statistic. You cannot view this statistic at all.";
  struct Case {
    const char* name;
    std::function<Chart*()> show;
    std::function<std::string()> message;
    std::string expected;
    size_t boxes;
  } cases[] = {
      {"globe", [&] { return static_cast<Chart*>(host.ShowGlobeChart()); },
       [&] { return static_cast<GlobeChart*>(host.chart)->cannotDisplayMessage(); }, noYears, 1},
      {"line", [&] { return static_cast<Chart*>(host.ShowLineChart()); },
       [&] { return std::string(static_cast<LineChart*>(host.chart)->cannotDisplayMessage()); },
       "This statistic has data for only one year. You cannot display this with a Line Chart. Try a Shaded Map, "
       "Ranking or Scatter Chart.",
       2},
      {"ranking", [&] { return static_cast<Chart*>(host.ShowRankingChart()); },
       [&] { return static_cast<RankingChart*>(host.chart)->cannotDisplayMessage(); }, noYears, 1},
  };
  for (const Case& c : cases) {
    // Drawn as the window shows it: the chart's drawing and then a repaint.
    auto show = [&](Chart* chart) {
      chart->draw();
      InvalidateRect(host.handle(), nullptr, FALSE);
      plat::testing::RunUntilIdle();
    };
    Chart* chart = c.show();
    host.ChooseStatistic(1);
    show(chart);
    ASSERT_EQ(IsChartDrawn(), 1) << c.name;
    ASSERT_EQ(chart->isShowingData(), 1) << c.name;
    const size_t boxes = trap.boxes().size();
    host.ChooseStatistic(2);
    ASSERT_EQ(trap.boxes().size(), boxes + c.boxes) << c.name;
    EXPECT_NE(trap.boxes()[boxes].text.find("statdata.sts"), std::string::npos) << trap.boxes()[boxes].text;
    EXPECT_EQ(chart->isShowingData(), 0) << c.name;
    EXPECT_EQ(c.message(), c.expected) << c.name;
    show(chart);
    EXPECT_EQ(IsChartDrawn(), 0) << c.name << ": the message, not a chart";
  }
}

}  // namespace
