// The 16-bit build driven as a person drives it, in this process on the headless layer and a copy
// of the test installation: under Windows 3.1 it starts on the environmental globe with no
// warning, measures its Contents pictures for that version, changes to the physical globe, prints
// its window through the band printer, prints the statistics' globe chart twice and exits; its
// chart jobs print the ranking table page by page, stop at the job's Cancel, run one at a time and
// say when the printer cannot start the document; under Windows 95 dialog 225 comes before
// anything else, and the user's choice there decides the start and the next one. Each run is a
// child process of its own (a death test), so that the program's exit handlers run as at a real
// exit; the child reports what it found wrong on its error stream. The screenshots go to
// docs/screenshots and are compared with the reference pictures of tests/e2e/pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/errors.h"
#include "app/program.h"
#include "app/startup.h"
#include "features/dibprint.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "platform/kernel.h"
#include "platform/layer.h"
#include "platform/png.h"
#include "platform/print.h"
#include "platform/resource.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "resources/orbelids.h"
#include "stats/chart.h"
#include "stats/rankingchart.h"
#include "support/files.h"
#include "support/mainwin_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

// ---- what the child finds ---------------------------------------------------------------------------

using orbel::test::Check;
using orbel::test::EndChild;

// The steps run in order, each when the program has nothing left to do.
struct Steps {
  std::vector<std::function<void()>> list;
  size_t next = 0;
  bool Next() {
    if (next >= list.size()) {
      Check(false, "the program waited with every step done");
      PostQuitMessage(0);
      return true;
    }
    list[next++]();
    return true;
  }
};
Steps& TheSteps() {
  static Steps steps;
  return steps;
}
void Step(std::function<void()> step) { TheSteps().list.push_back(std::move(step)); }

// Input given from a step is only queued: the program's own loop takes it, as it takes a person's.
void Queued(const std::function<void()>& input) {
  pt::SetAutoRun(false);
  input();
  pt::SetAutoRun(true);
}

// The screenshot written to docs/screenshots and compared with its reference picture (a picture
// whose reference is missing is written there with ORBEL_UPDATE_PICTURES=1).
void Screenshot(const char* name, const std::vector<uint32_t>& pixels, int w, int h) {
  const std::string shot = std::string(ORBEL_SOURCE_DIR) + "/docs/screenshots/" + name;
  Check(plat::backend::WritePng(shot, pixels.data(), w, w, h), std::string("the screenshot ") + name + " is written");
  const pt::Comparison same =
      pt::ComparePixels(pixels, w, h, std::string(ORBEL_SOURCE_DIR) + "/tests/e2e/pictures/" + name, 8);
  Check(same.same, std::string(name) + " is its reference picture: " + same.message);
}
void ScreenshotOfScreen(const char* name) {
  Screenshot(name, pt::ReadScreen(), pt::ScreenWidth(), pt::ScreenHeight());
}

// The program's world in the child: the layer on a 640 x 480 screen on the 16-bit profile (under
// Windows 95 or not), the file printer writing its pages as pictures into the road folder, and the
// program's resources over the test installation.
HINSTANCE StartLayerAndProgram(bool underWindows95) {
  return orbel::test::StartWin16Program(underWindows95, true);
}

int RunProgram(HINSTANCE module) {
  SetErrorBoxFunction(orbel::test::RecordErrorBox);
  SetErrorEndHook(orbel::test::EndedByError);
  pt::SetIdleHook([] { return TheSteps().Next(); });
  return WinMain(module, nullptr, const_cast<char*>(""), 1);
}

// A road folder made by the test itself, so that it is removed although each child ends with
// _Exit; the children share it (and its orbel.ini), as the program's starts share their folder.
class Road16 : public testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child goes on from here, in this folder
    ASSERT_TRUE(folder.Enter("/tmp/orbel_e2e16_"));
  }
  // [Windows 95] "WarningDialog" as the folder's orbel.ini holds it, "(none)" when it is not there.
  static std::string WarningSetting() {
    return orbel::test::IniValue(orbel::test::FileBytes("orbel.ini"), "Windows 95", "WarningDialog").value_or("(none)");
  }
  orbel::test::RoadFolder folder;
};

