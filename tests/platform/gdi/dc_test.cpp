/*
 * Checks device contexts through the GDI calls a program makes: which bitmap a DC holds, what
 * saving restores, what the caps report and how logical points become device points. The tests
 * mostly set state or draw on a DC and read it back with the matching getter. The window DC test
 * goes further down and compares the screen's own pixels, where red is the high byte, unlike
 * COLORREF. Its pixel indices rest on a screen 64 wide and 48 high.
 */
#include <vector>

#include "gdi_fixture.h"
#include "platform/gdi/screen.h"

namespace {

using DCs = GdiScreen;

TEST_F(DCs, FreshMemoryDCMakesMonochromeCompatibleBitmaps) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP first = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
  BITMAP bm{};
  ASSERT_EQ(GetObject(first, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // The depth comes from the bitmap now selected in dc, still the one-bit default, and not from
  // the screen.
  HBITMAP made = Keep(CreateCompatibleBitmap(dc, 8, 8));
  GetObject(made, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(bm.bmWidthBytes, 2);  // rows are word-aligned
  HBITMAP screenlike = Keep(CreateCompatibleBitmap(Display(), 8, 8));
  GetObject(screenlike, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  DeleteDC(dc);
}

TEST_F(DCs, BitmapIsSelectedIntoOneDCAtATime) {
  HBITMAP bm = Keep(CreateCompatibleBitmap(Display(), 4, 4));
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(a, bm);
  EXPECT_NE(old, nullptr);
  EXPECT_EQ(SelectObject(b, bm), nullptr);
  EXPECT_FALSE(DeleteObject(bm));  // still selected
  SelectObject(a, old);
  EXPECT_NE(SelectObject(b, bm), nullptr);
  DeleteDC(a);
  DeleteDC(b);  // deselects, so the bitmap can go
  HBITMAP gone = bm;
  // The copy of the handle outlives this clear, and the bitmap must too, as the next line expects
  // to delete it itself.
  objs_.clear();
  EXPECT_TRUE(DeleteObject(gone));
  EXPECT_FALSE(IsGDIObject(gone));
  EXPECT_EQ(SelectObject(a, GetStockObject(BLACK_PEN)), nullptr);  // a deleted DC
}

TEST_F(DCs, StockObjectsSurviveDeleteAndReportTheirKinds) {
  EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
  EXPECT_TRUE(IsGDIObject(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));
  EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_PALETTE)), static_cast<DWORD>(OBJ_PAL));
  EXPECT_EQ(GetObjectType(GetStockObject(SYSTEM_FONT)), static_cast<DWORD>(OBJ_FONT));
  EXPECT_EQ(GetStockObject(9), nullptr);
  LOGBRUSH lb{};
  GetObject(GetStockObject(LTGRAY_BRUSH), sizeof lb, &lb);
  EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_SOLID));
  EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
  LOGFONT lf{};
  GetObject(GetStockObject(SYSTEM_FONT), sizeof lf, &lf);
  EXPECT_EQ(lf.lfHeight, 16);
}

TEST_F(DCs, SaveAndRestoreBringBackColoursObjectsAndClip) {
  HDC dc = MemDC(8, 8);
  SetTextColor(dc, RGB(1, 2, 3));
  int level = SaveDC(dc);
  EXPECT_EQ(level, 1);
  SetTextColor(dc, RGB(9, 9, 9));
  SelectObject(dc, GetStockObject(NULL_PEN));
  IntersectClipRect(dc, 0, 0, 2, 2);
  // This saves the changed state as level 2. Restoring level 1 drops both, so the last call finds
  // an empty stack.
  SaveDC(dc);
  EXPECT_TRUE(RestoreDC(dc, 1));
  EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  RECT box{};
  GetClipBox(dc, &box);
  EXPECT_EQ(box.right, 8);
  EXPECT_FALSE(RestoreDC(dc, 1));  // nothing saved any more
}

TEST_F(DCs, DeviceCapsAnswerForTheTrueColourScreen) {
  HDC dc = Display();
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
  EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), -1);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 64);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 48);
  EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
}

TEST_F(GdiScreen8, DeviceCapsAnswerForThePaletteScreen) {
  HDC dc = Display();
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 8);
  EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), 20);
  EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), 256);
  EXPECT_NE(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
}

