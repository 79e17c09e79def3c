// The Display, Sound, Help and Statistics commands of a real main window on the test
// installation: the overlays and their check marks, the grid drawn and taken away again, Just
// Globe, music, narration and the volume items, the help file and the chart items.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program.h"
#include "features/about.h"
#include "features/prefs.h"
#include "globe/labels.h"
#include "globe/measure.h"
#include "globe/places.h"
#include "imaging/avireader.h"
#include "mainwin/orbelwin.h"
#include "media/soundmgr.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "resources/orbelids.h"
#include "platform/testing/dialog_driver.h"
#include "support/error_trap.h"
#include "support/mainwin_fixture.h"

namespace {

namespace pt = plat::testing;

// The items that must all be unchecked when no overlay is shown; the toggle test's table pairs the
// same eight with their flag bits.
constexpr int kOverlayItems[] = {IDM_GRID,    IDM_CITIES, IDM_MAPPINS,      IDM_MOUNTAINS,
                                 IDM_OCEANDEPTHS, IDM_RIVERS, IDM_SEASANDLAKES, IDM_VOLCANOES};

// Opens a real main window for each test and makes sure its mode takes overlays and its globe
// frame is read. Command sends WM_COMMAND synchronously, so flags, marks and pixels can be checked
// as soon as it returns.
class MenuCommandsTest : public orbel::test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Make();
    ASSERT_NE(window->modeParameters.overlayFlag, 0);
    ASSERT_NE(window->globePAVI, nullptr);
    // Frame reads through currentFrame, so a frame has to be loaded before a test asks for pixels.
    getModeSpecificAVIFrame(window->globePAVI, window->globeFrame);
    ASSERT_NE(window->globePAVI->currentFrame, nullptr);
  }
  void Command(int id) { SendMessage(Handle(), WM_COMMAND, static_cast<WPARAM>(id), 0); }
  bool Checked(int id) { return (GetMenuState(GetMenu(Handle()), static_cast<UINT>(id), MF_BYCOMMAND) & MF_CHECKED) != 0; }
  // Copies the pixels of the current frame row by row, so that a snapshot outlives the next read
  // of the frame. biHeight is negative in a top-down bitmap, hence the absolute value.
  std::vector<DWORD> Frame() {
    PAVI* reader = window->globePAVI;
    const BITMAPINFOHEADER* header = reader->currentFrame;
    std::vector<DWORD> pixels;
    for (int y = 0; y < std::abs(header->biHeight); ++y)
      for (int x = 0; x < header->biWidth; ++x) pixels.push_back(PAVIGetPixel(reader, x, y));
    return pixels;
  }
  // A child window of the main window under a control id, hidden or shown.
  HWND Child(int id, bool visible) {
    // For a child window the menu parameter carries the control id, by which the main window can
    // find these plain statics in place of its buttons.
    HWND child = CreateWindowEx(0, "STATIC", "", WS_CHILD | (visible ? WS_VISIBLE : 0), 0, 0, 10, 10, Handle(),
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    EXPECT_NE(child, nullptr);
    return child;
  }
};

// From no flags at all, one command must set exactly its own bit and the next must clear it:
// IDM_CITIES gives 0x2, then 0.
TEST_F(MenuCommandsTest, EachOverlayItemTogglesItsFlagAndItsCheckMark) {
  const struct {
    int command;
    uint32_t flag;
  } cases[] = {{IDM_CITIES, 0x2},      {IDM_MAPPINS, 0x20}, {IDM_MOUNTAINS, 0x40},     {IDM_OCEANDEPTHS, 0x80},
               {IDM_VOLCANOES, 0x400}, {IDM_RIVERS, 0x100}, {IDM_SEASANDLAKES, 0x200}, {IDM_GRID, 0x1000}};
  for (const auto& c : cases) {
    window->DisplayFlags = 0;
    Command(c.command);
    EXPECT_EQ(window->DisplayFlags, c.flag) << c.command;
    EXPECT_TRUE(Checked(c.command)) << c.command;
    EXPECT_FALSE(Checked(IDM_JUSTGLOBE)) << c.command;
    Command(c.command);
    EXPECT_EQ(window->DisplayFlags, 0u) << c.command;
    EXPECT_FALSE(Checked(c.command)) << c.command;
  }
  // A mode without overlays takes none.
  window->modeParameters.overlayFlag = 0;
  for (const auto& c : cases) Command(c.command);
  Command(IDM_JUSTGLOBE);
  EXPECT_EQ(window->DisplayFlags, 0u);
  for (int item : kOverlayItems) EXPECT_FALSE(Checked(item)) << item;
}

