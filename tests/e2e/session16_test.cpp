// A session of the 16-bit build under Windows 95, as a person has it: the first start shows the
// warning (dialog 225); the user clicks its "&Display this dialog in the future" box off and Yes,
// and the environmental globe comes; the next start has no warning, and File, Print sends the
// window through the band printer to the file printer, which writes a PDF of one page. Each start
// is a child process of its own (a death test), sharing one folder and its orbel.ini as the
// program's starts share theirs; the child reports what it found wrong on its error stream.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/errors.h"
#include "app/program.h"
#include "app/startup.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "platform/kernel.h"
#include "platform/layer.h"
#include "platform/print.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/user/menu_track.h"
#include "platform/win.h"
#include "resources/orbelids.h"
#include "support/files.h"
#include "support/mainwin_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;
using orbel::test::Check;
using orbel::test::EndChild;

constexpr int kWarningBox = 1053;  // "&Display this dialog in the future"
constexpr int kWarningYes = 1;

// ---- the child's steps ---------------------------------------------------------------------------------

orbel::test::IdleSteps& Steps() {
  static orbel::test::IdleSteps steps;
  return steps;
}
void Step(std::function<void()> step) { Steps().Add(std::move(step)); }

// Input given from a step is only queued: the program's own loop takes it, as it takes a person's.
void Queued(const std::function<void()>& input) {
  pt::SetAutoRun(false);
  input();
  pt::SetAutoRun(true);
}

// The visible top-level windows but the main window and `expected`: each is a problem, named by
// its caption.
void NoOtherWindow(const char* step, HWND expected = nullptr) {
  struct Found {
    HWND expected;
    std::vector<std::string> others;
  } found{expected, {}};
  EnumWindows(
      [](HWND w, LPARAM data) -> BOOL {
        auto* f = reinterpret_cast<Found*>(data);
        if (IsWindowVisible(w) && w != MainWindowHandle && w != f->expected) f->others.push_back(pt::Caption(w));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  for (const std::string& caption : found.others)
    Check(false, std::string(step) + ": a window \"" + caption + "\" shows that the step did not open");
}

// A click on the menu bar's item at `index` (File is 0), as a person opens a menu.
void ClickMenuBar(int index) {
  HWND window = MainWindowHandle;
  const RECT bar = plat::user::menu::BarRectOf(window);
  int height = 0;
  const std::vector<RECT> items =
      plat::user::menu::LayoutBar(window, GetMenu(window), POINT{bar.left, bar.top}, bar.right - bar.left, &height);
  RECT frame;
  GetWindowRect(window, &frame);
  Check(index < int(items.size()), "the menu bar has an item " + std::to_string(index));
  if (index >= int(items.size())) return;
  const RECT& r = items[size_t(index)];
  pt::Click(frame.left + (r.left + r.right) / 2, frame.top + (r.top + r.bottom) / 2);
}

// The position of a command in a menu, -1 when it has none.
int PositionOf(HMENU menu, UINT command) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i)
    if (GetMenuItemID(menu, i) == command) return i;
  return -1;
}

// File on the menu bar, then the item of `command`, each in a step of its own.
void FileItem(UINT command) {
  Step([] { Queued([] { ClickMenuBar(0); }); });
  Step([command] {
    Check(pt::OpenMenuLevels() >= 1, "a click on File opens the File menu");
    const int at = PositionOf(GetSubMenu(GetMenu(MainWindowHandle), 0), command);
    Check(at >= 0, "the File menu has command " + std::to_string(command));
    Queued([at] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, at); });
  });
}

// A start that waits with nothing to do for over 100 seconds of wall time is stuck: the child
// says what was open and ends, so that the test fails instead of waiting for ever.
void GuardAgainstAHang() {
  std::thread([] {
    std::this_thread::sleep_for(std::chrono::seconds(100));
    const std::string shot = (fs::current_path() / "hang.png").string();
    pt::SaveScreen(shot);
    HWND dialog = pt::OpenDialog();
    std::fprintf(stderr, "the start hung (screen %s, open dialog \"%s\")\n", shot.c_str(),
                 dialog ? pt::Caption(dialog).c_str() : "");
    std::fflush(stderr);
    std::_Exit(3);
  }).detach();
}

// The program's world in the child: the layer on a 640 x 480 screen as the 16-bit build under
// Windows 95, the file printer writing PDFs into the folder's "pages", and the program's
// resources over the test installation.
HINSTANCE StartLayerAndProgram() {
  GuardAgainstAHang();
  return orbel::test::StartWin16Program(true, false);
}

[[noreturn]] void RunProgram(HINSTANCE module) {
  SetErrorBoxFunction(orbel::test::RecordErrorBox);
  SetErrorEndHook(orbel::test::EndedByError);
  pt::SetIdleHook([] { return Steps().Next(); });
  EndChild(WinMain(module, nullptr, const_cast<char*>(""), 1));
}

std::string Picture(const char* name) { return std::string(ORBEL_SOURCE_DIR) + "/tests/e2e/pictures/" + name; }

