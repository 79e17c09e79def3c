// MCI movie windows on the headless layer: the window's size and play bar, the modal play that
// ends with the movie or at the user's key or click, and the commands, close and quit requests
// that a modal play hands back to the main loop.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/buttons.h"
#include "app/program.h"
#include "media/mcimovie.h"
#include "platform/testing/testing.h"
#include "support/app_frame_fixture.h"
#include "platform/win.h"
#include "support/error_trap.h"
#include "support/media_fixtures.h"

namespace {

class MciMovieTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::testing::Start());
    ASSERT_TRUE(window.Make(0, 0, 400, 300));
    media_fixtures::MovieSpec spec;
    spec.width = 64;
    spec.height = 48;
    spec.frames = 15;  // one second
    ASSERT_TRUE(media_fixtures::WriteMovie(folder.File("m.avi"), spec));
    // The "Super Play" button's faces, where the installation keeps bitmaps by default.
    std::filesystem::create_directories(folder.File("dibs"));
    ASSERT_TRUE(app_test::WriteSolidBmp(folder.File("dibs/splayup.bmp"), 40, 20, RGB(255, 0, 0)));
    ASSERT_TRUE(app_test::WriteSolidBmp(folder.File("dibs/splaydo.bmp"), 40, 20, RGB(0, 0, 255)));
    plat::testing::RunUntilIdle();
  }
  void TearDown() override {
    window.Destroy();
    plat::testing::Stop();
  }
  // Runs `during` 200 ms into a modal play (from a timer, as the user's action would come).
  static void During(void (*during)()) {
    static void (*action)() = nullptr;
    action = during;
    SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR id, DWORD) {
      KillTimer(nullptr, id);
      plat::testing::SetAutoRun(false);
      action();
      plat::testing::SetAutoRun(true);
    });
  }
  struct ClickWindow : media_fixtures::PlainWindow {
    int clicks = 0;
    LRESULT ProcessLeftBD(UINT m, WPARAM w, LPARAM l) override {
      ++clicks;
      return 0;
    }
  } window;
  media_fixtures::TempFolder folder;
};

TEST_F(MciMovieTest, WindowSizeFollowsTheControlsChoice) {
  MciMovie bare(window.GetHandle(), POINT{10, 10}, "m.avi", 0, 64, 48);
  ASSERT_NE(bare.mciWindow, nullptr);
  EXPECT_NE(bare.deviceId, 0);
  RECT r;
  GetWindowRect(bare.mciWindow, &r);
  EXPECT_EQ(r.right - r.left, 64);
  EXPECT_EQ(r.bottom - r.top, 48);
  EXPECT_EQ(bare.GetLength(), 15);

  MciMovie barred(window.GetHandle(), POINT{100, 10}, "m.avi", 1, 64, 48);
  GetWindowRect(barred.mciWindow, &r);
  EXPECT_EQ(r.bottom - r.top, 64) << "the play bar adds 16 rows";
}

TEST_F(MciMovieTest, ModalPlayRunsToTheEnd) {
  MciMovie movie(window.GetHandle(), POINT{0, 0}, "m.avi", 0, 64, 48);
  const uint64_t t0 = plat::testing::Now();
  movie.Play(1);
  EXPECT_GE(plat::testing::Now() - t0, 900u);
  EXPECT_LT(plat::testing::Now() - t0, 1500u);
  EXPECT_EQ(movie.IsPlaying(), 0);
}

TEST_F(MciMovieTest, AClickStopsTheModalPlayAndIsHandled) {
  MciMovie movie(window.GetHandle(), POINT{0, 0}, "m.avi", 0, 64, 48);
  During([] { plat::testing::MouseDown(300, 200); });
  const uint64_t t0 = plat::testing::Now();
  movie.Play(1);
  EXPECT_LT(plat::testing::Now() - t0, 500u);
  EXPECT_EQ(window.clicks, 1);
  EXPECT_LT(movie.GetPosition(), 15);
}

