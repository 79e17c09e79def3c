/*
 * Draws lines, rectangles, ellipses, polygons and brush fills into small memory bitmaps and reads
 * back single pixels to pin down where each shape starts and stops. A test selects a pen, a brush
 * or a raster mode into the DC, draws, and compares pixels just inside and just outside the
 * expected edge. The selected objects and modes stay in the DC between calls, so the order of
 * selections within a test matters.
 */
#include "gdi_fixture.h"

namespace {

using Shapes = GdiScreen;

// kNone is black, the colour the tests expect of a bitmap nobody has drawn on, so it also means an
// untouched pixel.
const COLORREF kInk = RGB(255, 255, 255), kNone = RGB(0, 0, 0);

TEST_F(Shapes, LinesLeaveOutTheirEndPoint) {
  HDC dc = MemDC(10, 10);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  MoveToEx(dc, 1, 1, nullptr);
  LineTo(dc, 5, 1);
  EXPECT_EQ(GetPixel(dc, 1, 1), kInk);
  EXPECT_EQ(GetPixel(dc, 4, 1), kInk);
  EXPECT_EQ(GetPixel(dc, 5, 1), kNone);
  POINT cur{};
  GetCurrentPositionEx(dc, &cur);
  // The position moves to the end point even though that pixel is not drawn, so a following line
  // starts there and no joint is drawn twice.
  EXPECT_EQ(cur.x, 5);
  POINT diag[3] = {{0, 9}, {3, 6}, {3, 9}};
  Polyline(dc, diag, 3);
  EXPECT_EQ(GetPixel(dc, 1, 8), kInk);
  EXPECT_EQ(GetPixel(dc, 3, 7), kInk);
  // The polyline covers the joint at (3, 6) but, like LineTo, leaves out its final point.
  EXPECT_EQ(GetPixel(dc, 3, 9), kNone);
}

TEST_F(Shapes, XorPenDrawnTwiceRestoresThePicture) {
  HDC dc = MemDC(8, 8);
  Fill(dc, 0, 0, 8, 8, RGB(10, 200, 30));
  HPEN pen = Keep(CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
  SelectObject(dc, pen);
  SetROP2(dc, R2_XORPEN);
  for (int k = 0; k < 2; ++k) {
    MoveToEx(dc, 0, 3, nullptr);
    LineTo(dc, 8, 3);
    if (k == 0) {
      // Each channel is XORed with 255: 10 becomes 245, 200 becomes 55 and 30 becomes 225. The
      // second pass turns them back.
      EXPECT_EQ(GetPixel(dc, 2, 3), RGB(245, 55, 225));
    }
  }
  EXPECT_EQ(GetPixel(dc, 2, 3), RGB(10, 200, 30));
  // R2_NOT inverts the destination and takes no account of the pen's colour.
  SetROP2(dc, R2_NOT);
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, 2, 0);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(245, 55, 225));
}

TEST_F(Shapes, StyledPensDashAndFillGapsOnlyWhenOpaque) {
  HDC dc = MemDC(12, 2);
  HPEN dot = Keep(CreatePen(PS_DOT, 1, kInk));
  SelectObject(dc, dot);
  SetBkMode(dc, TRANSPARENT);
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, 12, 0);
  // One period of the dotted pen, three pixels drawn and three left out; x = 4 below therefore
  // falls in a gap.
  const bool on[6] = {true, true, true, false, false, false};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(GetPixel(dc, x, 0), on[x] ? kInk : kNone) << x;
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(0, 0, 255));
  MoveToEx(dc, 0, 1, nullptr);
  LineTo(dc, 12, 1);
  EXPECT_EQ(GetPixel(dc, 4, 1), RGB(0, 0, 255));
  // A wide pen draws solid and covers its width.
  HPEN wide = Keep(CreatePen(PS_DOT, 3, kInk));
  LOGPEN lp{};
  GetObject(wide, sizeof lp, &lp);
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_SOLID));
  HDC w = MemDC(12, 9);
  SelectObject(w, wide);
  MoveToEx(w, 2, 4, nullptr);
  LineTo(w, 9, 4);
  // Three pixels of width centred on y = 4 cover rows 3 to 5.
  EXPECT_EQ(GetPixel(w, 5, 3), kInk);
  EXPECT_EQ(GetPixel(w, 5, 5), kInk);
  EXPECT_EQ(GetPixel(w, 5, 7), kNone);
}