// The grid is painted into the frame's own pixels, so clearing the flag alone would leave the
// lines there; the frame has to be read again. The snapshot is taken before the first command to
// have bare pixels to compare with.
TEST_F(MenuCommandsTest, TheGridIsDrawnIntoTheFrameAndGoesWithAFreshFrame) {
  const std::vector<DWORD> bare = Frame();
  Command(IDM_GRID);
  ASSERT_TRUE(window->DisplayFlags & kShowGrid);
  EXPECT_NE(Frame(), bare) << "the grid's lines are in the frame";
  Command(IDM_GRID);
  EXPECT_EQ(Frame(), bare) << "the frame is read again without the lines";
}

TEST_F(MenuCommandsTest, JustGlobeTakesEveryOverlayTheSelectionAndTheMeasureAway) {
  const std::vector<DWORD> bare = Frame();
  Command(IDM_GRID);
  Command(IDM_CITIES);
  ClearPlaceQueue(window->placeQueue);
  HDC dc = GetDC(Handle());
  AddPlaceToQueue(window->placeQueue, "Paris", 1666, CITIES, 100, 100, 302, 90, 100, dc);
  ReleaseDC(Handle(), dc);
  // The selection has to precede the measure, which is given the selected place from the queue.
  window->SelectPlace(window->placeQueue, 1666, CITIES, 1);
  ASSERT_EQ(window->createDistanceMeasure(150, 150, window->globeFrame, FindSelectedQueuedPlace(window->placeQueue)), 1);

  Command(IDM_JUSTGLOBE);
  EXPECT_TRUE(Checked(IDM_JUSTGLOBE));
  for (int item : kOverlayItems) EXPECT_FALSE(Checked(item)) << item;
  EXPECT_EQ(window->DisplayFlags, 0u);
  EXPECT_EQ(window->distanceMeasure, nullptr);
  EXPECT_EQ(FindSelectedQueuedPlace(window->placeQueue), nullptr);
  EXPECT_EQ(window->selectedCountry, 0);
  EXPECT_EQ(Frame(), bare);
}

// The manager's fields say off, so a checked item goes with 0. Because the commands toggle, each
// item is first put in a known state, Music unchecked and Narration checked.
TEST_F(MenuCommandsTest, MusicAndNarrationSwitchTheSoundManagerAndMoveTheirChecks) {
  uncheckMenuItemById(IDM_MUSIC, window);
  window->modeParameters.musicFlag = 0;  // nothing of its own to play
  Command(IDM_MUSIC);
  EXPECT_TRUE(Checked(IDM_MUSIC));
  EXPECT_EQ(theSoundManager.musicOff, 0);
  Command(IDM_MUSIC);
  EXPECT_FALSE(Checked(IDM_MUSIC));
  EXPECT_EQ(theSoundManager.musicOff, 1);

  // A narrated topic: the narration's play and stop buttons change places.
  window->modeParameters.mode = 2106;
  window->modeParameters.soundKind = 2;
  // The buttons start as they stand while narration is on: play hidden, stop shown. Switching it
  // off must swap them, and switching it on must swap them back.
  HWND play = Child(22, false);
  HWND stop = Child(24, true);
  checkMenuItemById(IDM_NARRATION, window);
  Command(IDM_NARRATION);
  EXPECT_FALSE(Checked(IDM_NARRATION));
  EXPECT_EQ(theSoundManager.narrationOff, 1);
  EXPECT_EQ(theSoundManager.movieSoundOff, 1);
  EXPECT_TRUE(IsWindowVisible(play));
  EXPECT_FALSE(IsWindowVisible(stop));
  Command(IDM_NARRATION);
  EXPECT_TRUE(Checked(IDM_NARRATION));
  EXPECT_EQ(theSoundManager.narrationOff, 0);
  EXPECT_EQ(theSoundManager.movieSoundOff, 0);
  EXPECT_FALSE(IsWindowVisible(play));
  EXPECT_TRUE(IsWindowVisible(stop));
  // The narration switched on again plays; it ends with the test, its notice taken here.
  theSoundManager.Stop();
  pt::RunUntilIdle();
}

