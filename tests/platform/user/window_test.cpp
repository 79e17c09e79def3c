// Windows: creation and destruction sequences, window words and subclassing, the tree,
// coordinates and frames.
#include "user_fixture.h"

using namespace usertest;

namespace {

// Messages returns what it finds in the order of the log, so the order in this list has no effect.
// It only picks what is compared; anything else a window receives while it lives is passed over.
const std::vector<UINT> kLifecycle = {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE,
                                      WM_MOVE,          WM_DESTROY,  WM_NCDESTROY};

TEST_F(UserTest, CreationSendsTheSequenceOfAResizableTopLevelWindow) {
  // WS_VISIBLE is left out of the style here, so the log holds creation alone and nothing that
  // showing the window would add.
  HWND w = Top(10, 20, 300, 200, WS_OVERLAPPEDWINDOW);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Messages(w, kLifecycle),
            (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
  // A child is not asked for its tracking sizes; its parent hears of it.
  Log().clear();
  HWND c = Child(w, 5, 5, 50, 40);
  EXPECT_EQ(Messages(c, kLifecycle), (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
  // The log was cleared just before the child was made, so this one WM_PARENTNOTIFY can only be
  // about the child's creation.
  ASSERT_EQ(Messages(w, {WM_PARENTNOTIFY}).size(), 1u);
  char text[16];
  // The count returned leaves out the terminating zero: 3 for "Top" in a buffer of 16.
  EXPECT_EQ(GetWindowText(w, text, sizeof(text)), 3);
  EXPECT_STREQ(text, "Top");
}

TEST_F(UserTest, DestructionReachesTheWindowBeforeItsChildrenAndFreesChildrenFirst) {
  HWND w = Top(0, 0, 200, 200);
  HWND a = Child(w, 0, 0, 10, 10);
  HWND b = Child(a, 0, 0, 5, 5);
  // With WS_POPUP the window passed in becomes the owner, not the parent, so this window lies
  // outside the tree of w and has its own place in the sequence below.
  HWND owned = Top(50, 50, 50, 50, WS_POPUP | WS_VISIBLE, w);
  Log().clear();
  ASSERT_TRUE(DestroyWindow(w));
  std::vector<std::pair<HWND, UINT>> seq;
  for (const Logged& l : Log())
    if (l.msg == WM_DESTROY || l.msg == WM_NCDESTROY) seq.push_back({l.hwnd, l.msg});
  // The owned popup goes completely first. Then WM_DESTROY travels down, w, a, b, while all three
  // still exist, and WM_NCDESTROY comes back up, b, a, w. A window handling WM_DESTROY can thus
  // still reach its children.
  std::vector<std::pair<HWND, UINT>> want = {{owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {w, WM_DESTROY},
                                             {a, WM_DESTROY},     {b, WM_DESTROY},         {b, WM_NCDESTROY},
                                             {a, WM_NCDESTROY},   {w, WM_NCDESTROY}};
  EXPECT_EQ(seq, want);
  for (HWND h : {w, a, b, owned}) EXPECT_FALSE(IsWindow(h));
}

TEST_F(UserTest, CreationFailsCleanlyWhenTheWindowRefuses) {
  // The two messages refuse in different ways: WM_NCCREATE with FALSE and WM_CREATE with -1. A
  // zero answer to WM_CREATE would let the creation go on.
  struct Case {
    UINT refuse;
    LRESULT answer;
  } cases[] = {{WM_NCCREATE, FALSE}, {WM_CREATE, -1}};
  for (const Case& c : cases) {
    // Only the refused message is answered here. Every other one returns false and gets its
    // default processing, so creation runs normally up to the refusal.
    Hook() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
      if (m != c.refuse) return false;
      *r = c.answer;
      return true;
    };
    Log().clear();
    EXPECT_EQ(Top(0, 0, 100, 100), nullptr) << c.refuse;
    ASSERT_FALSE(Log().empty());
    // Creation returned no handle, so the log is the only place to learn which window was taken
    // down. Its last entry must be WM_NCDESTROY, in both cases.
    EXPECT_EQ(Log().back().msg, static_cast<UINT>(WM_NCDESTROY)) << c.refuse;
    EXPECT_FALSE(IsWindow(Log().back().hwnd));
  }
  // A stale handle stays invalid even after its slot is reused.
  HWND dead = Log().back().hwnd;
  // The hook still refuses WM_CREATE from the last round, so the next window could not be made
  // without clearing it.
  Hook() = nullptr;
  HWND fresh = Top(0, 0, 10, 10);
  EXPECT_NE(fresh, dead);
  EXPECT_FALSE(IsWindow(dead));
  // Sending to a dead handle returns 0 and must not reach the newer window.
  EXPECT_EQ(SendMessage(dead, WM_USER, 0, 0), 0);
}

TEST_F(UserTest, ClassAndWindowFailuresAreReported) {
  EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, Instance(), nullptr), nullptr);
  EXPECT_EQ(GetLastError(), 1407u);
  // The class exists this time; what fails is WS_CHILD without a parent.
  EXPECT_EQ(CreateWindowEx(0, "LogClass", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, Instance(), nullptr), nullptr);
  WNDCLASS wc{};
  wc.lpfnWndProc = LoggingProc;
  wc.hInstance = Instance();
  wc.lpszClassName = "logclass";  // names match without regard to case
  // SetUp has already registered "LogClass" for the same instance, so this name collides with it
  // although the case differs.
  EXPECT_EQ(RegisterClass(&wc), 0);
  EXPECT_EQ(GetLastError(), 1410u);
  HWND w = Top(0, 0, 10, 10);
  // A class cannot be removed while a window of it exists. Once w is destroyed the same call
  // succeeds.
  EXPECT_FALSE(UnregisterClass("LogClass", Instance()));
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClass("LogClass", Instance()));
}

// The earlier procedure is kept in the window's user data, so it has to be stored there before any
// message other than WM_USER + 1 arrives. That one is answered here and never passed on.
LRESULT CALLBACK Subclass(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_USER + 1) return 42;
  return CallWindowProc(reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWLP_USERDATA)), hwnd, msg, wparam, lparam);
}

