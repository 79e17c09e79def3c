// Statistics and printing as a person meets them, in-process through WinMain on the test
// installation: the four charts from the Statistics menu, each drawn in more than one colour and
// kept as a picture; Logarithmic Scale off and on again giving the first picture back; a statistic
// created from two others; the ranking table printed on its pages of 37 rows; Print Setup turned to
// landscape, a window print on one landscape page with ink in its picture box, and a print
// cancelled in "Printing..." that leaves no file and the program answering at once.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "e2e/work_steps.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "stats/chart.h"
#include "stats/statdata.h"
#include "support/mainwin_fixture.h"

namespace {

using namespace e2e_work;

constexpr int kRankingList = 29;
constexpr UINT kCreateStatistic = 3201, kLogScale = 3202, kGlobeChart = 3203, kLineChart = 3204,
               kRankingTable = 3205, kScatterChart = 3206;
constexpr int kJobCancel = 1051;  // the Cancel of the "Printing..." box (dialog 188)

fs::path printed;  // where the file printer puts the documents

// The documents the file printer wrote, by name.
std::vector<fs::path> Documents() {
  std::vector<fs::path> pdfs;
  std::error_code error;
  for (const auto& e : fs::directory_iterator(printed, error))
    if (e.path().extension() == ".pdf") pdfs.push_back(e.path());
  std::sort(pdfs.begin(), pdfs.end());
  return pdfs;
}

// What a command prints on its standard output.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[512];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}
// A field of pdfinfo's answer ("Pages", "Page size"), "" when it has none.
std::string PdfInfo(const fs::path& pdf, const std::string& field) {
  const std::string info = Output("pdfinfo '" + pdf.string() + "' 2>/dev/null");
  const size_t at = info.find(field + ":");
  if (at == std::string::npos) return "";
  size_t from = info.find_first_not_of(' ', at + field.size() + 1);
  return info.substr(from, info.find('\n', from) - from);
}

// A page of a PDF rendered by pdftoppm at `dpi` as grey levels.
struct Grey {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  int At(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};
Grey RenderPage(const fs::path& pdf, int dpi) {
  Grey g;
  const std::string pgm = Output("pdftoppm -gray -r " + std::to_string(dpi) + " -f 1 -l 1 '" + pdf.string() + "' 2>/dev/null");
  int max = 0, used = 0;
  if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &g.w, &g.h, &max, &used) != 3 || max != 255) return Grey{};
  const size_t start = static_cast<size_t>(used) + 1;
  if (pgm.size() < start + size_t(g.w) * size_t(g.h)) return Grey{};
  g.px.assign(pgm.begin() + static_cast<long>(start), pgm.begin() + static_cast<long>(start) + g.w * g.h);
  return g;
}

// The different colours of a rectangle of the client area.
size_t Colours(int x, int y, int w, int h) {
  const POINT at = OnScreen(POINT{x, y});
  const std::vector<uint32_t> px = pt::ReadRegion(at.x, at.y, w, h);
  return std::set<uint32_t>(px.begin(), px.end()).size();
}

// The chart area: the globe chart's globe, or the area the other charts draw over the background.
size_t ChartColours() { return Colours(32, 77 - (SmallScreen ? CaptionMenuHeight : 0), 360, 380); }

int ChartKind() { return MainWindowObject && MainWindowObject->chart ? MainWindowObject->chart->kind() : -1; }

// Answers every dialog the print command opens with OK, one a step, until none is open.
void AddAnswerPrintDialogs(int most) {
  for (int i = 0; i < most; ++i)
    Steps().Add([] {
      if (HWND dialog = pt::OpenDialog()) pt::PressButton(dialog, IDOK);
    });
}

// ---- statistics ----------------------------------------------------------------------------------

struct Charts {
  std::vector<uint32_t> first;  // the globe chart as it opened
  int rows = 0;                 // the ranking table's rows
};
Charts charts;

