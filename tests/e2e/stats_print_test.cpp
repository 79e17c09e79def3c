// Statistics and printing as a person meets them, through the whole program on the test
// installation: the four charts from the Statistics menu, each drawn in more than one colour and
// kept as a picture; Logarithmic Scale off and on again giving the first picture back; a statistic
// created from two others; the ranking table printed on its pages of 37 rows; Print Setup turned to
// landscape, a window print on one landscape page with ink in its picture box, and a print
// cancelled in "Printing..." that leaves no file and the program answering at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/program.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "stats/chart.h"
#include "stats/statdata.h"
#include "support/e2e_fixture.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;
using orbel::e2e::Check;
using orbel::e2e::CheckScreenPicture;
using orbel::e2e::Program;
using orbel::e2e::Queue;
using orbel::e2e::Queued;
using orbel::test::CommandOutput;
using orbel::test::PdfInfo;

constexpr int kRankingList = 29;
constexpr int kJobCancel = 1051;  // the Cancel of the "Printing..." box (dialog 188)

// The documents the file printer wrote, by name.
std::vector<fs::path> Documents() {
  std::vector<fs::path> pdfs;
  std::error_code error;
  const char* printed = std::getenv("ORBEL_PRINT_FOLDER");
  for (const auto& e : fs::directory_iterator(printed ? printed : "", error))
    if (e.path().extension() == ".pdf") pdfs.push_back(e.path());
  std::sort(pdfs.begin(), pdfs.end());
  return pdfs;
}

// A page of a PDF rendered by pdftoppm at `dpi` as grey levels.
struct Grey {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  int At(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};
Grey RenderPage(const fs::path& pdf, int dpi) {
  Grey g;
  const std::string pgm = CommandOutput("pdftoppm -gray -r " + std::to_string(dpi) + " -f 1 -l 1 '" + pdf.string() + "' 2>/dev/null");
  int max = 0, used = 0;
  if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &g.w, &g.h, &max, &used) != 3 || max != 255) return Grey{};
  const size_t start = static_cast<size_t>(used) + 1;
  if (pgm.size() < start + size_t(g.w) * size_t(g.h)) return Grey{};
  g.px.assign(pgm.begin() + static_cast<long>(start), pgm.begin() + static_cast<long>(start) + g.w * g.h);
  return g;
}

// The different colours of a rectangle of the client area.
size_t Colours(int x, int y, int w, int h) {
  const POINT at = orbel::e2e::ClientOnScreen(x, y);
  const std::vector<uint32_t> px = pt::ReadRegion(at.x, at.y, w, h);
  return std::set<uint32_t>(px.begin(), px.end()).size();
}

// The chart area: the globe chart's globe, or the area the other charts draw over the background.
size_t ChartColours() { return Colours(32, 77 - (SmallScreen ? CaptionMenuHeight : 0), 360, 380); }

int ChartKind() { return MainWindowObject && MainWindowObject->chart ? MainWindowObject->chart->kind() : -1; }

// ---- statistics ----------------------------------------------------------------------------------

struct Charts {
  std::vector<uint32_t> first;  // the globe chart as it opened
  int rows = 0;                 // the ranking table's rows
};
Charts charts;

