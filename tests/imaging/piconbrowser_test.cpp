// The picon browser used as a person would: keys, clicks and the scroll bar move the selection and
// the visible rows, the screen shows the right movie frame in each cell, and the dialog answers the
// chosen picon or -1.
#include "imaging/piconbrowser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "imaging/palette.h"
#include "imaging/picon.h"
#include "platform/testing/dialog_driver.h"
#include "support/app_frame_fixture.h"
#include "support/imaging_fixtures.h"
#include "support/rc_support.h"

namespace {

namespace pt = plat::testing;

// Frame f of the image movie is grey f + 1 all over, so a cell's colour tells its frame.
uint32_t FramePixel(int f, int, int) { return uint32_t(f + 1); }

class PiconBrowserTest : public app_test::FrameworkTest {
 protected:
  void Open(int thumbnails) {
    std::filesystem::create_directories(install.dir() / "avi");
    ASSERT_TRUE(imaging_fixtures::WriteMovie(install.File("avi/exhib.avi"), 160, 80, 8, 2 * thumbnails, FramePixel));
    ASSERT_TRUE(imaging_fixtures::WriteMovie(install.File("avi/exhbmask.avi"), 160, 80, 8, 2 * thumbnails, FramePixel));
    LoadProgramPalette();
    rc = std::make_unique<orbel::test::ProgramResources>();
    ASSERT_NE(rc->module(), nullptr);
    oldInstance = AppInstance;
    AppInstance = rc->module();
    ASSERT_TRUE(owner.Open(0, 0, 640, 480));
    frames = std::make_unique<PiconFrames>("exhib.avi", "exhbmask.avi");
    ASSERT_EQ(frames->ImageFrameCount(), 2 * thumbnails);
    browser = std::make_unique<PiconBrowser>(frames.get(), nullptr);
  }
  void TearDown() override {
    browser.reset();
    frames.reset();
    owner.Destroy();
    if (rc) AppInstance = oldInstance;
    rc.reset();
    ResetProgramPalette();
    FrameworkTest::TearDown();
  }
  // Runs the browser with the steps, each when the dialog is idle.
  int Run(std::vector<std::function<void()>> steps) {
    pt::RunStepsWhenIdle(std::move(steps));
    return browser->Run("Picons", owner.GetHandle());
  }
  // The movie frame the cell (column, row) shows on the screen, or -1 for white.
  static int CellFrame(int column, int row) {
    const POINT p = app_test::OnScreen(pt::OpenDialog(), 8 + 160 * column + 80, 8 + 80 * row + 40);
    const COLORREF c = app_test::ScreenColour(p.x, p.y);
    if (c == RGB(255, 255, 255)) return -1;
    return GetRValue(c) - 1;
  }
  static void Keys(std::initializer_list<int> keys) {
    for (int k : keys) pt::PressKey(k);
  }
  static POINT CellCentre(int column, int row) {
    return app_test::OnScreen(pt::OpenDialog(), 8 + 160 * column + 80, 8 + 80 * row + 40);
  }

  imaging_fixtures::GreyInstall install;
  std::unique_ptr<orbel::test::ScopedRcScript> rc;
  HINSTANCE oldInstance = nullptr;
  app_test::RecordingFrame owner;
  std::unique_ptr<PiconFrames> frames;
  std::unique_ptr<PiconBrowser> browser;
};

TEST_F(PiconBrowserTest, KeysMoveTheSelectionAndEnterChoosesIt) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    int chosen;
    int firstVisible;
  } cases[] = {
      {"right, down", {VK_RIGHT, VK_DOWN}, 4, 0},
      {"left and up at the start stay", {VK_LEFT, VK_UP}, 0, 0},
      {"down past the grid scrolls one row", {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}, 12, 3},
      {"up into a hidden row scrolls back", {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_UP, VK_UP, VK_UP, VK_UP}, 0, 0},
      {"page down goes 12 on", {VK_NEXT}, 12, 12},
      {"page down from 45 takes the last", {VK_END, VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT, VK_NEXT},
       52, 42},
      {"down on 50 does nothing", {VK_END, VK_LEFT, VK_LEFT, VK_DOWN}, 50, 42},
      {"right on the last does nothing", {VK_END, VK_RIGHT}, 52, 42},
      {"home after end", {VK_END, VK_HOME}, 0, 0},
      {"page up below 12 goes to 0", {VK_RIGHT, VK_RIGHT, VK_PRIOR}, 0, 0},
  };
  Open(53);
  for (const Case& c : cases) {
    int firstVisible = -1;
    const int result = Run({[&] {
                              for (int k : c.keys) pt::PressKey(k);
                            },
                            [&] {
                              firstVisible = browser->GetFirstVisible();
                              pt::PressKey(VK_RETURN);
                            }});
    EXPECT_EQ(result, c.chosen) << c.what;
    EXPECT_EQ(firstVisible, c.firstVisible) << c.what;
  }
}

TEST_F(PiconBrowserTest, EndShowsTheLastThumbnailsWithTheEmptyCellWhite) {
  Open(53);
  int scroll = -1, range = -1;
  std::vector<int> shown;
  bool offGridHoldsBitmaps = true;
  Run({[&] {
         EXPECT_EQ(CellFrame(0, 0), 0);  // the selected first thumbnail: frame 0
         EXPECT_EQ(CellFrame(1, 0), 3);  // thumbnail 1: frame 2 * 1 + 1
         pt::PressKey(VK_END);
       },
       [&] {
         HWND bar = GetDlgItem(pt::OpenDialog(), 200);
         int low = 0;
         GetScrollRange(bar, SB_CTL, &low, &range);
         scroll = GetScrollPos(bar, SB_CTL);
         for (int row = 0; row < 4; ++row)
           for (int column = 0; column < 3; ++column) shown.push_back(CellFrame(column, row));
         offGridHoldsBitmaps = browser->Thumb(0)->GetThumbBitmap() || browser->Thumb(41)->GetThumbBitmap();
         pt::PressKey(VK_ESCAPE);
       }});
  EXPECT_EQ(range, 14);
  EXPECT_EQ(scroll, 13);
  // Thumbnails 42..51 show 2i + 1, the selected 52 shows 104, the twelfth cell is empty.
  const std::vector<int> expected = {85, 87, 89, 91, 93, 95, 97, 99, 101, 103, 104, -1};
  EXPECT_EQ(shown, expected);
  EXPECT_FALSE(offGridHoldsBitmaps);
}

