/*
 * Measures and draws text with scalable and stock fonts, comparing the reported metrics with each
 * other and with the pixels that appear. A test selects a font, reads its metrics and extents,
 * then draws and finds the bounding box of one colour to see where ink or background went.
 * Expected positions are derived from the measured values, not fixed numbers, so the tests do not
 * depend on exact glyph shapes. The last test also switches a process-wide font size setting and
 * has to switch it back.
 */
#include <string>

#include "gdi_fixture.h"
#include "platform/gdi/settings.h"

namespace {

class Text : public GdiScreen {
 protected:
  // Keep records the font for TearDown, which deletes the DCs first, so a font may still be
  // selected when a test ends.
  HFONT Font(const char* face, int height, int weight = FW_NORMAL) {
    return Keep(CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, face));
  }
  // The box holding every pixel of colour c, or an empty box.
  RECT Ink(HDC dc, int w, int h, COLORREF c) {
    // Starts inside out so that the first match sets all four edges; with no match it stays {w, h,
    // -1, -1}. Right and bottom are one past the last matching pixel, as in any RECT.
    RECT r{w, h, -1, -1};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (GetPixel(dc, x, y) == c) {
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1);
          r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    return r;
  }
};

TEST_F(Text, HeightsFollowTheSignOfTheRequest) {
  HDC dc = MemDC(4, 4);
  struct Case {
    int height;
    bool cell;
  } cases[] = {{-14, false}, {-11, false}, {16, true}, {20, true}};
  for (const Case& c : cases) {
    SelectObject(dc, Font("Arial", c.height));
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    if (c.cell) {
      EXPECT_EQ(tm.tmHeight, c.height) << c.height;  // positive: the cell height
    } else {
      // For -14 the cell may be taller than 14; taking off the internal leading gives exactly 14.
      EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height) << c.height;  // negative: the character height
    }
    EXPECT_NE(tm.tmPitchAndFamily & TMPF_TRUETYPE, 0);
    EXPECT_NE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);  // set means variable pitch
  }
  char face[LF_FACESIZE] = {};
  // The returned length is the five letters of the name, without the terminating zero.
  EXPECT_EQ(GetTextFace(dc, sizeof face, face), 5);
  EXPECT_STREQ(face, "Arial");
}

TEST_F(Text, ExtentIsTheSumOfCharacterWidths) {
  HDC dc = MemDC(4, 4);
  SelectObject(dc, Font("Arial", -14));
  INT w[3] = {};
  // The range includes both ends, so three widths come back, for W, X and Y.
  ASSERT_TRUE(GetCharWidth(dc, 'W', 'Y', w));
  INT i = 0;
  GetCharWidth(dc, 'i', 'i', &i);
  EXPECT_GT(w[0], i);  // a proportional face
  SIZE sz{};
  ASSERT_TRUE(GetTextExtentPoint32(dc, "WXY", 3, &sz));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  EXPECT_EQ(sz.cx, w[0] + w[1] + w[2]);
  EXPECT_EQ(sz.cy, tm.tmHeight);
  // The width is in the low word and the height in the high word.
  EXPECT_EQ(GetTextExtent(dc, "WXY", 3), static_cast<DWORD>(MAKELONG(sz.cx, sz.cy)));  // the 16-bit form
  EXPECT_EQ(GetTextExtent(nullptr, "WXY", 3), 0u);
  SetTextCharacterExtra(dc, 2);
  GetTextExtentPoint32(dc, "WXY", 3, &sz);
  // The extra spacing is added after every character, including the last: 3 x 2 = 6.
  EXPECT_EQ(sz.cx, w[0] + w[1] + w[2] + 6);
  GetTextExtentPoint32(dc, "", 0, &sz);
  EXPECT_EQ(sz.cx, 0);
}

TEST_F(Text, AddedFontFilesAreMatchedByFamilyFirst) {
  EXPECT_EQ(AddFontResource("/nonexistent/font.fon"), 0);
  const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // The result counts the fonts added, and this test needs the DejaVu file to be installed at that
  // path.
  ASSERT_GE(AddFontResource(path), 1);
  HDC dc = MemDC(4, 4);
  SelectObject(dc, Font("DejaVu Sans", -12));
  char face[LF_FACESIZE] = {};
  GetTextFace(dc, sizeof face, face);
  EXPECT_STREQ(face, "DejaVu Sans");
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 12);
  EXPECT_TRUE(RemoveFontResource(path));
  // The first call already removed the file, so there is nothing left to remove.
  EXPECT_FALSE(RemoveFontResource(path));
}

