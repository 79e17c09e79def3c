#include "app/transbmp.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/program.h"
#include "platform/testing/gdi_capture.h"
#include "platform/testing/testing.h"
#include "support/solid_bitmap.h"
#include "platform/win.h"

namespace {

namespace pt = plat::testing;
constexpr COLORREF kMagenta = RGB(255, 0, 255);

struct Transparent : test_bitmaps::ScreenDcTest {
  // A bitmap whose pixel (x, y) is colours[y][x].
  HBITMAP Picture(const std::vector<std::vector<COLORREF>>& colours) {
    const int h = int(colours.size()), w = int(colours[0].size());
    HBITMAP b = CreateCompatibleBitmap(screen, w, h);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, b);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) SetPixel(dc, x, y, colours[size_t(y)][size_t(x)]);
    SelectObject(dc, old);
    DeleteDC(dc);
    return b;
  }
  static pt::Capture Of(HBITMAP b) {
    pt::Capture c;
    EXPECT_TRUE(pt::CaptureBitmap(b, &c));
    return c;
  }
};

TEST_F(Transparent, KeyPixelsLetTheBackgroundThroughAndTheBitmapIsRestored) {
  const COLORREF R = RGB(255, 0, 0), K = kMagenta, G = RGB(0, 128, 0);
  struct Case {
    std::vector<std::vector<COLORREF>> picture;
    std::vector<uint32_t> shown;  // the destination's 3 x 2 area at (4, 1) afterwards
  } cases[] = {
      {{{R, R, R}, {R, R, R}}, {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000}},  // copied whole
      {{{K, K, K}, {K, K, K}}, {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF}},  // unchanged
      {{{R, K, G}, {K, G, K}}, {0xFF0000, 0x0000FF, 0x008000, 0x0000FF, 0x008000, 0x0000FF}},
  };
  for (const Case& c : cases) {
    HBITMAP picture = Picture(c.picture);
    HBITMAP target = Picture(std::vector<std::vector<COLORREF>>(4, std::vector<COLORREF>(10, RGB(0, 0, 255))));
    const pt::Capture before = Of(picture);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, target);
    DrawBitmapTransparent(dc, picture, 4 + 65536, 1, kMagenta);  // x is a 16-bit value
    SelectObject(dc, old);
    DeleteDC(dc);
    const pt::Capture after = Of(target);
    std::vector<uint32_t> shown;
    for (int y = 1; y < 3; ++y)
      for (int x = 4; x < 7; ++x) shown.push_back(after.At(x, y));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(after.At(3, 1), 0x0000FFu);
    EXPECT_EQ(after.At(4, 0), 0x0000FFu);
    EXPECT_EQ(Of(picture).pixels, before.pixels);
    DeleteObject(picture);
    DeleteObject(target);
  }
}

TEST_F(Transparent, SolidStripsAreFourPixelsWideMultiplesInTheirColour) {
  HBITMAP strip = MakeSolidColourBitmap(RGB(10, 200, 30), 5, 3);
  ASSERT_NE(strip, nullptr);
  const pt::Capture c = Of(strip);
  EXPECT_EQ(c.width, 8);
  EXPECT_EQ(c.height, 3);
  EXPECT_EQ(c.At(7, 2), 0x0AC81Eu);
  DeleteObject(strip);
}

TEST(SolidStrip, OnAPaletteDisplayStripsAreIndex61) {
  pt::StartOptions eightBits;
  eightBits.bpp = 8;
  ASSERT_TRUE(pt::Start(eightBits));
  const int32_t depth = DisplayBitsPerPixel;
  DisplayBitsPerPixel = 8;
  HBITMAP strip = MakeSolidColourBitmap(RGB(255, 255, 255), 4, 2);
  DisplayBitsPerPixel = depth;
  ASSERT_NE(strip, nullptr);
  BITMAP info = {};
  GetObject(strip, sizeof info, &info);
  EXPECT_EQ(info.bmBitsPixel, 8);
  std::vector<uint8_t> bits(size_t(info.bmWidthBytes) * 2);
  EXPECT_EQ(GetBitmapBits(strip, LONG(bits.size()), bits.data()), LONG(bits.size()));
  EXPECT_EQ(bits, std::vector<uint8_t>(bits.size(), 61));
  DeleteObject(strip);
  pt::Stop();
}

}  // namespace
