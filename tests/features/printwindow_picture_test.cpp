// The window print of a main window in the statistics mode (a line chart over a small set): the
// page's picture box holds the window's client area as the screen shows it, read through the
// program palette; the printed page is kept as a picture (build/screenshots/print-window.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "features/printing.h"
#include "imaging/palette.h"
#include "stats/linechart.h"
#include "stats/statdata.h"
#include "support/build16.h"
#include "support/print_fixture.h"
#include "support/stats_chart_host.h"
#include "support/stats_fixture.h"

namespace {

using namespace print_test;

class MainWindowPictureTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    install = std::make_unique<stats_test::StatInstall>();
    host = std::make_unique<stats_test::ChartHost>();
  }
  // The window and the set go before the print folder they were made in.
  void TearDown() override {
    host.reset();
    install.reset();
    PrintTest::TearDown();
  }
  std::unique_ptr<stats_test::StatInstall> install;
  std::unique_ptr<stats_test::ChartHost> host;
};

TEST_F(MainWindowPictureTest, ThePrintedPageHoldsTheWindowAsTheScreenShowsIt) {
  if (Is16BitBuild()) GTEST_SKIP() << "the 16-bit build prints its window through the band printer (tests/win16)";
  statwriter::Set set;
  set.statistics = {stats_test::MakeSeries(1970, 1995, 1, stats_test::CountryIds(6), [](int row, int j) { return float((row + 2) * 7 + j * (row + 1)); },
                                           "Sample Figures")};
  set.categories[1] = {1};
  set.credit = "Figures made up for the tests.";
  ASSERT_TRUE(install->InstallWithPlaces(set));
  ASSERT_TRUE(host->Open());
  host->ChooseStatistic(1);
  LineChart* chart = host->ShowLineChart();
  for (CountryID c : {51, 53, 55}) chart->selectCountry(c);
  chart->draw();
  pt::RunUntilIdle();
  KeepA4(DMORIENT_PORTRAIT);

  HWND window = host->handle();
  PrinterSetup& kept = KeptPrinterSetup();
  pt::RunStepsWhenIdle({PressOk});
  EXPECT_EQ(PrintWindowAsDib(window, TheProgramPalette.handle, &kept.devMode, &kept.devNames), 1);
  EXPECT_EQ(pt::StepsLeft(), 0);
  pt::RunUntilIdle();
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  const std::vector<uint32_t> screen = pt::ReadRegion(origin.x, origin.y, 632, 472);

  const std::vector<Page> pages = Pages();
  ASSERT_EQ(pages.size(), 1u);
  const Page& p = pages[0];
  ASSERT_EQ(p.w, 2330);
  // Each sampled window pixel at its place in the box (150, 150)-(2030, 1485), white around it.
  int same = 0, sampled = 0;
  for (int y = 4; y < 472; y += 12)
    for (int x = 4; x < 632; x += 12) {
      const int px = 150 + int((x + 0.5) * 1880 / 632), py = 150 + int((y + 0.5) * 1335 / 472);
      same += p.At(px, py) == (screen[size_t(y) * 632 + size_t(x)] & 0xFFFFFF);
      ++sampled;
    }
  EXPECT_GT(same, sampled * 95 / 100) << same << " of " << sampled;
  for (const POINT at : {POINT{140, 800}, POINT{2040, 800}, POINT{1000, 140}, POINT{1000, 1495}})
    EXPECT_EQ(p.At(at.x, at.y), kWhite) << at.x << ", " << at.y;

  // The page at a quarter of its size.
  std::vector<uint32_t> small;
  const int sw = p.w / 4, sh = p.h / 4;
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) small.push_back(p.At(x * 4 + 2, y * 4 + 2));
  const fs::path pictures = fs::path(ORBEL_BINARY_DIR) / "screenshots";
  fs::create_directories(pictures);
  EXPECT_TRUE(plat::backend::WritePng((pictures / "print-window.png").string(), small.data(), sw, sw, sh));
}

}  // namespace
