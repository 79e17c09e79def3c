// The printed pages of the charts on the platform's file printer, read back as pictures: the line
// chart's page with its bands and credit line, the ranking table 37 rows a page with its ranks
// running on, a Cancel that ends the pages quietly, and the shaded globe's coloured picture and
// legend with its fitted fonts. Then Print Chart as the user gives it: each chart in a job of its
// own on the printer chosen, the job's Cancel, and a job that cannot open.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "features/printing.h"
#include "globe/colouring.h"
#include "globe/places.h"
#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "platform/png.h"
#include "platform/print.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "stats/linechart.h"
#include "stats/rankingchart.h"
#include "stats/shadedchart.h"
#include "stats/statdata.h"
#include "support/app_frame_fixture.h"
#include "support/build16.h"
#include "support/error_trap.h"
#include "support/print_fixture.h"
#include "support/rc_support.h"
#include "support/stats_chart_host.h"
#include "support/stats_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;
using stats_test::CountryIds;
using stats_test::MakeSeries;

struct Page {
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  uint32_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
  int Count(int x0, int y0, int x1, int y1, uint32_t colour) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += at(x, y) == colour;
    return n;
  }
  int Ink(int x0, int y0, int x1, int y1) const {
    return (x1 - x0) * (y1 - y0) - Count(x0, y0, x1, y1, 0xFFFFFFu);
  }
};

class ChartPrintTest : public app_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    out_ = (fs::temp_directory_path() / ("orbel-stats-print-" + std::to_string(getpid()))).string();
    fs::remove_all(out_);
    fs::create_directories(out_);
    print_test::UseFilePrinter(out_);
  }
  void TearDown() override {
    ReleasePrinterDC();
    FreePrinterSetup();
    print_test::LeaveFilePrinter();
    fs::remove_all(out_);
    FrameworkTest::TearDown();
  }
  void Install(std::vector<statwriter::Series> series) {
    statwriter::Set set;
    set.statistics = std::move(series);
    for (size_t i = 1; i <= set.statistics.size(); ++i) set.categories[1].push_back(int(i));
    set.credit = "Figures made up for the tests.";
    ASSERT_TRUE(install.InstallWithPlaces(set));
    ASSERT_TRUE(host.Open());
    host.ChooseStatistic(1);
  }
  // The installation's palette tables, which the shaded globe's colour ramp is built from.
  void CopyPaletteTables() {
    for (const char* table : {"orbelpal.sts", "paltable.sts"})
      fs::copy_file(fs::path(ORBEL_BINARY_DIR) / "install" / "stats" / table, install.Folder() / "stats" / table,
                    fs::copy_options::overwrite_existing);
  }
  // A document of the pages `draw` prints after the job's first page.
  std::vector<Page> Print(const std::string& name, const std::function<void(HDC)>& draw) {
    HDC dc = print_test::DefaultPrinter();
    DOCINFO di{};
    di.cbSize = sizeof di;
    di.lpszDocName = name.c_str();
    EXPECT_GT(StartDoc(dc, &di), 0);
    EXPECT_GT(StartPage(dc), 0);
    draw(dc);
    EndPage(dc);
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    std::vector<Page> pages;
    for (int n = 1;; ++n) {
      Page p;
      if (!plat::backend::ReadPng(out_ + "/" + name + "-page" + std::to_string(n) + ".png", &p.px, &p.w, &p.h)) break;
      pages.push_back(std::move(p));
    }
    return pages;
  }
  // The pages of every document the file printer wrote, in the order of their names; the folder
  // is emptied for the next print.
  std::vector<Page> WrittenPages(int* documents = nullptr) {
    std::vector<std::string> pngs;
    int pdfs = 0;
    for (const auto& e : fs::directory_iterator(out_)) {
      if (e.path().extension() == ".png") pngs.push_back(e.path().string());
      if (e.path().extension() == ".pdf") ++pdfs;
    }
    std::sort(pngs.begin(), pngs.end());
    std::vector<Page> pages;
    for (const std::string& png : pngs) {
      Page p;
      if (plat::backend::ReadPng(png, &p.px, &p.w, &p.h)) pages.push_back(std::move(p));
    }
    for (const auto& e : fs::directory_iterator(out_)) fs::remove(e.path());
    if (documents) *documents = pdfs;
    return pages;
  }
  std::string out_;
  stats_test::StatInstall install;
  stats_test::ChartHost host;
};

