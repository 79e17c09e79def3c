// The game's buttons as they appear: the face with its text wrapped into centred lines, black
// normally and white while pressed, the bare face for no text, and "Text too long" for a long one.
#include <gtest/gtest.h>

#include <string>

#include "game/gamebutton.h"
#include "support/game_fixtures.h"

namespace {

namespace pt = plat::testing;

class GameButtonTest : public game_test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(frame.Open(0, 0, 640, 480));
    pt::RunUntilIdle();  // the frame's own first paint, which would cover the button
    font = CreateFont(-15, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "Arial");
    button = new GameButton(30, 101);
    frame.addControl(button, 30);
    ASSERT_EQ(button->CreateW(frame.GetHandle(), font, "", 0, Rect(100, 200, 120, 40)), 1);
    ShowWindow(button->GetHandle(), SW_SHOW);
    pt::RunUntilIdle();
  }
  void TearDown() override {
    frame.removeControl(30);
    frame.Destroy();
    DeleteObject(font);
    GameTest::TearDown();
  }
  // The button's pixels on the screen after it painted.
  void Show(const char* text) {
    button->setText(text);
    pt::RunUntilIdle();
  }
  POINT origin() const { return app_test::OnScreen(button->GetHandle(), 0, 0); }
  // The bounding box of the pixels of `colour` on the button.
  // The button's 120 x 40 pixels, 0x00RRGGBB.
  std::vector<uint32_t> Pixels() const {
    const POINT o = origin();
    return pt::ReadRegion(o.x, o.y, 120, 40);
  }
  static uint32_t Rgb(COLORREF c) { return GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c); }
  RECT Box(COLORREF colour) const {
    RECT box = {1000, 1000, -1, -1};
    const std::vector<uint32_t> p = Pixels();
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 120; ++x)
        if (p[y * 120 + x] == Rgb(colour)) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box;
  }
  // Rows holding text of `colour`, as runs [first, last].
  std::vector<std::pair<int, int>> TextBands(COLORREF colour) const {
    std::vector<std::pair<int, int>> bands;
    const std::vector<uint32_t> p = Pixels();
    bool inBand = false;
    for (int y = 0; y < 40; ++y) {
      bool lit = false;
      for (int x = 0; x < 120 && !lit; ++x) lit = p[y * 120 + x] == Rgb(colour);
      if (lit && !inBand) bands.push_back({y, y});
      if (lit) bands.back().second = y;
      inBand = lit;
    }
    return bands;
  }
  app_test::RecordingFrame frame;
  HFONT font = nullptr;
  GameButton* button = nullptr;
};

TEST_F(GameButtonTest, ALongChoiceWrapsIntoTwoCentredLines) {
  Show("New 1-Player Game");
  EXPECT_STREQ(button->getText(), "New 1-Player\rGame");
  const auto bands = TextBands(RGB(0, 0, 0));
  ASSERT_EQ(bands.size(), 2u);
  // Each line is centred on its own: the wide first line reaches further out than "Game".
  const RECT all = Box(RGB(0, 0, 0));
  EXPECT_NEAR(all.left + all.right, 120, 2);
  EXPECT_NEAR(bands[0].first + bands[1].second, 40, 4);  // the pair is centred from top to bottom
  EXPECT_EQ(std::string(button->isA().name()), "GameButton");

  // The same text again keeps its two lines.
  const std::string wrapped = button->getText();
  Show(wrapped.c_str());
  EXPECT_EQ(TextBands(RGB(0, 0, 0)).size(), 2u);
}

TEST_F(GameButtonTest, AShortTextIsOneCentredLineWhitePressedAndBlackReleased) {
  Show("Liechtenstein");  // 13 characters: one line
  EXPECT_EQ(TextBands(RGB(0, 0, 0)).size(), 1u);
  const RECT black = Box(RGB(0, 0, 0));
  EXPECT_NEAR(black.left + black.right, 120, 2);
  button->drawPressed(1);
  EXPECT_EQ(Box(RGB(0, 0, 0)).right, -1);
  const RECT white = Box(RGB(255, 255, 255));
  EXPECT_EQ(white.left, black.left);
  EXPECT_EQ(white.right, black.right);
  button->drawPressed(0);
  EXPECT_EQ(Box(RGB(255, 255, 255)).right, -1);
}

TEST_F(GameButtonTest, AnEmptyTextDrawsTheBareFaceAndAVeryLongOneSaysSo) {
  Show("");
  const POINT o = origin();
  EXPECT_EQ(pt::CountPixels(o.x, o.y, 120, 40, 0x808080), 120 * 40);

  Show(std::string(81, 'x').c_str());
  const RECT box = Box(RGB(0, 0, 0));
  EXPECT_LE(box.left, 3);  // "Text too long" at (1, 1)
  EXPECT_LE(box.top, 4);
  EXPECT_EQ(TextBands(RGB(0, 0, 0)).size(), 1u);
  EXPECT_EQ(std::string(button->getText()), std::string(81, 'x'));
}

TEST_F(GameButtonTest, AFlashEndsReleasedAfterItsWaits) {
  Show("Peru");
  const uint64_t start = pt::Now();
  button->FlashButton(5, 20);
  EXPECT_GE(pt::Now() - start, 200u);
  EXPECT_EQ(Box(RGB(255, 255, 255)).right, -1);
  EXPECT_NE(Box(RGB(0, 0, 0)).right, -1);
}

}  // namespace