// The Contents pictures as the main window measures them: 164 wide less 21, with 4 more for a
// system font under 18 pixels; under Windows 4.x (3.95 for a 16-bit program) 4 more, else less the
// menu's check-mark width.
void CheckContentsMeasured(bool windows4) {
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, GetStockObject(SYSTEM_FONT));
  TEXTMETRIC font{};
  GetTextMetrics(screen, &font);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  const int check = LOWORD(GetMenuCheckMarkDimensions());
  const int width = 164 + (windows4 ? 4 : -check) - 21 + (font.tmHeight < 18 ? 4 : 0);
  const unsigned heights[] = {29, 29, 29, 17, 17, 17, 17, 17, 17, 26, 29, 27};
  for (unsigned i = 0; i < 12; ++i) {
    MEASUREITEMSTRUCT item{};
    item.CtlType = ODT_MENU;
    item.itemData = i;
    item.itemWidth = 999;
    SendMessage(MainWindowHandle, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&item));
    Check(static_cast<int>(item.itemWidth) == width && item.itemHeight == heights[i],
          "Contents picture " + std::to_string(i) + " measures " + std::to_string(item.itemWidth) + " x " +
              std::to_string(item.itemHeight) + ", not " + std::to_string(width) + " x " + std::to_string(heights[i]));
  }
}

// The position of a command in a menu, -1 when it has none.
int PositionOf(HMENU menu, UINT command) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i)
    if (GetMenuItemID(menu, i) == command) return i;
  return -1;
}

// The pages of the one document the file printer wrote.
std::vector<std::vector<uint32_t>> PrintedPages(int* w, int* h) {
  std::vector<std::vector<uint32_t>> pages;
  std::vector<fs::path> documents;
  for (const auto& e : fs::directory_iterator("pages"))
    if (e.path().extension() == ".pdf") documents.push_back(e.path());
  Check(documents.size() == 1, std::to_string(documents.size()) + " documents printed, not 1");
  if (documents.size() != 1) return pages;
  const std::string stem = documents[0].string().substr(0, documents[0].string().size() - 4);
  for (int n = 1;; ++n) {
    std::vector<uint32_t> px;
    if (!plat::backend::ReadPng(stem + "-page" + std::to_string(n) + ".png", &px, w, h)) break;
    pages.push_back(std::move(px));
  }
  return pages;
}

// The rows of the client area the window print copies: 472, less the caption and the menu bar on
// the small screen, whose layout moves up by them.
int CopiedRows() { return 472 - (SmallScreen ? CaptionMenuHeight : 0); }

// The printed page against the window: the page's picture is the window's client area, 632 wide,
// stretched into one box of white paper.
void CheckPrintedWindow(const std::vector<uint32_t>& window) {
  const int rows = CopiedRows();
  plat::print::ClearPrintCalls();
  int w = 0, h = 0;
  const std::vector<std::vector<uint32_t>> pages = PrintedPages(&w, &h);
  Check(pages.size() == 1, std::to_string(pages.size()) + " pages printed, not 1");
  if (pages.size() != 1) return;
  const std::vector<uint32_t>& page = pages[0];
  int left = w, top = h, right = -1, bottom = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((page[size_t(y) * w + x] & 0xFFFFFF) != 0xFFFFFF) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  Check(right > left && bottom > top, "the page holds a picture");
  if (right <= left || bottom <= top) return;
  const int bw = right + 1 - left, bh = bottom + 1 - top;
  int same = 0, sampled = 0;
  for (int y = 3; y < rows; y += 9)
    for (int x = 3; x < 632; x += 9) {
      const int px = left + int((x + 0.5) * bw / 632), py = top + int((y + 0.5) * bh / rows);
      same += (page[size_t(py) * w + px] & 0xFFFFFF) == (window[size_t(y) * 632 + x] & 0xFFFFFF);
      ++sampled;
    }
  Check(same > sampled * 95 / 100,
        "the printed picture is the window (" + std::to_string(same) + " of " + std::to_string(sampled) + " samples)");
  Check(bottom < h / 2 + h / 4, "the picture lies in the upper part of the page");
  // The page at a quarter of its size.
  std::vector<uint32_t> small;
  for (int y = 0; y < h / 4; ++y)
    for (int x = 0; x < w / 4; ++x) small.push_back(page[size_t(y * 4 + 2) * w + x * 4 + 2]);
  Screenshot("win16-print-window.png", small, w / 4, h / 4);
}