TEST_F(ChartPrintTest, TheLineChartPageHasItsAxesBandsAndCreditLine) {
  Install({MakeSeries(1980, 2000, 1, CountryIds(6), [](int row, int j) { return float((row + 1) * 10 + j); })});
  LineChart* chart = host.ShowLineChart();
  chart->draw();  // the plot's picture exists once the chart has drawn
  int drawn = 0;
  const std::vector<Page> pages = Print("line", [&](HDC dc) { drawn = chart->printPage(dc); });
  EXPECT_EQ(drawn, 1);
  ASSERT_EQ(pages.size(), 1u);
  const Page& p = pages[0];
  // The bands of slot 0 (red) and 1 (green) run unbroken after 1992, as solid bands on paper.
  EXPECT_GT(p.Count(0, 0, p.w, p.h, 0xFF0000u), 30);
  EXPECT_GT(p.Count(0, 0, p.w, p.h, 0x00FF00u), 30);
  // The title above the plot, the value labels left of it and the credit line at the foot.
  EXPECT_GT(p.Ink(0, 0, p.w, p.h / 6), 0);
  EXPECT_GT(p.Ink(0, p.h / 6, p.w / 8, p.h * 3 / 4), 0);
  EXPECT_GT(p.Ink(0, p.h * 9 / 10, p.w, p.h), 20) << "the credit line";
  EXPECT_EQ(p.at(p.w - 2, p.h / 2), 0xFFFFFFu);
  // The red band starts at the plot's left edge, where the first year's dot is: it lines up.
  const RECT plot = chart->plotArea();
  const double scale = double(p.w) / 426;  // the 426 x 480 layout kept square on the page
  int firstRed = p.w;
  for (int y = int(plot.top * scale); y < int(plot.bottom * scale); ++y)
    for (int x = 0; x < firstRed; ++x)
      if (p.at(x, y) == 0xFF0000u) firstRed = x;
  EXPECT_NEAR(firstRed, plot.left * scale, 3 * scale);
}

TEST_F(ChartPrintTest, RankingPagesHold37RowsAndRunTheirRanksOn) {
  Install({MakeSeries(1992, 1992, 1, CountryIds(37), [](int row, int) { return float(100 - row); }),
           MakeSeries(1992, 1992, 1, CountryIds(38), [](int row, int) { return float(100 - row); })});
  RankingChart* chart = host.ShowRankingChart();
  int printed = 0;
  std::vector<Page> pages = Print("ranking37", [&](HDC dc) { printed = chart->printPages(dc, nullptr); });
  EXPECT_EQ(printed, 1);
  EXPECT_EQ(pages.size(), 1u);

  host.ChooseStatistic(2);
  pages = Print("ranking38", [&](HDC dc) { printed = chart->printPages(dc, nullptr); });
  EXPECT_EQ(printed, 2);
  ASSERT_EQ(pages.size(), 2u);
  // The second page: the title, one row whose bar reaches right of the middle, the credit line.
  const Page& second = pages[1];
  const int r = second.h * 100 / 8140;
  EXPECT_GT(second.Ink(0, 0, second.w, r * 2), 0) << "the title";
  const int barX = second.w / 2 + 32 + 4;
  int barRows = 0;
  for (int y = 0; y < second.h * 9 / 10; ++y) barRows += second.at(barX, y) == 0x000000u;
  EXPECT_GT(barRows, r / 2) << "one bar";
  EXPECT_LT(barRows, 2 * r) << "and only one";
  EXPECT_GT(second.Ink(0, second.h * 9 / 10, second.w, second.h), 20) << "the credit line on each page";
}

