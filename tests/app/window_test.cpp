// The framework's windows on the headless layer: creation and registration, routing through the
// real window procedure, the quit message after the last window, and the main loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/registry.h"
#include "app/window.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/testing.h"
#include "platform/win.h"

namespace {

class LayerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::testing::Start());
    ASSERT_NE(RegisterObjectWindowClass(), 0);
    DrainQueue();
  }
  void TearDown() override {
    AppAccelerators = nullptr;
    plat::testing::Stop();
  }
  // Takes whatever earlier tests left in the queue, a stray quit message included.
  static void DrainQueue() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  static bool QuitWaiting() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
      if (msg.message == WM_QUIT) return true;
    return false;
  }
};

class Probe : public WindowObject {
 public:
  std::vector<UINT> seen;
  LRESULT Process_SIZE(UINT m, WPARAM w, LPARAM l) override {
    seen.push_back(m);
    return 41;
  }
  LRESULT Process_USER(UINT m, WPARAM w, LPARAM l) override {
    seen.push_back(m);
    return static_cast<LRESULT>(w) * 2;
  }
  LRESULT Process_CREATE(UINT m, WPARAM w, LPARAM l) override {
    seen.push_back(m);
    return DefProc(m, w, l);
  }
};

TEST_F(LayerTest, CreateWindowRegistersTheObjectAndItsHandlerGetsItsMessages) {
  Probe p;
  const int32_t before = LiveWindowCount();
  ASSERT_EQ(p.createWindow("WOBJClass", "Probe", WS_OVERLAPPEDWINDOW, 10, 20, 30, 40, nullptr, nullptr,
                           GetAppInstance(), nullptr),
            1);
  EXPECT_EQ(FindWindowObject(p.GetHandle()), &p);
  EXPECT_EQ(LiveWindowCount(), before + 1);
  // Created before the object knew its handle, so WM_CREATE went to the default processing.
  EXPECT_EQ(std::count(p.seen.begin(), p.seen.end(), static_cast<UINT>(WM_CREATE)), 0);
  EXPECT_EQ(SendMessage(p.GetHandle(), WM_USER, 21, 0), 42);
  EXPECT_EQ(SendToWindow(p.GetHandle(), WM_SIZE, 0, 0), 41);
  EXPECT_EQ(SendToWindow(nullptr, WM_SIZE, 0, 0), 0);
  Rect r = p.GetRect();
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.y, 20);
  EXPECT_EQ(r.width, 30);
  EXPECT_EQ(r.height, 40);
  // The text comes back cut to the caller's size and never past the object's 128-byte buffer.
  ASSERT_TRUE(p.SetText(std::string(300, 'n').c_str()));
  char small[6], large[400];
  EXPECT_STREQ(p.GetText(small, sizeof small), "nnnnn");
  EXPECT_EQ(std::string(p.GetText(large, sizeof large)), std::string(127, 'n'));
  // A second creation creates nothing.
  HWND first = p.GetHandle();
  EXPECT_EQ(p.createWindow("WOBJClass", "Again", WS_OVERLAPPEDWINDOW, 0, 0, 5, 5, nullptr, nullptr,
                           GetAppInstance(), nullptr),
            0);
  EXPECT_EQ(p.GetHandle(), first);
  EXPECT_EQ(p.Destroy(), 1);
  EXPECT_EQ(p.GetHandle(), nullptr);
  EXPECT_EQ(FindWindowObject(first), &theUndefined);
  EXPECT_FALSE(IsWindow(first));
}

TEST_F(LayerTest, TheQuitMessageComesWhenTheLastRegisteredWindowGoes) {
  ASSERT_EQ(LiveWindowCount(), 0);
  Probe a, b;
  for (Probe* p : {&a, &b})
    ASSERT_EQ(p->createWindow("WOBJClass", "", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr,
                              GetAppInstance(), nullptr),
              1);
  a.Destroy();
  EXPECT_FALSE(QuitWaiting());
  b.Destroy();
  EXPECT_TRUE(QuitWaiting());
  EXPECT_EQ(LiveWindowCount(), 0);
}

