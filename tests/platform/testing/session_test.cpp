// Driving real windows through the test harness: input reaches the window under the point, the
// clock steps through timers in order, and what a window paints can be read back from the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/png.h"
#include "platform/testing/testing.h"
#include "platform/user/queue.h"
#include "platform/win.h"

namespace pt = plat::testing;

namespace {

// What the test window saw, in order.
struct Seen {
  UINT msg;
  WPARAM wparam;
  // Zero for keys, characters and timers, which carry no position here.
  int x, y;        // client coordinates of mouse messages
  uint64_t time;   // the layer's clock when it came
};
std::vector<Seen> g_seen;
COLORREF g_paint_colour = RGB(0, 0, 255);

// Recorded messages return 0 and go no further. Whatever is not listed falls through to
// DefWindowProc, and the quit test relies on that for WM_CLOSE.
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MOUSEMOVE:
      // The casts to SHORT keep the sign of the packed 16-bit coordinates: 0xFFFF reads as -1, not
      // 65535, for a point left of or above the client area.
      g_seen.push_back({msg, wparam, static_cast<SHORT>(LOWORD(lparam)), static_cast<SHORT>(HIWORD(lparam)),
                        pt::Now()});
      return 0;
    case WM_CHAR:
    case WM_KEYDOWN:
    case WM_TIMER:
      g_seen.push_back({msg, wparam, 0, 0, pt::Now()});
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint also validates the update region; without it WM_PAINT would keep coming and the
      // window would never fall idle.
      HDC dc = BeginPaint(hwnd, &ps);
      RECT rc;
      GetClientRect(hwnd, &rc);
      // Made afresh at each paint, so a new g_paint_colour shows at the next WM_PAINT.
      HBRUSH brush = CreateSolidBrush(g_paint_colour);
      FillRect(dc, &rc, brush);
      DeleteObject(brush);
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

// Zero means no filter, so WM_NULL, which is 0, cannot be picked out alone.
std::vector<UINT> Messages(UINT only = 0) {
  std::vector<UINT> out;
  for (const Seen& s : g_seen)
    if (only == 0 || s.msg == only) out.push_back(s.msg);
  return out;
}

class Session : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pt::Start({320, 240, 32}));
    WNDCLASS wc{};
    // Without this style the second press of a double click would arrive as another
    // WM_LBUTTONDOWN.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.lpszClassName = "HarnessProbe";
    ASSERT_NE(RegisterClass(&wc), 0);
    // A borderless window at (40,30), 100 x 80: client and window rectangles are the same.
    hwnd_ = CreateWindowEx(0, "HarnessProbe", "probe", WS_POPUP | WS_VISIBLE, 40, 30, 100, 80, nullptr, nullptr,
                           wc.hInstance, nullptr);
    ASSERT_NE(hwnd_, nullptr);
    // Lets the first paint and any start-up messages through before the log is emptied, so a test
    // sees only what it causes itself.
    pt::RunUntilIdle();
    g_seen.clear();
  }
  void TearDown() override {
    pt::Stop();
    g_seen.clear();
    // The colour is a global that outlives the fixture, so a test that changed it would otherwise
    // affect the next one.
    g_paint_colour = RGB(0, 0, 255);
  }
  HWND hwnd_ = nullptr;
};

TEST_F(Session, ClickAndDoubleClickArriveInClientCoordinates) {
  pt::Click(50, 45);
  std::vector<UINT> buttons;
  for (const Seen& s : g_seen)
    if (s.msg != WM_MOUSEMOVE) buttons.push_back(s.msg);
  ASSERT_EQ(buttons, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
  // Mouse moves are checked here too: screen (50,45) less the window's corner (40,30) gives
  // (10,15).
  for (const Seen& s : g_seen) {
    EXPECT_EQ(s.x, 10);
    EXPECT_EQ(s.y, 15);
  }

  g_seen.clear();
  pt::AdvanceClock(2000);  // well past the double-click time
  pt::DoubleClick(60, 50);
  buttons.clear();
  for (const Seen& s : g_seen)
    if (s.msg != WM_MOUSEMOVE) buttons.push_back(s.msg);
  EXPECT_EQ(buttons, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));

  g_seen.clear();
  pt::Click(5, 5, 2);  // outside the window: the probe sees nothing
  EXPECT_TRUE(g_seen.empty());
}