TEST_F(ChartPrintTest, ACancelledJobEndsItsPagesQuietly) {
  Install({MakeSeries(1992, 1992, 1, CountryIds(80), [](int row, int) { return float(100 - row); })});
  RankingChart* chart = host.ShowRankingChart();
  int printed = 0;
  ErrorTrap trap;
  int asked = 0;
  Print("cancelled", [&](HDC dc) { printed = chart->printPages(dc, [&] { return ++asked > 1; }); });
  EXPECT_EQ(printed, 1) << "three pages' rows, cancelled after the first";
  EXPECT_TRUE(trap.boxes().empty());
}

// A flat picture of CountryIDs: 51, 52 and 53 side by side between two bands outside the countries.
void WritePrintPicture(const fs::path& folder) {
  HGLOBAL dib = NewDib(8, 120, 60);
  auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  std::vector<uint8_t*> rows(60);
  BuildDibRowTable(h, rows.data());
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x) rows[size_t(y)][x] = uint8_t(y < 15 || y >= 45 ? kNoPositionCountry : 51 + x / 40);
  GlobalUnlock(dib);
  fs::create_directories(folder / "dibs");
  EXPECT_TRUE(SaveDibFile((folder / "dibs" / "cntryprn.bmp").c_str(), dib));
  GlobalFree(dib);
}

TEST_F(ChartPrintTest, TheGlobePageColoursThePictureAsTheGlobeAndTracesTheCoasts) {
  Install({MakeSeries(1992, 1992, 1, {51, 53, 54}, [](int row, int) { return float(row * 10 + 10); })});
  WritePrintPicture(install.Folder());
  // The ramp, as the screen's colouring of the globe builds it before anything is printed (the
  // chart builds it as it is made, when the colouring is not the statistics' already).
  CopyPaletteTables();
  GlobeChart* chart = host.ShowGlobeChart();
  host.ChooseStatistic(1);
  chart->setLogScale(0);
  ResetProgramPalette();
  LoadProgramPalette();
  theCountryColouring.marker = 0;
  BuildStatisticsRamp();
  int drawn = 0;
  const std::vector<Page> pages = Print("globe", [&](HDC dc) { drawn = chart->printPage(dc); });
  EXPECT_EQ(drawn, 1);
  ASSERT_EQ(pages.size(), 1u);
  const Page& p = pages[0];
  const RGBQUAD* ramp = theCountryColouring.rampColours;
  auto colour = [&](int index) { return uint32_t(ramp[index].rgbRed) << 16 | uint32_t(ramp[index].rgbGreen) << 8 | ramp[index].rgbBlue; };
  // 51 the lowest (index 2), 53 the middle (128), 52 without data white; the band outside the
  // countries white with its edge in black.
  ASSERT_NE(colour(2), 0u);
  ASSERT_NE(colour(128), 0u);
  const int picture = p.Count(0, 0, p.w, p.h, colour(2));
  const int middle = p.Count(0, 0, p.w, p.h, colour(128));
  EXPECT_GT(picture, p.w * p.w / 200) << "a third of the picture";
  EXPECT_GT(middle, p.w * p.w / 200);
  EXPECT_GT(p.Count(0, 0, p.w, p.h, 0x000000u), p.w) << "the traced edge and the texts";
  EXPECT_LT(p.Count(0, 0, p.w, p.h, 0x000000u), p.w * p.w / 20) << "only the edge of the area outside";
  // The legend's 23 boxes in the ramp's colours, the no-data box white in its black frame.
  const int u = p.w / 27;
  EXPECT_GT(p.Count(0, 0, p.w, p.h, colour(2 * u * 255 / (25 * u))), u * 32);
  EXPECT_GT(p.Count(0, 0, p.w, p.h, colour(24 * u * 255 / (25 * u))), u * 32);
  EXPECT_GT(p.Ink(0, p.h * 9 / 10, p.w, p.h), 20) << "the credit line";

  fs::remove(install.Folder() / "dibs" / "cntryprn.bmp");
  ErrorTrap trap;
  Print("no picture", [&](HDC dc) { drawn = chart->printPage(dc); });
  EXPECT_EQ(drawn, 0);
  EXPECT_EQ(trap.firstText().rfind("Cannot load globe bitmap", 0), 0u) << trap.firstText();
  ResetProgramPalette();
}