// A picon set whose last row does not line up with the grid's start still fits the four rows.
TEST_F(PiconBrowserTest, EndWithAnUnevenCountKeepsEveryRowInsideTheGrid) {
  Open(13);
  std::vector<int> shown;
  Run({[&] { pt::PressKey(VK_END); },
       [&] {
         for (int i = 0; i < 13; ++i) {
           HWND thumb = browser->Thumb(i)->GetHandle();
           if (!IsWindowVisible(thumb)) continue;
           const Rect r = browser->Thumb(i)->GetRect();
           EXPECT_GE(r.y, 8) << i;
           EXPECT_LE(r.y + r.height, 328) << i;
           EXPECT_EQ(r.x, 8 + 160 * (i % 3)) << i;
           shown.push_back(i);
         }
         pt::PressKey(VK_ESCAPE);
       }});
  EXPECT_EQ(shown.front(), 3);
  EXPECT_EQ(shown.back(), 12);
}

TEST_F(PiconBrowserTest, ClicksSelectAndDoubleClicksChoose) {
  Open(53);
  EXPECT_EQ(Run({[&] {
                   const POINT p = CellCentre(1, 2);  // thumbnail 7
                   pt::Click(p.x, p.y);
                 },
                 [&] {
                   EXPECT_EQ(CellFrame(1, 2), 14);
                   EXPECT_EQ(CellFrame(0, 0), 1);
                   EXPECT_TRUE(pt::PressButton(pt::OpenDialog(), 101));
                 }}),
            7);
  EXPECT_EQ(Run({[&] {
              const POINT p = CellCentre(2, 3);
              pt::DoubleClick(p.x, p.y);
            }}),
            11);
  // After End the twelfth cell is empty: a double click there, or on the frame, chooses nothing.
  EXPECT_EQ(Run({[&] { pt::PressKey(VK_END); },
                 [&] {
                   const POINT p = CellCentre(2, 3);
                   pt::DoubleClick(p.x, p.y);
                   const POINT frame = app_test::OnScreen(pt::OpenDialog(), 4, 200);
                   pt::DoubleClick(frame.x, frame.y);
                 },
                 [&] {
                   EXPECT_EQ(browser->GetSelected(), 52);
                   pt::PressKey(VK_ESCAPE);
                 }}),
            -1);
}

TEST_F(PiconBrowserTest, CancelEscapeAndTheCloseBoxAnswerMinusOne) {
  Open(20);
  const std::function<void()> ways[] = {
      [] { EXPECT_TRUE(pt::PressButton(pt::OpenDialog(), 102)); },
      [] { pt::PressKey(VK_ESCAPE); },
      [] { SendMessage(pt::OpenDialog(), WM_SYSCOMMAND, SC_CLOSE, 0); },
  };
  for (const auto& way : ways) EXPECT_EQ(Run({[&] { pt::PressKey(VK_RIGHT); }, way}), -1);
}

TEST_F(PiconBrowserTest, TabCyclesOkScrollBarAndCancel) {
  Open(20);
  HWND afterTab = nullptr, afterShiftTab = nullptr, ok = nullptr, bar = nullptr, cancel = nullptr;
  Run({[&] {
         HWND dlg = pt::OpenDialog();
         ok = GetDlgItem(dlg, 101);
         cancel = GetDlgItem(dlg, 102);
         bar = GetDlgItem(dlg, 200);
         EXPECT_EQ(GetFocus(), ok);
         pt::PressKey(VK_TAB);
       },
       [&] {
         afterTab = GetFocus();
         SetFocus(ok);
         pt::PressKey(VK_TAB, true);
       },
       [&] {
         afterShiftTab = GetFocus();
         pt::PressKey(VK_ESCAPE);
       }});
  EXPECT_EQ(afterTab, bar);
  EXPECT_EQ(afterShiftTab, cancel);
}

TEST_F(PiconBrowserTest, TheScrollBarMovesTheRows) {
  Open(53);
  int afterTrack = -1, afterLine = -1, frameShown = -2;
  Run({[&] {
         HWND dlg = pt::OpenDialog();
         HWND bar = GetDlgItem(dlg, 200);
         SendMessage(dlg, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 5), reinterpret_cast<LPARAM>(bar));
         afterTrack = browser->GetFirstVisible();
         SendMessage(dlg, WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), reinterpret_cast<LPARAM>(bar));
         afterLine = browser->GetFirstVisible();
       },
       [&] {
         frameShown = CellFrame(0, 0);  // thumbnail 12, not selected
         pt::PressKey(VK_ESCAPE);
       }});
  EXPECT_EQ(afterTrack, 15);
  EXPECT_EQ(afterLine, 12);
  EXPECT_EQ(frameShown, 25);
}

TEST_F(PiconBrowserTest, AMovieWithoutFramesIsNotShown) {
  PiconFrames none;
  PiconBrowser empty(&none, nullptr);
  EXPECT_EQ(empty.Run("Picons", nullptr), -1);
}

}  // namespace