TEST_F(Session, DragPressesMovesInStepsAndReleasesAtTheEnd) {
  pt::Drag(45, 35, 85, 75, 4);
  // One press, four moves and one release make six; a move to the starting point may come before
  // them.
  ASSERT_GE(g_seen.size(), 6u);
  EXPECT_EQ(g_seen.front().msg == WM_MOUSEMOVE ? g_seen[1].msg : g_seen[0].msg, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(g_seen.back().msg, static_cast<UINT>(WM_LBUTTONUP));
  // The end point (85,75) less the corner (40,30) is (45,45).
  EXPECT_EQ(g_seen.back().x, 45);
  EXPECT_EQ(g_seen.back().y, 45);
  int moves_with_button = 0;
  // MK_LBUTTON tells the drag's own steps from a move made before the press.
  for (const Seen& s : g_seen)
    if (s.msg == WM_MOUSEMOVE && (s.wparam & MK_LBUTTON)) ++moves_with_button;
  EXPECT_EQ(moves_with_button, 4);
}

TEST_F(Session, TypedTextBecomesCharactersForTheFocusedWindow) {
  SetFocus(hwnd_);
  pt::RunUntilIdle();
  g_seen.clear();
  ASSERT_TRUE(pt::TypeText("Hi, 5!"));
  std::string typed;
  for (const Seen& s : g_seen)
    if (s.msg == WM_CHAR) typed += static_cast<char>(s.wparam);
  EXPECT_EQ(typed, "Hi, 5!");

  g_seen.clear();
  // The text is refused as a whole: the log stays empty although "caf" could have been typed.
  EXPECT_FALSE(pt::TypeText("caf\xE9")) << "a character with no key types nothing";
  EXPECT_TRUE(g_seen.empty());
}

TEST_F(Session, AdvancingTheClockFiresEachTimerAtItsOwnTime) {
  const uint64_t t0 = pt::Now();
  ASSERT_NE(SetTimer(hwnd_, 1, 100, nullptr), 0u);
  ASSERT_NE(SetTimer(hwnd_, 2, 250, nullptr), 0u);
  pt::AdvanceClock(99);
  EXPECT_TRUE(Messages(WM_TIMER).empty()) << "nothing is due before 100 ms";
  pt::AdvanceClock(451);  // to t0 + 550

  std::vector<std::pair<WPARAM, uint64_t>> fired;
  for (const Seen& s : g_seen)
    if (s.msg == WM_TIMER) fired.emplace_back(s.wparam, s.time - t0);
  // Timer 1 is due at multiples of 100 and timer 2 at multiples of 250, both counted from t0, so
  // 550 ms hold five and two firings.
  const std::vector<std::pair<WPARAM, uint64_t>> want = {{1, 100}, {1, 200}, {2, 250}, {1, 300},
                                                         {1, 400}, {2, 500}, {1, 500}};
  ASSERT_EQ(fired.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(fired[i].second, want[i].second) << "firing " << i;
    // Both timers are due at 500, and either may come first, so only the time is checked there.
    if (want[i].second != 500) {
      EXPECT_EQ(fired[i].first, want[i].first) << "firing " << i;
    }
  }
  EXPECT_EQ(pt::Now(), t0 + 550);
  KillTimer(hwnd_, 1);
  KillTimer(hwnd_, 2);
}

TEST_F(Session, WhatAWindowPaintsIsReadBackSavedAndCompared) {
  // Pixels read as 0xRRGGBB while a COLORREF holds red in its low byte, so RGB(0, 0, 255) is
  // 0x0000FF here. The window covers x 40 to 139 and y 30 to 109.
  EXPECT_EQ(pt::Pixel(40, 30), 0x0000FFu);
  EXPECT_EQ(pt::Pixel(139, 109), 0x0000FFu);
  EXPECT_NE(pt::Pixel(140, 110), 0x0000FFu);
  EXPECT_EQ(pt::CountPixels(0, 0, 320, 240, 0x0000FF), 100 * 80);
  // A point off the screen gives all ones, which no 24-bit colour equals.
  EXPECT_EQ(pt::Pixel(-1, 0), 0xFFFFFFFFu);

  const std::string dir = std::filesystem::temp_directory_path() / ("orbel-session-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string probe = dir + "/probe.png";
  ASSERT_TRUE(pt::SaveRegion(probe, 40, 30, 100, 80));
  EXPECT_TRUE(pt::CompareRegion(probe, 40, 30, 100, 80).same);

  g_paint_colour = RGB(255, 0, 0);
  // Changing the colour paints nothing by itself; the window has to be invalidated and the queue
  // run.
  InvalidateRect(hwnd_, nullptr, TRUE);
  pt::RunUntilIdle();
  pt::Comparison c = pt::CompareRegion(probe, 40, 30, 100, 80);
  EXPECT_FALSE(c.same);
  EXPECT_EQ(c.differing, 100 * 80);
  EXPECT_EQ(c.actual, 0xFF0000u);

  // The backend was handed the new picture too.
  const auto& shown = plat::backend::headless::Presented();
  ASSERT_EQ(shown.size(), 320u * 240u);
  // Rows are 320 pixels wide, so (40,30) is element 9640; the mask drops the top byte.
  EXPECT_EQ(shown[30 * 320 + 40] & 0xFFFFFF, 0xFF0000u);
  std::filesystem::remove_all(dir);
}

TEST_F(Session, TheDesktopsQuitClosesTheActiveWindowAndDropsReachTheirHandler) {
  std::vector<std::string> dropped;
  POINT at{};
  plat::user::SetDropFilesHandler([&](const plat::backend::Event& e) {
    dropped = e.files;
    at = POINT{e.x, e.y};
  });
  pt::DropFiles(60, 50, {"/tmp/one.bmp", "/tmp/two.avi"});
  EXPECT_EQ(dropped, (std::vector<std::string>{"/tmp/one.bmp", "/tmp/two.avi"}));
  EXPECT_EQ(at.x, 60);
  EXPECT_EQ(at.y, 50);
  // The handler holds references to this test's locals, so it is removed before they go out of
  // scope.
  plat::user::SetDropFilesHandler(nullptr);

  SetActiveWindow(hwnd_);
  pt::RunUntilIdle();
  ASSERT_TRUE(IsWindow(hwnd_));
  pt::RequestQuit();
  EXPECT_FALSE(IsWindow(hwnd_)) << "WM_CLOSE reached DefWindowProc, which destroys the window";
}

TEST_F(Session, AClockStepStopsAtAnInjectedEventsStamp) {
  const uint64_t t0 = pt::Now();
  ASSERT_NE(SetTimer(hwnd_, 7, 1000, nullptr), 0u);
  plat::backend::Event down;
  down.kind = plat::backend::EventKind::MouseDown;
  down.x = 50, down.y = 40, down.button = 1;
  plat::backend::headless::Inject(down, t0 + 300);
  // The step passes both stamps, yet the press is logged at 300 and the timer at 1000, not at
  // 1500. The timer's next turn, at 2000, lies beyond the step, so it fires once.
  pt::AdvanceClock(1500);

  std::vector<std::pair<UINT, uint64_t>> got;
  for (const Seen& s : g_seen)
    if (s.msg == WM_LBUTTONDOWN || s.msg == WM_TIMER) got.emplace_back(s.msg, s.time - t0);
  EXPECT_EQ(got, (std::vector<std::pair<UINT, uint64_t>>{{WM_LBUTTONDOWN, 300}, {WM_TIMER, 1000}}));
  KillTimer(hwnd_, 7);
}

}  // namespace
