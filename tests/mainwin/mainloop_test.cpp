// The main loop over a real main window: it sleeps while there is nothing to do, takes the
// accelerators against the main window, and while a button is held beside the globe it spins the
// globe one view step per interval of the clock, waiting in between.
#include <gtest/gtest.h>

#include <vector>

#include "app/program.h"
#include "globe/tiling.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/mainwin_fixture.h"

namespace {

namespace pt = plat::testing;

class CountingMain : public OrbelWin {
 public:
  std::vector<WPARAM> commands;
  int keyDowns = 0;
  int timers = 0;
  LRESULT ProcessCommand(UINT m, WPARAM w, LPARAM l) override {
    // The search edit's notifications (it takes the focus as the window is activated) are the
    // window's own business; the menu's and the accelerators' commands end the loop.
    if (l) return OrbelWin::ProcessCommand(m, w, l);
    commands.push_back(w);
    Destroy();
    return 0;
  }
  LRESULT Process_KEYDOWN(UINT m, WPARAM w, LPARAM l) override {
    if (w == 'C') ++keyDowns;
    return DefProc(m, w, l);
  }
  LRESULT Process_TIMER(UINT, WPARAM, LPARAM) override {
    ++timers;
    KillTimer(GetHandle(), 1);
    Destroy();
    return 0;
  }
};

class MainLoopTest : public orbel::test::MainWindowTest {
 protected:
  CountingMain* MakeCounting() {
    return static_cast<CountingMain*>(Make(true, [] { return new CountingMain(); }));
  }
  void TearDown() override {
    if (AppAccelerators) DestroyAcceleratorTable(AppAccelerators);
    AppAccelerators = nullptr;
    MainWindowTest::TearDown();
  }
};

TEST_F(MainLoopTest, TheLoopSleepsUntilTheTimerAndEndsWithTheQuitMessage) {
  CountingMain* w = MakeCounting();
  const LONG frame = w->globeFrame;
  ASSERT_NE(SetTimer(w->GetHandle(), 1, 1000, nullptr), 0u);
  const uint64_t start = pt::Now();
  EXPECT_EQ(RunMainLoop(w), 0u);
  EXPECT_EQ(w->timers, 1);
  EXPECT_GE(pt::Now() - start, 1000u);
  EXPECT_LT(pt::Now() - start, 1100u) << "the loop woke for the timer";
  EXPECT_EQ(w->globeFrame, frame) << "an idle loop turns nothing";
}

TEST_F(MainLoopTest, TheLoopTranslatesAcceleratorsAgainstTheMainWindow) {
  CountingMain* w = MakeCounting();
  SetFocus(w->GetHandle());
  // A command the menu bar does not hold (a grayed menu item would take no accelerator).
  ACCEL copy{FVIRTKEY | FCONTROL, 'C', 3999};
  AppAccelerators = CreateAcceleratorTable(&copy, 1);
  ASSERT_NE(AppAccelerators, nullptr);
  pt::SetAutoRun(false);
  pt::PressKey('C', false, true);
  pt::SetAutoRun(true);
  RunMainLoop(w);
  ASSERT_EQ(w->commands.size(), 1u);
  EXPECT_EQ(LOWORD(w->commands[0]), 3999);
  EXPECT_EQ(w->keyDowns, 0) << "the accelerator's key-down never reaches the window";
}

// A button held in the globe's border band spins the globe one view each interval; between two
// steps the loop sleeps, and the time it sleeps is the interval.
TEST_F(MainLoopTest, AHeldButtonBesideTheGlobeSpinsItAtAFixedPace) {
  CountingMain* w = MakeCounting();
  const int columns = theMainGlobe->cols, first = theMainGlobe->column;
  const POINT band = Screen(66, w->globeY + 156);
  pt::SetAutoRun(false);
  pt::MoveMouse(band.x, band.y);
  pt::MouseDown(band.x, band.y);
  pt::SetAutoRun(true);
  ASSERT_NE(SetTimer(w->GetHandle(), 1, 1050, nullptr), 0u);  // ends the loop after 1.05 s
  const uint64_t start = pt::Now();
  RunMainLoop(w);
  const int moved = ((first - theMainGlobe->column) % columns + columns) % columns;
  EXPECT_EQ(moved, 11) << "steps at 0, 100, ... 1000 ms";
  EXPECT_GE(pt::Now() - start, 1050u);
  EXPECT_EQ(w->spun, 1);
}

}  // namespace
