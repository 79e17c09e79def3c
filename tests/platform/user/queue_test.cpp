// The queue: order of posted messages, paints and timers, filters, timers on the virtual clock,
// and input: hit testing, capture, focus and double clicks.
#include "platform/backend/headless/headless.h"
#include "user_fixture.h"

using namespace usertest;

namespace {

TEST_F(UserTest, PeekMessageHonoursRangesWindowsAndNoRemove) {
  HWND a = Top(0, 0, 100, 100);
  HWND b = Top(200, 0, 100, 100);
  plat::user::RunUntilIdle();
  PostMessage(a, WM_USER + 1, 1, 0);
  PostMessage(b, WM_USER + 2, 2, 0);
  PostMessage(a, WM_USER + 3, 3, 0);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER + 2, WM_USER + 3, PM_NOREMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 2));
  ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER + 2, WM_USER + 3, PM_NOREMOVE));  // still there
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 2));
  ASSERT_TRUE(PeekMessage(&m, a, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 1));
  ASSERT_TRUE(PeekMessage(&m, a, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 3));
  EXPECT_FALSE(PeekMessage(&m, a, 0, 0, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.hwnd, b);
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(UserTest, PaintComesOnlyForInvalidWindowsAndAfterPostedMessages) {
  HWND w = Top(0, 0, 100, 100);
  plat::user::RunUntilIdle();
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));  // everything is painted
  InvalidateRect(w, nullptr, TRUE);
  PostMessage(w, WM_USER, 0, 0);
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
  // Taking WM_PAINT does not validate: it comes again until the window paints.
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
  Log().clear();
  DispatchMessage(&m);
  EXPECT_EQ(Messages(w, {WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  // ValidateRect takes the paint away again.
  InvalidateRect(w, nullptr, FALSE);
  ValidateRect(w, nullptr);
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(UserTest, BeginPaintGivesTheUpdateRectangleAndTheEraseFlag) {
  HWND w = Top(0, 0, 200, 200);
  plat::user::RunUntilIdle();
  RECT r{10, 20, 30, 40};
  InvalidateRect(w, &r, FALSE);
  RECT more{50, 20, 60, 30};
  InvalidateRect(w, &more, FALSE);
  RECT upd;
  ASSERT_TRUE(GetUpdateRect(w, &upd, FALSE));
  EXPECT_TRUE((upd.left == 10 && upd.top == 20 && upd.right == 60 && upd.bottom == 40));
  PAINTSTRUCT ps;
  Log().clear();
  HDC dc = BeginPaint(w, &ps);
  EXPECT_NE(dc, nullptr);
  EXPECT_EQ(Count(w, WM_ERASEBKGND), 0);  // invalidated without erasing
  EXPECT_TRUE(EqualRect(&ps.rcPaint, &upd));
  EndPaint(w, &ps);
  EXPECT_FALSE(GetUpdateRect(w, &upd, FALSE));
}

TEST_F(UserTest, UpdateWindowPaintsAtOnceParentBeforeChild) {
  HWND w = Top(0, 0, 200, 200);
  HWND c = Child(w, 10, 10, 50, 50);
  plat::user::RunUntilIdle();
  InvalidateRect(w, nullptr, TRUE);  // without WS_CLIPCHILDREN the child is invalidated too
  Log().clear();
  UpdateWindow(w);
  std::vector<std::pair<HWND, UINT>> paints;
  for (const Logged& l : Log())
    if (l.msg == WM_PAINT) paints.push_back({l.hwnd, l.msg});
  EXPECT_EQ(paints, (std::vector<std::pair<HWND, UINT>>{{w, WM_PAINT}, {c, WM_PAINT}}));
  RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
  RECT upd;
  EXPECT_TRUE(GetUpdateRect(w, &upd, FALSE));
  EXPECT_FALSE(GetUpdateRect(c, &upd, FALSE));
}

TEST_F(UserTest, TimersFireOnTheVirtualClockOneAtATime) {
  HWND w = Top(0, 0, 100, 100);
  plat::user::RunUntilIdle();
  ASSERT_NE(SetTimer(w, 7, 100, nullptr), 0u);
  plat::testing::AdvanceClock(99);
  EXPECT_EQ(Count(w, WM_TIMER), 0);
  plat::testing::AdvanceClock(1);
  EXPECT_EQ(Count(w, WM_TIMER), 1);
  plat::testing::AdvanceClock(350);
  EXPECT_EQ(Count(w, WM_TIMER), 4);
  // A timer long overdue still has only one WM_TIMER waiting.
  MSG m;
  SetTimer(w, 8, 10, nullptr);
  plat::backend::Current().sleep_ms(1000);
  int timers = 0;
  while (PeekMessage(&m, w, WM_TIMER, WM_TIMER, PM_REMOVE))
    if (m.wParam == 8) ++timers;
  EXPECT_EQ(timers, 1);
  EXPECT_TRUE(KillTimer(w, 7));
  EXPECT_FALSE(KillTimer(w, 7));
  DestroyWindow(w);  // its timers go with it
  EXPECT_FALSE(KillTimer(w, 8));
}

int g_callbacks = 0;
void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) { ++g_callbacks; }

TEST_F(UserTest, ThreadTimersCallTheirProcedure) {
  g_callbacks = 0;
  UINT_PTR id = SetTimer(nullptr, 0, 50, OnTimer);
  ASSERT_NE(id, 0u);
  plat::testing::AdvanceClock(120);
  EXPECT_EQ(g_callbacks, 2);
  KillTimer(nullptr, id);
  plat::testing::AdvanceClock(200);
  EXPECT_EQ(g_callbacks, 2);
}

TEST_F(UserTest, MsgWaitForMultipleObjectsWakesForInputTimersOrItsTimeOut) {
  namespace hl = plat::backend::headless;
  HWND w = Top(0, 0, 100, 100);
  plat::user::RunUntilIdle();
  MSG m;
  auto wait = [](DWORD ms, DWORD mask = QS_ALLINPUT) { return MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, mask); };

  // Nothing comes: the wait ends at its time-out, exactly there on the virtual clock.
  uint64_t t0 = hl::Now();
  EXPECT_EQ(wait(40), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(hl::Now(), t0 + 40);

  // Input injected now wakes it at once; input stamped later wakes it at that time.
  plat::backend::Event key;
  key.kind = plat::backend::EventKind::KeyDown;
  key.vkey = 'A';
  hl::Inject(key);
  t0 = hl::Now();
  EXPECT_EQ(wait(500), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(hl::Now(), t0);
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  key.kind = plat::backend::EventKind::KeyUp;
  hl::Inject(key, hl::Now() + 25);
  t0 = hl::Now();
  EXPECT_EQ(wait(500), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(hl::Now(), t0 + 25);
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);

  // A posted message or a quit wakes it at once; a timer wakes it when due, unless the mask
  // leaves timers out.
  PostMessage(w, WM_USER, 0, 0);
  EXPECT_EQ(wait(INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);
  SetTimer(w, 1, 30, nullptr);
  t0 = hl::Now();
  EXPECT_EQ(wait(100, QS_KEY), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(hl::Now(), t0 + 100);
  KillTimer(w, 1);
  SetTimer(w, 1, 30, nullptr);
  t0 = hl::Now();
  EXPECT_EQ(wait(INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(hl::Now(), t0 + 30);
  KillTimer(w, 1);
  PostQuitMessage(0);
  EXPECT_EQ(wait(INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));

  // The layer has no kernel objects to wait on.
  HANDLE h = reinterpret_cast<HANDLE>(1);
  SetLastError(0);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &h, FALSE, 10, QS_ALLINPUT), static_cast<DWORD>(WAIT_FAILED));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// A test driving the program on the real clock gives its input from the wait hook: only loops
// that wait ask it, the moment they would block, and what it gives is taken before any wait.
TEST_F(UserTest, TheWaitHookIsAskedOnlyWhenALoopWouldBlock) {
  namespace hl = plat::backend::headless;
  HWND w = Top(0, 0, 100, 100);
  plat::user::RunUntilIdle();
  int asked = 0;
  bool give = false;
  plat::testing::SetWaitHook([&] {
    ++asked;
    if (!give) return false;
    give = false;
    PostMessage(w, WM_USER, 7, 0);
    return true;
  });
  MSG m;
  // A loop that only peeks never asks, even with a timer on the way.
  SetTimer(w, 1, 30, nullptr);
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(asked, 0);

  // What the hook gives ends the wait at once: GetMessage, WaitMessage and MsgWaitForMultipleObjects.
  uint64_t t0 = hl::Now();
  give = true;
  ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
  EXPECT_EQ(hl::Now(), t0);
  EXPECT_EQ(asked, 1);
  give = true;
  EXPECT_TRUE(WaitMessage());
  EXPECT_EQ(hl::Now(), t0);
  ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER, WM_USER, PM_REMOVE));
  give = true;
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(hl::Now(), t0);
  ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_EQ(asked, 3);

  // Given nothing, the wait goes on to its timer; something waiting already is taken unasked.
  ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(hl::Now(), t0 + 30);
  EXPECT_EQ(asked, 4);
  PostMessage(w, WM_USER, 0, 0);
  ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(asked, 4);
  KillTimer(w, 1);
  plat::testing::SetWaitHook({});
}

TEST_F(UserTest, QuitComesAfterPostedMessagesAndIsNeverDispatched) {
  HWND w = Top(0, 0, 50, 50);
  plat::user::RunUntilIdle();
  PostQuitMessage(3);
  PostMessage(w, WM_USER, 0, 0);
  MSG m;
  ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
  EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 3u);
}

TEST_F(UserTest, TheDesktopsQuitIsDispatchedAsCloseBeforeLaterInput) {
  namespace hl = plat::backend::headless;
  HWND w = Top(0, 0, 100, 100);
  plat::user::RunUntilIdle();
  SetActiveWindow(w);
  plat::user::RunUntilIdle();
  Log().clear();
  // One pass of the queue converts the quit, dispatches the WM_CLOSE it posted, then the click.
  plat::backend::Event e;
  e.kind = plat::backend::EventKind::Quit;
  hl::Inject(e);
  e = plat::backend::Event{};
  e.kind = plat::backend::EventKind::MouseDown;
  e.x = e.y = 50;
  e.button = 1;
  hl::Inject(e);
  Hook() = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT* r) {
    *r = 0;
    return msg == WM_CLOSE;  // kept alive so the click still has a window to go to
  };
  plat::user::RunUntilIdle();
  EXPECT_EQ(Messages(w, {WM_CLOSE, WM_LBUTTONDOWN}), (std::vector<UINT>{WM_CLOSE, WM_LBUTTONDOWN}));
}

TEST_F(UserTest, ClicksGoThroughHitTestingAndCapture) {
  HWND w = Top(100, 100, 200, 200);
  HWND c = Child(w, 0, 0, 50, 50);
  plat::user::RunUntilIdle();
  Log().clear();
  POINT p{10, 10};
  ClientToScreen(c, &p);
  plat::testing::Click(p.x, p.y);
  EXPECT_EQ(Messages(c, {WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONDOWN, WM_LBUTTONUP}),
            (std::vector<UINT>{WM_NCHITTEST, WM_SETCURSOR,                   // the move there
                               WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONDOWN,  // the press
                               WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONUP}));
  // The caption is non-client.
  Log().clear();
  plat::testing::MoveMouse(150, 105);
  EXPECT_EQ(Count(w, WM_NCMOUSEMOVE), 1);
  // With capture, the mouse goes to the capturing window in its client coordinates, anywhere.
  Log().clear();
  SetCapture(c);
  plat::testing::MoveMouse(5, 5);
  ASSERT_EQ(Count(c, WM_MOUSEMOVE), 1);
  for (const Logged& l : Log())
    if (l.msg == WM_MOUSEMOVE) {
      EXPECT_EQ(GET_X_LPARAM(l.lparam), 5 - p.x + 10);
      EXPECT_EQ(GET_Y_LPARAM(l.lparam), 5 - p.y + 10);
    }
  EXPECT_EQ(Count(c, WM_NCHITTEST), 0);
  HWND other = Child(w, 60, 60, 20, 20);
  Log().clear();
  SetCapture(other);
  EXPECT_EQ(Messages(c, {WM_CAPTURECHANGED}).size(), 1u);
  ReleaseCapture();
  EXPECT_EQ(Messages(other, {WM_CAPTURECHANGED}).size(), 1u);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(UserTest, DoubleClicksNeedTheClassStyleTimeAndPlace) {
  WNDCLASS wc{};
  wc.lpfnWndProc = LoggingProc;
  wc.hInstance = Instance();
  wc.lpszClassName = "NoDbl";
  RegisterClass(&wc);
  HWND dbl = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
  HWND plain = CreateWindowEx(0, "NoDbl", "", WS_POPUP | WS_VISIBLE, 300, 0, 200, 200, nullptr, nullptr, Instance(), nullptr);
  plat::user::RunUntilIdle();
  struct Case {
    HWND w;
    int x, y, dx;
    uint64_t gap;
    bool expect;
  } cases[] = {
      {dbl, 50, 50, 0, 0, true},        {dbl, 50, 50, 0, 600, false},  // too slow
      {dbl, 50, 50, 10, 0, false},      // too far
      {plain, 350, 50, 0, 0, false},    // the class has no CS_DBLCLKS
  };
  for (const Case& c : cases) {
    Log().clear();
    plat::testing::Click(c.x, c.y);
    plat::testing::AdvanceClock(c.gap);
    plat::testing::Click(c.x + c.dx, c.y);
    EXPECT_EQ(Count(c.w, WM_LBUTTONDBLCLK), c.expect ? 1 : 0) << c.x << " gap " << c.gap << " dx " << c.dx;
    plat::testing::AdvanceClock(1000);
  }
}

TEST_F(UserTest, FocusAndActivationSendTheirMessages) {
  HWND a = Top(0, 0, 100, 100);
  HWND b = Top(200, 0, 100, 100);
  EXPECT_EQ(GetActiveWindow(), b);  // shown last
  EXPECT_EQ(GetFocus(), b);         // DefWindowProc's WM_ACTIVATE took the focus
  HWND ca = Child(a, 0, 0, 20, 20);
  Log().clear();
  SetFocus(ca);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), ca);
  EXPECT_EQ(Messages(b, {WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}),
            (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}));
  EXPECT_EQ(Count(ca, WM_SETFOCUS), 1);
  // Keys go to the focus; WM_CHAR follows from TranslateMessage.
  Log().clear();
  plat::testing::PressKey('A', true);
  EXPECT_EQ(Messages(ca, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}),
            (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYUP}));  // Shift, A, 'A'
  bool saw_a = false;
  for (const Logged& l : Log())
    if (l.hwnd == ca && l.msg == WM_CHAR) saw_a = l.wparam == 'A';
  EXPECT_TRUE(saw_a);
  // Hiding the active window activates the next one.
  ShowWindow(a, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(GetFocus(), b);
}

