#include "imaging/stretch.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/testing.h"
#include "platform/win.h"

namespace {

// An 8-bit picture in rows, pixel (x, y) = y * width + x (low byte).
struct Rows {
  int width, height;
  std::vector<uint8_t> pixels;
  std::vector<uint8_t*> rows;
  Rows(int w, int h, bool fill) : width(w), height(h), pixels(size_t(w * h)) {
    for (int i = 0; fill && i < w * h; ++i) pixels[size_t(i)] = uint8_t(i);
    for (int r = 0; r < h; ++r) rows.push_back(&pixels[size_t(r * w)]);
  }
  uint8_t at(int x, int y) const { return pixels[size_t(y * width + x)]; }
};

TEST(OwnStretch, NearestNeighbourFromTheSourceOrigin) {
  struct Case {
    int srcW, dstW;
    LONG step;
    std::vector<int> columns;  // source column of each of the first destination columns
  } cases[] = {
      {100, 50, 131072, {0, 2, 4, 6}},  // every second pixel
      {50, 100, 32768, {0, 0, 1, 1}},   // every pixel twice
      {3, 2, 98304, {0, 1}},
  };
  for (const Case& c : cases) {
    LONG step = static_cast<LONG>(static_cast<double>(c.srcW) / c.dstW * 65536.0);
    EXPECT_EQ(step, c.step);
    Rows src(c.srcW, 2, true), dst(c.dstW, 2, false);
    StretchRows8(0, 0, c.dstW, 2, step, 65536, src.rows.data(), dst.rows.data());
    for (size_t j = 0; j < c.columns.size(); ++j) EXPECT_EQ(dst.at(int(j), 1), src.at(c.columns[j], 1)) << c.srcW;
  }
}

TEST(OwnStretch, OtherDepthsMoveWholePixels) {
  std::vector<uint8_t> src = {1, 2, 3, 4, 5, 6}, dst(12);
  uint8_t* s[1] = {src.data()};
  uint8_t* d[1] = {dst.data()};
  StretchRows24(0, 0, 4, 1, 32768, 65536, s, d);
  EXPECT_EQ(dst, (std::vector<uint8_t>{1, 2, 3, 1, 2, 3, 4, 5, 6, 4, 5, 6}));
  StretchRows16(1, 0, 2, 1, 65536, 65536, s, d);
  EXPECT_EQ(dst[0], 3);
  EXPECT_EQ(dst[3], 6);
}

// A picture of 12 x 8 pixels, each its own colour, on the screen's own bitmap.
COLORREF FixtureColour(int x, int y) { return RGB(x * 20, y * 30, (x + y) % 2 ? 255 : 60); }

// The software path drawn on the screen: the picture three times as wide and twice as high, at
// half its size, and a part of it at twice and three times, compared with the reference
// picture; where the steps are exact the platform's own stretch gives the same pixels.
TEST(OwnStretch, TheSoftwarePathDrawsTheReferencePicture) {
  namespace pt = plat::testing;
  ASSERT_TRUE(pt::Start());
  HDC screen = GetDC(NULL);
  HDC src = CreateCompatibleDC(screen);
  HBITMAP picture = CreateCompatibleBitmap(screen, 12, 8);
  HGDIOBJ old = SelectObject(src, picture);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) SetPixel(src, x, y, FixtureColour(x, y));
  struct Blit {
    int x, y, w, h, sx, sy, sw, sh;
    bool exact;  // steps that are whole fractions of 65536
  } blits[] = {
      {4, 4, 36, 16, 0, 0, 12, 8, false},  // x step 21845: the third column still samples column 0
      {44, 4, 6, 4, 0, 0, 12, 8, true},
      {54, 4, 12, 12, 4, 2, 6, 4, false},  // 2 x 3 of a part
      {70, 4, 24, 16, 0, 0, 12, 8, true},
  };
  auto draw = [&](bool own) {
    PatBlt(screen, 0, 0, 100, 24, BLACKNESS);
    OwnStretchBltSwitch = own;
    for (const Blit& b : blits)
      EXPECT_NE(ZRW_StretchBlt(screen, b.x, b.y, b.w, b.h, src, b.sx, b.sy, b.sw, b.sh, SRCCOPY, NULL), 0);
    OwnStretchBltSwitch = 0;
    return pt::ReadRegion(0, 0, 100, 24);
  };
  std::vector<uint32_t> ours = draw(true);
  pt::Comparison c = pt::ComparePixels(ours, 100, 24, ORBEL_SOURCE_DIR "/tests/imaging/pictures/own_stretch.png");
  EXPECT_TRUE(c.same) << c.message;
  // Nearest neighbour from the source origin with the truncated step: destination column 3 of
  // the first blit is source column 0, column 4 source column 1.
  auto xrgb = [](COLORREF c) { return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c); };
  EXPECT_EQ(ours[size_t(4 * 100 + 4 + 3)], xrgb(FixtureColour(0, 0)));
  EXPECT_EQ(ours[size_t(4 * 100 + 4 + 4)], xrgb(FixtureColour(1, 0)));
  EXPECT_EQ(ours[size_t(5 * 100 + 54 + 11)], xrgb(FixtureColour(4 + 5, 2)));
  std::vector<uint32_t> platform = draw(false);
  for (const Blit& b : blits) {
    if (!b.exact) continue;
    for (int y = b.y; y < b.y + b.h; ++y)
      for (int x = b.x; x < b.x + b.w; ++x)
        ASSERT_EQ(ours[size_t(y * 100 + x)], platform[size_t(y * 100 + x)]) << x << "," << y;
  }
  SelectObject(src, old);
  DeleteObject(picture);
  DeleteDC(src);
  ReleaseDC(NULL, screen);
  pt::Stop();
}

}  // namespace
