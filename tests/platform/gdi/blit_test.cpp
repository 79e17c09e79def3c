/*
 * Paints small memory bitmaps with known colours, copies them with BitBlt, StretchBlt or PatBlt,
 * and reads pixels back to compare with values worked out by hand. Much of the outcome depends on
 * device context state set before the copy: the brush is the pattern, text and background colours
 * translate between mono and colour, and the stretch mode decides how columns are dropped or
 * merged. A third argument of true to MemDC gives a one-bit bitmap. The last test runs on an 8-bit
 * device, where colour indices are compared instead of colours.
 */
#include <functional>

#include "gdi_fixture.h"

namespace {

using Blits = GdiScreen;

// Each raster operation on one known pattern, source and destination pixel.
TEST_F(Blits, EachRopCombinesPatternSourceAndDestinationBitwise) {
  const uint32_t P = 0x00F0CC0F, S = 0x0033AA55, D = 0x005A3C96;
  struct Case {
    const char* name;
    DWORD rop;
    // Takes pattern, source and destination in that order and gives the expected pixel. For SRCAND
    // that is 0x0033AA55 & 0x005A3C96 = 0x00122814.
    std::function<uint32_t(uint32_t, uint32_t, uint32_t)> f;
  } cases[] = {
      {"SRCCOPY", SRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return s; }},
      {"SRCAND", SRCAND, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
      {"SRCPAINT", SRCPAINT, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
      {"SRCINVERT", SRCINVERT, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
      {"SRCERASE", SRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return s & ~d; }},
      {"NOTSRCCOPY", NOTSRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return ~s; }},
      {"NOTSRCERASE", NOTSRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return ~(s | d); }},
      {"MERGECOPY", MERGECOPY, [](uint32_t p, uint32_t s, uint32_t) { return p & s; }},
      {"MERGEPAINT", MERGEPAINT, [](uint32_t, uint32_t s, uint32_t d) { return ~s | d; }},
      {"PATCOPY", PATCOPY, [](uint32_t p, uint32_t, uint32_t) { return p; }},
      {"PATPAINT", PATPAINT, [](uint32_t p, uint32_t s, uint32_t d) { return p | ~s | d; }},
      {"PATINVERT", PATINVERT, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }},
      {"DSTINVERT", DSTINVERT, [](uint32_t, uint32_t, uint32_t d) { return ~d; }},
      {"BLACKNESS", BLACKNESS, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
      {"WHITENESS", WHITENESS, [](uint32_t, uint32_t, uint32_t) { return ~0u; }},
      {"DPSnoo 0x00BF", 0x00BF0000, [](uint32_t p, uint32_t s, uint32_t d) { return ~(p & s) | d; }},
  };
  // The constants have red in the high byte and a COLORREF has it in the low one, so S becomes
  // RGB(0x33, 0xAA, 0x55).
  auto colour = [](uint32_t x) { return RGB((x >> 16) & 0xFF, (x >> 8) & 0xFF, x & 0xFF); };
  HDC src = MemDC(2, 2);
  HDC dst = MemDC(2, 2);
  Fill(src, 0, 0, 2, 2, colour(S));
  HBRUSH pat = Keep(CreateSolidBrush(colour(P)));
  // BitBlt takes its pattern from the brush selected in the destination, not in the source.
  SelectObject(dst, pat);
  for (const Case& c : cases) {
    // The previous operation overwrote the destination, so D is painted again for every case.
    Fill(dst, 0, 0, 2, 2, colour(D));
    ASSERT_TRUE(BitBlt(dst, 0, 0, 2, 2, src, 0, 0, c.rop)) << c.name;
    // The mask drops the top byte that an inversion sets: ~S is 0xFFCC55AA, and 0xCC55AA is
    // compared.
    EXPECT_EQ(GetPixel(dst, 1, 1), colour(c.f(P, S, D) & 0xFFFFFF)) << c.name;
  }
}