// The seven items share one check mark and spread unevenly over the levels: IDM_VOLUME3 sets 4,
// not 3.
TEST_F(MenuCommandsTest, AVolumeItemTakesTheCheckMarkAndSetsItsLevel) {
  const struct {
    int command;
    int level;
  } cases[] = {{IDM_VOLUME1, 1}, {IDM_VOLUME2, 2}, {IDM_VOLUME3, 4}, {IDM_VOLUME4, 5},
               {IDM_VOLUME5, 7}, {IDM_VOLUME6, 8}, {IDM_VOLUME7, 10}};
  int previous = window->volumeMenuItem;
  for (const auto& c : cases) {
    Command(c.command);
    EXPECT_TRUE(Checked(c.command)) << c.command;
    // The item checked at the start may be the first one in the table; it then keeps the mark, and
    // there is no old one to look at.
    if (previous != c.command) {
      EXPECT_FALSE(Checked(previous)) << previous;
    }
    EXPECT_EQ(window->volumeMenuItem, c.command);
    EXPECT_EQ(theSoundManager.level, c.level) << c.command;
    previous = c.command;
  }
}

TEST_F(MenuCommandsTest, HelpOpensTheHelpFilesPages) {
  const size_t before = pt::OpenedUrls().size();
  Command(IDM_HELP);
  const std::vector<std::string> urls = pt::OpenedUrls();
  ASSERT_EQ(urls.size(), before + 1);
  EXPECT_EQ(urls.back().rfind("file://", 0), 0u) << urls.back();
  EXPECT_NE(urls.back().find("3dorbel/index.html"), std::string::npos) << urls.back();
}

// Commands 3203 to 3205 belong to the buttons with ids 22 to 24 in order. Submode 14 is the chart
// of 3204, which is therefore the one that presses nothing.
TEST_F(MenuCommandsTest, AChartItemPressesItsButtonUnlessItsChartIsShown) {
  window->modeParameters.mode = kModeStatistics;
  window->modeParameters.submode = 14;  // the line chart
  HWND buttons[4];
  for (int i = 0; i < 4; ++i) buttons[i] = Child(22 + i, true);
  // The press is posted, not sent, so it waits in the queue under the button's own handle;
  // PM_REMOVE takes it out as it is seen.
  auto pressed = [](HWND button) {
    MSG message;
    return PeekMessage(&message, button, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE) != 0;
  };
  Command(3204);
  EXPECT_FALSE(pressed(buttons[1]));
  Command(3205);
  EXPECT_TRUE(pressed(buttons[2]));
  Command(3203);
  EXPECT_TRUE(pressed(buttons[0]));
  for (HWND b : buttons) DestroyWindow(b);
}

// Looks in while the About box runs its own loop (its scrolling keeps that loop busy, so the box
// never waits with nothing to do): notes the picon timer and closes the box.
int piconTimerWhileAbout = -1;
// Called from the box's message loop every 200 ms. Before the box exists it returns with the timer
// still set and tries again; once it has noted PiconTimerRunning it ends the timer and posts the
// close command, which the box handles after this call has returned.
void CALLBACK LookAtTheAboutBox(HWND, UINT, UINT_PTR id, DWORD) {
  HWND box = pt::OpenDialog();
  if (!box) return;
  piconTimerWhileAbout = PiconTimerRunning;
  KillTimer(nullptr, id);
  PostMessage(box, WM_COMMAND, kAboutCloseCommand, 0);
}

TEST_F(MenuCommandsTest, AboutStopsThePiconsWhileItsBoxIsOpenAndStartsThemAgain) {
  std::error_code error;  // the box shows the installation's credits
  std::filesystem::create_symlink(orbel::test::kRoadInstallation / "credits", folder.path() / "credits", error);
  const int savedDelay = PiconDelay;
  PiconDelay = 4;
  ASSERT_EQ(window->StartPiconTimer(), 1);
  ASSERT_EQ(PiconTimerRunning, 1);
  ErrorTrap trap;
  // -1 means that the callback never saw the box, which keeps that case apart from the 0 of a
  // stopped picon timer.
  piconTimerWhileAbout = -1;
  // Has to be set before the command, which returns only when the box has closed. Without a window
  // the system picks the id, kept here to end the timer.
  const UINT_PTR timer = SetTimer(nullptr, 0, 200, LookAtTheAboutBox);
  ASSERT_NE(timer, 0u);
  Command(IDM_ABOUT);
  KillTimer(nullptr, timer);  // when the box never opened
  EXPECT_EQ(piconTimerWhileAbout, 0) << "the picons wait while the box is open";
  EXPECT_EQ(PiconTimerRunning, 1) << "and cycle again once it has gone";
  EXPECT_EQ(pt::OpenDialog(), nullptr);
  EXPECT_TRUE(trap.boxes().empty()) << trap.firstText();
  window->StopPiconTimer();
  PiconDelay = savedDelay;
}

}  // namespace