void Statistics(Program& p) {
  p.Menu({"&Contents", kModeStatistics});
  p.Step("the globe chart", [] {
    Check(MainWindowObject->modeParameters.mode == kModeStatistics, "the Contents menu opens the statistics");
    Check(ChartKind() == kGlobeChartKind, "the statistics open on the globe chart");
    Check(ChartColours() > 8, "the globe chart is drawn in many colours (" + std::to_string(ChartColours()) + ")");
    CheckScreenPicture("work-stats-globe");
    charts.first = pt::ReadScreen();
  });
  // Logarithmic Scale off and on: another picture, then the first one back.
  p.Menu({"S&tatistics", "L&ogarithmic Scale"});
  p.Step("the linear scale", [] {
    Check(pt::ReadScreen() != charts.first, "Logarithmic Scale off shades the globe chart otherwise");
  });
  p.Menu({"S&tatistics", "L&ogarithmic Scale"});
  p.Step("the logarithmic scale again", [] {
    Check(pt::ReadScreen() == charts.first, "Logarithmic Scale on again gives the first picture back");
  });
  // The other three charts from the menu, and the globe chart again.
  struct Shown {
    const char* item;
    int kind;
    const char* picture;
  };
  for (const Shown& s : {Shown{"&Line Chart", kLineChartKind, "work-stats-line"},
                         Shown{"&Scatter Chart", kScatterChartKind, "work-stats-scatter"},
                         Shown{"&Ranking Table", kRankingChartKind, "work-stats-ranking"}}) {
    p.Menu({"S&tatistics", s.item});
    p.Step(s.picture, [s] {
      Check(ChartKind() == s.kind, std::string(s.picture) + ": the Statistics menu shows its chart (" +
                                       std::to_string(ChartKind()) + ")");
      Check(ChartColours() > 2, std::string(s.picture) + ": the chart is drawn in more than one colour (" +
                                    std::to_string(ChartColours()) + ")");
      CheckScreenPicture(s.picture);
    });
  }
  // The ranking table printed: the Print dialog of the first chart print, then its pages.
  p.Step("the ranking table's rows", [] {
    HWND list = GetDlgItem(MainWindowHandle, kRankingList);
    charts.rows = list ? static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0)) : 0;
    Check(charts.rows > 37, "the ranking table holds more rows than a page (" + std::to_string(charts.rows) + ")");
  });
  p.Menu({"&File", "Print &Chart..."}, "Print");
  p.Step("OK in the Print dialog", Queued([] {
           HWND dialog = pt::OpenDialog();
           Check(dialog != nullptr, "the first chart print asks for the printer");
           if (dialog) pt::PressButton(dialog, IDOK);
         }));
  p.Step("the ranking table's pages", [] {
    Check(pt::OpenDialog() == nullptr, "the chart print leaves no dialog open");
    const std::vector<fs::path> pdfs = Documents();
    Check(pdfs.size() == 1, "Print Chart writes one document (" + std::to_string(pdfs.size()) + ")");
    if (pdfs.size() != 1) return;
    const int pages = (charts.rows + 36) / 37;
    const std::string shown = PdfInfo(pdfs[0], "Pages");
    Check(shown == std::to_string(pages), "the ranking table of " + std::to_string(charts.rows) + " rows prints on " +
                                              std::to_string(pages) + " pages (" + shown + ")");
  });
  // A statistic made from two others: the dialog's own proposal, OK, and the chart shows it.
  p.Menu({"S&tatistics", "&Globe Chart"});
  p.Step("the globe chart again", [] {
    Check(ChartKind() == kGlobeChartKind, "the Statistics menu gives the globe chart back");
  });
  p.Menu({"S&tatistics", "&Create Statistic"}, "Create Statistic");
  p.Step("OK in Create Statistic", Queued([] {
           HWND dialog = pt::OpenDialog();
           Check(dialog && pt::Caption(dialog) == "Create Statistic", "Create Statistic opens its dialog");
           if (dialog) pt::PressButton(dialog, IDOK);
         }));
  p.Step("the created statistic", [] {
    Check(pt::OpenDialog() == nullptr, "OK closes the Create Statistic dialog");
    char name[300] = "";
    GetStatisticName(name, sizeof name, -1);
    Check(GetCreatedStatistic() != nullptr && std::string(name).find(" / ") != std::string::npos,
          std::string("the created statistic is the quotient of the two proposed (") + name + ")");
    Check(MainWindowObject->chart && MainWindowObject->chart->isShowingData(), "the chart shows the created statistic");
    Check(ChartColours() > 8, "the created statistic's globe chart is drawn in many colours");
    CheckScreenPicture("work-stats-created");
  });
  p.Exit();
}

TEST(Statistics, FourChartsTheLogarithmicScaleACreatedStatisticAndTheRankingTablePrinted) {
  orbel::e2e::Run(Statistics);
}

// ---- printing ------------------------------------------------------------------------------------