void TheStatisticsRun(const fs::path& user) {
  orbel::test::RoadFolder folder;
  HINSTANCE module = StartRun(folder, user);

  Steps().Add([] { ClickMenuBar("&Contents"); });
  Steps().Add([] { ClickOpenMenuCommand(kModeStatistics); });
  Steps().Add([] {
    Check(MainWindowObject->modeParameters.mode == kModeStatistics, "the Contents menu opens the statistics");
    Check(ChartKind() == kGlobeChartKind, "the statistics open on the globe chart");
    Check(ChartColours() > 8, "the globe chart is drawn in many colours (" + std::to_string(ChartColours()) + ")");
    CheckScreen("work-stats-globe.png");
    charts.first = pt::ReadScreen();
    ClickMenuBar("S&tatistics");
  });
  // Logarithmic Scale off and on: another picture, then the first one back.
  Steps().Add([] { ClickOpenMenuCommand(kLogScale); });
  Steps().Add([] {
    Check(pt::ReadScreen() != charts.first, "Logarithmic Scale off shades the globe chart otherwise");
    ClickMenuBar("S&tatistics");
  });
  Steps().Add([] { ClickOpenMenuCommand(kLogScale); });
  Steps().Add([] {
    const std::vector<uint32_t> now = pt::ReadScreen();
    int differ = 0, minX = 9999, minY = 9999, maxX = -1, maxY = -1;
    for (size_t i = 0; i < now.size() && i < charts.first.size(); ++i)
      if (now[i] != charts.first[i]) {
        ++differ;
        const int x = int(i % 640), y = int(i / 640);
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    pt::SaveScreen("/tmp/h6-log2.png");
    Check(now == charts.first, "Logarithmic Scale on again gives the first picture back (" + std::to_string(differ) +
                                   " pixels in " + std::to_string(minX) + "," + std::to_string(minY) + "-" +
                                   std::to_string(maxX) + "," + std::to_string(maxY) + ")");
    ClickMenuBar("S&tatistics");
  });
  // The other three charts from the menu, and the globe chart again.
  struct Shown {
    UINT item;
    int kind;
    const char* picture;
  };
  for (const Shown& s : {Shown{kLineChart, kLineChartKind, "work-stats-line.png"},
                         Shown{kScatterChart, kScatterChartKind, "work-stats-scatter.png"},
                         Shown{kRankingTable, kRankingChartKind, "work-stats-ranking.png"}}) {
    Steps().Add([s] { ClickOpenMenuCommand(s.item); });
    Steps().Add([s] {
      Check(ChartKind() == s.kind, std::string(s.picture) + ": the Statistics menu shows its chart (" +
                                       std::to_string(ChartKind()) + ")");
      Check(ChartColours() > 2, std::string(s.picture) + ": the chart is drawn in more than one colour (" +
                                    std::to_string(ChartColours()) + ")");
      CheckScreen(s.picture);
      if (s.kind != kRankingChartKind) ClickMenuBar("S&tatistics");
    });
  }
  // The ranking table printed: the Print dialog of the first chart print, then its pages.
  Steps().Add([] {
    HWND list = GetDlgItem(MainWindowHandle, kRankingList);
    charts.rows = list ? static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0)) : 0;
    Check(charts.rows > 37, "the ranking table holds more rows than a page (" + std::to_string(charts.rows) + ")");
    ClickMenuBar("&File");
  });
  Steps().Add([] { ClickOpenMenuItem("Print &Chart..."); });
  AddAnswerPrintDialogs(2);
  Steps().Add([] {
    Check(pt::OpenDialog() == nullptr, "the chart print leaves no dialog open");
    const std::vector<fs::path> pdfs = Documents();
    Check(pdfs.size() == 1, "Print Chart writes one document (" + std::to_string(pdfs.size()) + ")");
    if (pdfs.size() != 1) return;
    const int pages = (charts.rows + 36) / 37;
    const std::string shown = PdfInfo(pdfs[0], "Pages");
    Check(shown == std::to_string(pages), "the ranking table of " + std::to_string(charts.rows) +
                                              " rows prints on " + std::to_string(pages) + " pages (" + shown + ")");
    ClickMenuBar("S&tatistics");
  });
  // A statistic made from two others: the dialog's own proposal, OK, and the chart shows it.
  Steps().Add([] { ClickOpenMenuCommand(kGlobeChart); });
  Steps().Add([] {
    Check(ChartKind() == kGlobeChartKind, "the Statistics menu gives the globe chart back");
    ClickMenuBar("S&tatistics");
  });
  Steps().Add([] { ClickOpenMenuCommand(kCreateStatistic); });
  Steps().Add([] {
    HWND dialog = pt::OpenDialog();
    Check(dialog != nullptr, "Create Statistic opens its dialog");
    if (dialog) pt::PressButton(dialog, IDOK);
  });
  Steps().Add([] {
    Check(pt::OpenDialog() == nullptr, "OK closes the Create Statistic dialog");
    char name[300] = "";
    GetStatisticName(name, sizeof name, -1);
    Check(GetCreatedStatistic() != nullptr && std::string(name).find(" / ") != std::string::npos,
          std::string("the created statistic is the quotient of the two proposed (") + name + ")");
    Check(MainWindowObject->chart && MainWindowObject->chart->isShowingData(), "the chart shows the created statistic");
    Check(ChartColours() > 8, "the created statistic's globe chart is drawn in many colours");
    CheckScreen("work-stats-created.png");
  });
  AddExitSteps();
  EndChild(WinMain(module, nullptr, const_cast<char*>(""), 1));
}

