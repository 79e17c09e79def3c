// The main window's command dispatch over a real main window on the test installation: the
// commands that change nothing, the go-back button, the Flags ids of the postcards mode, the ozone
// sequence buttons, the game menu without a game and the keyboard accelerators.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/program.h"
#include "app/registry.h"
#include "features/postcard.h"
#include "imaging/picon.h"
#include "imaging/piconbrowser.h"
#include "mainwin/orbelwin.h"
#include "media/mcimovie.h"
#include "media/ozone.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "resources/orbelids.h"
#include "support/error_trap.h"
#include "support/mainwin_fixture.h"

namespace {

namespace pt = plat::testing;
using orbel::test::PiconNumberOfMode;

// A main window that counts its paints and erases and records the commands that reach the frame
// window's own command slot (the end of the dispatch).
class WatchedWin : public OrbelWin {
 public:
  LRESULT Paint(UINT message, WPARAM wParam, LPARAM lParam) override {
    ++paints;
    return OrbelWin::Paint(message, wParam, lParam);
  }
  LRESULT Process_ERASEBKGND(UINT message, WPARAM wParam, LPARAM lParam) override {
    ++erases;
    return OrbelWin::Process_ERASEBKGND(message, wParam, lParam);
  }
  LRESULT ProcessOwnCommand(UINT message, WPARAM wParam, LPARAM lParam) override {
    passedOn.push_back(LOWORD(wParam));
    return OrbelWin::ProcessOwnCommand(message, wParam, lParam);
  }
  int paints = 0, erases = 0;
  std::vector<int> passedOn;
};

class DispatchTest : public orbel::test::MainWindowTest {
 protected:
  WatchedWin* MakeWatched() {
    WatchedWin* w = nullptr;
    Make(true, [&w] { return w = new WatchedWin; });
    return w;
  }
  // Everything painted that was to be painted, the counts from zero.
  void Settle(WatchedWin* w) {
    pt::RunUntilIdle();
    UpdateWindow(Handle());
    w->paints = w->erases = 0;
    w->passedOn.clear();
  }
  LRESULT Command(int id) { return SendMessage(Handle(), WM_COMMAND, static_cast<WPARAM>(id), 0); }
};

TEST_F(DispatchTest, TheCurrentModeAndUndoChangeNothingNotEvenARedraw) {
  WatchedWin* w = MakeWatched();
  ErrorTrap trap;
  ASSERT_EQ(w->modeParameters.mode, 2000);
  Settle(w);
  for (int id : {2000, IDM_UNDO}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Command(id), 0);
    pt::RunUntilIdle();
    UpdateWindow(Handle());
    EXPECT_EQ(w->modeParameters.mode, 2000);
    EXPECT_EQ(w->paints, 0);
  }
  // Undo went the whole way without anything answering it.
  EXPECT_EQ(w->passedOn, std::vector<int>{IDM_UNDO});
  // The counts do see a change of mode.
  Command(2001);
  pt::RunUntilIdle();
  UpdateWindow(Handle());
  EXPECT_EQ(w->modeParameters.mode, 2001);
  EXPECT_GT(w->paints, 0);
  EXPECT_TRUE(trap.boxes().empty()) << trap.firstText();
}

TEST_F(DispatchTest, TheWayToTheQuizGameLeavesThePiconAlone) {
  OrbelWin* w = Make();
  ASSERT_NE(w->modeParameters.piconFlag, 0);
  const Picon* before = w->currentPicon;
  // The test installation has no game files, so the game's start ends the program; by then the
  // steps before the change of mode are done, and the picon change is not among them (its
  // stand-in would end the test).
  ErrorTrap trap;
  EXPECT_THROW(Command(2004), ProgramEnded);
  EXPECT_NE(trap.firstText().find("miniflag.avi"), std::string::npos) << trap.firstText();
  EXPECT_EQ(w->currentPicon, before);
}