void Printing(Program& p) {
  p.Menu({"&File", "P&rint Setup..."}, "Print Setup");
  p.Step("Landscape", Queued([] {
           HWND dialog = pt::OpenDialog();
           Check(dialog != nullptr, "Print Setup opens its dialog");
           if (dialog) pt::PressButton(dialog, 1057);
         }));
  p.Step("OK in Print Setup", Queued([] {
           HWND dialog = pt::OpenDialog();
           Check(dialog && IsDlgButtonChecked(dialog, 1057), "Landscape is chosen");
           if (dialog) pt::PressButton(dialog, IDOK);
         }));
  p.Menu({"&File", "&Print..."}, "Print");
  p.Step("OK in the Print dialog", Queued([] {
           HWND dialog = pt::OpenDialog();
           Check(dialog != nullptr, "Print opens the Print dialog");
           if (dialog) pt::PressButton(dialog, IDOK);
         }));
  p.Step("the printed page", [] {
    Check(pt::OpenDialog() == nullptr, "the print leaves no dialog open");
    const std::vector<fs::path> pdfs = Documents();
    Check(pdfs.size() == 1, "Print writes one document (" + std::to_string(pdfs.size()) + ")");
    if (pdfs.size() != 1) return;
    Check(PdfInfo(pdfs[0], "Pages") == "1", "the window prints on one page");
    double w = 0, h = 0;
    const std::string size = PdfInfo(pdfs[0], "Page size");
    Check(std::sscanf(size.c_str(), "%lf x %lf", &w, &h) == 2 && w > h, "the page is landscape (" + size + ")");
    // Ink inside the picture box (half an inch in, three quarters as high as wide), none outside.
    const Grey page = RenderPage(pdfs[0], 20);
    Check(page.w > page.h && page.w > 100, "the page renders (" + std::to_string(page.w) + " x " + std::to_string(page.h) + ")");
    if (page.w <= 100) return;
    int inside = 0, insideInk = 0, outsideInk = 0;
    const int margin = 10, boxW = page.w - 2 * margin, boxH = std::min(page.h - 2 * margin, boxW * 3 / 4);
    for (int y = 0; y < page.h; ++y)
      for (int x = 0; x < page.w; ++x) {
        const bool ink = page.At(x, y) < 200;
        const bool in = x >= margin + 1 && x < margin + boxW - 1 && y >= margin + 1 && y < margin + boxH - 1;
        const bool out = x < margin - 1 || x > margin + boxW + 1 || y < margin - 1 || y > margin + boxH + 1;
        if (in) ++inside, insideInk += ink;
        if (out) outsideInk += ink;
      }
    Check(insideInk > inside / 2, "the picture box holds the window's ink (" + std::to_string(insideInk) + " of " +
                                      std::to_string(inside) + ")");
    Check(outsideInk == 0, "no ink outside the picture box (" + std::to_string(outsideInk) + ")");
  });
  // Print again, and Cancel in "Printing...": the click waits behind the Print dialog's OK until
  // the job's abort procedure takes it.
  p.Menu({"&File", "&Print..."}, "Print");
  p.Step("OK, then Cancel in Printing...", Queued([] {
           HWND dialog = pt::OpenDialog();
           Check(dialog != nullptr, "Print opens the Print dialog again");
           if (!dialog) return;
           // Where the job's box shows its Cancel: the box made and gone again before the job opens it.
           HWND probe = CreateDialog(GetAppInstance(), MAKEINTRESOURCE(188), MainWindowHandle,
                                     [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; });
           Check(probe != nullptr, "the job's box can be made");
           if (!probe) return;
           const POINT cancel = pt::CenterOf(GetDlgItem(probe, kJobCancel));
           DestroyWindow(probe);
           pt::PressButton(dialog, IDOK);
           pt::Click(cancel.x, cancel.y);
         }));
  p.Step("the cancelled print", Queued([] {
           Check(pt::OpenDialog() == nullptr, "the cancelled job leaves no box open");
           Check(Documents().size() == 1, "a cancelled print leaves no second file (" +
                                              std::to_string(Documents().size()) + ")");
           Check(IsWindowEnabled(MainWindowHandle), "the main window takes input again");
           // At once: the next click on the menu bar opens its menu.
           orbel::e2e::ClickMenuBar("&File");
         }));
  p.Step("the File menu at once", Queued([] {
           Check(pt::OpenMenuLevels() >= 1, "the program answers a click at once after the cancel");
           Check(orbel::e2e::ClickOpenMenuItem("E&xit"), "the File menu has Exit");
         }));
}

TEST(Printing, PrintSetupLandscapeAWindowPrintOnOnePageAndACancelledPrint) { orbel::e2e::Run(Printing); }

}  // namespace