// ---- under Windows 3.1 -------------------------------------------------------------------------------------

void TheRoadUnderWindows31() {
  HINSTANCE module = StartLayerAndProgram(false);
  static std::vector<uint32_t> window;

  // No warning: the first wait finds the main window on the environmental globe.
  Step([] {
    Check(GetVersion() == 0x06160A03u, "the 16-bit platform is Windows 3.10");
    Check(MainWindowObject != nullptr && IsWindowVisible(MainWindowHandle), "the main window shows first");
    Check(pt::OpenDialog() == nullptr && FindWindow(nullptr, "3D Orbel Warning") == nullptr, "no warning shows");
    if (!MainWindowObject) return;
    Check(MainWindowObject->modeParameters.mode == 2000, "the program starts on the environmental globe");
    CheckContentsMeasured(false);
    ScreenshotOfScreen("win16-main.png");
    Queued([] { pt::PressKey('C', false, false, true); });
  });
  // The physical globe from the Contents menu.
  Step([] {
    Check(pt::OpenMenuLevels() >= 1, "Alt+C opens the Contents menu");
    Queued([] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, 1); });
  });
  Step([] {
    Check(MainWindowObject->modeParameters.mode == 2001, "the Contents menu changes to the physical globe");
    HMENU contents = MainWindowObject->runTimeMenus[0];
    Check((GetMenuState(contents, 2001, MF_BYCOMMAND) & MF_CHECKED) && !(GetMenuState(contents, 2000, MF_BYCOMMAND) & MF_CHECKED),
          "the Contents check moves to the physical globe");
    POINT origin{0, 0};
    ClientToScreen(MainWindowHandle, &origin);
    window = pt::ReadRegion(origin.x, origin.y, 632, CopiedRows());
    plat::print::ClearPrintCalls();
    Queued([] { pt::PressKey('F', false, false, true); });
  });
  // File, Print: the program asks for the printer, then prints its window.
  Step([] {
    const int print = PositionOf(GetSubMenu(GetMenu(MainWindowHandle), 0), IDM_PRINT);
    Check(print >= 0, "the File menu has Print");
    Queued([print] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, print); });
  });
  Step([] {
    HWND dialog = pt::OpenDialog();
    Check(dialog && pt::Caption(dialog) == "Print", "the window print asks for the printer (" + pt::Caption(dialog) + ")");
    Queued([dialog] { pt::PressButton(dialog, IDOK); });
  });
  Step([] {
    HWND box = pt::OpenDialog();
    Check(box == nullptr, "the print ends without a box (" + pt::Caption(box) + ": " + pt::BoxText(box) + ")");
    std::vector<std::string> calls;
    for (const std::string& c : plat::print::PrintCalls())
      if (c != "QUERYESCSUPPORT") calls.push_back(c);
    std::string joined;
    for (const std::string& c : calls) joined += c + " ";
    Check(calls == std::vector<std::string>{"SETABORTPROC", "STARTDOC", "NEWFRAME", "ENDDOC"},
          "the window prints on the escapes, without bands (" + joined + ")");
    Check(plat::kernel::LiveProcInstances().empty(), "the job freed its procedure instances");
    CheckPrintedWindow(window);
    Check(MainWindowObject->modeParameters.mode == 2001, "the print leaves the mode as it was");
    Queued([] { pt::PressKey('C', false, false, true); });
  });
  // The statistics' shaded globe, printed twice with Print Chart: each print asks for the printer.
  Step([] { Queued([] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, 10); }); });
  for (int print = 0; print < 2; ++print) {
    Step([print] {
      Check(MainWindowObject->modeParameters.mode == 2003, "the Contents menu changes to the statistics");
      Check(!(GetMenuState(GetMenu(MainWindowHandle), IDM_PRINTCHART, MF_BYCOMMAND) & MF_GRAYED),
            "Print Chart is enabled before print " + std::to_string(print + 1));
      plat::print::ClearPrintCalls();
      Queued([] { pt::PressKey('F', false, false, true); });
    });
    Step([] {
      const int chart = PositionOf(GetSubMenu(GetMenu(MainWindowHandle), 0), IDM_PRINTCHART);
      Check(chart >= 0, "the File menu has Print Chart");
      Queued([chart] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, chart); });
    });
    Step([print] {
      HWND dialog = pt::OpenDialog();
      Check(dialog && pt::Caption(dialog) == "Print",
            "Print Chart " + std::to_string(print + 1) + " asks for the printer (" + pt::Caption(dialog) + ")");
      Queued([dialog] { pt::PressButton(dialog, IDOK); });
    });
    Step([print] {
      HWND box = pt::OpenDialog();
      Check(box == nullptr, "the chart print ends without a box (" + pt::Caption(box) + ": " + pt::BoxText(box) + ")");
      std::string joined;
      for (const std::string& c : plat::print::PrintCalls())
        if (c != "QUERYESCSUPPORT") joined += c + " ";
      Check(joined == "SETABORTPROC STARTDOC NEWFRAME EndDoc ",
            "the shaded globe prints in a job of its own on the escapes (" + joined + ")");
      Check(plat::kernel::LiveProcInstances().empty(), "the chart job freed its procedure instances");
      if (print == 1) Queued([] { pt::PressKey('F', false, false, true); });
    });
  }
  // File, Exit.
  Step([] {
    HMENU file = GetSubMenu(GetMenu(MainWindowHandle), 0);
    Queued([file] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, GetMenuItemCount(file) - 1); });
  });

  const int answer = RunProgram(module);
  EndChild(answer);
}

