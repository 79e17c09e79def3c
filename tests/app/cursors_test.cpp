// The wait cursor and nested capture, and the globe cursors: which cursor each zone of the globe
// area gives and which spin direction it sets, drawn from the program's own cursor resources.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/cursors.h"
#include "app/program.h"
#include "globe/tiling.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "resources/orbelids.h"
#include "support/media_fixtures.h"
#include "support/mainwin_fixture.h"
#include "support/rc_support.h"

namespace {

// Gives each test a main window object without a window of its own, the program's real cursors and
// a globe rectangle with known edges. The code under test also reads globals, so set-up gives them
// known values and tear-down clears the pointers.
class CursorTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::testing::Start());
    real = std::make_unique<orbel::test::RealMainWindow>();
    main = &real->get();
    // The capture test depends on starting with no main window, so this is cleared after the
    // object is built.
    MainWindowObject = nullptr;
    rc = std::make_unique<orbel::test::ProgramResources>();
    ASSERT_NE(rc->module(), nullptr);
    HINSTANCE m = rc->module();
    // Both tables run clockwise from up. Directions count from 1 and the arrays from 0, so
    // direction 3, right, is at index 2.
    static const int kNormal[8] = {IDCUR_SPIN_UP,   IDCUR_SPIN_UPRIGHT,  IDCUR_SPIN_RIGHT, IDCUR_SPIN_DOWNRIGHT,
                                   IDCUR_SPIN_DOWN, IDCUR_SPIN_DOWNLEFT, IDCUR_SPIN_LEFT,  IDCUR_SPIN_UPLEFT};
    static const int kCity[8] = {IDCUR_CITYSPIN_UP,   IDCUR_CITYSPIN_UPRIGHT,  IDCUR_CITYSPIN_RIGHT,
                                 IDCUR_CITYSPIN_DOWNRIGHT, IDCUR_CITYSPIN_DOWN, IDCUR_CITYSPIN_DOWNLEFT,
                                 IDCUR_CITYSPIN_LEFT, IDCUR_CITYSPIN_UPLEFT};
    for (int i = 0; i < 8; ++i) {
      main->spinCursors[i] = LoadCursor(m, MAKEINTRESOURCE(kNormal[i]));
      main->citySpinCursors[i] = LoadCursor(m, MAKEINTRESOURCE(kCity[i]));
      ASSERT_NE(main->spinCursors[i], nullptr) << kNormal[i];
      ASSERT_NE(main->citySpinCursors[i], nullptr) << kCity[i];
    }
    main->standardCursor = LoadCursor(m, MAKEINTRESOURCE(IDCUR_POINTER));
    main->insideCursor = LoadCursor(m, MAKEINTRESOURCE(IDCUR_INSIDE));
    ASSERT_TRUE(main->standardCursor && main->insideCursor);
    // The hand and crosshair cursors are only checked to load; they are not kept.
    ASSERT_NE(LoadCursor(m, MAKEINTRESOURCE(IDCUR_HAND)), nullptr);
    ASSERT_NE(LoadCursor(m, MAKEINTRESOURCE(IDCUR_CROSSHAIR)), nullptr);
    globe = GlobeRecord{};
    // The rectangle is 312 on each side, so a third is 104. Columns change near x = 164 and 268,
    // rows near y = 191 and 295, which is where the expected zones below come from.
    globe.left = 60;
    globe.top = 87;
    globe.right = 372;
    globe.bottom = 399;
    theMainGlobe = &globe;
    SmallScreen = 0;
  }
  void TearDown() override {
    // The window object holds cursors loaded from the resource module, so it goes before the
    // module does. The globe pointer is cleared because it points into this fixture.
    real.reset();
    theMainGlobe = nullptr;
    MainWindowObject = nullptr;
    rc.reset();
    plat::testing::Stop();
  }
  std::unique_ptr<orbel::test::ScopedRcScript> rc;
  std::unique_ptr<orbel::test::RealMainWindow> real;
  OrbelWin* main = nullptr;
  GlobeRecord globe;
};

TEST_F(CursorTest, NestedBusyPeriodsShowTheWaitCursorOnceAndRestoreAtTheLastEnd) {
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
  SetCursor(arrow);
  BeginBusyCursor();
  BeginBusyCursor();
  EXPECT_EQ(GetCursor(), wait);
  // An inner end answers null. Only the last end changes the cursor, and it answers the wait
  // cursor it replaced.
  EXPECT_EQ(EndBusyCursor(), nullptr);
  EXPECT_EQ(GetCursor(), wait) << "the inner end keeps the wait cursor";
  EXPECT_EQ(EndBusyCursor(), wait);
  EXPECT_EQ(GetCursor(), arrow);
  EXPECT_EQ(BusyCursorDepth(), 0);
}

TEST_F(CursorTest, ACursorAskedForDuringABusyPeriodWaitsForItsEnd) {
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  BeginBusyCursor();
  // Null means the request was only remembered. The end of the busy period then shows this cursor
  // instead of the arrow that was there at the start.
  EXPECT_EQ(SetCursorUnlessBusy(main->spinCursors[0]), nullptr);
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
  EndBusyCursor();
  EXPECT_EQ(GetCursor(), main->spinCursors[0]);
  // Outside a busy period it shows at once and answers the one before.
  EXPECT_EQ(SetCursorUnlessBusy(main->insideCursor), main->spinCursors[0]);
  EXPECT_EQ(GetCursor(), main->insideCursor);
}