// A window that answers WM_ACTIVATE itself and sets no focus still gets the focus when it becomes
// active, so it hears WM_SETFOCUS and can pass the focus on; a focus it set itself is kept.
TEST_F(UserTest, AnActivatedWindowThatSetsNoFocusGetsItAndHearsWmSetFocus) {
  HWND first = Top(0, 0, 100, 100);
  HWND second = Top(200, 0, 100, 100, WS_OVERLAPPEDWINDOW);  // hidden until shown below
  HWND inner = Child(second, 0, 0, 20, 20);
  bool passOn = false, focusInActivate = false;
  Hook() = [&](HWND hwnd, UINT msg, WPARAM wparam, LPARAM, LRESULT* result) {
    if (hwnd != second) return false;
    if (msg == WM_ACTIVATE) {
      if (focusInActivate && LOWORD(wparam) != WA_INACTIVE) SetFocus(inner);
      *result = 0;  // no default processing: nothing else sets a focus here
      return true;
    }
    if (msg == WM_SETFOCUS && passOn) SetFocus(inner);
    return false;
  };
  ASSERT_EQ(GetActiveWindow(), first);
  Log().clear();
  ShowWindow(second, SW_SHOW);  // activation moves from one of the program's windows to another
  EXPECT_EQ(GetActiveWindow(), second);
  EXPECT_EQ(GetFocus(), second);
  EXPECT_EQ(Count(second, WM_SETFOCUS), 1);
  // Its WM_SETFOCUS may pass the focus on to a child, which keeps it.
  passOn = true;
  SetActiveWindow(first);
  Log().clear();
  SetActiveWindow(second);
  EXPECT_EQ(GetFocus(), inner);
  EXPECT_EQ(Count(inner, WM_SETFOCUS), 1);
  // A focus the window sets in its own WM_ACTIVATE is left where it is.
  SetActiveWindow(first);
  passOn = false;
  focusInActivate = true;
  Log().clear();
  SetActiveWindow(second);
  EXPECT_EQ(GetFocus(), inner);
  EXPECT_EQ(Count(second, WM_SETFOCUS), 0);
  focusInActivate = false;
  // A minimised window that becomes active keeps no focus.
  SetActiveWindow(first);
  ShowWindow(second, SW_MINIMIZE);
  SetActiveWindow(second);
  EXPECT_EQ(GetActiveWindow(), second);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(UserTest, GetAsyncKeyStateReportsAPressOnce) {
  HWND w = Top(0, 0, 100, 100);
  plat::user::RunUntilIdle();
  plat::testing::Click(50, 50);
  SHORT first = GetAsyncKeyState(VK_LBUTTON);
  SHORT second = GetAsyncKeyState(VK_LBUTTON);
  EXPECT_EQ(first & 1, 1);      // pressed since the last call
  EXPECT_EQ(second & 1, 0);
  EXPECT_EQ(second & 0x8000, 0);  // and up again now
  (void)w;
}

}  // namespace