TEST_F(Road16, UnderWindows31ItStartsChangesModePrintsAndExits) {
  EXPECT_EXIT(TheRoadUnderWindows31(), testing::ExitedWithCode(0), "");
  EXPECT_EQ(WarningSetting(), "(none)") << "nothing asked for the warning's setting";
}

// ---- the chart print jobs under Windows 3.1 ---------------------------------------------------------

int Count(const std::vector<std::string>& calls, const char* call) {
  return int(std::count(calls.begin(), calls.end(), call));
}
std::string Joined(const std::vector<std::string>& calls) {
  std::string joined;
  for (const std::string& c : calls)
    if (c != "QUERYESCSUPPORT") joined += c + " ";
  return joined;
}
int DocumentsPrinted() {
  int pdfs = 0;
  for (const auto& e : fs::directory_iterator("pages")) pdfs += e.path().extension() == ".pdf";
  return pdfs;
}

// A click on File in the main window's menu bar, just above the client area at its left.
void ClickFileMenu() {
  POINT origin{0, 0};
  ClientToScreen(MainWindowHandle, &origin);
  pt::Click(origin.x + 12, origin.y - GetSystemMetrics(SM_CYMENU) / 2);
}

// File, then the File menu's `command`, each from a step of its own; `then` runs in the step
// after the click, with the Print dialog open.
void FileCommand(UINT command, std::function<void(HWND)> then) {
  Step([] {
    plat::print::ClearPrintCalls();
    Queued([] { pt::PressKey('F', false, false, true); });
  });
  Step([command] {
    const int at = PositionOf(GetSubMenu(GetMenu(MainWindowHandle), 0), command);
    Check(at >= 0, "the File menu has command " + std::to_string(command));
    Queued([at] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, at); });
  });
  Step([then] {
    HWND dialog = pt::OpenDialog();
    Check(dialog && pt::Caption(dialog) == "Print", "the print asks for the printer (" + pt::Caption(dialog) + ")");
    then(dialog);
  });
}

// The ranking table of the statistics printed whole, cancelled, with a print command given while
// its job runs, and on a printer that cannot start the document (as the window print is).
constexpr UINT kRankingTableCommand = 3205;