TEST_F(DispatchTest, GoBackReturnsToTheLastMainGlobeThroughAPostedCommand) {
  OrbelWin* w = Make();
  ErrorTrap trap;
  ASSERT_EQ(ChangeMode(w, 2001), 1);
  ASSERT_EQ(ChangeMode(w, 2201), 1);
  ASSERT_EQ(w->modeParameters.lastGlobeMode, 2001);
  MciMovie* movie = w->modeMovie;
  ASSERT_NE(movie, nullptr);
  movie->Play(0);
  pt::SetAutoRun(false);
  EXPECT_EQ(Command(kGoBackButton), 0);
  pt::SetAutoRun(true);
  EXPECT_EQ(w->modeParameters.mode, 2201) << "the change waits for the message loop";
  EXPECT_FALSE(movie->IsPlaying()) << "the fly-over's movie stops at once";
  MSG msg{};
  ASSERT_TRUE(PeekMessage(&msg, Handle(), WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
  EXPECT_EQ(LOWORD(msg.wParam), 2001);
  pt::RunUntilIdle();
  EXPECT_EQ(w->modeParameters.mode, 2001);
  EXPECT_TRUE(trap.boxes().empty()) << trap.firstText();
}

TEST_F(DispatchTest, FlagsIdsAreTheFlagsMenuOnlyInThePostcardsModeAndItsButtonsTurnThePages) {
  WatchedWin* w = MakeWatched();
  ErrorTrap trap;
  Settle(w);
  Command(3105);
  EXPECT_EQ(w->passedOn, std::vector<int>{3105}) << "outside the postcards mode the id goes on to the controls";
  // The installation's postcards, which the road folder leaves out.
  std::error_code error;
  std::filesystem::create_symlink(orbel::test::kRoadInstallation / "postcard", folder.path() / "postcard", error);
  std::string seen;
  pt::RunStepsWhenIdle({[&] {
    HWND box = pt::OpenDialog();
    seen = pt::Caption(box) + ": " + pt::BoxText(box);
    pt::PressButtonByCaption(box, "OK");
  }});
  ASSERT_EQ(ChangeMode(w, 30), 1) << seen;
  ASSERT_EQ(w->modeParameters.mode, kModePostcards);
  EXPECT_EQ(seen, "");
  EXPECT_TRUE(trap.boxes().empty()) << trap.firstText();
  Settle(w);
  Command(3105);
  EXPECT_TRUE(w->passedOn.empty()) << "the postcards mode's Flags menu takes it";
  // The page buttons turn the pages.
  const PostcardPageState start = GetPostcardPageState();
  ASSERT_GT(start.pageCount, 0);
  Command(kPostcardForwardButton);
  EXPECT_EQ(GetPostcardPageState().page, (start.page + 1) % (start.pageCount + 1));
  Command(kPostcardBackButton);
  EXPECT_EQ(GetPostcardPageState().page, start.page);
  // The postcard buttons go with the mode (the window's end leaves them).
  EXPECT_EQ(ChangeMode(w, 2000), 1);
}

TEST_F(DispatchTest, OzoneSequenceButtonsPlayFromTheirFrameAndRepaintTheGlobeAreaWithoutErasing) {
  WatchedWin* w = MakeWatched();
  ErrorTrap trap;
  ASSERT_EQ(ChangeMode(w, 2404), 1);
  const int shift = SmallScreen ? CaptionMenuHeight : 0;
  for (auto [id, offset] : {std::tuple{kChlorButton, 0}, {kOzoneButton, 150}, {kOzochButton, 299}}) {
    SCOPED_TRACE(id);
    Settle(w);
    OzoneSequenceOffset = -1;
    EXPECT_EQ(Command(id), 0);
    EXPECT_EQ(OzoneSequenceOffset, offset);
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(Handle(), &update, FALSE));
    EXPECT_LE(update.left, 60);
    EXPECT_LE(update.top, 87 - shift);
    EXPECT_GE(update.right, 372);
    EXPECT_GE(update.bottom, 399 - shift);
    UpdateWindow(Handle());
    EXPECT_GT(w->paints, 0);
    EXPECT_EQ(w->erases, 0);
    EXPECT_TRUE(w->passedOn.empty()) << "the mode's controls do not see the button";
  }
  EXPECT_TRUE(trap.boxes().empty()) << trap.firstText();
}

// The exhibits' picon set open for the browser, as start-up opens it.
struct OpenExhibits {
  OpenExhibits() { exhibitPiconFrames.Open("exhib.avi", "exhbmask.avi"); }
  ~OpenExhibits() { exhibitPiconFrames.Close(); }
};

TEST_F(DispatchTest, ThePiconBrowserOpensOnceAndCancellingLeavesTheMode) {
  WatchedWin* w = MakeWatched();
  ErrorTrap trap;
  OpenExhibits exhibits;
  ASSERT_GT(exhibitPiconFrames.ImageFrameCount(), 0);
  Settle(w);
  HWND dialog = nullptr;
  PiconBrowser* open = nullptr;
  bool sameBrowser = false;
  pt::RunStepsWhenIdle({[&] {
    dialog = pt::OpenDialog();
    open = w->piconBrowser;
    // Again while it is open: nothing, and the command comes straight back.
    Command(IDM_PICONBROWSER);
    sameBrowser = w->piconBrowser == open && pt::OpenDialog() == dialog;
    pt::PressButtonByCaption(dialog, "Cancel");
  }});
  EXPECT_EQ(Command(IDM_PICONBROWSER), 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_NE(open, nullptr);
  EXPECT_TRUE(sameBrowser);
  EXPECT_EQ(pt::StepsLeft(), 0);
  EXPECT_EQ(w->piconBrowser, nullptr) << "the browser goes with its window";
  EXPECT_EQ(w->modeParameters.mode, 2000);
  // The search edit takes the focus back as the browser goes and says so; the browser's command
  // itself goes no further.
  EXPECT_EQ(std::count(w->passedOn.begin(), w->passedOn.end(), IDM_PICONBROWSER), 0)
      << ::testing::PrintToString(w->passedOn);
  EXPECT_TRUE(trap.boxes().empty()) << trap.firstText();
}

TEST_F(DispatchTest, ThePiconOfTheCurrentModeChangesNothingAnotherChangesToItsMode) {
  WatchedWin* w = MakeWatched();
  ErrorTrap trap;
  OpenExhibits exhibits;
  ASSERT_EQ(ChangeMode(w, 2101), 1);
  const int own = PiconNumberOfMode(module, 2101), other = PiconNumberOfMode(module, 2104);
  ASSERT_GE(own, 0);
  ASSERT_GE(other, 0);
  auto choose = [&](int number) {
    pt::RunStepsWhenIdle({[&, number] {
      HWND dialog = pt::OpenDialog();
      w->piconBrowser->SelectThumbnail(number);
      pt::PressButtonByCaption(dialog, "OK");
    }});
    EXPECT_EQ(Command(IDM_PICONBROWSER), 0);
    EXPECT_EQ(pt::StepsLeft(), 0);
    EXPECT_EQ(w->piconBrowser, nullptr);
  };
  Settle(w);
  choose(own);
  EXPECT_EQ(w->modeParameters.mode, 2101);
  pt::RunUntilIdle();
  UpdateWindow(Handle());
  EXPECT_EQ(w->paints, 1) << "only where the browser covered the window is painted again";
  choose(other);
  EXPECT_EQ(w->modeParameters.mode, 2104);
  EXPECT_TRUE(trap.boxes().empty()) << trap.firstText();
}

TEST_F(DispatchTest, TheGameMenuWithoutAGameEndsTheProgramWithItsReport) {
  OrbelWin* w = Make();
  ASSERT_EQ(w->game, nullptr);
  for (int id : {3300, 3302}) {
    SCOPED_TRACE(id);
    ErrorTrap trap;
    EXPECT_THROW(w->ProcessCommand(WM_COMMAND, static_cast<WPARAM>(id), 0), ProgramEnded);
    EXPECT_EQ(trap.firstText(),
              "OrbelWin::ProcessCommand - game menu events found game object set to NULL.\nThe program must quit.");
  }
}

TEST_F(DispatchTest, TheAcceleratorsGiveTheirCommands) {
  HACCEL table = LoadAccelerators(module, MAKEINTRESOURCE(IDA_APPACCELERATORS));
  ASSERT_NE(table, nullptr);
  std::vector<ACCEL> entries(static_cast<size_t>(CopyAcceleratorTable(table, nullptr, 0)));
  CopyAcceleratorTable(table, entries.data(), static_cast<int>(entries.size()));
  std::set<std::tuple<int, int, int>> got;
  for (const ACCEL& a : entries) got.insert({a.fVirt & ~FNOINVERT, a.key, a.cmd});
  constexpr int ctrl = FVIRTKEY | FCONTROL, key = FVIRTKEY;
  const std::set<std::tuple<int, int, int>> expected{
      {ctrl, VK_OEM_PLUS, 135}, {ctrl, VK_ADD, 135}, {ctrl, VK_OEM_MINUS, 136}, {ctrl, VK_SUBTRACT, 136},
      {ctrl, 'B', 2005},        {ctrl, 'C', 112},    {ctrl, 'I', 137},         {ctrl, 'L', 3202},
      {ctrl, 'V', 113},         {ctrl, 'X', 111},    {key, VK_DELETE, 114},    {key, VK_F1, 256}};
  EXPECT_EQ(got, expected);
  EXPECT_EQ(entries.size(), expected.size());
  for (const ACCEL& a : entries) EXPECT_TRUE(a.fVirt & FNOINVERT) << "command " << a.cmd << " inverts the menu";
  DestroyAcceleratorTable(table);
}

}  // namespace