TEST_F(Text, TextOutDrawsMonoGlyphsInsideTheCellAndFillsItWhenOpaque) {
  HDC dc = MemDC(60, 30);
  SelectObject(dc, Font("Arial", -14));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SIZE sz{};
  GetTextExtentPoint32(dc, "Hello", 5, &sz);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 0, 0));
  ASSERT_TRUE(TextOut(dc, 5, 5, "Hello", 5));
  RECT ink = Ink(dc, 60, 30, RGB(255, 0, 0));
  EXPECT_GE(ink.left, 5);
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.right, 5 + sz.cx);
  EXPECT_LE(ink.bottom, 5 + tm.tmHeight);
  // The baseline lies tmAscent rows below the top of the cell, and these letters stay above it.
  EXPECT_LE(ink.bottom, 5 + tm.tmAscent);  // "Hello" has no descenders
  // Only the text colour and the old background: no anti-aliased shades.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      ASSERT_TRUE(c == RGB(255, 0, 0) || c == RGB(0, 0, 0)) << x << "," << y;
    }
  // The same text is drawn again over the first, now filling its cell with blue, so the blue box
  // should match the measured extent exactly.
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(0, 0, 255));
  TextOut(dc, 5, 5, "Hello", 5);
  RECT bk = Ink(dc, 60, 30, RGB(0, 0, 255));
  EXPECT_EQ(bk.left, 5);
  EXPECT_EQ(bk.top, 5);
  EXPECT_EQ(bk.right, 5 + sz.cx);
  EXPECT_EQ(bk.bottom, 5 + tm.tmHeight);
}

TEST_F(Text, AlignmentMovesTheReferencePoint) {
  HDC dc = MemDC(80, 40);
  SelectObject(dc, Font("Arial", -14));
  SetBkColor(dc, RGB(0, 255, 0));
  SIZE sz{};
  GetTextExtentPoint32(dc, "Ab", 2, &sz);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  // The point (70, 30) now means the right end of the baseline, so the cell extends left by the
  // text's width and up by the ascent.
  SetTextAlign(dc, TA_RIGHT | TA_BASELINE);
  TextOut(dc, 70, 30, "Ab", 2);
  // No SetBkMode call is needed, because a new DC starts out opaque and the green cell is painted.
  RECT bk = Ink(dc, 80, 40, RGB(0, 255, 0));
  EXPECT_EQ(bk.right, 70);
  EXPECT_EQ(bk.left, 70 - sz.cx);
  EXPECT_EQ(bk.top, 30 - tm.tmAscent);
}

