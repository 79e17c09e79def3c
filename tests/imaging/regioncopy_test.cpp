#include "imaging/regioncopy.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/testing/gdi_capture.h"
#include "platform/testing/testing.h"
#include "support/solid_bitmap.h"
#include "support/error_trap.h"
#include "support/imaging_fixtures.h"

namespace {

namespace pt = plat::testing;
using imaging_fixtures::OwnedDib;

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// The headless screen with one borderless 640 x 480 window at its top-left corner.
struct RegionScreen : ::testing::Test {
  HWND window = NULL;
  HDC screen = NULL;
  void SetUp() override {
    ASSERT_TRUE(pt::Start());
    WNDCLASS wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "RegionCopyTest";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RegisterClass(&wc);
    window = CreateWindowEx(0, "RegionCopyTest", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, NULL, NULL, NULL, NULL);
    ASSERT_NE(window, nullptr);
    pt::RunUntilIdle();
    screen = GetDC(NULL);
  }
  void TearDown() override {
    ReleaseDC(NULL, screen);
    DestroyWindow(window);
    pt::Stop();
    DisplayDepth = -1;
  }
  // A bitmap of the screen's format filled with one colour.
  HBITMAP Filled(int w, int h, COLORREF colour) {
    return test_bitmaps::FilledBitmap(screen, w, h, colour);
  }
  static int Count(HBITMAP b, uint32_t colour, RECT* box) {
    pt::Capture c;
    EXPECT_TRUE(pt::CaptureBitmap(b, &c));
    int n = 0;
    *box = {c.width, c.height, -1, -1};
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        if (c.At(x, y) == colour) {
          ++n;
          box->left = std::min<LONG>(box->left, x), box->top = std::min<LONG>(box->top, y);
          box->right = std::max<LONG>(box->right, x + 1), box->bottom = std::max<LONG>(box->bottom, y + 1);
        }
    return n;
  }
};

TEST_F(RegionScreen, ARegionOfTheWindowsBitmapReachesOnlyThatPartOfTheWindow) {
  HBITMAP picture = Filled(640, 480, RGB(255, 0, 0));
  HRGN region = CreateRectRgn(100, 50, 130, 70);
  CopyBmpRegionOntoWindow(region, window, picture);
  EXPECT_EQ(pt::CountPixels(0, 0, 640, 480, 0xFF0000), 30 * 20);
  EXPECT_EQ(pt::Pixel(100, 50), 0xFF0000u);
  EXPECT_EQ(pt::Pixel(130, 50), 0x000000u);
  CopyBmpRegionOntoWindowIfAny(NULL, window, picture);  // nothing to show
  DeleteObject(region);
  DeleteObject(picture);
}

TEST_F(RegionScreen, MissingArgumentsAreReportedByName) {
  HBITMAP b = Filled(4, 4, 0);
  HRGN region = CreateRectRgn(0, 0, 2, 2);
  struct Case {
    std::function<void()> call;
    const char* text;
  } cases[] = {
      {[&] { CopyBmpRegionOntoWindow(NULL, window, b); }, "CopyBmpRegionOntoWindow - passed NULL region."},
      {[&] { CopyBmpRegionOntoWindow(region, NULL, b); }, "CopyBmpRegionOntoWindow - passed NULL hwnd."},
      {[&] { CopyBmpRegionOntoWindow(region, window, NULL); }, "CopyBmpRegionOntoWindow - passed NULL bmp."},
      {[&] { CopyBmpRegionOntoBmp(region, window, NULL, b); }, "CopyBmpRegionOntoBmp - passed NULL sauceBmp."},
      {[&] { CopyBmpRegionOntoBmp(region, window, b, NULL); }, "CopyBmpRegionOntoBmp - passed NULL destBmp."},
  };
  for (const Case& c : cases) {
    ErrorTrap trap;
    EXPECT_THROW(c.call(), ProgramEnded);
    EXPECT_EQ(trap.firstText().rfind(c.text, 0), 0u) << trap.firstText();
  }
  DeleteObject(region);
  DeleteObject(b);
}

TEST_F(RegionScreen, ADibGoesOntoABitmapAtItsPlaceOnly) {
  OwnedDib dib(NewDib(24, 100, 50));
  uint8_t* bits = DibBits(dib.header);
  for (size_t i = 0; i < DibStride(dib.header) * 50; i += 3) bits[i] = 0, bits[i + 1] = 255, bits[i + 2] = 0;
  HBITMAP target = Filled(640, 480, RGB(0, 0, 255));
  CopyDIBOntoBmp(20, 30, window, target, NULL, dib.header);
  RECT box;
  EXPECT_EQ(Count(target, 0x00FF00, &box), 100 * 50);
  EXPECT_EQ(box.left, 20);
  EXPECT_EQ(box.top, 30);
  EXPECT_EQ(box.right, 120);
  EXPECT_EQ(box.bottom, 80);

  HRGN empty = CreateRectRgn(0, 0, 0, 0);
  HBITMAP source = Filled(640, 480, RGB(255, 255, 0));
  CopyBmpRegionOntoBmp(empty, window, source, target);
  EXPECT_EQ(Count(target, 0xFFFF00, &box), 0);
  DeleteObject(empty);
  DeleteObject(source);

  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, target);
  CopyDIBOntoDC(600, 0, dc, NULL, dib.header);  // cut at the bitmap's edge
  SelectObject(dc, old);
  DeleteDC(dc);
  EXPECT_EQ(Count(target, 0x00FF00, &box), 100 * 50 + 40 * 50);
  DeleteObject(target);
}

