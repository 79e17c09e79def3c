// The statistics mode's controls on a real main window over the test installation: the entry's
// controls at their rectangles, each chart switch (menu resets, the controls that come and go, the
// chart made), the chart already shown left alone, and the leaving of the mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/popuplist.h"
#include "app/program.h"
#include "imaging/bbits.h"
#include "media/filename.h"
#include "app/registry.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "stats/chart.h"
#include "support/error_trap.h"
#include "support/mainwin_fixture.h"

#include "mode_fixture.h"

namespace {

namespace pt = plat::testing;

// Fixture for the controls themselves: which of them exist, where they stand and what the menu
// shows after each switch. Unlike the chart tests it installs no statistics of its own, and each
// test calls Make() itself.
class StatControlsTest : public orbel::test::ModeWindowTest {
 protected:
  // The statistics left as a person leaves them: the set's resources belong to this test's
  // program resources, which go with the test.
  void TearDown() override {
    if (window && window->mode == kModeStatistics) ChangeMode(window, kModePhysical);
    ModeWindowTest::TearDown();
  }
  bool Checked(int command) {
    // An unknown command gives -1, which has every bit set and would pass for checked. It is
    // therefore ruled out before the flag is tested.
    const UINT state = GetMenuState(GetMenu(Handle()), command, MF_BYCOMMAND);
    return state != UINT(-1) && (state & MF_CHECKED);
  }
  // 1 when the menu bar holds the command.
  bool HasCommand(int id) { return GetMenuState(GetMenu(Handle()), id, MF_BYCOMMAND) != UINT(-1); }
  LRESULT Press(int id) { return Command(id); }
};

TEST_F(StatControlsTest, EnteringBuildsTheControlsAndTheGlobeChart) {
  OrbelWin* w = Make();
  ErrorTrap trap;
  // The window count is taken in mode 2001 and compared in 2001 again after leaving. The
  // statistics controls are then the one thing that can make a difference.
  ASSERT_EQ(ChangeMode(w, 2001), 1);
  const int before = LiveWindowCount();
  ASSERT_EQ(ChangeMode(w, kModeStatistics), 1);
  EXPECT_TRUE(HasCommand(3206)) << "the Statistics menu";
  EXPECT_TRUE(Checked(3202)) << "the logarithmic scale";
  EXPECT_TRUE(Checked(3203)) << "the globe chart";
  ExpectListRect(Item(20), 424, 278, 172, 151, "statistic list");
  ExpectRect(Item(21), 60, 421, 312, 38, "year bar");
  ExpectRect(Item(26), 474, 254, 123, 18, "category popup");
  auto* categories = dynamic_cast<PopupList*>(w->findControl(26));
  ASSERT_NE(categories, nullptr);
  EXPECT_NE(categories->background, nullptr);
  // The same bitmap handle, not one of equal content: the popup draws on the strip that the window
  // holds.
  EXPECT_EQ(categories->background, w->stripBitmap) << "the category popup stands on the mode's strip";
  EXPECT_TRUE(Visible(20));
  EXPECT_TRUE(Visible(21));
  // The buttons stand 53 pixels apart, and id 22 maps to the first entry, so id 24 is expected at
  // 525. They exist but are hidden, which is why other tests press them by message.
  const int xs[4] = {419, 472, 525, 578};
  for (int id = 22; id <= 25; ++id) {
    ExpectRect(Item(id), xs[id - 22], 97, 24, 24, "chart button");
    EXPECT_FALSE(Visible(id)) << "chart button " << id;
  }
  if (w->popupList.GetHandle()) {  // the lists' windows, once the main window makes them
    EXPECT_FALSE(IsWindowVisible(w->popupList.GetHandle())) << "no list-type popup in the statistics";
    EXPECT_TRUE(IsWindowVisible(w->placeList.GetHandle()));
  }
  EXPECT_EQ(w->modeParameters.submode, kGlobeChartId);
  ASSERT_NE(w->chart, nullptr);
  EXPECT_EQ(w->chart->kind(), kGlobeChartKind);
  EXPECT_EQ(trap.boxes().size(), 0u) << trap.firstText();

  // Leaving: the countries and submode 3, the popup back in its place, nothing left behind.
  ASSERT_EQ(ChangeMode(w, 2001), 1);
  EXPECT_EQ(w->chart, nullptr);
  // An equal count means that the controls made on entry were destroyed and not merely hidden.
  EXPECT_EQ(LiveWindowCount(), before);
  if (w->popupList.GetHandle()) ExpectRect(w->popupList.GetHandle(), 454, 92, 148, 18, "list-type popup");
  EXPECT_FALSE(HasCommand(3206)) << "the Statistics menu went";
  EXPECT_EQ(w->modeParameters.submode, 3);
}

TEST_F(StatControlsTest, EachChartButtonSwitchesTheChartOnce) {
  OrbelWin* w = Make();
  ErrorTrap trap;
  ASSERT_EQ(ChangeMode(w, kModeStatistics), 1);
  const RECT listBefore = ClientRect(Item(20));
  // Pressing the button of the chart already shown counts as handled and returns 1, but the check
  // mark and the list's size have to stay as they were.
  EXPECT_EQ(Press(kGlobeChartButton), 1);
  EXPECT_TRUE(Checked(3203)) << "the chart shown changes nothing";
  EXPECT_EQ(ClientRect(Item(20)).bottom, listBefore.bottom);

  EXPECT_EQ(Press(kLineChartButton), 1);
  EXPECT_TRUE(Checked(3204));
  EXPECT_FALSE(Checked(3203));
  EXPECT_EQ(w->modeParameters.submode, kLineChartId);
  ASSERT_NE(w->chart, nullptr);
  EXPECT_EQ(w->chart->kind(), kLineChartKind);
  EXPECT_FALSE(Visible(21)) << "the line chart has no year bar";
  EXPECT_EQ(w->globeFile, nullptr) << "nor globe frames";

  EXPECT_EQ(Press(kScatterChartButton), 1);
  EXPECT_EQ(w->chart->kind(), kScatterChartKind);
  ASSERT_NE(Item(27), nullptr);
  ASSERT_NE(Item(28), nullptr);
  ExpectListRect(Item(27), 424, 366, 172, 64, "second list");
  ExpectRect(Item(28), 474, 341, 123, 18, "second popup");
  // The statistic list shrinks from a height of 151 to 64, which makes room for the second popup
  // at 341 and the second list at 366. The ranking chart below must undo this and remove both
  // extra controls.
  ExpectListRect(Item(20), 424, 278, 172, 64, "statistic list in the scatter chart");
  EXPECT_TRUE(Visible(21));

  EXPECT_EQ(Press(kRankingChartButton), 1);
  EXPECT_EQ(w->chart->kind(), kRankingChartKind);
  EXPECT_EQ(Item(27), nullptr);
  EXPECT_EQ(Item(28), nullptr);
  ExpectListRect(Item(20), 424, 278, 172, 151, "statistic list back to its height");

  EXPECT_EQ(Press(kGlobeChartButton), 1);
  EXPECT_EQ(w->chart->kind(), kGlobeChartKind);
  // The line chart had closed the globe file, so coming back has to open it again.
  EXPECT_NE(w->globeFile, nullptr) << "the shaded globe's frames";
  EXPECT_TRUE(Checked(3203));
  EXPECT_FALSE(Checked(3205));
  EXPECT_EQ(Press(21), 1) << "the year bar tells the chart itself";
  // An id that belongs to none of the controls is answered with 0, the sign that the command was
  // not handled.
  EXPECT_EQ(Press(40), 0);
  EXPECT_EQ(trap.boxes().size(), 0u) << trap.firstText();
}

// The colours of a button's picture as the screen shows it (0x00RRGGBB, top row first).
std::vector<uint32_t> PicturePixels(const char* name) {
  char path[260];
  FileName(name, path);
  std::vector<uint32_t> pixels;
  HGLOBAL dib = LoadDibFile(path);
  // A picture that cannot be loaded gives an empty vector, which Distance() turns into -1, so the
  // test fails instead of comparing nothing.
  if (!dib) return pixels;
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  // The colour table follows the header directly, and each pixel is one byte that indexes it. The
  // function therefore suits 8-bit pictures.
  const auto* table = reinterpret_cast<const RGBQUAD*>(header + 1);
  const uint8_t* bits = DibBits(header);
  const int w = header->biWidth, h = std::abs(header->biHeight);
  for (int y = 0; y < h; ++y) {
    // A positive height means that the rows are stored bottom up. With 24 rows, the top row y = 0
    // is then stored row 23; with a negative height it is row 0. The offset uses the stride,
    // because stored rows are padded.
    const uint8_t* row = bits + static_cast<size_t>(header->biHeight > 0 ? h - 1 - y : y) * DibStride(header);
    for (int x = 0; x < w; ++x) {
      const RGBQUAD& c = table[row[x]];
      pixels.push_back((uint32_t{c.rgbRed} << 16) | (uint32_t{c.rgbGreen} << 8) | c.rgbBlue);
    }
  }
  GlobalUnlock(dib);
  GlobalFree(dib);
  return pixels;
}

// The sum over the pixels of the largest channel difference.
long Distance(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  // -1 keeps sizes that do not match, or empty pictures, apart from 0, which is a perfect match.
  if (a.size() != b.size() || a.empty()) return -1;
  long sum = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int worst = 0;
    // Takes the worst of the three channels for each pixel. 0x102030 against 0x112530 differs by
    // 1, 5 and 0, so it adds 5.
    for (int shift : {0, 8, 16})
      worst = std::max(worst, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF)));
    sum += worst;
  }
  return sum;
}