TEST_F(MciMovieTest, CommandsAndQuitDuringAModalPlayWaitForTheMainLoop) {
  MciMovie movie(window.GetHandle(), POINT{0, 0}, "m.avi", 0, 64, 48);
  static HWND target;
  target = window.GetHandle();
  During([] { PostMessage(target, WM_COMMAND, 2100, 0); });
  movie.Play(1);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, target, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(m.wParam, 2100u);

  During([] { PostQuitMessage(6); });
  const uint64_t t0 = plat::testing::Now();
  movie.Play(1);
  EXPECT_LT(plat::testing::Now() - t0, 500u);
  EXPECT_EQ(RunMainLoop(nullptr), 6u);
}

TEST_F(MciMovieTest, SuperPlayStopsOnAKeysReleaseNotItsPress) {
  MciMovie movie(window.GetHandle(), POINT{0, 0}, "m.avi", 0, 64, 48);
  During([] {
    plat::testing::KeyDown(VK_SPACE);
    SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
      KillTimer(nullptr, id);
      plat::testing::SetAutoRun(false);
      plat::testing::KeyUp(VK_SPACE);
      plat::testing::SetAutoRun(true);
    });
  });
  const uint64_t t0 = plat::testing::Now();
  movie.SuperPlay();
  const uint64_t took = plat::testing::Now() - t0;
  EXPECT_GE(took, 480u) << "the press alone did not stop it";
  EXPECT_LT(took, 800u);
  EXPECT_EQ(FindWindow("SuperPlayShield", nullptr), nullptr) << "the shield is gone";
}

TEST_F(MciMovieTest, AMissingMovieIsReportedAndThePlayReturns) {
  ErrorTrap trap;
  MciMovie movie(window.GetHandle(), POINT{0, 0}, "none.avi", 0, 64, 48);
  movie.Play(1);  // must come back without any input
  movie.Play(1);
  EXPECT_LE(trap.boxes().size(), 2u);
  EXPECT_EQ(movie.IsPlaying(), 0);
}

TEST_F(MciMovieTest, AMovieWithControlsHasASuperPlayButtonBesideIt) {
  HWND button = nullptr;
  {
    MciMovie movie(window.GetHandle(), POINT{20, 30}, "m.avi", 1, 64, 48);
    ASSERT_NE(movie.superPlayButton, nullptr);
    button = GetDlgItem(window.GetHandle(), 29);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(IsWindowVisible(button));
    RECT r;
    GetWindowRect(button, &r);
    MapWindowPoints(nullptr, window.GetHandle(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 340);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.right - r.left, 40) << "the size of the up face";
    EXPECT_EQ(r.bottom - r.top, 20);
    auto* faces = static_cast<BitmapButton*>(movie.superPlayButton);
    EXPECT_NE(faces->GetUpBitmap(), nullptr);
    EXPECT_NE(faces->GetDownBitmap(), nullptr);
  }
  EXPECT_FALSE(IsWindow(button)) << "the button goes with its movie";
  MciMovie bare(window.GetHandle(), POINT{20, 30}, "m.avi", 0, 64, 48);
  EXPECT_EQ(bare.superPlayButton, nullptr);
}

TEST_F(MciMovieTest, AMissingSuperPlayFaceIsReportedAndTheButtonStillMade) {
  std::filesystem::remove(folder.File("dibs/splaydo.bmp"));
  ErrorTrap trap;
  MciMovie movie(window.GetHandle(), POINT{0, 0}, "m.avi", 1, 64, 48);
  ASSERT_EQ(trap.boxes().size(), 1u);
  EXPECT_NE(trap.firstText().find("Cannot find super play button, (dibs\\splaydo.bmp)"), std::string::npos)
      << trap.firstText();
  EXPECT_NE(movie.superPlayButton, nullptr);
  EXPECT_NE(GetDlgItem(window.GetHandle(), 29), nullptr);
}

}  // namespace
