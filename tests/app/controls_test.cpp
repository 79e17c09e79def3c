// Child windows and controls on the headless layer: subclassing of system controls, colour and
// erase answers, brush sharing and replacement, mouse moves forwarded to the parent, fonts and the
// end of a control's window.
#include <gtest/gtest.h>

#include <vector>

#include "app/controls.h"
#include "app/mainpopup.h"
#include "platform/testing/dialog_driver.h"
#include "support/app_frame_fixture.h"
#include "support/error_trap.h"

namespace {

using app_test::FrameworkTest;

// A parent that records the mouse moves it receives.
class MoveRecorder : public WindowObject {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> moves;
  LRESULT Process_MOUSEMOVE(UINT, WPARAM wParam, LPARAM lParam) override {
    moves.push_back({wParam, lParam});
    return 0;
  }
};

// A control that counts the messages it sees before passing them on.
class CountingControl : public Control {
 public:
  using Control::Control;
  int moves = 0;
  LRESULT Process_MOUSEMOVE(UINT m, WPARAM w, LPARAM l) override {
    ++moves;
    return Control::Process_MOUSEMOVE(m, w, l);
  }
};

class ControlsTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    ASSERT_EQ(parent.createWindow("WOBJClass", "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 500, 400, nullptr,
                                  nullptr, GetAppInstance(), nullptr),
              1);
  }
  void TearDown() override {
    parent.Destroy();
    FrameworkTest::TearDown();
  }
  MoveRecorder parent;
};

TEST_F(ControlsTest, SubclassedButtonRoutesToTheObjectAndPassesTheRestToTheButton) {
  Control c(7);
  ASSERT_EQ(c.CreateW(parent.GetHandle(), nullptr, "button", "Press", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
                      Rect(100, 200, 80, 20)),
            1);
  EXPECT_EQ(FindWindowObject(c.GetHandle()), &c);
  EXPECT_EQ(GetDlgCtrlID(c.GetHandle()), 7);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtr(c.GetHandle(), GWLP_WNDPROC)), ChildObjectWindowProc);
  EXPECT_NE(c.GetSavedProcedure(), nullptr);
  // The object answers WM_GETDLGCODE (0); the check box still does what a check box does.
  EXPECT_EQ(SendMessage(c.GetHandle(), WM_GETDLGCODE, 0, 0), 0);
  SendMessage(c.GetHandle(), BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessage(c.GetHandle(), BM_GETCHECK, 0, 0), BST_CHECKED);
  // A second creation changes nothing.
  HWND first = c.GetHandle();
  EXPECT_EQ(c.CreateW(parent.GetHandle(), nullptr, "button", "Again", WS_CHILD, Rect(0, 0, 5, 5)), 0);
  EXPECT_EQ(c.GetHandle(), first);

  Rect r = c.GetRect();
  EXPECT_EQ(r.x, 100);
  EXPECT_EQ(r.y, 200);
  EXPECT_EQ(r.width, 80);
  EXPECT_EQ(r.height, 20);

  EXPECT_EQ(c.Destroy(), 1);
  EXPECT_EQ(c.GetHandle(), nullptr);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(FindWindowObject(first), &theUndefined);
}

