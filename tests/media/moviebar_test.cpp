// The movie player's control bar on the headless layer: its places and slider arithmetic, the
// frame steps and clicks that move the movie and the thumb, the thumb drag, and the doubled play
// over the whole window that ignores the bar's commands and comes back to the bar.
#include "media/moviebar.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/controls.h"
#include "app/program.h"
#include "app/registry.h"
#include "media/aviplay.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/media_fixtures.h"
#include "support/rc_support.h"

namespace {

namespace pt = plat::testing;

constexpr int kMovieX = 40, kMovieY = 40, kFrames = 20;

// What the bar looked like while a play ran: recorded when the play loop dispatches the probe.
struct DuringPlay {
  bool seen = false;
  RECT bar{};
  bool anyButtonVisible = true;
  int zoom = 0;
} during;
MovieControlBar* probedBar = nullptr;
MoviePlayer* probedPlayer = nullptr;

LRESULT CALLBACK ProbeProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 7 && probedBar) {
    during.seen = true;
    GetWindowRect(probedBar->GetHandle(), &during.bar);
    during.anyButtonVisible = false;
    for (HWND b : {probedBar->PlayButton().GetHandle(), probedBar->PauseButton().GetHandle(),
                   probedBar->ForwardButton().GetHandle(), probedBar->BackButton().GetHandle(),
                   probedBar->FullScreenButton().GetHandle()})
      during.anyButtonVisible = during.anyButtonVisible || IsWindowVisible(b);
    during.zoom = probedPlayer->zoom;
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

class MovieBarTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pt::Start());
    AVIFileInit();
    ASSERT_NE(RegisterObjectWindowClass(), 0);
    ASSERT_NE(RegisterChildWindowClass(), 0);
    rc = std::make_unique<orbel::test::ProgramResources>();
    ASSERT_NE(rc->module(), nullptr);
    oldInstance = AppInstance;
    AppInstance = rc->module();
    ASSERT_TRUE(window.Make(0, 0, 640, 480));
    oldMain = MainWindowHandle;
    MainWindowHandle = window.GetHandle();
    media_fixtures::MovieSpec spec;
    spec.width = 160;
    spec.height = 80;
    spec.frames = kFrames;
    spec.rate = 15;
    ASSERT_TRUE(media_fixtures::WriteMovie(folder.File("bar.avi"), spec));
    player = std::make_unique<MoviePlayer>(window.GetHandle(), POINT{kMovieX, kMovieY}, "bar.avi", 1, 1, 0, 0);
    bar = player->GetControlBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetHandle(), nullptr);
    player->ShowFrame(0);
    pt::RunUntilIdle();
  }
  void TearDown() override {
    player.reset();
    EXPECT_EQ(theMovieControlBar, nullptr);
    window.Destroy();
    MainWindowHandle = oldMain;
    AppInstance = oldInstance;
    rc.reset();
    AVIFileExit();
    pt::Stop();
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  // A point of the bar's client area on the screen.
  POINT OnBar(int x, int y) {
    POINT p{x, y};
    ClientToScreen(bar->GetHandle(), &p);
    return p;
  }
  RECT InParent(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, window.GetHandle(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  void Command(int id) { SendMessage(bar->GetHandle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // Plays with the end-of-play box answered.
  void PlayThrough(int id) {
    pt::RunStepsWhenIdle({[] { pt::PressKey(VK_RETURN); }});
    Command(id);
  }

  media_fixtures::TempFolder folder;
  std::unique_ptr<orbel::test::ScopedRcScript> rc;
  HINSTANCE oldInstance = nullptr;
  HWND oldMain = nullptr;
  media_fixtures::PlainWindow window;
  std::unique_ptr<MoviePlayer> player;
  MovieControlBar* bar = nullptr;
};

bool Same(RECT a, RECT b) { return EqualRect(&a, &b) != 0; }

TEST_F(MovieBarTest, TheBarCoversTheMovieWithItsButtonsBelowAndBeside) {
  EXPECT_EQ(bar->GetTrackWidth(), 112);
  EXPECT_TRUE(Same(InParent(bar->GetHandle()), RECT{40, 40, 216, 152}));
  EXPECT_FALSE(IsWindowVisible(bar->PlayButton().GetHandle()));
  EXPECT_TRUE(IsWindowVisible(bar->PauseButton().GetHandle()));
  EXPECT_TRUE(Same(InParent(bar->PauseButton().GetHandle()), RECT{40, 120, 56, 136}));
  EXPECT_TRUE(Same(InParent(bar->ForwardButton().GetHandle()), RECT{184, 120, 200, 136}));
  EXPECT_TRUE(Same(InParent(bar->BackButton().GetHandle()), RECT{168, 120, 184, 136}));
  EXPECT_TRUE(Same(InParent(bar->FullScreenButton().GetHandle()), RECT{200, 40, 216, 136}));
  // A bar x-coordinate stands for a frame; the thumb of frame f lies at f * 104 / 20 + 16.
  const struct {
    int x, frame;
  } xs[] = {{-5, 0}, {15, 0}, {16, 0}, {68, 10}, {119, 19}, {120, 19}, {500, 19}};
  for (const auto& c : xs) EXPECT_EQ(bar->FrameOfX(c.x), c.frame) << c.x;
  EXPECT_EQ(bar->ThumbXOf(0), 16);
  EXPECT_EQ(bar->ThumbXOf(19), 114);
}

TEST_F(MovieBarTest, TheThumbIsFirstDrawnByAnErasingUpdate) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP slider = LoadBitmap(AppInstance, "MOVIE_SLIDER");
  ASSERT_NE(slider, nullptr);
  HGDIOBJ old = SelectObject(memory, slider);
  auto matching = [&] {
    int same = 0, solid = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) {
        const COLORREF c = GetPixel(memory, x, y);
        if (c == RGB(255, 255, 255)) continue;
        ++solid;
        const POINT p = OnBar(16 + x, 80 + y);
        const uint32_t s = pt::Pixel(p.x, p.y);
        if (RGB((s >> 16) & 0xFF, (s >> 8) & 0xFF, s & 0xFF) == c) ++same;
      }
    return std::pair<int, int>(same, solid);
  };
  InvalidateRect(bar->GetHandle(), nullptr, FALSE);
  UpdateWindow(bar->GetHandle());
  const auto before = matching();
  bar->UpdateSlider(0, 1);
  pt::RunUntilIdle();
  const auto after = matching();
  SelectObject(memory, old);
  DeleteObject(slider);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  ASSERT_GT(after.second, 0);
  EXPECT_LT(before.first, before.second);
  EXPECT_EQ(after.first, after.second);
  EXPECT_EQ(bar->GetThumbPlace().x, 16);
}

TEST_F(MovieBarTest, StepsClampAtTheEndsAndTheThumbFollows) {
  Command(105);
  EXPECT_EQ(player->current, 0);
  Command(104);
  EXPECT_EQ(player->current, 1);
  EXPECT_EQ(bar->GetThumbPlace().x, bar->ThumbXOf(1));
  player->ShowFrame(kFrames - 1);
  Command(104);
  EXPECT_EQ(player->current, kFrames - 1);
  EXPECT_EQ(bar->GetSliderValue(), kFrames - 1);
}

TEST_F(MovieBarTest, ReleasesAndDragsPickTheFrameOfTheCursor) {
  POINT p = OnBar(120, 88);
  pt::Click(p.x, p.y);
  EXPECT_EQ(player->current, kFrames - 1);
  p = OnBar(68, 20);  // the movie area acts as the track too
  pt::Click(p.x, p.y);
  EXPECT_EQ(player->current, 10);
  const POINT thumb = bar->GetThumbPlace();
  p = OnBar(thumb.x + 2, thumb.y + 4);
  pt::MouseDown(p.x, p.y);
  EXPECT_TRUE(bar->IsDragging());
  p = OnBar(16, 88);
  pt::MoveMouse(p.x, p.y);
  EXPECT_EQ(player->current, 0);
  EXPECT_EQ(bar->GetThumbPlace().x, 16);
  pt::MouseUp(p.x, p.y);
  EXPECT_FALSE(bar->IsDragging());
}

TEST_F(MovieBarTest, PauseStopsThePlayAndBringsThePlayButtonBack) {
  PostMessage(bar->GetHandle(), WM_COMMAND, MAKEWPARAM(103, BN_CLICKED), 0);
  PlayThrough(102);
  EXPECT_LT(player->current, 5) << "the pause ended the play near its start";
  EXPECT_TRUE(IsWindowVisible(bar->PlayButton().GetHandle()));
  EXPECT_FALSE(IsWindowVisible(bar->PauseButton().GetHandle()));
}

TEST_F(MovieBarTest, TheDoubledPlayIgnoresCommandsAndReturnsToTheBar) {
  WNDCLASS wc{};
  wc.lpfnWndProc = ProbeProc;
  wc.lpszClassName = "MovieBarProbe";
  RegisterClass(&wc);
  HWND probe = CreateWindowEx(0, "MovieBarProbe", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(probe, nullptr);
  probedBar = bar;
  probedPlayer = player.get();
  during = DuringPlay{};
  // Both wait in the queue for the play loop: the pause must not end the doubled play.
  PostMessage(bar->GetHandle(), WM_COMMAND, MAKEWPARAM(103, BN_CLICKED), 0);
  PostMessage(probe, WM_USER + 7, 0, 0);
  PlayThrough(106);
  probedBar = nullptr;
  DestroyWindow(probe);
  ASSERT_TRUE(during.seen);
  EXPECT_TRUE(Same(during.bar, RECT{0, 0, 640, 480}));
  EXPECT_FALSE(during.anyButtonVisible);
  EXPECT_EQ(during.zoom, 2);
  EXPECT_EQ(player->current, 0) << "the whole movie played";
  EXPECT_FALSE(bar->IsFullScreen());
  EXPECT_EQ(player->zoom, 1);
  EXPECT_TRUE(Same(InParent(bar->GetHandle()), RECT{40, 40, 216, 152}));
  EXPECT_TRUE(IsWindowVisible(bar->PlayButton().GetHandle()));
  EXPECT_FALSE(IsWindowVisible(bar->PauseButton().GetHandle()));
  EXPECT_TRUE(IsWindowVisible(bar->FullScreenButton().GetHandle()));
}

}  // namespace