TEST_F(DCs, MappingModesMoveAndScaleCoordinates) {
  HDC dc = MemDC(16, 16);
  // Device is logical minus window origin plus viewport origin, so the pixel at (11, 21) lands on
  // (1, 1), where it is read once the origin is zero again.
  SetWindowOrgEx(dc, 10, 20, nullptr);
  POINT p{10, 20};
  LPtoDP(dc, &p, 1);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  SetPixel(dc, 11, 21, RGB(255, 0, 0));
  // The 16-bit forms pack the origin into one word each, keeping the sign.
  EXPECT_EQ(GetWindowOrg(dc), static_cast<DWORD>(MAKELONG(10, 20)));
  SetViewportOrgEx(dc, -3, 7, nullptr);
  EXPECT_EQ(static_cast<short>(LOWORD(GetViewportOrg(dc))), -3);
  EXPECT_EQ(static_cast<short>(HIWORD(GetViewportOrg(dc))), 7);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  EXPECT_EQ(GetWindowOrg(nullptr), 0u);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 0, 0));

  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 100, 100, nullptr);
  // 50 * 10 / 100 gives 5 and 50 * 20 / 100 gives 10; y runs at twice the scale of x.
  SetViewportExtEx(dc, 10, 20, nullptr);
  POINT q{50, 50};
  LPtoDP(dc, &q, 1);
  EXPECT_EQ(q.x, 5);
  EXPECT_EQ(q.y, 10);
  DPtoLP(dc, &q, 1);
  EXPECT_EQ(q.x, 50);
  EXPECT_EQ(q.y, 50);

  // Isotropic keeps one unit square: the smaller scale wins.
  SetMapMode(dc, MM_ISOTROPIC);
  SetWindowExtEx(dc, 426, 480, nullptr);
  // Window extents go first, as the fit uses them: x would scale by 852 / 426 = 2 and y by 1, so
  // the width shrinks to 426.
  SetViewportExtEx(dc, 852, 480, nullptr);
  SIZE vp{};
  GetViewportExtEx(dc, &vp);
  EXPECT_EQ(vp.cx, 426);
  EXPECT_EQ(vp.cy, 480);

  // Low metric: tenths of a millimetre, y upwards.
  SetMapMode(dc, MM_LOMETRIC);
  // 25.4 mm is one inch, which is 96 pixels at 96 dots per inch.
  POINT m{254, 254};
  LPtoDP(dc, &m, 1);
  EXPECT_EQ(m.x, 96);
  EXPECT_EQ(m.y, -96);
}

TEST_F(DCs, WindowDCDrawsAtItsOriginInsideItsVisibleRegion) {
  HRGN vis = Keep(CreateRectRgn(10, 10, 20, 20));
  HWND owner = reinterpret_cast<HWND>(0x1234);
  HDC dc = plat::gdi::CreateWindowDC(owner, 10, 10, vis);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(plat::gdi::WindowOfDC(dc), owner);
  // The fill overshoots the region on all four sides; only screen pixels 10 to 19 both ways may
  // change.
  Fill(dc, -5, -5, 30, 30, RGB(0, 0, 255));
  std::vector<uint32_t> px(64 * 48);
  plat::gdi::ReadScreen(px.data());
  EXPECT_EQ(px[10 * 64 + 10], 0x0000FFu);
  EXPECT_EQ(px[19 * 64 + 19], 0x0000FFu);
  EXPECT_EQ(px[9 * 64 + 9], 0u);
  EXPECT_EQ(px[20 * 64 + 20], 0u);
  // The program's clip combines with the visible region; both are moved by SetWindowDCVisible.
  HRGN clip = Keep(CreateRectRgn(0, 0, 2, 2));
  SelectClipRgn(dc, clip);
  HRGN vis2 = Keep(CreateRectRgn(30, 30, 40, 40));
  // The clip is relative to the DC's origin, so it now covers screen pixels 30 and 31; pixel 32 is
  // in vis2 but outside the clip.
  plat::gdi::SetWindowDCVisible(dc, 30, 30, vis2);
  Fill(dc, 0, 0, 10, 10, RGB(255, 0, 0));
  plat::gdi::ReadScreen(px.data());
  EXPECT_EQ(px[31 * 64 + 31], 0xFF0000u);
  EXPECT_EQ(px[32 * 64 + 32], 0u);
  EXPECT_FALSE(DeleteDC(dc));  // window DCs go back through the window manager
  EXPECT_TRUE(plat::gdi::DeleteWindowDC(dc));
}

}  // namespace