TEST_F(RegionScreen, AnOldBackgroundComesBackFromItsFile) {
  imaging_fixtures::GreyInstall install;
  HGLOBAL file = NewDib(8, 64, 32);
  auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(file));
  auto* table = reinterpret_cast<RGBQUAD*>(h + 1);
  for (int i = 0; i < 256; ++i) table[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
  std::memset(DibBits(h), 77, DibStride(h) * 32);
  GlobalUnlock(file);
  std::string path = install.File("back.bmp");
  ASSERT_EQ(SaveDibFile(path.c_str(), file), 1);
  GlobalFree(file);

  HBITMAP target = Filled(64, 32, RGB(0, 0, 0));
  HRGN region = CreateRectRgn(8, 4, 24, 12);
  ClearRegionOfBackgroundFromDIBFile(region, window, target, NULL, path.c_str());
  RECT box;
  EXPECT_EQ(Count(target, 0x4D4D4D, &box), 16 * 8);
  EXPECT_EQ(box.left, 8);
  EXPECT_EQ(box.top, 4);
  DeleteObject(region);
  DeleteObject(target);
}

TEST_F(RegionScreen, ContentBoundsFindTheNonBackgroundBox) {
  HBITMAP b = Filled(40, 30, RGB(250, 250, 250));
  int l, t, w, h;
  ASSERT_EQ(GetBitmapContentBounds(b, &l, &t, &w, &h, RGB(250, 250, 250)), 1);
  EXPECT_EQ(l, 40);  // nothing but background
  EXPECT_EQ(t, 30);
  EXPECT_EQ(w, -40);
  EXPECT_EQ(h, -30);

  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, b);
  SetPixel(dc, 5, 20, RGB(0, 0, 0));
  SetPixel(dc, 30, 7, RGB(0, 0, 0));
  SelectObject(dc, old);
  DeleteDC(dc);
  ASSERT_EQ(GetBitmapContentBounds(b, &l, &t, &w, &h, RGB(250, 250, 250)), 1);
  EXPECT_EQ(l, 5);
  EXPECT_EQ(t, 7);
  EXPECT_EQ(w, 26);
  EXPECT_EQ(h, 14);
  DeleteObject(b);

  // A 16-bit picture of (250, 250, 250) holds (248, 248, 248): still background.
  HBITMAP b16 = CreateBitmap(8, 8, 1, 16, nullptr);
  ASSERT_NE(b16, nullptr);
  dc = CreateCompatibleDC(screen);
  old = SelectObject(dc, b16);
  HBRUSH brush = CreateSolidBrush(RGB(250, 250, 250));
  RECT all = {0, 0, 8, 8};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  SetPixel(dc, 3, 4, RGB(0, 0, 0));
  SelectObject(dc, old);
  DeleteDC(dc);
  ASSERT_EQ(GetBitmapContentBounds(b16, &l, &t, &w, &h, RGB(250, 250, 250)), 1);
  EXPECT_EQ(l, 3);
  EXPECT_EQ(t, 4);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);
  DeleteObject(b16);
}

}  // namespace