TEST_F(LayerTest, SetBrushKeepsAPrivateCopyAndReplacesItOnlyWhenDifferent) {
  Probe p;
  ASSERT_EQ(p.createWindow("WOBJClass", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 60, 60, nullptr, nullptr,
                           GetAppInstance(), nullptr),
            1);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH red2 = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  HBRUSH own = p.SetBrush(red);
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, red);
  EXPECT_EQ(p.SetBrush(red2), own);
  HBRUSH replaced = p.SetBrush(blue);
  EXPECT_NE(replaced, own);
  LOGBRUSH lb{};
  ASSERT_EQ(GetObject(replaced, sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbColor, RGB(0, 0, 255));
  for (HBRUSH b : {red, red2, blue}) DeleteObject(b);
  p.Destroy();
}

TEST_F(LayerTest, WithoutAMainWindowTheLoopOnlyPumps) {
  PostQuitMessage(3);
  EXPECT_EQ(RunMainLoop(nullptr), 3u);
}

// The repeat button waits for its own button-up inside its button-down handler, with the mouse
// captured; the input guard lets that one message through.
class RepeatLike : public WindowObject {
 public:
  bool repeating = false;
  int commands = 0;
  LRESULT ProcessLeftBD(UINT, WPARAM, LPARAM) override {
    SetCapture(GetHandle());
    repeating = true;
    PostMessage(GetHandle(), WM_LBUTTONUP, 0, 0);
    MSG msg;
    for (int spins = 0; repeating && spins < 1000; ++spins) {
      ++commands;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
    return 0;
  }
  LRESULT ProcessLeftUp(UINT, WPARAM, LPARAM) override {
    if (!repeating) return 0;
    ReleaseCapture();
    repeating = false;
    return 0;
  }
};

TEST_F(LayerTest, TheCapturingWindowsButtonUpPassesTheInputGuard) {
  RepeatLike r;
  Probe other;
  ASSERT_EQ(r.createWindow("WOBJClass", "", WS_OVERLAPPEDWINDOW, 0, 0, 40, 40, nullptr, nullptr, GetAppInstance(),
                           nullptr),
            1);
  ASSERT_EQ(other.createWindow("WOBJClass", "", WS_OVERLAPPEDWINDOW, 50, 0, 40, 40, nullptr, nullptr,
                               GetAppInstance(), nullptr),
            1);
  SendMessage(r.GetHandle(), WM_LBUTTONDOWN, 0, 0);
  EXPECT_FALSE(r.repeating);
  EXPECT_LT(r.commands, 1000);
  r.Destroy();
  other.Destroy();
  DrainQueue();
}

TEST_F(LayerTest, LayoutOfTheMainWindowFollowsTheScreenHeight) {
  struct Case {
    int width, height;
    int small;
  } cases[] = {{640, 480, 1}, {800, 600, 0}};
  for (const Case& c : cases) {
    plat::testing::Stop();
    plat::testing::StartOptions o;
    o.width = c.width;
    o.height = c.height;
    ASSERT_TRUE(plat::testing::Start(o));
    LayoutMainWindow();
    EXPECT_EQ(SmallScreen, c.small);
    EXPECT_EQ(CaptionMenuHeight, GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(MainWindowRect.width, 640);
    if (c.small) {
      EXPECT_EQ(MainWindowRect.x, 0);
      EXPECT_EQ(MainWindowRect.y, 0);
      EXPECT_EQ(MainWindowRect.height, 480);
    } else {
      EXPECT_EQ(MainWindowRect.height, 480 + CaptionMenuHeight);
      EXPECT_EQ(MainWindowRect.x, c.width / 2 - 320);
      EXPECT_EQ(MainWindowRect.y, c.height / 2 - MainWindowRect.height / 2);
    }
  }
}

TEST_F(LayerTest, ColourCheckNeedsMoreThanSixteenColours) {
  struct Case {
    int bpp;
    bool enough;
  } cases[] = {{8, true}, {32, true}};
  for (const Case& c : cases) {
    plat::testing::Stop();
    plat::testing::StartOptions o;
    o.bpp = c.bpp;
    ASSERT_TRUE(plat::testing::Start(o));
    EXPECT_EQ(HasEnoughColours(), c.enough) << c.bpp;
  }
}

}  // namespace