TEST_F(ChartPrintTest, FontsAreFittedToTheirShareOfThePage) {
  HDC printer = print_test::DefaultPrinter();
  ASSERT_NE(printer, nullptr);
  const int width = GetDeviceCaps(printer, HORZRES);
  HFONT title = CreatePrintTitleFont(printer);
  const int w = TextWidthInFont(printer, "Gross", title);
  EXPECT_GE(w, width * 8 / 100);
  EXPECT_LE(w, width * 12 / 100);
  DeleteObject(title);
  // A text whose width never lands in the band: twenty rounds, doubling the height each time; a
  // height too small to change: the first round's font.
  struct Case {
    const char* sample;
    LONG height, fitted;
  } cases[] = {{"", -1, -(1 << 19)}, {"Gross", -1, -1}};
  for (const Case& c : cases) {
    LOGFONT f{};
    f.lfHeight = c.height;
    std::strcpy(f.lfFaceName, "Arial");
    HFONT font = FitFontToWidth(printer, c.sample, &f, 10);
    EXPECT_NE(font, nullptr) << '"' << c.sample << '"';
    EXPECT_EQ(f.lfHeight, c.fitted) << '"' << c.sample << '"';
    DeleteObject(font);
  }
  EXPECT_EQ(FitFontToWidth(printer, nullptr, nullptr, 10), nullptr);
  EXPECT_EQ(TextWidthInFont(printer, "Gross", nullptr), 0);
  DeleteDC(printer);
}

// ---- Print Chart ------------------------------------------------------------------------------------

TEST_F(ChartPrintTest, PrintChartPutsTheShownChartInAJobOfItsOwn) {
  if (Is16BitBuild()) GTEST_SKIP() << "the 16-bit build runs its chart jobs on the band printer (tests/win16)";
  Install({MakeSeries(1980, 2000, 1, CountryIds(6), [](int row, int j) { return float((row + 1) * 10 + j); }),
           MakeSeries(1992, 1992, 1, CountryIds(38), [](int row, int) { return float(100 - row); })});
  ErrorTrap trap;
  OrbelWin* window = MainWindowObject;
  // The first Print Chart asks for the printer; the job's box is gone and the window usable after.
  LineChart* line = host.ShowLineChart();
  line->draw();
  pt::RunStepsWhenIdle({[] { pt::PressButton(pt::OpenDialog(), IDOK); }});
  EXPECT_EQ(PrintStatisticsChart(window), 1);
  EXPECT_EQ(pt::StepsLeft(), 0);
  int documents = 0;
  std::vector<Page> pages = WrittenPages(&documents);
  EXPECT_EQ(documents, 1);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_GT(pages[0].Count(0, 0, pages[0].w, pages[0].h, 0xFF0000u), 30) << "slot 0's band";
  EXPECT_TRUE(IsWindowEnabled(host.handle()));
  EXPECT_EQ(pt::OpenDialog(), nullptr);

  // The ranking table of 38 countries on two pages, on the printer kept from the first print.
  host.ShowRankingChart()->paint(nullptr);
  host.ChooseStatistic(2);
  EXPECT_EQ(PrintStatisticsChart(window), 1);
  pages = WrittenPages(&documents);
  EXPECT_EQ(documents, 1);
  EXPECT_EQ(pages.size(), 2u);

  // The shaded globe without its flat world picture: the message, the job ended, nothing drawn.
  host.ShowGlobeChart();
  host.ChooseStatistic(2);
  fs::remove(install.Folder() / "dibs" / "cntryprn.bmp");
  EXPECT_EQ(PrintStatisticsChart(window), 0);
  EXPECT_EQ(trap.firstText().rfind("Cannot load globe bitmap", 0), 0u) << trap.firstText();
  EXPECT_TRUE(IsWindowEnabled(host.handle()));
  EXPECT_EQ(pt::OpenDialog(), nullptr);
  WrittenPages();

  // The scatter chart has no printed form.
  host.ShowScatterChart();
  EXPECT_EQ(PrintStatisticsChart(window), 0);
  EXPECT_TRUE(WrittenPages(&documents).empty());
  EXPECT_EQ(documents, 0);
}