TEST_F(UserTest, SubclassingReplacesTheProcedureAndPassesTheRestOn) {
  HWND w = Top(0, 0, 100, 100);
  // The swap returns the procedure it replaced, which is the value Subclass needs to pass messages
  // on.
  LONG_PTR old = SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass));
  EXPECT_EQ(old, reinterpret_cast<LONG_PTR>(LoggingProc));
  SetWindowLongPtr(w, GWLP_USERDATA, old);
  EXPECT_EQ(SendMessage(w, WM_USER + 1, 0, 0), 42);
  Log().clear();
  SendMessage(w, WM_USER + 2, 7, 8);
  // Exactly one entry shows that the message went through Subclass to LoggingProc once, neither
  // swallowed nor repeated.
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].msg, static_cast<UINT>(WM_USER + 2));
  EXPECT_EQ(GetWindowLongPtr(w, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(Subclass));
}

TEST_F(UserTest, WindowWordsAndExtraBytesAreBoundsChecked) {
  WNDCLASS wc{};
  wc.lpfnWndProc = LoggingProc;
  wc.hInstance = Instance();
  wc.cbWndExtra = 12;
  wc.lpszClassName = "Extra";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND w = CreateWindowEx(0, "Extra", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, Instance(), nullptr);
  ASSERT_NE(w, nullptr);
  // Eight bytes from offset 4 fill bytes 4 to 11, the last place where a pointer-sized value fits
  // in 12.
  SetWindowLongPtr(w, 4, static_cast<LONG_PTR>(0x1122334455667788LL));
  EXPECT_EQ(GetWindowLongPtr(w, 4), static_cast<LONG_PTR>(0x1122334455667788LL));
  // The low half is stored first, so a 32-bit read at 4 gives 0x55667788 and one at 8 gives the
  // high half, 0x11223344.
  EXPECT_EQ(GetWindowLong(w, 4), static_cast<LONG>(0x55667788));
  EXPECT_EQ(GetWindowLongPtr(w, 5), 0);  // 5 + 8 > 12
  EXPECT_EQ(GetLastError(), 1413u);
  EXPECT_EQ(GetWindowLong(w, 8), static_cast<LONG>(0x11223344));
  // 9 + 4 = 13 is past the 12 extra bytes, while the read at 8 ended exactly on the limit.
  EXPECT_EQ(GetWindowLong(w, 9), 0);
  // Negative indices such as this one name the window's own fields, so the limit on extra bytes
  // does not apply to them.
  EXPECT_EQ(GetWindowLongPtr(w, GWLP_HINSTANCE), reinterpret_cast<LONG_PTR>(Instance()));
  EXPECT_EQ(GetWindowLong(w, GWL_STYLE) & WS_CLIPSIBLINGS, WS_CLIPSIBLINGS);  // top-level windows clip
}