TEST_F(ControlsTest, ControlWithoutBrushAnswersColoursInBlackAndLeavesErasingToTheControl) {
  Control c(3);
  ASSERT_EQ(c.CreateW(parent.GetHandle(), nullptr, "static", "", WS_CHILD | WS_VISIBLE, Rect(0, 0, 40, 20)), 1);
  HDC dc = GetDC(c.GetHandle());
  SetTextColor(dc, RGB(1, 2, 3));
  SetBkColor(dc, RGB(4, 5, 6));
  EXPECT_EQ(c.CtlColor(WM_CTLCOLOREDIT, dc, 0), nullptr);
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  EXPECT_EQ(GetBkColor(dc), RGB(0, 0, 0));

  // With a brush: its colour is the background and it fills the control when erased.
  HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
  c.ShareBrush(c.GetBrush(), green);
  EXPECT_EQ(c.CtlColor(WM_CTLCOLOREDIT, dc, 0), green);
  EXPECT_EQ(GetBkColor(dc), RGB(0, 200, 0));
  EXPECT_EQ(SendMessage(c.GetHandle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
  ReleaseDC(c.GetHandle(), dc);
  POINT p = app_test::OnScreen(c.GetHandle(), 20, 10);
  EXPECT_EQ(app_test::ScreenColour(p.x, p.y), RGB(0, 200, 0));
  c.Destroy();
  DeleteObject(green);
}

TEST_F(ControlsTest, SetBrushGivesTheControlNoPaintingBrush) {
  Control c(1);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  c.SetBrush(red);
  EXPECT_EQ(c.GetBrush(), nullptr);
  DeleteObject(red);
}

TEST_F(ControlsTest, BrushReplacementDeletesOnlyABrushTheControlOwnedAndThatLooksDifferent) {
  LOGBRUSH probe{};
  HBRUSH first = CreateSolidBrush(RGB(10, 10, 10));
  HBRUSH second = CreateSolidBrush(RGB(20, 20, 20));
  HBRUSH third = CreateSolidBrush(RGB(30, 30, 30));
  HBRUSH other = CreateSolidBrush(RGB(99, 99, 99));
  Control c(1);
  c.ReplaceBrush(nullptr, first);
  EXPECT_EQ(c.GetBrush(), first);
  // Like itself: the old brush stays.
  c.ReplaceBrush(c.GetBrush(), second);
  EXPECT_EQ(c.GetBrush(), second);
  EXPECT_EQ(GetObject(first, sizeof probe, &probe), static_cast<int>(sizeof probe));
  // Like another look: the old, owned brush goes.
  c.ReplaceBrush(other, third);
  EXPECT_EQ(c.GetBrush(), third);
  EXPECT_EQ(GetObject(second, sizeof probe, &probe), 0);

  // A shared brush is never deleted by the control, whatever replaces it.
  HBRUSH shared = CreateSolidBrush(RGB(40, 40, 40));
  Control s(2);
  s.ShareBrush(nullptr, shared);
  EXPECT_EQ(s.GetBrush(), shared);
  HBRUSH fresh = CreateSolidBrush(RGB(50, 50, 50));
  s.ReplaceBrush(other, fresh);
  EXPECT_EQ(GetObject(shared, sizeof probe, &probe), static_cast<int>(sizeof probe));
  // ShareBrush keeps the current brush unless `like` looks like it.
  HBRUSH ignored = CreateSolidBrush(RGB(60, 60, 60));
  s.ShareBrush(other, ignored);
  EXPECT_EQ(s.GetBrush(), fresh);
  EXPECT_EQ(s.DestroyAndFreeBrush(nullptr), 0);  // no window to destroy
  EXPECT_EQ(GetObject(fresh, sizeof probe, &probe), 0);

  for (HBRUSH b : {first, third, other, shared, ignored}) DeleteObject(b);
}

TEST_F(ControlsTest, MouseMovesReachTheParentPostedInItsCoordinatesWithTheSameKeys) {
  CountingControl c(4);
  ASSERT_EQ(c.CreateW(parent.GetHandle(), nullptr, "static", "", WS_CHILD | WS_VISIBLE, Rect(100, 200, 50, 50)), 1);
  struct Case {
    int x, y;      // in the control
    int px, py;    // in the parent
  } cases[] = {{5, 7, 105, 207}, {-30, -2, 70, 198}};  // the second: a captured mouse off the control
  for (const Case& k : cases) {
    parent.moves.clear();
    SendMessage(c.GetHandle(), WM_MOUSEMOVE, MK_SHIFT | MK_LBUTTON, MAKELPARAM(k.x & 0xFFFF, k.y & 0xFFFF));
    EXPECT_TRUE(parent.moves.empty()) << "posted, not sent";
    plat::testing::RunUntilIdle();
    ASSERT_EQ(parent.moves.size(), 1u);
    EXPECT_EQ(parent.moves[0].first, static_cast<WPARAM>(MK_SHIFT | MK_LBUTTON));
    EXPECT_EQ(GET_X_LPARAM(parent.moves[0].second), k.px);
    EXPECT_EQ(GET_Y_LPARAM(parent.moves[0].second), k.py);
  }
  EXPECT_EQ(c.moves, 2);
  c.Destroy();
}

TEST_F(ControlsTest, FontsAreTheWindowsOwn) {
  Control c(5);
  ASSERT_EQ(c.CreateW(parent.GetHandle(), nullptr, "edit", "", WS_CHILD | WS_VISIBLE, Rect(0, 0, 60, 20)), 1);
  EXPECT_EQ(c.GetFont(), nullptr);
  HFONT ansi = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  c.SetFont(ansi);
  EXPECT_EQ(c.GetFont(), nullptr);
  SendMessage(c.GetHandle(), WM_SETFONT, reinterpret_cast<WPARAM>(ansi), 0);
  EXPECT_EQ(c.GetFont(), ansi);
  c.Destroy();
}

TEST_F(ControlsTest, DeletingAControlLeavesItsWindowWorkingAsThePlainSystemControl) {
  auto* c = new Control(6);
  ASSERT_EQ(c->CreateW(parent.GetHandle(), nullptr, "button", "x", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
                       Rect(0, 0, 30, 30)),
            1);
  HWND window = c->GetHandle();
  const WNDPROC buttonProc = c->GetSavedProcedure();
  delete c;
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(FindWindowObject(window), &theUndefined);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC)), buttonProc);
  SendMessage(window, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessage(window, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessage(window, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON, DLGC_BUTTON);
  DestroyWindow(window);
}

TEST_F(ControlsTest, ChildClassWindowPassesUnhandledMessagesToTheDefaultProcedure) {
  ErrorTrap trap;
  ChildWindow w(0);
  ASSERT_EQ(w.CreateW(parent.GetHandle(), nullptr), 1);
  EXPECT_EQ(trap.firstText().rfind("ChildWindow::CreateW(HWND,HFONT) called.", 0), 0u);
  // The class procedure is the router itself: passing a message on must not come back to it.
  EXPECT_EQ(SendMessage(w.GetHandle(), WM_USER + 55, 1, 2), 0);
  EXPECT_EQ(w.GetRect().x, 10);
  EXPECT_EQ(w.GetRect().width, 30);
  char title[32];
  EXPECT_STREQ(w.GetText(title, sizeof title), "Child Window");
  w.Destroy();
}

TEST_F(ControlsTest, ClassDescriptorsNameTheClasses) {
  ChildWindow w(0);
  Control c;
  EXPECT_STREQ(w.isA().name(), "ChildWindow");
  EXPECT_STREQ(c.isA().name(), "Control");
}

}  // namespace