void TheChartJobsUnderWindows31() {
  HINSTANCE module = StartLayerAndProgram(false);
  static POINT cancel{-1, -1};
  static size_t rows = 0;
  static int pages = 0;  // 37 rows a page

  Step([] { Queued([] { pt::PressKey('C', false, false, true); }); });
  Step([] { Queued([] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, 10); }); });
  // The ranking table from the Statistics menu.
  Step([] {
    Check(MainWindowObject->modeParameters.mode == kModeStatistics, "the Contents menu changes to the statistics");
    Queued([] { pt::PressKey('T', false, false, true); });
  });
  Step([] {
    HMENU bar = GetMenu(MainWindowHandle), statistics = nullptr;
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
      char text[32] = "";
      GetMenuString(bar, UINT(i), text, sizeof text, MF_BYPOSITION);
      if (std::string(text) == "S&tatistics") statistics = GetSubMenu(bar, i);
    }
    const int at = statistics ? PositionOf(statistics, kRankingTableCommand) : -1;
    Check(pt::OpenMenuLevels() >= 1 && at >= 0, "Alt+T opens the Statistics menu with the ranking table");
    Queued([at] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, at); });
  });
  Step([] {
    Check(MainWindowObject->modeParameters.submode == kRankingChartId && MainWindowObject->chart,
          "the Statistics menu shows the ranking table");
    if (MainWindowObject->modeParameters.submode != kRankingChartId || !MainWindowObject->chart) return PostQuitMessage(0);
    rows = static_cast<RankingChart*>(MainWindowObject->chart)->rankedRows().size();
    Check(rows > 2 * 37, "the ranking holds three pages of rows or more (" + std::to_string(rows) + ")");
    // Where the job's box shows its Cancel.
    HWND probe = CreateDialog(GetAppInstance(), MAKEINTRESOURCE(188), MainWindowHandle,
                              [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; });
    Check(probe != nullptr, "the job's box can be made");
    if (probe) cancel = pt::CenterOf(GetDlgItem(probe, 1051));  // its Cancel
    DestroyWindow(probe);
  });
  // The whole table: three pages, each begun and ended by itself, in one document.
  FileCommand(IDM_PRINTCHART, [](HWND dialog) { Queued([dialog] { pt::PressButton(dialog, IDOK); }); });
  Step([] {
    const std::vector<std::string> calls = plat::print::PrintCalls();
    Check(pt::OpenDialog() == nullptr, "the ranking print ends without a box");
    pages = int(rows + 36) / 37;
    Check(Count(calls, "StartPage") == pages && Count(calls, "EndPage") == pages && Count(calls, "EndDoc") == 1 &&
              Count(calls, "STARTDOC") == 1,
          "the ranking prints " + std::to_string(pages) + " pages in one document (" + Joined(calls) + ")");
    Check(DocumentsPrinted() == 1, "the ranking print writes one document");
    Check(plat::kernel::LiveProcInstances().empty(), "the ranking job freed its procedure instances");
  });
  // Cancel in the job's box, which the click reaches once the job takes the waiting input.
  FileCommand(IDM_PRINTCHART, [](HWND dialog) {
    Queued([dialog] {
      pt::PressButton(dialog, IDOK);
      pt::Click(cancel.x, cancel.y);
    });
  });
  Step([] {
    const std::vector<std::string> calls = plat::print::PrintCalls();
    HWND box = pt::OpenDialog();
    Check(box == nullptr, "the cancelled print shows no box (" + pt::Caption(box) + ": " + pt::BoxText(box) + ")");
    Check(IsBandPrintCancelled() == 1, "the job was cancelled");
    Check(Count(calls, "StartPage") < 3 && !calls.empty() && calls.back() == "EndDoc",
          "the cancelled job stops its pages and ends its document (" + Joined(calls) + ")");
    Check(DocumentsPrinted() == 1, "the cancelled job's pages are dropped");
    Check(IsWindowEnabled(MainWindowHandle) && GetActiveWindow() == MainWindowHandle,
          "the main window is usable after the Cancel");
    Check(plat::kernel::LiveProcInstances().empty(), "the cancelled job freed its procedure instances");
  });
  // While a job runs the menu bar is grayed: a click on File opens nothing, and print commands
  // that come in all the same (the job's abort procedure dispatches every message) do nothing. A
  // command that asked for the printer would wait in the Print dialog, where the next step finds
  // it.
  FileCommand(IDM_PRINTCHART, [](HWND dialog) {
    Queued([dialog] {
      pt::PressButton(dialog, IDOK);
      ClickFileMenu();
    });
  });
  Step([] {
    Check(BandPrintBusy() && BandPrintDialog() != nullptr, "a step has its turn while the job runs");
    Check(GetMenuState(GetMenu(MainWindowHandle), 0, MF_BYPOSITION) & MF_GRAYED, "the File menu is grayed during the job");
    Check(pt::OpenMenuLevels() <= 1, "a click on the grayed File opens no menu");
    SendMessage(MainWindowHandle, WM_COMMAND, IDM_PRINTCHART, 0);
    SendMessage(MainWindowHandle, WM_COMMAND, IDM_PRINT, 0);
    Queued([] { pt::PressKey(VK_ESCAPE); });
  });
  Step([] {
    const std::vector<std::string> calls = plat::print::PrintCalls();
    HWND box = pt::OpenDialog();
    Check(box == nullptr, "a print command during a job does nothing (" + pt::Caption(box) + ")");
    Check(Count(calls, "STARTDOC") == 1 && Count(calls, "StartPage") == pages && Count(calls, "EndDoc") == 1,
          "one job prints while print commands come in (" + Joined(calls) + ")");
    Check(DocumentsPrinted() == 2, "the job's document is written");
    Check(!(GetMenuState(GetMenu(MainWindowHandle), 0, MF_BYPOSITION) & MF_GRAYED), "the File menu comes back after the job");
    plat::print::SetFileDriver({.fail_start_doc = true});
  });
  // A printer that cannot start the document: the chart print and the window print say so.
  for (UINT command : {IDM_PRINTCHART, IDM_PRINT}) {
    FileCommand(command, [](HWND dialog) { Queued([dialog] { pt::PressButton(dialog, IDOK); }); });
    Step([command] {
      HWND box = pt::OpenDialog();
      Check(box && pt::BoxText(box) == "Error during STARTDOC.",
            "command " + std::to_string(command) + " reports the failed start (" + pt::BoxText(box) + ")");
      if (box) Queued([box] { pt::PressButton(box, IDOK); });
    });
    Step([command] {
      Check(pt::OpenDialog() == nullptr, "the failure's box goes with its OK");
      Check(plat::kernel::LiveProcInstances().empty(), "the failed job freed its procedure instances");
      Check(DocumentsPrinted() == 2, "a failed start writes no document");
      Check(MainWindowObject->modeParameters.mode == kModeStatistics, "the failed print leaves the mode as it was");
    });
  }
  Step([] {
    plat::print::SetFileDriver({});
    Queued([] { pt::PressKey('F', false, false, true); });
  });
  Step([] {
    HMENU file = GetSubMenu(GetMenu(MainWindowHandle), 0);
    Queued([file] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, GetMenuItemCount(file) - 1); });
  });

  EndChild(RunProgram(module));
}