TEST_F(UserTest, ParentsOwnersAndIdsAnswerAsThePlatform) {
  HWND main = Top(0, 0, 300, 300);
  HWND popup = Top(10, 10, 50, 50, WS_POPUP | WS_VISIBLE, main);
  HWND overlapped_owned = Top(10, 10, 50, 50, WS_OVERLAPPED | WS_VISIBLE, main);
  // For a child window the menu argument carries its id, which is how 77 gets there.
  HWND child = Child(main, 1, 2, 30, 30, WS_CHILD | WS_VISIBLE, 77);
  EXPECT_EQ(GetParent(child), main);
  EXPECT_EQ(GetParent(popup), main);             // a popup's owner
  EXPECT_EQ(GetParent(overlapped_owned), nullptr);  // an overlapped window has no parent
  EXPECT_EQ(GetWindow(popup, GW_OWNER), main);
  EXPECT_EQ(GetWindowLongPtr(child, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(main));
  EXPECT_TRUE(IsChild(main, child));
  // Owning a window does not make it a descendant, so the popup is no child of main.
  EXPECT_FALSE(IsChild(main, popup));
  EXPECT_EQ(GetDlgItem(main, 77), child);
  EXPECT_EQ(GetDlgCtrlID(child), 77);
  EXPECT_EQ(GetWindow(main, GW_CHILD), child);
  // Owned windows stay above their owner when it comes to the top.
  BringWindowToTop(main);
  HWND top = GetTopWindow(nullptr);
  EXPECT_TRUE(top == popup || top == overlapped_owned);
  // The two owned windows may stand in either order, so the check steps over both: main has to be
  // third from the top.
  EXPECT_EQ(GetWindow(GetWindow(top, GW_HWNDNEXT), GW_HWNDNEXT), main);
}

TEST_F(UserTest, CoordinatesFollowTheTreeAndTheFrame) {
  HWND w = Top(100, 50, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  RECT wr, cr;
  GetWindowRect(w, &wr);
  GetClientRect(w, &cr);
  // Starting from the client rectangle, the adjusted one has negative left and top edges:
  // (0,0)-(292,174) becomes (-4,-22)-(296,178). Only widths and heights can be compared with the
  // window's screen position.
  RECT adjusted = cr;
  AdjustWindowRect(&adjusted, WS_OVERLAPPEDWINDOW, FALSE);
  EXPECT_EQ(adjusted.right - adjusted.left, wr.right - wr.left);
  EXPECT_EQ(adjusted.bottom - adjusted.top, wr.bottom - wr.top);
  // Frame 4 on each side, caption 18 on top.
  EXPECT_EQ(cr.right, 300 - 8);
  EXPECT_EQ(cr.bottom, 200 - 8 - GetSystemMetrics(SM_CYCAPTION));
  HWND c = Child(w, 10, 20, 50, 50);
  POINT p{0, 0};
  ClientToScreen(c, &p);
  // Each level adds its offset: across 100 + 4 + 10 = 114, down 50 + 4 + 18 + 20 = 92.
  EXPECT_EQ(p.x, 100 + 4 + 10);
  EXPECT_EQ(p.y, 50 + 4 + 18 + 20);
  POINT q = p;
  MapWindowPoints(nullptr, c, &q, 1);
  EXPECT_EQ(q.x, 0);
  EXPECT_EQ(q.y, 0);
  EXPECT_EQ(WindowFromPoint(POINT{p.x + 1, p.y + 1}), c);
  // Three pixels left of the child is x = 111, still inside w, whose client area begins at 104.
  EXPECT_EQ(WindowFromPoint(POINT{p.x - 3, p.y}), w);
  EXPECT_EQ(ChildWindowFromPoint(w, POINT{11, 21}), c);
  // This function takes client coordinates of w. A point outside the client area gives no window,
  // where a point inside but off every child would give w itself.
  EXPECT_EQ(ChildWindowFromPoint(w, POINT{-1, 21}), nullptr);
  RECT menu_rect{0, 0, 640, 480};
  AdjustWindowRect(&menu_rect, WS_OVERLAPPEDWINDOW, TRUE);
  EXPECT_EQ(menu_rect.bottom - menu_rect.top, 480 + 8 + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU));
}

TEST_F(UserTest, LaterSizeAndMoveMessagesComeFromTheDefaultProcessing) {
  HWND w = Top(0, 0, 100, 100);
  Log().clear();
  // Both the position and the width change, so both WM_MOVE and WM_SIZE are due.
  MoveWindow(w, 10, 10, 120, 100, TRUE);
  EXPECT_EQ(Messages(w, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
  // A window that answers WM_WINDOWPOSCHANGED itself gets neither.
  Hook() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
    *r = 0;
    // The result written above counts only when this returns true, so setting it for every message
    // does no harm.
    return m == WM_WINDOWPOSCHANGED;
  };
  Log().clear();
  // Position and width differ from the previous call again, so the missing messages come from the
  // hook and not from an unchanged window.
  MoveWindow(w, 20, 20, 130, 100, TRUE);
  EXPECT_EQ(Count(w, WM_MOVE) + Count(w, WM_SIZE), 0);
}

// Presses at `from`, moves to `to` and releases (or presses Escape first), all queued before the
// program runs, as a person's quick drag.
void DragFrame(POINT from, POINT to, bool escape = false) {
  // Auto-run goes off before the first input and on again only after the last, so the release is
  // already waiting when the press is handled.
  plat::testing::SetAutoRun(false);
  plat::testing::MoveMouse(from.x, from.y);
  plat::testing::MouseDown(from.x, from.y);
  plat::testing::MoveMouse(to.x, to.y);
  // The key comes after the move and before the release, so it meets a drag in progress.
  if (escape) plat::testing::PressKey(VK_ESCAPE);
  plat::testing::MouseUp(to.x, to.y);
  plat::testing::SetAutoRun(true);
  plat::testing::RunUntilIdle();
}

TEST_F(UserTest, DraggingAThickFrameSizesTheWindowWithinItsTrackingSizes) {
  // A corner dragged too far stops at the minimum size. Top-left by 200 would leave a width of
  // 100, so left becomes 400 - 250 = 150 and top 300 - 180 = 120. Dragging an edge ignores the
  // other axis: the 10 pixels down in the first case change nothing.
  struct Case {
    const char* what;
    POINT from, to;
    RECT expect;
  };
  // Window at (100,100)-(400,300); the frame is 4 pixels; the program asks for at least 250 x 180.
  const Case cases[] = {
      {"left edge out", {101, 200}, {61, 210}, {60, 100, 400, 300}},
      {"bottom edge down", {250, 298}, {240, 338}, {100, 100, 400, 340}},
      {"top-left corner in, stopped by the minimum with the far corner fixed", {101, 101}, {301, 301}, {150, 120, 400, 300}},
      {"bottom-right corner up and left past the minimum", {398, 298}, {120, 120}, {100, 100, 350, 280}},
  };
  Hook() = [](HWND, UINT m, WPARAM, LPARAM lp, LRESULT* r) {
    if (m != WM_GETMINMAXINFO) return false;
    // Only the minimum is written; the other fields keep what the sender put there.
    reinterpret_cast<MINMAXINFO*>(lp)->ptMinTrackSize = POINT{250, 180};
    *r = 0;
    return true;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND w = Top(100, 100, 300, 200);
    // What creation left waiting is handled before the log is cleared, so the log holds the drag
    // alone.
    plat::user::RunUntilIdle();
    Log().clear();
    DragFrame(c.from, c.to);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_TRUE(EqualRect(&r, &c.expect)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    EXPECT_EQ(GetCapture(), nullptr);
    // Each case needs a window at the starting position, and an old one left there could take the
    // next press.
    DestroyWindow(w);
  }

  // The messages of one drag, in the platform's order.
  HWND w = Top(100, 100, 300, 200);
  plat::user::RunUntilIdle();
  Log().clear();
  // The press is 2 pixels inside the right edge at mid height, so only that edge moves, from 400
  // to 420.
  DragFrame(POINT{398, 200}, POINT{418, 200});
  const std::vector<UINT> seq = Messages(w, {WM_SYSCOMMAND, WM_ENTERSIZEMOVE, WM_SIZING, WM_WINDOWPOSCHANGED,
                                             WM_SIZE, WM_EXITSIZEMOVE});
  EXPECT_EQ(seq, (std::vector<UINT>{WM_SYSCOMMAND, WM_ENTERSIZEMOVE, WM_SIZING, WM_WINDOWPOSCHANGED, WM_SIZE,
                                    WM_EXITSIZEMOVE}));
  for (const Logged& l : Log()) {
    if (l.hwnd == w && l.msg == WM_SYSCOMMAND) {
      EXPECT_EQ(l.wparam, static_cast<WPARAM>(SC_SIZE + WMSZ_RIGHT));
    }
  }
  // How often the limits are asked for is left open, so this message is counted on its own and
  // kept out of the sequence above.
  EXPECT_GE(Count(w, WM_GETMINMAXINFO), 1);

  // Escape puts the window back; a window without a thick frame is not sized by its border.
  DragFrame(POINT{418, 200}, POINT{500, 200}, true);
  RECT r;
  GetWindowRect(w, &r);
  // 420 is where the previous drag left the edge. Without Escape, 82 pixels more would have put it
  // at 502.
  EXPECT_EQ(r.right, 420);
  HWND fixed = Top(500, 300, 200, 150, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
  plat::user::RunUntilIdle();
  // The press is on the left border. Had it sized the window, the left edge would have gone from
  // 500 to 449.
  DragFrame(POINT{501, 400}, POINT{450, 400});
  GetWindowRect(fixed, &r);
  EXPECT_EQ(r.left, 500);
  EXPECT_EQ(r.right, 700);
}

TEST_F(UserTest, MaximiseMinimiseAndRestore) {
  HWND w = Top(30, 30, 200, 150);
  Log().clear();
  ShowWindow(w, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(w));
  EXPECT_EQ(Count(w, WM_GETMINMAXINFO), 1);
  RECT r;
  GetWindowRect(w, &r);
  // A maximised window hangs its 4-pixel frame over the screen edges, which makes it 808 wide on a
  // screen of 800.
  EXPECT_EQ(r.left, -4);
  EXPECT_EQ(r.right - r.left, 800 + 8);
  ASSERT_GE(Count(w, WM_SIZE), 1);
  // Gives the kind of the latest WM_SIZE, as one change may send several. 99 comes back when there
  // was none, which fails every comparison below.
  auto last_size = [&]() {
    WPARAM kind = 99;
    for (const Logged& l : Log())
      if (l.hwnd == w && l.msg == WM_SIZE) kind = l.wparam;
    return kind;
  };
  EXPECT_EQ(last_size(), static_cast<WPARAM>(SIZE_MAXIMIZED));
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  EXPECT_EQ(last_size(), static_cast<WPARAM>(SIZE_MINIMIZED));
  GetWindowRect(w, &r);
  EXPECT_EQ(r.bottom, 600);  // minimised windows line the bottom of the screen
  EXPECT_EQ(r.left, 0);
  ShowWindow(w, SW_RESTORE);  // back to maximised, as it was before
  EXPECT_TRUE(IsZoomed(w));
  // The first restore only undid the minimising; the second returns to the normal rectangle, 30 to
  // 230.
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(w));
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.right, 230);
  EXPECT_EQ(last_size(), static_cast<WPARAM>(SIZE_RESTORED));
}

TEST_F(UserTest, RectangleHelpers) {
  RECT a{0, 0, 10, 10}, b{5, 5, 20, 20}, out;
  EXPECT_TRUE(IntersectRect(&out, &a, &b));
  EXPECT_TRUE((out.left == 5 && out.top == 5 && out.right == 10 && out.bottom == 10));
  RECT away{30, 30, 40, 40};
  // The result still holds the previous intersection, so the next check also shows that a failed
  // call empties it.
  EXPECT_FALSE(IntersectRect(&out, &a, &away));
  EXPECT_TRUE(IsRectEmpty(&out));
  // Zero width is enough to be empty, even with a height of 6.
  RECT empty{3, 3, 3, 9};
  EXPECT_TRUE(UnionRect(&out, &a, &empty));
  EXPECT_TRUE(EqualRect(&out, &a));  // an empty rectangle adds nothing
  EXPECT_TRUE(PtInRect(&a, POINT{0, 0}));
  EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));  // right and bottom edges are outside
  // Taking 6 from each side of a 10-pixel square gives left 6 and right 4; edges that cross count
  // as empty.
  InflateRect(&a, -6, -6);
  EXPECT_TRUE(IsRectEmpty(&a));
}

}  // namespace