namespace {

// The main window's subject list is a popup list: it tells its parent of a new choice under the
// control id it was made with.
TEST_F(FrameworkTest, TheMainWindowPopupListNotifiesUnderItsId) {
  app_test::RecordingFrame frame;
  ASSERT_TRUE(frame.Open(20, 20, 480, 360));
  MainWindowPopupList list(4, 10, 20);
  EXPECT_STREQ(list.isA().name(), PopupList().isA().name());
  ASSERT_EQ(list.CreateW(frame.GetHandle(), Rect(40, 60, 140, 20)), 1);
  for (const char* city : {"Rome", "Paris"}) SendMessage(list.GetHandle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(city));
  plat::testing::RunUntilIdle();
  const POINT o = app_test::OnScreen(list.GetHandle(), 0, 0);
  plat::testing::RunStepsWhenIdle({[] { plat::testing::ClickMenuItem(0, 1); }});
  plat::testing::Click(o.x + 20, o.y + 10);
  plat::testing::RunUntilIdle();
  EXPECT_EQ(SendMessage(list.GetHandle(), CB_GETCURSEL, 0, 0), 1);
  int changes = 0;
  for (const auto& c : frame.ownCommands) {
    if (HIWORD(c.wParam) != CBN_SELCHANGE) continue;
    ++changes;
    EXPECT_EQ(LOWORD(c.wParam), 4);
  }
  EXPECT_EQ(changes, 1);
  list.Destroy();
  frame.Destroy();
}

}  // namespace
