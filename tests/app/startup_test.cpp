// The start-up window on the headless layer: the starry background tiled from the exposed corner,
// the picture sequence with its 500 ms minimum and its wipe, the JPEG preferred to the bitmap,
// and the end that shows the rest of the sequence, plays the start-up movie and hands over to the
// main window without letting the user's input through.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/program.h"
#include "app/startup.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/error_trap.h"
#include "support/imaging_fixtures.h"
#include "support/media_fixtures.h"

namespace {

HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x5150);

// An 8-bit bitmap file in the grey palette; value(x, y) with y = 0 the top row.
void WriteGreyBmp(const std::string& path, int w, int h, uint8_t (*value)(int x, int y)) {
  const int stride = (w + 3) & ~3;
  const uint32_t bits = 14 + 40 + 1024;
  const uint32_t size = bits + stride * h;
  std::vector<uint8_t> f(size, 0);
  auto put16 = [&](size_t at, uint16_t v) { f[at] = v & 0xFF, f[at + 1] = v >> 8; };
  auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xFFFF), put16(at + 2, v >> 16); };
  f[0] = 'B', f[1] = 'M';
  put32(2, size);
  put32(10, bits);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  put16(26, 1);
  put16(28, 8);
  for (int i = 0; i < 256; ++i) f[54 + i * 4] = f[55 + i * 4] = f[56 + i * 4] = static_cast<uint8_t>(i);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[bits + (h - 1 - y) * stride + x] = value(x, y);
  FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(f.data(), 1, f.size(), out);
  std::fclose(out);
}

uint32_t Grey(int v) { return static_cast<uint32_t>(v) * 0x010101; }

class StartupTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::testing::Start());
    AppInstance = kInstance;
    std::filesystem::create_directories(install.dir() / "dibs");
    std::filesystem::create_directories(install.dir() / "avi");
    WriteGreyBmp(install.File("dibs/qj.bmp"), 320, 240, [](int, int) -> uint8_t { return 40; });
    WriteGreyBmp(install.File("dibs/vxqsplsh.bmp"), 320, 240, [](int, int) -> uint8_t { return 80; });
    WriteGreyBmp(install.File("dibs/zrw.bmp"), 320, 240, [](int, int) -> uint8_t { return 120; });
    // Stars: a 16 x 16 tile whose top-left pixel is white.
    WriteGreyBmp(install.File("dibs/stars.bmp"), 16, 16,
                 [](int x, int y) -> uint8_t { return x == 0 && y == 0 ? 255 : 10; });
    media_fixtures::MovieSpec spec;
    spec.width = 320;
    spec.height = 240;
    spec.frames = 15;  // one second
    ASSERT_TRUE(media_fixtures::WriteMovie(install.File("avi/startup.avi"), spec));
  }
  void TearDown() override {
    if (HWND w = GetStartupWindow()) DestroyWindow(w);
    MainWindowHandle = nullptr;
    plat::testing::Stop();
    AppInstance = nullptr;
  }
  // The main window: a hidden window of the program that counts the clicks and keys it gets.
  struct Main : media_fixtures::PlainWindow {
    int input = 0;
    int paints = 0;
    LRESULT Paint(UINT m, WPARAM w, LPARAM l) override { return ++paints, PlainWindow::Paint(m, w, l); }
    LRESULT ProcessLeftBD(UINT, WPARAM, LPARAM) override { return ++input, 0; }
    LRESULT Process_KEYDOWN(UINT, WPARAM, LPARAM) override { return ++input, 0; }
  };
  void MakeMain() {
    ASSERT_TRUE(main.Make(0, 0, 640, 480));
    ShowWindow(main.GetHandle(), SW_HIDE);
    MainWindowHandle = main.GetHandle();
  }
  static uint32_t At(int x, int y) { return plat::testing::Pixel(x, y) & 0xFFFFFF; }

  imaging_fixtures::GreyInstall install;
  Main main;
};

TEST_F(StartupTest, WindowShowsStarsThePictureAndTheCredits) {
  ASSERT_EQ(startupWindow(kInstance), 1);
  HWND w = GetStartupWindow();
  ASSERT_TRUE(IsWindowVisible(w));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.right - r.left, 800);
  EXPECT_EQ(r.bottom - r.top, 600);
  const RECT p = GetStartupPictureRect();
  EXPECT_EQ(p.left, 240);
  EXPECT_EQ(p.top, 180);
  EXPECT_EQ(p.right - p.left, 320);
  EXPECT_EQ(At(400, 300), Grey(40)) << "the first picture";
  EXPECT_EQ(At(16, 16), Grey(255)) << "stars tiled from the corner";
  EXPECT_EQ(At(17, 16), Grey(10));
  const RECT c = GetStartupCreditRect();
  EXPECT_EQ(c.left, 20);
  EXPECT_EQ(c.bottom, 580);
  EXPECT_GT(plat::testing::CountPixels(c.left, c.top, c.right - c.left, c.bottom - c.top, 0xFFFFFF), 50)
      << "white credit text";
  // Over the window the wait cursor shows.
  plat::testing::MoveMouse(700, 100);
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
}