TEST_F(Road16, UnderWindows31ChartJobsPrintPagesStopAtCancelRunOneAtATimeAndReportAFailedStart) {
  EXPECT_EXIT(TheChartJobsUnderWindows31(), testing::ExitedWithCode(0), "");
}

// ---- under Windows 95 ---------------------------------------------------------------------------------------

// No ends the program inside WinMain: the exit handlers say what the child found wrong (ending it
// with status 1 then) and whether a main window or the start-up window was ever made.
void SayWhatWasMade() {
  std::fprintf(stderr, MainWindowHandle == nullptr && MainWindowObject == nullptr && GetStartupWindow() == nullptr
                           ? "road16: nothing of the program was made\n"
                           : "road16: a window of the program was made\n");
  if (!orbel::test::ChildProblems().empty()) EndChild(1);
}

// The warning as it shows first: caption, Yes focused, box checked, nothing else of the program
// yet; then the user's answer, the box unchecked first when `uncheck`: the button `button`, or
// the Escape key when it is kEscape.
constexpr int kEscape = -1;
void TheWarning(bool uncheck, int button, bool shoot) {
  Step([uncheck, button, shoot] {
    HWND dialog = pt::OpenDialog();
    Check(dialog && pt::Caption(dialog) == "3D Orbel Warning", "dialog 225 shows first (" + pt::Caption(dialog) + ")");
    if (!dialog) return;
    Check(GetFocus() == GetDlgItem(dialog, 1), "Yes has the focus");
    Check(IsDlgButtonChecked(dialog, 1053) == BST_CHECKED, "the box is checked");
    Check(MainWindowHandle == nullptr && GetStartupWindow() == nullptr, "no window of the program is made yet");
    if (shoot) {
      RECT r;
      GetWindowRect(dialog, &r);
      Screenshot("win16-warning.png", pt::ReadRegion(r.left, r.top, r.right - r.left, r.bottom - r.top),
                 r.right - r.left, r.bottom - r.top);
    }
    Queued([dialog, uncheck, button] {
      if (uncheck) pt::PressButton(dialog, 1053);
      if (button == kEscape)
        pt::PressKey(VK_ESCAPE);
      else
        pt::PressButton(dialog, button);
    });
  });
}