// The main window on the environmental globe, and nothing over it.
void CheckTheGlobe(const char* step, const char* picture) {
  Check(GetVersion() == 0x07005F03u, "the 16-bit platform is Windows 3.95");
  Check(MainWindowObject != nullptr && IsWindowVisible(MainWindowHandle), std::string(step) + ": the main window shows");
  Check(pt::OpenDialog() == nullptr, std::string(step) + ": no dialog shows over the main window");
  NoOtherWindow(step);
  if (!MainWindowObject) return;
  Check(MainWindowObject->modeParameters.mode == kModeEnvironmental, std::string(step) + ": the environmental globe");
  if (picture) {
    const pt::Comparison same = pt::CompareScreen(Picture(picture));
    Check(same.same, std::string(picture) + " is its reference picture: " + same.message);
  }
}

// The first start: the warning before anything else; its box clicked off, Yes clicked.
void TheFirstStart() {
  HINSTANCE module = StartLayerAndProgram();
  Step([] {
    HWND dialog = pt::OpenDialog();
    Check(dialog && pt::Caption(dialog) == "3D Orbel Warning", "dialog 225 shows first (" + pt::Caption(dialog) + ")");
    if (!dialog) return;
    NoOtherWindow("the warning", dialog);
    Check(IsDlgButtonChecked(dialog, kWarningBox) == BST_CHECKED, "the box is checked");
    Check(MainWindowHandle == nullptr, "no main window is made yet");
    Queued([dialog] { pt::PressButton(dialog, kWarningBox); });
  });
  Step([] {
    HWND dialog = pt::OpenDialog();
    Check(dialog && IsDlgButtonChecked(dialog, kWarningBox) == BST_UNCHECKED, "a click takes the box's check away");
    if (!dialog) return;
    Check(pt::ButtonCaption(dialog, kWarningYes) == "Yes", "the warning's first button is Yes");
    Queued([dialog] { pt::PressButton(dialog, kWarningYes); });
  });
  Step([] { CheckTheGlobe("after Yes", "session-win95-globe.png"); });
  FileItem(IDM_EXIT);
  RunProgram(module);
}

// The next start: no warning; File, Print, OK in the Print dialog; File, Exit.
void TheNextStartPrints() {
  HINSTANCE module = StartLayerAndProgram();
  Step([] {
    CheckTheGlobe("the next start", nullptr);
    plat::print::ClearPrintCalls();
  });
  FileItem(IDM_PRINT);
  Step([] {
    HWND dialog = pt::OpenDialog();
    Check(dialog && pt::Caption(dialog) == "Print", "File, Print asks for the printer (" + pt::Caption(dialog) + ")");
    if (!dialog) return;
    NoOtherWindow("the Print dialog", dialog);
    Queued([dialog] { pt::PressButton(dialog, IDOK); });
  });
  Step([] {
    HWND box = pt::OpenDialog();
    Check(box == nullptr, "the print ends without a box (" + pt::Caption(box) + ": " + pt::BoxText(box) + ")");
    NoOtherWindow("after the print");
    std::string calls;
    for (const std::string& c : plat::print::PrintCalls())
      if (c != "QUERYESCSUPPORT") calls += c + " ";
    Check(calls == "SETABORTPROC STARTDOC NEWFRAME ENDDOC ", "the window prints on the printer's escapes (" + calls + ")");
    Check(plat::kernel::LiveProcInstances().empty(), "the job freed its procedure instances");
  });
  FileItem(IDM_EXIT);
  RunProgram(module);
}

// [Windows 95] "WarningDialog" as the folder's orbel.ini holds it, "(none)" when it is not there.
std::string WarningSetting() {
  return orbel::test::IniValue(orbel::test::FileBytes("orbel.ini"), "Windows 95", "WarningDialog").value_or("(none)");
}

// The documents in the folder's "pages" and the page count pdfinfo reads in each (-1 when it
// reads none).
std::vector<int> PrintedDocumentPages() {
  std::vector<int> pages;
  for (const auto& e : fs::directory_iterator("pages")) {
    if (e.path().extension() != ".pdf") continue;
    const std::string count = orbel::test::PdfInfo(e.path(), "Pages");
    pages.push_back(count.empty() ? -1 : std::atoi(count.c_str()));
  }
  return pages;
}

TEST(Session16, UnderWindows95TheWarningIsTurnedOffTheGlobeComesAndTheNextStartPrintsOnePage) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the children go on from here, in this folder
  orbel::test::RoadFolder folder;
  ASSERT_TRUE(folder.Enter("/tmp/orbel_e2e_session16_"));
  EXPECT_EXIT(TheFirstStart(), testing::ExitedWithCode(0), "");
  EXPECT_EQ(WarningSetting(), "0") << "the unchecked box is stored";
  EXPECT_EXIT(TheNextStartPrints(), testing::ExitedWithCode(0), "");
  EXPECT_EQ(PrintedDocumentPages(), std::vector<int>{1}) << "one document of one page";
}

}  // namespace