TEST_F(StartupTest, AnExposedAreaTilesTheStarsFromItsOwnCorner) {
  ASSERT_EQ(startupWindow(kInstance), 1);
  RECT exposed{13, 7, 60, 50};
  InvalidateRect(GetStartupWindow(), &exposed, FALSE);
  UpdateWindow(GetStartupWindow());
  EXPECT_EQ(At(13, 7), Grey(255));
  EXPECT_EQ(At(29, 23), Grey(255));
  EXPECT_EQ(At(16, 16), Grey(10)) << "the window's own tiling is painted over";
  EXPECT_EQ(At(64, 64), Grey(255)) << "outside the exposed area nothing changed";
}

TEST_F(StartupTest, PicturesChangeOnlyAfterHalfASecondEachAndWipeIn) {
  ASSERT_EQ(startupWindow(kInstance), 1);
  EXPECT_EQ(checkOnFirstImage(), 1);
  EXPECT_EQ(GetStartupPictureCount(), 1) << "too early";
  plat::testing::AdvanceClock(500);
  const uint64_t t0 = plat::testing::Now();
  EXPECT_EQ(checkOnFirstImage(), 1);
  EXPECT_GE(plat::testing::Now() - t0, 600u) << "fifteen bands 40 ms apart";
  EXPECT_EQ(GetStartupPictureCount(), 2);
  EXPECT_EQ(At(400, 181), Grey(80));
  EXPECT_EQ(At(400, 419), Grey(80)) << "the wipe reached the bottom";
  plat::testing::AdvanceClock(500);
  EXPECT_EQ(checkOnFirstImage(), 1);
  EXPECT_EQ(At(400, 300), Grey(120));
  plat::testing::AdvanceClock(500);
  EXPECT_EQ(checkOnFirstImage(), 0) << "the sequence is over";
  EXPECT_EQ(checkOnFirstImage(), 0) << "and stays over";
  EXPECT_EQ(At(400, 300), Grey(120));
}

TEST_F(StartupTest, AJpegOfTheSameNameIsPreferred) {
  ASSERT_TRUE(imaging_fixtures::WriteJpeg(install.File("dibs/stars.jpg"), 8, 8, [](int, int) { return 0xA0A0A0u; }));
  ASSERT_EQ(startupWindow(kInstance), 1);
  const uint32_t star = At(5, 5);
  EXPECT_NE(star, Grey(10));
  EXPECT_NEAR(static_cast<int>(star & 0xFF), 0xA0, 8);
}

TEST_F(StartupTest, AMissingPictureEndsTheProgramNamingTheBitmap) {
  std::filesystem::remove(install.File("dibs/qj.bmp"));
  ErrorTrap trap;
  EXPECT_THROW(startupWindow(kInstance), ProgramEnded);
  EXPECT_NE(trap.firstText().find("qj.bmp"), std::string::npos) << trap.firstText();
}

TEST_F(StartupTest, TheEndShowsTheRestPlaysTheMovieAndShowsTheMainWindow) {
  MakeMain();
  const uint64_t t0 = plat::testing::Now();
  ASSERT_EQ(startupWindow(kInstance), 1);
  HWND w = GetStartupWindow();
  EXPECT_TRUE(endStartupWindow(w));
  const uint64_t took = plat::testing::Now() - t0;
  // 500 + wipe + 500 + wipe + 500 before the movie, then one second of movie.
  EXPECT_GE(took, 2700u + 900u);
  EXPECT_LT(took, 2700u + 1600u);
  EXPECT_GE(GetStartupPictureCount(), 4) << "every picture was shown";
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(GetStartupWindow(), nullptr);
  EXPECT_TRUE(IsWindowVisible(main.GetHandle()));
  EXPECT_GE(main.paints, 1) << "the whole main window is drawn once it shows";
  RECT left{};
  EXPECT_FALSE(GetUpdateRect(main.GetHandle(), &left, FALSE)) << "and nothing of it is left to paint";
  main.Destroy();
}

TEST_F(StartupTest, AClickEndsTheMovieAndNoInputReachesTheMainWindow) {
  MakeMain();
  ASSERT_EQ(startupWindow(kInstance), 1);
  // Input given while the program loads, addressed to the main window: dropped at the end.
  PostMessage(main.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessage(main.GetHandle(), WM_KEYDOWN, VK_SPACE, 0);
  // A click 300 ms into the movie ends it.
  SetTimer(nullptr, 0, 3000, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    plat::testing::SetAutoRun(false);
    plat::testing::MouseDown(400, 300);
    plat::testing::MouseUp(400, 300);
    plat::testing::SetAutoRun(true);
  });
  const uint64_t t0 = plat::testing::Now();
  endStartupWindow(GetStartupWindow());
  const uint64_t took = plat::testing::Now() - t0;
  EXPECT_LT(took, 3000u + 400u) << "the movie ended at the click";
  plat::testing::RunUntilIdle();
  EXPECT_EQ(main.input, 0);
  EXPECT_TRUE(IsWindowVisible(main.GetHandle()));
  main.Destroy();
}

}  // namespace
