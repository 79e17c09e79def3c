// The statistics charts printed by the 16-bit build: each Print Chart asks for the printer, the
// ranking table's pages each begin and end themselves, a Cancel ends the job quietly, and a
// printer that fails to start the document answers 0 and says so.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program.h"
#include "features/dibprint.h"
#include "features/printing.h"
#include "platform/kernel.h"
#include "platform/print.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "stats/linechart.h"
#include "stats/rankingchart.h"
#include "support/app_frame_fixture.h"
#include "support/error_trap.h"
#include "support/print_fixture.h"
#include "support/stats_chart_host.h"
#include "support/stats_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;
using stats_test::CountryIds;
using stats_test::MakeSeries;

int Count(const std::vector<std::string>& calls, const char* call) {
  return int(std::count(calls.begin(), calls.end(), call));
}

void PressOk() { pt::PressButton(pt::OpenDialog(), IDOK); }

class ChartPrint16Test : public app_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    out_ = (fs::temp_directory_path() / ("orbel-stats-print16-" + std::to_string(getpid()))).string();
    fs::remove_all(out_);
    fs::create_directories(out_);
    print_test::UseFilePrinter(out_, false);
    // The ranking table of 80 countries: three pages.
    statwriter::Set stats;
    stats.statistics = {MakeSeries(1980, 2000, 1, CountryIds(6), [](int row, int j) { return float((row + 1) * 10 + j); }),
                        MakeSeries(1992, 1992, 1, CountryIds(80), [](int row, int) { return float(100 - row); })};
    stats.categories[1] = {1, 2};
    stats.credit = "Figures made up for the tests.";
    ASSERT_TRUE(install.InstallWithPlaces(stats));
    ASSERT_TRUE(host.Open());
    host.ChooseStatistic(1);
    plat::print::ClearPrintCalls();
  }
  void TearDown() override {
    ReleasePrinterDC();
    FreePrinterSetup();
    print_test::LeaveFilePrinter();
    fs::remove_all(out_);
    EXPECT_TRUE(plat::kernel::LiveProcInstances().empty());
    FrameworkTest::TearDown();
  }
  int Documents() {
    int pdfs = 0;
    for (const auto& e : fs::directory_iterator(out_)) pdfs += e.path().extension() == ".pdf";
    for (const auto& e : fs::directory_iterator(out_)) fs::remove(e.path());
    return pdfs;
  }
  RankingChart* Ranking() {
    RankingChart* chart = host.ShowRankingChart();
    host.ChooseStatistic(2);
    chart->paint(nullptr);  // as the window's paint has it drawn
    return chart;
  }
  std::string out_;
  stats_test::StatInstall install;
  stats_test::ChartHost host;
};

TEST_F(ChartPrint16Test, EveryChartPrintAsksForThePrinterAndEachRankingPageIsItsOwn) {
  LineChart* line = host.ShowLineChart();
  line->draw();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    pt::RunStepsWhenIdle({PressOk});
    EXPECT_EQ(PrintStatisticsChart(MainWindowObject), 1);
    EXPECT_EQ(pt::StepsLeft(), 0) << "the Print dialog was shown";
    EXPECT_EQ(KeptPrinterSetup().printerDC, nullptr);
  }
  std::vector<std::string> calls = plat::print::PrintCalls();
  EXPECT_EQ(Count(calls, "NEWFRAME"), 2);
  EXPECT_EQ(Count(calls, "EndDoc"), 2);
  EXPECT_EQ(Documents(), 2);

  plat::print::ClearPrintCalls();
  Ranking();
  pt::RunStepsWhenIdle({PressOk});
  EXPECT_EQ(PrintStatisticsChart(MainWindowObject), 1);
  calls = plat::print::PrintCalls();
  EXPECT_EQ(Count(calls, "StartPage"), 3);
  EXPECT_EQ(Count(calls, "EndPage"), 3);
  EXPECT_EQ(Count(calls, "EndDoc"), 1);
  EXPECT_EQ(Count(calls, "NEWFRAME"), 0);
  EXPECT_EQ(Documents(), 1);
  EXPECT_TRUE(IsWindowEnabled(host.handle()));
}

TEST_F(ChartPrint16Test, CancelEndsTheRankingJobQuietlyAndAFailedStartIsReported) {
  Ranking();
  // Where the job's box shows its Cancel over the main window.
  const POINT cancel = print_test::JobCancelPoint(host.handle());
  ErrorTrap trap;
  // The click waits behind the Print dialog's OK until the job's abort procedure takes it.
  pt::RunStepsWhenIdle({[cancel] {
    PressOk();
    pt::Click(cancel.x, cancel.y);
  }});
  EXPECT_EQ(PrintStatisticsChart(MainWindowObject), 1);
  EXPECT_EQ(IsBandPrintCancelled(), 1);
  EXPECT_TRUE(trap.boxes().empty()) << trap.firstText();
  const std::vector<std::string> calls = plat::print::PrintCalls();
  EXPECT_LT(Count(calls, "StartPage"), 3) << "the pages stop at the Cancel";
  EXPECT_EQ(calls.back(), "EndDoc");
  EXPECT_EQ(Documents(), 0);
  EXPECT_TRUE(IsWindowEnabled(host.handle()));

  // A printer that cannot start the document.
  plat::print::SetFileDriver({.fail_start_doc = true});
  std::string box;
  pt::RunStepsWhenIdle({PressOk, [&box] {
                          box = pt::BoxText(pt::OpenDialog());
                          PressOk();
                        }});
  EXPECT_EQ(PrintStatisticsChart(MainWindowObject), 0);
  EXPECT_EQ(pt::StepsLeft(), 0);
  EXPECT_EQ(box, "Error during STARTDOC.");
  EXPECT_EQ(Documents(), 0);
}

}  // namespace
