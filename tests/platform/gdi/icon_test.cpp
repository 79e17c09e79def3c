/*
 * Builds a two-pixel icon from a colour bitmap and a monochrome mask, draws it over a blue strip
 * and checks which pixel keeps the blue, then follows the handle through query, destruction and
 * refusal once destroyed.
 */
#include "gdi_fixture.h"

namespace {

using Icons = GdiScreen;

TEST_F(Icons, DrawIconKeepsTheDestinationWhereTheMaskIsSet) {
  // 2 x 1 icon: pixel 0 transparent (mask 1, colour black), pixel 1 opaque red.
  HDC c = MemDC(2, 1), m = MemDC(2, 1, true);
  SetPixel(c, 0, 0, RGB(0, 0, 0));
  SetPixel(c, 1, 0, RGB(255, 0, 0));
  SetPixel(m, 0, 0, RGB(255, 255, 255));
  SetPixel(m, 1, 0, RGB(0, 0, 0));
  ICONINFO ii{TRUE, 0, 0, static_cast<HBITMAP>(GetCurrentObject(m, OBJ_BITMAP)), static_cast<HBITMAP>(GetCurrentObject(c, OBJ_BITMAP))};
  HICON icon = CreateIconIndirect(&ii);
  ASSERT_NE(icon, nullptr);
  HDC dst = MemDC(4, 1);
  Fill(dst, 0, 0, 4, 1, RGB(0, 0, 200));
  ASSERT_TRUE(DrawIcon(dst, 1, 0, icon));
  // Icon pixel 0 lands at x = 1 and pixel 1 at x = 2, because the icon is drawn at x = 1.
  EXPECT_EQ(GetPixel(dst, 1, 0), RGB(0, 0, 200));
  EXPECT_EQ(GetPixel(dst, 2, 0), RGB(255, 0, 0));
  ICONINFO back{};
  ASSERT_TRUE(GetIconInfo(icon, &back));
  BITMAP bm{};
  GetObject(back.hbmMask, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 2);
  // GetIconInfo gives the caller its own bitmaps, which the fixture does not track.
  DeleteObject(back.hbmMask);
  DeleteObject(back.hbmColor);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_FALSE(DrawIcon(dst, 0, 0, icon));
  EXPECT_NE(LoadIcon(nullptr, IDI_APPLICATION), nullptr);
  EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(5)), nullptr);
}

}  // namespace