TEST_F(Blits, ColourToMonoMarksTheSourceBackgroundColourAsOne) {
  HDC colour = MemDC(3, 1);
  HDC mono = MemDC(3, 1, true);
  SetPixel(colour, 0, 0, RGB(255, 0, 255));
  SetPixel(colour, 1, 0, RGB(0, 0, 0));
  SetPixel(colour, 2, 0, RGB(255, 255, 255));
  // The background colour is read from the source context here; setting it on the mono one would
  // not pick out the key colour.
  SetBkColor(colour, RGB(255, 0, 255));
  BitBlt(mono, 0, 0, 3, 1, colour, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(mono, 0, 0), RGB(255, 255, 255));  // key colour: 1
  EXPECT_EQ(GetPixel(mono, 1, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(mono, 2, 0), RGB(0, 0, 0));  // white is not the background: 0
}

TEST_F(Blits, MonoToColourTakesTextColourForZeroAndBackgroundForOne) {
  HDC mono = MemDC(2, 1, true);
  HDC colour = MemDC(2, 1);
  SetPixel(mono, 0, 0, RGB(0, 0, 0));
  SetPixel(mono, 1, 0, RGB(255, 255, 255));
  // In this direction the colours come from the destination context.
  SetTextColor(colour, RGB(10, 20, 30));
  SetBkColor(colour, RGB(200, 100, 50));
  BitBlt(colour, 0, 0, 2, 1, mono, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(colour, 0, 0), RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(colour, 1, 0), RGB(200, 100, 50));
}

TEST_F(Blits, TransparentMaskPairKeepsTheBackgroundUnderTheKeyColour) {
  // The mask-and-paint method: SRCAND with a mask, then SRCPAINT of the blacked-out picture.
  HDC pic = MemDC(2, 1), mask = MemDC(2, 1, true), dst = MemDC(2, 1);
  SetPixel(pic, 0, 0, RGB(255, 0, 255));
  SetPixel(pic, 1, 0, RGB(0, 128, 0));
  SetBkColor(pic, RGB(255, 0, 255));
  // The mask must be made while the picture still has its key colour. It becomes 1 for the key
  // pixel and 0 for the green one.
  BitBlt(mask, 0, 0, 2, 1, pic, 0, 0, SRCCOPY);
  Fill(dst, 0, 0, 2, 1, RGB(50, 60, 70));
  SetTextColor(dst, RGB(0, 0, 0));
  SetBkColor(dst, RGB(255, 255, 255));
  // White for 1 and black for 0 keeps the first pixel and clears the second, making room for the
  // green.
  BitBlt(dst, 0, 0, 2, 1, mask, 0, 0, SRCAND);
  // The colours are swapped so that the same mask now clears the key pixel and keeps the green.
  // The final OR then adds black to the background and green to black.
  SetTextColor(pic, RGB(255, 255, 255));
  SetBkColor(pic, RGB(0, 0, 0));
  BitBlt(pic, 0, 0, 2, 1, mask, 0, 0, SRCAND);  // key pixels turn black
  BitBlt(dst, 0, 0, 2, 1, pic, 0, 0, SRCPAINT);
  EXPECT_EQ(GetPixel(dst, 0, 0), RGB(50, 60, 70));
  EXPECT_EQ(GetPixel(dst, 1, 0), RGB(0, 128, 0));
}

TEST_F(Blits, StretchRepeatsPixelsUpAndTakesEverySecondDown) {
  HDC src = MemDC(4, 1);
  const COLORREF c[4] = {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0)};
  for (int i = 0; i < 4; ++i) SetPixel(src, i, 0, c[i]);
  HDC up = MemDC(8, 2);
  ASSERT_TRUE(StretchBlt(up, 0, 0, 8, 2, src, 0, 0, 4, 1, SRCCOPY));
  for (int x = 0; x < 8; ++x) {
    // Source pixels are doubled, so x = 5 shows c[2].
    EXPECT_EQ(GetPixel(up, x, 0), c[x / 2]) << x;
    EXPECT_EQ(GetPixel(up, x, 1), c[x / 2]) << x;
  }
  HDC down = MemDC(2, 1);
  // This mode drops columns without mixing them: 0 and 2 stay, 1 and 3 go.
  SetStretchBltMode(down, COLORONCOLOR);
  StretchBlt(down, 0, 0, 2, 1, src, 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(GetPixel(down, 0, 0), c[0]);
  EXPECT_EQ(GetPixel(down, 1, 0), c[2]);
  // A negative width mirrors.
  HDC mirror = MemDC(4, 1);
  // Starting at x = 3 with width -4 covers columns 3 down to 0, so the first source pixel lands on
  // the right.
  StretchBlt(mirror, 3, 0, -4, 1, src, 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(GetPixel(mirror, 0, 0), c[3]);
  EXPECT_EQ(GetPixel(mirror, 3, 0), c[0]);
}

TEST_F(Blits, MonoShrinkKeepsBlackUnderBlackOnWhite) {
  HDC src = MemDC(4, 1, true);
  PatBlt(src, 0, 0, 4, 1, WHITENESS);
  SetPixel(src, 1, 0, RGB(0, 0, 0));  // black only in a dropped column
  HDC dst = MemDC(2, 1, true);
  // The mode ANDs the columns that fall together: 1 & 0 gives black for the first pixel, 1 & 1
  // white for the second.
  StretchBlt(dst, 0, 0, 2, 1, src, 0, 0, 4, 1, SRCCOPY);  // default mode BLACKONWHITE
  EXPECT_EQ(GetPixel(dst, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dst, 1, 0), RGB(255, 255, 255));
  SetStretchBltMode(dst, COLORONCOLOR);
  StretchBlt(dst, 0, 0, 2, 1, src, 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(GetPixel(dst, 0, 0), RGB(255, 255, 255));
}

TEST_F(Blits, OverlappingMoveWithinOneBitmapCopiesTheOriginalPixels) {
  HDC dc = MemDC(4, 1);
  for (int i = 0; i < 4; ++i) SetPixel(dc, i, 0, RGB(i + 1, 0, 0));
  // Source columns 0 to 2 overlap destination columns 1 to 3. A plain left-to-right copy would
  // smear the first pixel over the row; the result must be 1 1 2 3.
  BitBlt(dc, 1, 0, 3, 1, dc, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(1, 0, 0));
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(2, 0, 0));
  EXPECT_EQ(GetPixel(dc, 3, 0), RGB(3, 0, 0));
}

TEST_F(Blits, BlitFromBeyondTheSourceLeavesTheDestination) {
  HDC src = MemDC(2, 2), dst = MemDC(4, 4);
  Fill(src, 0, 0, 2, 2, RGB(9, 9, 9));
  Fill(dst, 0, 0, 4, 4, RGB(1, 1, 1));
  // The source covers just the top left 2 by 2 of the area asked for; pixels without a source keep
  // their colour.
  BitBlt(dst, 0, 0, 4, 4, src, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(dst, 1, 1), RGB(9, 9, 9));
  EXPECT_EQ(GetPixel(dst, 3, 3), RGB(1, 1, 1));
  EXPECT_FALSE(BitBlt(dst, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
  EXPECT_FALSE(PatBlt(dst, 0, 0, 1, 1, SRCCOPY));  // PatBlt takes no source
}

using Blits8 = GdiScreen8;

TEST_F(Blits8, DeviceBitmapsCopyIndicesUntranslated) {
  HDC a = MemDC(2, 1), b = MemDC(2, 1);
  BYTE bits[4] = {37, 200, 0, 0};
  HBITMAP bm = Keep(CreateBitmap(2, 1, 1, 8, bits));
  HDC src = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(src, bm);
  BitBlt(a, 0, 0, 2, 1, src, 0, 0, SRCCOPY);
  BitBlt(b, 0, 0, 2, 1, a, 0, 0, SRCCOPY);
  // The bitmap must be out of the context before it can be deleted, so the old one goes back
  // first.
  SelectObject(src, old);
  DeleteDC(src);
  BYTE out[4] = {};
  // Two 8-bit pixels fill one 16-bit word exactly, so 2 bytes are returned although 4 were asked
  // for.
  ASSERT_EQ(GetBitmapBits(static_cast<HBITMAP>(GetCurrentObject(b, OBJ_BITMAP)), 4, out), 2);  // word-aligned row
  EXPECT_EQ(out[0], 37);
  EXPECT_EQ(out[1], 200);
  EXPECT_EQ(GetDeviceCaps(a, BITSPIXEL), 8);
}

}  // namespace