TEST_F(StatControlsTest, APressedChartButtonShowsItsPressedPictureAndPutsTheOthersOut) {
  OrbelWin* w = Make();
  ErrorTrap trap;
  ASSERT_EQ(ChangeMode(w, kModeStatistics), 1);
  // No part of the program shows the chart buttons: the Statistics menu presses them unseen.
  for (int id = 22; id <= 25; ++id) ShowWindow(Item(id), SW_SHOW);
  pt::RunUntilIdle();
  // The middle of the second button, 12 pixels in from its corner. This is a real click on the
  // screen, which is why the buttons had to be shown first.
  const POINT line = Screen(472 + 12, Y(97) + 12);
  pt::Click(line.x, line.y);
  pt::RunUntilIdle();
  ASSERT_EQ(w->modeParameters.submode, kLineChartId) << "the click switched the chart";
  // The picture numbers do not follow the ids: button 24 uses the stat4 pictures and button 25 the
  // stat3 pictures.
  const struct {
    int id, x;
    const char* pressed;
    const char* released;
    bool isPressed;
  } buttons[] = {{22, 419, "stat1_b.bmp", "stat1_a.bmp", false},
                 {23, 472, "stat2_b.bmp", "stat2_a.bmp", true},
                 {24, 525, "stat4_b.bmp", "stat4_a.bmp", false},
                 {25, 578, "stat3_b.bmp", "stat3_a.bmp", false}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.id);
    const POINT at = Screen(b.x, Y(97));
    const std::vector<uint32_t> shown = pt::ReadRegion(at.x, at.y, 24, 24);
    const long toPressed = Distance(shown, PicturePixels(b.pressed));
    const long toReleased = Distance(shown, PicturePixels(b.released));
    ASSERT_GE(toPressed, 0);
    ASSERT_GE(toReleased, 0);
    const long matched = b.isPressed ? toPressed : toReleased;
    const long other = b.isPressed ? toReleased : toPressed;
    // 24 by 24 pixels at 4 each allows a total of 2304, an average difference of 4 per pixel. Both
    // pictures of a button might come within that limit, so the next check also requires the
    // expected one to be strictly closer.
    EXPECT_LE(matched, 24 * 24 * 4) << "the button shows its picture, give or take the palette";
    EXPECT_LT(matched, other) << (b.isPressed ? "pressed" : "released");
  }
  EXPECT_EQ(trap.boxes().size(), 0u) << trap.firstText();
}

}  // namespace
