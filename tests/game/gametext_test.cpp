// The game screen's texts and regions: a text set's region holds what is drawn of it, the
// background comes back under a region and nowhere else, and over-long texts are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/gametext.h"
#include "game/player.h"
#include "imaging/bbits.h"
#include "support/game_fixtures.h"

namespace {

namespace pt = plat::testing;

class GameTextTest : public game_test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    font = CreateFont(-15, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "Arial");
    screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, 640, 480);
    old = SelectObject(dc, bitmap);
    RECT all = {0, 0, 640, 480};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  void TearDown() override {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    GameTest::TearDown();
  }
  // The box of the pixels that are not black.
  RECT LitBox() {
    RECT box = {10000, 10000, -1, -1};
    for (int y = 40; y < 130; ++y)
      for (int x = 0; x < 640; ++x)
        if (GetPixel(dc, x, y) != RGB(0, 0, 0)) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box;
  }
  void Set(TextStruct& t, const char* text, int16_t offset, int newLine) {
    std::strcpy(t.text, text);
    t.colour = RGB(255, 255, 255);
    t.font = font;
    t.xOffset = offset;
    t.newLine = newLine;
  }
  HFONT font = nullptr;
  HDC screen = nullptr, dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
};

TEST_F(GameTextTest, ASetsRegionHoldsWhatIsDrawnOfIt) {
  // A header line, then a line of three entries side by side (the score table's shape).
  TextStruct* set = CreateTextStructSpace(4);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set[3].newLine, 1);
  Set(set[0], "Miles this round.", 90, 1);
  Set(set[1], "player : Ann", 0, 1);
  Set(set[2], "1000", 120, 0);
  Set(set[3], "24000", 260, 0);
  DrawTextStructs(10, 50, dc, 5, 4, set);
  const RECT lit = LitBox();
  HRGN region = TextStructsRegion(10, 50, 5, 4, set);
  RECT box;
  GetRgnBox(region, &box);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.top, 50);
  EXPECT_GE(lit.left, box.left);
  EXPECT_GE(lit.top, box.top);
  EXPECT_LE(lit.right, box.right);
  EXPECT_LE(lit.bottom, box.bottom);
  EXPECT_LE(box.right - lit.right, 3);  // no wider than the last entry
  // Two lines of a 15-pixel font and one gap: far less than four entries' heights.
  EXPECT_LT(box.bottom - box.top, 3 * 20);
  EXPECT_GT(lit.bottom - lit.top, 20);
  DeleteObject(region);
  std::free(set);
  EXPECT_THROW(CreateTextStructSpace(0), ProgramEnded);
}

TEST_F(GameTextTest, TheBackgroundComesBackUnderARegionOnly) {
  // An 8-bit background whose pixel is its column's index, and a white back buffer.
  HGLOBAL handle = NewDib(8, 640, 480);
  auto* background = static_cast<BITMAPINFOHEADER*>(GlobalLock(handle));
  auto* colours = reinterpret_cast<RGBQUAD*>(reinterpret_cast<uint8_t*>(background) + background->biSize);
  for (int i = 0; i < 256; ++i) colours[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) DibBits(background)[static_cast<size_t>(y) * DibStride(background) + x] = static_cast<uint8_t>(x % 200);
  RECT all = {0, 0, 640, 480};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SelectObject(dc, old);

  app_test::RecordingFrame window;
  ASSERT_TRUE(window.Open(0, 0, 700, 540));
  pt::RunUntilIdle();
  HRGN region = CreateRectRgn(100, 40, 180, 90);
  GameRestoreRegion(region, window.GetHandle(), bitmap, nullptr, background);
  old = SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 100, 40), RGB(100, 100, 100));
  EXPECT_EQ(GetPixel(dc, 179, 89), RGB(179, 179, 179));
  EXPECT_EQ(GetPixel(dc, 99, 60), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 120, 95), RGB(255, 255, 255));
  const POINT inside = app_test::OnScreen(window.GetHandle(), 150, 60);
  EXPECT_EQ(app_test::ScreenColour(inside.x, inside.y), RGB(150, 150, 150));

  // Nothing to erase: an empty region and one whose box is all zero.
  HRGN empty = CreateRectRgn(0, 0, 0, 0);
  EXPECT_TRUE(IsRegionEmpty(empty));
  EXPECT_TRUE(IsRegionEmpty(nullptr));
  EXPECT_FALSE(IsRegionEmpty(region));
  HRGN both = UnionOfFourRegions(region, nullptr, empty, CreateRectRgn(300, 300, 310, 310));
  RECT box;
  GetRgnBox(both, &box);
  EXPECT_EQ(box.left, 100);
  EXPECT_EQ(box.bottom, 310);
  DeleteObject(both);
  DeleteObject(empty);
  DeleteObject(region);
  window.Destroy();
  GlobalUnlock(handle);
  GlobalFree(handle);
}

TEST_F(GameTextTest, TheLongestNameSetsTheScoreColumnsAndLongTextsAreRefused) {
  PlayerRecord players[2] = {};
  std::strcpy(players[0].name, "Al");
  std::strcpy(players[1].name, "Maximilian Long");
  SetupColumnAndScoreOffsets(nullptr, font, players, 2);
  const int wide = GameTextWidth(font, "player : Maximilian Long");
  EXPECT_EQ(GameScoreColumns.milesColumn, wide + 5);
  EXPECT_EQ(GameScoreColumns.mileageColumn, wide + 5 + GameTextWidth(font, "Miles this round.") + 5);
  EXPECT_GT(GameScoreColumns.milesValueColumn, GameScoreColumns.milesColumn);
  EXPECT_LT(GameScoreColumns.milesValueColumn, GameScoreColumns.mileageColumn);

  CheckString(std::string(122, 'a').c_str(), 122);
  EXPECT_TRUE(errors->boxes().empty());
  EXPECT_THROW(CheckString(std::string(123, 'a').c_str(), 122), ProgramEnded);
  EXPECT_TRUE(game_test::Shown(*errors, "CheckString found an over-long string."));
}

}  // namespace