TEST_F(ChartPrintTest, TheJobsCancelEndsARankingPrintQuietly) {
  if (Is16BitBuild()) GTEST_SKIP() << "the 16-bit build runs its chart jobs on the band printer (tests/win16)";
  Install({MakeSeries(1992, 1992, 1, CountryIds(80), [](int row, int) { return float(100 - row); })});
  RankingChart* chart = host.ShowRankingChart();
  host.ChooseStatistic(1);
  chart->paint(nullptr);  // as the window's paint has it drawn
  // Where the job's box shows its Cancel over the main window.
  const POINT cancel = print_test::JobCancelPoint(host.handle());
  ErrorTrap trap;
  // The click waits behind the Print dialog's OK until the job's abort procedure takes it.
  pt::RunStepsWhenIdle({[cancel] {
    pt::PressButton(pt::OpenDialog(), IDOK);
    pt::Click(cancel.x, cancel.y);
  }});
  EXPECT_EQ(PrintStatisticsChart(MainWindowObject), 1) << "a page was drawn";
  EXPECT_EQ(IsPrintCancelled(), 1);
  int documents = 0;
  EXPECT_TRUE(WrittenPages(&documents).empty());
  EXPECT_EQ(documents, 0) << "the document is aborted";
  EXPECT_TRUE(trap.boxes().empty()) << trap.firstText();
  EXPECT_TRUE(IsWindowEnabled(host.handle()));
}

TEST_F(ChartPrintTest, AJobThatCannotOpenPrintsNothingAndAnswers0) {
  if (Is16BitBuild()) GTEST_SKIP() << "the 16-bit build runs its chart jobs on the band printer (tests/win16)";
  Install({MakeSeries(1980, 2000, 1, CountryIds(6), [](int row, int j) { return float((row + 1) * 10 + j); })});
  WritePrintPicture(install.Folder());
  CopyPaletteTables();  // the shaded globe builds its ramp as it is made
  struct Case {
    const char* name;
    std::function<Chart*()> show;
  } cases[] = {
      {"line", [&]() -> Chart* { return host.ShowLineChart(); }},
      {"globe", [&]() -> Chart* { return host.ShowGlobeChart(); }},
      {"ranking", [&]() -> Chart* { return host.ShowRankingChart(); }},
  };
  for (const Case& c : cases) {
    Chart* chart = c.show();
    host.ChooseStatistic(1);
    chart->draw();
    HDC printer = print_test::DefaultPrinter();
    {
      // A program without the job's box: the job cannot open.
      orbel::test::ScopedRcScript bare("1 RCDATA BEGIN 0 END\n");
      HINSTANCE own = AppInstance;
      AppInstance = bare.module();
      EXPECT_EQ(chart->print(printer), 0) << c.name;
      AppInstance = own;
    }
    int documents = 0;
    EXPECT_TRUE(WrittenPages(&documents).empty()) << c.name;
    EXPECT_EQ(documents, 0) << c.name;
    EXPECT_EQ(chart->print(nullptr), 0) << c.name;
    DeleteDC(printer);
  }
}

}  // namespace