TEST(Statistics, FourChartsTheLogarithmicScaleACreatedStatisticAndTheRankingTablePrinted) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const orbel::test::ChildFolders folders;
  const fs::path user = fs::path(folders.path()) / "user";
  printed = user / "printed";
  EXPECT_EXIT(TheStatisticsRun(user), testing::ExitedWithCode(0), testing::IsEmpty());
}

// ---- printing ------------------------------------------------------------------------------------

POINT cancelAt{};

void ThePrintingRun(const fs::path& user) {
  orbel::test::RoadFolder folder;
  HINSTANCE module = StartRun(folder, user);

  AddMenuSteps("&File", {"P&rint Setup..."});
  Steps().Add([] {
    HWND dialog = pt::OpenDialog();
    Check(dialog != nullptr, "Print Setup opens its dialog");
    if (dialog) pt::PressButton(dialog, 1057);  // Landscape
  });
  Steps().Add([] {
    HWND dialog = pt::OpenDialog();
    Check(dialog && IsDlgButtonChecked(dialog, 1057), "Landscape is chosen");
    if (dialog) pt::PressButton(dialog, IDOK);
  });
  AddMenuSteps("&File", {"&Print..."});
  Steps().Add([] {
    HWND dialog = pt::OpenDialog();
    Check(dialog != nullptr, "Print opens the Print dialog");
    if (dialog) pt::PressButton(dialog, IDOK);
  });
  Steps().Add([] {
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
  AddMenuSteps("&File", {"&Print..."});
  Steps().Add([] {
    HWND dialog = pt::OpenDialog();
    Check(dialog != nullptr, "Print opens the Print dialog again");
    if (!dialog) return;
    HWND probe = CreateDialog(GetAppInstance(), MAKEINTRESOURCE(188), MainWindowHandle,
                              [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; });
    Check(probe != nullptr, "the job's box can be made");
    if (!probe) return;
    cancelAt = pt::CenterOf(GetDlgItem(probe, kJobCancel));
    DestroyWindow(probe);
    pt::PressButton(dialog, IDOK);
    pt::Click(cancelAt.x, cancelAt.y);
  });
  Steps().Add([] {
    Check(pt::OpenDialog() == nullptr && OtherWindows().empty(), "the cancelled job leaves no box open");
    Check(Documents().size() == 1, "a cancelled print leaves no second file (" + std::to_string(Documents().size()) + ")");
    Check(IsWindowEnabled(MainWindowHandle), "the main window takes input again");
    // At once: the next click on the menu bar opens its menu.
    ClickMenuBar("&File");
  });
  Steps().Add([] {
    Check(pt::OpenMenuLevels() >= 1, "the program answers a click at once after the cancel");
    ClickOpenMenuItem("E&xit");
  });
  EndChild(WinMain(module, nullptr, const_cast<char*>(""), 1));
}

TEST(Printing, PrintSetupLandscapeAWindowPrintOnOnePageAndACancelledPrint) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const orbel::test::ChildFolders folders;
  const fs::path user = fs::path(folders.path()) / "user";
  printed = user / "printed";
  EXPECT_EXIT(ThePrintingRun(user), testing::ExitedWithCode(0), testing::IsEmpty());
}

}  // namespace
