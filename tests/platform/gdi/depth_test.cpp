// Screens of every depth the program chooses its pictures by: 4 (16 fixed colours), 8 (palette),
// 15 (5-5-5), 16 (5-6-5), 24 and 32 bits. What the screen's caps say, and what reads back after a blit, a DIB
// transfer and a pixel write, a near-white colour being where 16 bits show their cut.
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gdi_fixture.h"
#include "platform/backend/backend.h"
#include "platform/backend/sdl2/sdl2.h"
#include "platform/gdi/screen.h"
#include "platform/gdi/screen_surface.h"
#include "platform/gdi/surface.h"
#include "platform/layer.h"
#include "platform/png.h"
#include "platform/win.h"

namespace {

struct Depth {
  int bpp;        // as asked of the screen
  int caps_bits;  // GetDeviceCaps(BITSPIXEL)
  COLORREF near_white;  // RGB(250, 250, 250) as the screen holds it
  COLORREF mixed;       // RGB(250, 100, 6) as it holds it
};

const Depth kDepths[] = {
    {4, 4, RGB(255, 255, 255), RGB(255, 0, 0)},  // the nearest of the 16 colours
    {8, 8, RGB(255, 255, 255), 0},  // the palette's nearest colour; `mixed` is not checked
    {15, 16, RGB(248, 248, 248), RGB(248, 96, 0)},
    {16, 16, RGB(248, 248, 248), RGB(248, 100, 0)},
    {24, 24, RGB(250, 250, 250), RGB(250, 100, 6)},
    {32, 32, RGB(250, 250, 250), RGB(250, 100, 6)},
};

class ScreenDepths : public GdiScreen, public ::testing::WithParamInterface<Depth> {
 protected:
  int Depth() const override { return GetParam().bpp; }
};

struct Dib24 {
  BITMAPINFOHEADER h;
  uint8_t bits[16];
};

Dib24 OnePixel(uint8_t r, uint8_t g, uint8_t b) {
  Dib24 d{};
  d.h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 1, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  d.bits[0] = b, d.bits[1] = g, d.bits[2] = r;
  return d;
}

}  // namespace

TEST_P(ScreenDepths, CapsBlitsDibsAndPixelsAnswerAsTheDepthImplies) {
  const auto& d = GetParam();
  HDC screen = Display();
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), d.caps_bits);
  EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), d.bpp == 8 ? 20 : d.bpp == 4 ? 16 : -1);
  EXPECT_EQ((GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) != 0, d.bpp == 8);
  HDC mem = MemDC(8, 8);
  BITMAP bm{};
  GetObject(GetCurrentObject(mem, OBJ_BITMAP), sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, d.caps_bits);  // a compatible bitmap has the screen's depth

  // A pixel near white, written and read back.
  SetPixel(mem, 1, 1, RGB(250, 250, 250));
  EXPECT_EQ(GetPixel(mem, 1, 1), d.near_white);
  // BitBlt onto the screen.
  Fill(mem, 0, 0, 8, 8, RGB(250, 250, 250));
  BitBlt(screen, 10, 10, 8, 8, mem, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(screen, 12, 12), d.near_white);
  // SetDIBitsToDevice of a 24-bit picture.
  Dib24 dib = OnePixel(250, 250, 250);
  ASSERT_GT(SetDIBitsToDevice(screen, 30, 30, 1, 1, 0, 0, 0, 1, dib.bits, reinterpret_cast<BITMAPINFO*>(&dib.h),
                              DIB_RGB_COLORS), 0);
  EXPECT_EQ(GetPixel(screen, 30, 30), d.near_white);
  if (d.bpp == 8) return;
  // GetDIBits after SetDIBits: what the depth keeps of a mixed colour, and a 5-5-5 DIB whole.
  HBITMAP target = Keep(CreateCompatibleBitmap(screen, 1, 1));
  Dib24 mixed = OnePixel(250, 100, 6);
  HDC info_dc = CreateCompatibleDC(nullptr);
  ASSERT_EQ(SetDIBits(info_dc, target, 0, 1, mixed.bits, reinterpret_cast<BITMAPINFO*>(&mixed.h), DIB_RGB_COLORS), 1);
  Dib24 back = OnePixel(0, 0, 0);
  ASSERT_EQ(GetDIBits(info_dc, target, 0, 1, back.bits, reinterpret_cast<BITMAPINFO*>(&back.h), DIB_RGB_COLORS), 1);
  EXPECT_EQ(RGB(back.bits[2], back.bits[1], back.bits[0]), d.mixed);
  if (d.bpp == 4) return;  // a 5-5-5 colour comes back as one of the 16
  struct {
    BITMAPINFOHEADER h;
    uint16_t px[2];
  } p16{};
  p16.h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 1, 1, 1, 16, BI_RGB, 0, 0, 0, 0, 0};
  p16.px[0] = (31 << 10) | (13 << 5) | 1;  // 5-5-5
  ASSERT_EQ(SetDIBits(info_dc, target, 0, 1, p16.px, reinterpret_cast<BITMAPINFO*>(&p16.h), DIB_RGB_COLORS), 1);
  uint16_t out16[2] = {0, 0};
  ASSERT_EQ(GetDIBits(info_dc, target, 0, 1, out16, reinterpret_cast<BITMAPINFO*>(&p16.h), DIB_RGB_COLORS), 1);
  EXPECT_EQ(out16[0], p16.px[0]);
  DeleteDC(info_dc);
}