TEST_F(Shapes, RectangleFramesWithThePenAndFillsWithTheBrush) {
  HDC dc = MemDC(10, 10);
  HBRUSH red = Keep(CreateSolidBrush(RGB(255, 0, 0)));
  SelectObject(dc, red);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  Rectangle(dc, 1, 1, 6, 6);
  EXPECT_EQ(GetPixel(dc, 1, 1), kInk);
  EXPECT_EQ(GetPixel(dc, 5, 5), kInk);  // the frame's right and bottom are at right - 1
  EXPECT_EQ(GetPixel(dc, 6, 6), kNone);
  EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 0, 0));
  // Without a pen the filled area ends one pixel short on the right and bottom.
  SelectObject(dc, GetStockObject(NULL_PEN));
  // Wipes the earlier frame to black, so that (5, 5) can show whether this rectangle reached it.
  Fill(dc, 0, 0, 10, 10, kNone);
  Rectangle(dc, 1, 1, 6, 6);
  EXPECT_EQ(GetPixel(dc, 4, 4), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 5, 5), kNone);
  // A null brush leaves the inside alone.
  SelectObject(dc, GetStockObject(WHITE_PEN));
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Fill(dc, 0, 0, 10, 10, kNone);
  Rectangle(dc, 1, 1, 6, 6);
  EXPECT_EQ(GetPixel(dc, 3, 3), kNone);
}

TEST_F(Shapes, EllipseAndPolygonFillTheirInsides) {
  HDC dc = MemDC(20, 20);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, GetStockObject(NULL_PEN));
  // With no pen the shape loses a pixel on the right and bottom, so 21 here covers the 20 x 20
  // bitmap.
  Ellipse(dc, 0, 0, 21, 21);
  EXPECT_EQ(GetPixel(dc, 10, 10), kInk);
  EXPECT_EQ(GetPixel(dc, 0, 0), kNone);
  EXPECT_EQ(GetPixel(dc, 19, 0), kNone);
  HDC p = MemDC(20, 20);
  SelectObject(p, GetStockObject(WHITE_BRUSH));
  SelectObject(p, GetStockObject(WHITE_PEN));
  POINT tri[3] = {{2, 2}, {17, 2}, {2, 17}};
  Polygon(p, tri, 3);
  EXPECT_EQ(GetPixel(p, 4, 4), kInk);
  // The slanted side runs along x + y = 19; (4, 4) gives 8 and is inside, (15, 15) gives 30 and is
  // outside.
  EXPECT_EQ(GetPixel(p, 15, 15), kNone);
}

TEST_F(Shapes, BrushesFillPatternsFromTheBrushOrigin) {
  HDC dc = MemDC(16, 16);
  HBRUSH hatch = Keep(CreateHatchBrush(HS_CROSS, kInk));
  SetBkMode(dc, TRANSPARENT);
  RECT r{0, 0, 16, 16};
  FillRect(dc, &r, hatch);
  // Since (3, 3) in the same row is a gap, this pixel belongs to a vertical line of the hatch.
  EXPECT_EQ(GetPixel(dc, 7, 3), kInk);
  EXPECT_EQ(GetPixel(dc, 3, 3), kNone);  // a gap of a transparent hatch shows through
  // A mono pattern brush paints 0 bits in the text colour and 1 bits in the background colour.
  const BYTE rows[4] = {0x40, 0, 0x80, 0};  // 2 x 2 in word rows: row 0 = 0 1, row 1 = 1 0
  HBITMAP bits = Keep(CreateBitmap(2, 2, 1, 1, rows));
  HBRUSH pat = Keep(CreatePatternBrush(bits));
  SetTextColor(dc, RGB(255, 0, 0));
  SetBkColor(dc, RGB(0, 255, 0));
  FillRect(dc, &r, pat);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 255, 0));
  // Moving the origin one pixel right shifts the pattern with it, so x = 1 now shows pattern
  // column 0, a 0 bit in the text colour.
  SetBrushOrgEx(dc, 1, 0, nullptr);
  FillRect(dc, &r, pat);
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 0, 0));
  // A system colour index + 1 passed as a brush paints that colour; a stale brush fails.
  EXPECT_TRUE(FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(5 + 1))));
  HBRUSH gone = CreateSolidBrush(0);
  DeleteObject(gone);
  EXPECT_FALSE(FillRect(dc, &r, gone));
}

TEST_F(Shapes, InvertAndFocusRectanglesUndoThemselves) {
  HDC dc = MemDC(8, 8);
  Fill(dc, 0, 0, 8, 8, RGB(1, 2, 3));
  RECT r{1, 1, 7, 7};
  InvertRect(dc, &r);
  // Inverting subtracts each channel from 255: (1, 2, 3) becomes (254, 253, 252).
  EXPECT_EQ(GetPixel(dc, 3, 3), RGB(254, 253, 252));
  InvertRect(dc, &r);
  DrawFocusRect(dc, &r);
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(254, 253, 252));
  // The focus outline is dotted, so the neighbour of an inverted pixel is untouched; drawing it
  // again inverts the same dots back.
  EXPECT_EQ(GetPixel(dc, 2, 1), RGB(1, 2, 3));
  DrawFocusRect(dc, &r);
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(1, 2, 3));
}

}  // namespace