TEST_F(Text, DrawTextMeasuresWrapsAndCentres) {
  HDC dc = MemDC(100, 60);
  SelectObject(dc, Font("Arial", -14));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SIZE one{}, word{};
  GetTextExtentPoint32(dc, "alpha beta", 10, &one);
  GetTextExtentPoint32(dc, "alpha", 5, &word);

  RECT r{0, 0, 1000, 0};
  // With DT_CALCRECT nothing is drawn; the rectangle is shrunk or grown to fit the text and the
  // height is returned.
  EXPECT_EQ(DrawText(dc, "alpha beta", -1, &r, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
  EXPECT_EQ(r.right, one.cx);
  EXPECT_EQ(r.bottom, tm.tmHeight);

  // Two pixels more than "alpha" is too narrow for both words, so the text breaks into two lines
  // and the width shrinks to that of the wider word.
  RECT narrow{0, 0, word.cx + 2, 0};
  EXPECT_EQ(DrawText(dc, "alpha beta", -1, &narrow, DT_CALCRECT | DT_WORDBREAK), 2 * tm.tmHeight);
  EXPECT_EQ(narrow.right, word.cx);

  RECT lines{0, 0, 1000, 0};
  // The pair \r\n counts as one break, so the string has three lines and not four.
  EXPECT_EQ(DrawText(dc, "a\r\nb\nc", -1, &lines, DT_CALCRECT), 3 * tm.tmHeight);

  // The mnemonic "&" takes no room and underlines the next letter; DT_NOPREFIX keeps it.
  SIZE file{}, amp{};
  GetTextExtentPoint32(dc, "File", 4, &file);
  GetTextExtentPoint32(dc, "&File", 5, &amp);
  RECT p{0, 0, 1000, 0};
  DrawText(dc, "&File", -1, &p, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(p.right, file.cx);
  // The call before left p.right at the width of "File"; a single line is not wrapped, so the
  // rectangle can grow again to hold the ampersand.
  DrawText(dc, "&File", -1, &p, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(p.right, amp.cx);

  // Centred both ways in a box: the background cell sits in the middle.
  SetBkColor(dc, RGB(0, 0, 255));
  RECT box{0, 0, 100, 60};
  int top = DrawText(dc, "alpha", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  RECT bk = Ink(dc, 100, 60, RGB(0, 0, 255));
  EXPECT_EQ(bk.left, (100 - word.cx) / 2);
  EXPECT_EQ(bk.top, (60 - tm.tmHeight) / 2);
  // The return value is the bottom of the text measured from the top of the box, which includes
  // the gap that centring leaves above it.
  EXPECT_EQ(top, (60 - tm.tmHeight) / 2 + tm.tmHeight);
}

TEST_F(Text, DrawTextUnderlinesTheMnemonicAndClipsToItsBox) {
  HDC dc = MemDC(60, 30);
  SelectObject(dc, Font("Arial", -14));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  RECT r{0, 0, 60, 30};
  DrawText(dc, "&Hi", -1, &r, DT_SINGLELINE);
  INT wh = 0;
  GetCharWidth(dc, 'H', 'H', &wh);
  int under = 0;
  // H has no ink below the baseline, so a row down there that is filled across nearly the whole
  // width of the letter must be the underline.
  for (int y = tm.tmAscent + 1; y < tm.tmHeight; ++y) {
    int run = 0;
    for (int x = 0; x < wh; ++x) run += GetPixel(dc, x, y) == RGB(255, 255, 255);
    under = std::max(under, run);
  }
  EXPECT_GE(under, wh - 1);
  // A box one pixel wide keeps the ink inside it unless DT_NOCLIP.
  HDC c = MemDC(60, 30);
  SelectObject(c, Font("Arial", -14));
  SetBkMode(c, TRANSPARENT);
  SetTextColor(c, RGB(255, 255, 255));
  RECT tiny{0, 0, 3, 30};
  DrawText(c, "WWW", -1, &tiny, DT_SINGLELINE);
  // The box covers columns 0 to 2, so clipped ink ends at 3 at the latest, though three W's are
  // much wider.
  EXPECT_LE(Ink(c, 60, 30, RGB(255, 255, 255)).right, 3);
  DrawText(c, "WWW", -1, &tiny, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(Ink(c, 60, 30, RGB(255, 255, 255)).right, 3);
}

TEST_F(Text, SystemFontIsSixteenPixelsOrTwentyUnderLargeFonts) {
  HDC dc = MemDC(4, 4);
  TEXTMETRIC tm{};
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  GetTextMetrics(dc, &tm);
  EXPECT_EQ(tm.tmHeight, 16);
  // Switches the system font from 16 to 20 pixels and the reported resolution to 120 dots per
  // inch.
  plat::gdi::SetLargeFonts(true);
  LOGFONT lf{};
  GetObject(GetStockObject(SYSTEM_FONT), sizeof lf, &lf);
  EXPECT_EQ(lf.lfHeight, 20);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 120);
  // The stock font is selected again after the switch, so that the metrics are taken at its new
  // size.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  GetTextMetrics(dc, &tm);
  EXPECT_EQ(tm.tmHeight, 20);
  // SetUp and TearDown do not touch this setting, so the test puts it back itself for the tests
  // that follow.
  plat::gdi::SetLargeFonts(false);
  GetObject(GetStockObject(ANSI_VAR_FONT), sizeof lf, &lf);
  EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
}

}  // namespace