void NoUnderWindows95(bool uncheck, int button = 2) {
  HINSTANCE module = StartLayerAndProgram(true);
  std::atexit(SayWhatWasMade);
  TheWarning(uncheck, button, !uncheck && button == 2);
  RunProgram(module);
  std::fprintf(stderr, "road16: the program went on after No\n");
  EndChild(-2);
}

// Yes: the program goes on, its Contents pictures measured for Windows 4.x; File, Exit ends it.
// Without `warned` no dialog comes first.
void GoingOnUnderWindows95(bool warned, bool uncheck) {
  HINSTANCE module = StartLayerAndProgram(true);
  if (warned) TheWarning(uncheck, 1, false);
  Step([] {
    Check(GetVersion() == 0x07005F03u, "the 16-bit platform is Windows 3.95");
    Check(MainWindowObject != nullptr && IsWindowVisible(MainWindowHandle), "the main window shows");
    Check(pt::OpenDialog() == nullptr, "no dialog shows over the main window");
    if (!MainWindowObject) return;
    CheckContentsMeasured(true);
    Queued([] { pt::PressKey('F', false, false, true); });
  });
  Step([] {
    HMENU file = GetSubMenu(GetMenu(MainWindowHandle), 0);
    Queued([file] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, GetMenuItemCount(file) - 1); });
  });
  EndChild(RunProgram(module));
}

TEST_F(Road16, UnderWindows95TheWarningComesFirstAndNoOrEscapeEndsTheProgramAtOnce) {
  EXPECT_EXIT(NoUnderWindows95(false), testing::ExitedWithCode(0), "nothing of the program was made");
  EXPECT_EQ(WarningSetting(), "(none)") << "an untouched box writes nothing";
  // Escape acts as No.
  EXPECT_EXIT(NoUnderWindows95(false, kEscape), testing::ExitedWithCode(0), "nothing of the program was made");
  EXPECT_EQ(WarningSetting(), "(none)");
  EXPECT_EXIT(NoUnderWindows95(true), testing::ExitedWithCode(0), "nothing of the program was made");
  EXPECT_EQ(WarningSetting(), "0");
}

TEST_F(Road16, UnderWindows95AnUncheckedYesGoesOnAndTheNextStartHasNoWarning) {
  EXPECT_EXIT(GoingOnUnderWindows95(true, true), testing::ExitedWithCode(0), "");
  EXPECT_EQ(WarningSetting(), "0");
  EXPECT_EXIT(GoingOnUnderWindows95(false, false), testing::ExitedWithCode(0), "");
}

}  // namespace