TEST_F(CursorTest, NestedCapturesHoldUntilTheLastRelease) {
  CaptureMouseNested();
  EXPECT_EQ(MouseCaptureDepth(), 0) << "no main window yet: nothing counts";
  media_fixtures::PlainWindow window;
  ASSERT_TRUE(window.Make(0, 0, 100, 100));
  // The main window object only lends its handle here.
  main->SetHandle(window.GetHandle());
  MainWindowObject = main;
  CaptureMouseNested();
  CaptureMouseNested();
  EXPECT_EQ(GetCapture(), window.GetHandle());
  ReleaseMouseNested();
  EXPECT_EQ(GetCapture(), window.GetHandle());
  ReleaseMouseNested();
  EXPECT_EQ(GetCapture(), nullptr);
  // A release too many must leave the depth at 0; a negative depth would throw off the next
  // capture.
  ReleaseMouseNested();  // at 0: nothing
  EXPECT_EQ(MouseCaptureDepth(), 0);
  main->SetHandle(nullptr);
  window.Destroy();
}

TEST_F(CursorTest, GlobeZonesGiveTheirSpinCursors) {
  struct Case {
    int x, y, direction;
  } const cases[] = {
      {62, 90, 8},   {200, 88, 1},  {370, 90, 2}, {370, 240, 3}, {370, 398, 4},
      {200, 396, 5}, {62, 396, 6},  {62, 240, 7},
  };
  for (const Case& c : cases) {
    // Reset so that a direction left from the previous case cannot pass for this one's.
    main->spinCursorIndex = 0;
    HCURSOR got = CursorForGlobeMode(main, nullptr, c.x, c.y);
    EXPECT_EQ(main->spinCursorIndex, c.direction) << c.x << "," << c.y;
    EXPECT_EQ(got, main->spinCursors[c.direction - 1]) << c.x << "," << c.y;
    EXPECT_EQ(main->mouseX, c.x);
    EXPECT_EQ(main->mouseY, c.y);
  }
  main->mode = kModeCityView3D;
  // The point (62, 90) is direction 8, so the city set answers with its index 7.
  EXPECT_EQ(CursorForGlobeMode(main, nullptr, 62, 90), main->citySpinCursors[7]);
}

TEST_F(CursorTest, TheGlobeProperAndTheOutsideGiveTheStandardCursor) {
  main->spinCursorIndex = 4;
  EXPECT_EQ(CursorForGlobeMode(main, nullptr, 216, 243), main->standardCursor);
  EXPECT_EQ(main->spinCursorIndex, 0);
  main->spinCursorIndex = 4;
  EXPECT_EQ(CursorForGlobeMode(main, nullptr, 500, 100), main->standardCursor) << "outside, button up";
  EXPECT_EQ(main->spinCursorIndex, 0);
  // With the button held a point outside the rectangle spins by its zone.
  main->buttonHeld = 1;
  // The point (500, 100) is right of the rectangle and in the top third of its height, so it
  // counts as upper right: direction 2, index 1.
  EXPECT_EQ(CursorForGlobeMode(main, nullptr, 500, 100), main->spinCursors[1]);
  EXPECT_EQ(main->spinCursorIndex, 2);
}

TEST_F(CursorTest, TheCentreZoneKeepsCursorAndDirection) {
  HCURSOR current = main->insideCursor;
  main->spinCursorIndex = 6;
  // Asked directly, the centre zone leaves cursor and direction alone, whereas CursorForGlobeMode
  // above answers the standard cursor there and resets the direction to 0.
  EXPECT_EQ(SpinCursorForPoint(main, current, 200, 250), current);
  EXPECT_EQ(main->spinCursorIndex, 6);
  // The lower edge of the middle column belongs to the centre; one row below is direction 5.
  EXPECT_EQ(SpinCursorForPoint(main, current, 200, 87 + 208), current);
  // Two thirds of 312 is 208, so y = 295 is still centre and y = 296 is the first row of direction
  // 5, at index 4.
  EXPECT_EQ(SpinCursorForPoint(main, current, 200, 87 + 209), main->spinCursors[4]);
  // On a small screen the rows move up by the caption-and-menu height.
  SmallScreen = 1;
  CaptionMenuHeight = 38;
  // The shifted top edge is 87 - 38 = 49 and the top third ends at 153, so y = 152 is just inside
  // it and gives direction 1.
  EXPECT_EQ(SpinCursorForPoint(main, current, 200, 87 - 38 + 103), main->spinCursors[0]);
  SmallScreen = 0;
}

TEST_F(CursorTest, CityModeShowsTheInsideCursorOverThePicture) {
  EXPECT_EQ(CursorForCityMode(main, nullptr, 100, 100), main->insideCursor);
  // x = 400 is past the right edge at 372, so the picture does not reach it.
  EXPECT_EQ(CursorForCityMode(main, nullptr, 400, 100), main->standardCursor);
  // The standard cursor is the answer even when the inside cursor is passed in as the current one.
  EXPECT_EQ(DefaultModeCursor(main, main->insideCursor), main->standardCursor);
}

}  // namespace