// Text that starts at the screen's left edge (its cell reaches past it) or runs off its far corner
// marks only screen pixels as changed, so presenting them never reads outside the screen image.
TEST_P(ScreenDepths, TextAtTheEdgesChangesOnlyPixelsOfTheScreen) {
  HDC screen = Display();
  plat::gdi::FlushScreen();
  TextOut(screen, 0, 0, "Edge", 4);
  TextOut(screen, 60, 44, "Corner", 6);
  const RECT dirty = plat::gdi::ScreenSurfacePtr()->dirty;
  EXPECT_GE(dirty.left, 0);
  EXPECT_GE(dirty.top, 0);
  EXPECT_LE(dirty.right, 64);
  EXPECT_LE(dirty.bottom, 48);
  EXPECT_LT(dirty.left, dirty.right);
  plat::gdi::FlushScreen();
}

INSTANTIATE_TEST_SUITE_P(Depths, ScreenDepths, ::testing::ValuesIn(kDepths),
                         [](const auto& info) { return std::to_string(info.param.bpp) + "bits"; });

// Both back ends open the screen at every depth and show what it holds: the SDL2 window (on
// SDL's off-screen driver) shows the near-white as the depth keeps it.
TEST(ScreenDepthsOnBackends, EveryDepthOpensAndShows) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string png = (std::filesystem::temp_directory_path() / ("orbel-depth-" + std::to_string(getpid()) + ".png")).string();
  for (const char* backend : {"headless", "sdl2"}) {
    for (const Depth& d : kDepths) {
      SCOPED_TRACE(std::string(backend) + " " + std::to_string(d.bpp));
      plat::LayerOptions o;
      o.backend = backend;
      o.screen_width = 64;
      o.screen_height = 48;
      o.screen_bpp = d.bpp;
      ASSERT_TRUE(plat::StartLayer(o));
      HDC dc = GetDC(nullptr);
      EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), d.caps_bits);
      RECT r{0, 0, 64, 48};
      HBRUSH b = CreateSolidBrush(RGB(250, 250, 250));
      FillRect(dc, &r, b);
      DeleteObject(b);
      ReleaseDC(nullptr, dc);
      plat::gdi::FlushScreen();
      if (std::string(backend) == "sdl2") {
        std::vector<uint32_t> shot;
        int w = 0, h = 0;
        ASSERT_TRUE(plat::backend::sdl2::SaveWindowPng(png.c_str()));
        ASSERT_TRUE(plat::backend::ReadPng(png, &shot, &w, &h));
        EXPECT_EQ(shot[static_cast<size_t>(h / 2) * w + w / 2], (d.near_white & 0xFF) << 16 | (d.near_white & 0xFF00) |
                                                                    (d.near_white >> 16 & 0xFF));
      }
      plat::StopLayer();
    }
  }
  std::filesystem::remove(png);
  plat::backend::Select("headless");
}
