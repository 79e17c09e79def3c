// Frame windows with menus and the dialog base class: menus loaded, replaced and destroyed with the
// window, windows fitted to the screen, and dialogs ended by OK, Cancel, Enter, Escape and the
// close box, or by deleting their object.
#include <gtest/gtest.h>

#include <vector>

#include "app/framewin.h"
#include "platform/testing/dialog_driver.h"
#include "support/app_frame_fixture.h"
#include "support/rc_support.h"

namespace {

namespace pt = plat::testing;
using app_test::FrameworkTest;

// The menus differ in their item ids, 501 and 502, so a test can tell which one is loaded. In the
// dialog, OK is the default button that Enter presses, and button 5 is neither OK nor Cancel.
constexpr const char* kScript = R"(
#include "orbelids.h"
MENU_ONE MENU
BEGIN
    POPUP "&First"
    BEGIN
        MENUITEM "&Go", 501
    END
END
MENU_TWO MENU
BEGIN
    POPUP "&Second"
    BEGIN
        MENUITEM "&Stop", 502
    END
END
DLG_TEST DIALOG 0, 0, 160, 80
STYLE WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
CAPTION "Test"
FONT 8, "MS Sans Serif"
BEGIN
    DEFPUSHBUTTON "OK", IDOK, 10, 50, 40, 14
    PUSHBUTTON "Cancel", IDCANCEL, 60, 50, 40, 14
    PUSHBUTTON "Other", 5, 110, 50, 40, 14
END
)";

class RecordingDialog : public DlgBox {
 public:
  using DlgBox::DlgBox;
  // Holds the whole wParam, so the notification code in the high word can be checked along with
  // the id.
  std::vector<WPARAM> others;
  // TRUE: the dialog manager puts the focus on the first control, as a dialog's own set-up does.
  LRESULT ProcessInitDialog(UINT, WPARAM, LPARAM) override { return 1; }
  LRESULT ProcessOtherCommand(UINT, WPARAM wParam, LPARAM) override {
    others.push_back(wParam);
    return 0;
  }
};

// Gives each test the script above as its resources; rc->module() is where the dialogs are loaded
// from.
class FrameWinTest : public app_test::ResourceFrameworkTest {
 protected:
  void SetUp() override {
    ResourceFrameworkTest::SetUp();
    UseResources(std::make_unique<orbel::test::ScopedRcScript>(kScript));
  }
};

TEST_F(FrameWinTest, MenusAreLoadedReplacedAndDestroyedWithTheWindow) {
  WindowObject_withMenu w("MENU_ONE");
  // The menu is loaded by the constructor, before there is a window; create then attaches that
  // same handle.
  HMENU one = w.GetMenuHandle();
  ASSERT_NE(one, nullptr);
  EXPECT_STREQ(w.GetMenuName().str(), "MENU_ONE");
  ASSERT_EQ(w.create(nullptr, WS_VISIBLE, 10, 10, 300, 200, nullptr), 1);
  EXPECT_EQ(GetMenu(w.GetHandle()), one);

  w.loadMenu("MENU_TWO", nullptr);
  HMENU two = w.GetMenuHandle();
  EXPECT_EQ(GetMenu(w.GetHandle()), two);
  // Windows does not destroy a menu that is replaced on a window, so loadMenu has to do it or the
  // handle would leak.
  EXPECT_FALSE(IsMenu(one));
  EXPECT_EQ(GetMenuItemID(GetSubMenu(two, 0), 0), 502u);

  // A name that names no menu leaves the window without a menu bar.
  w.loadMenu("NO_SUCH_MENU", nullptr);
  EXPECT_EQ(w.GetMenuHandle(), nullptr);
  // The old menu goes even when the new one cannot be loaded.
  EXPECT_FALSE(IsMenu(two));
  EXPECT_EQ(GetMenu(w.GetHandle()), nullptr);

  w.loadMenu("MENU_ONE", nullptr);
  HMENU again = w.GetMenuHandle();
  EXPECT_EQ(SendMessage(w.GetHandle(), WM_SIZE, 0, MAKELPARAM(100, 100)), 0);
  w.Destroy();
  // Destroy clears the stored handle as well, so the object does not keep one to a dead menu.
  EXPECT_EQ(w.GetMenuHandle(), nullptr);
  EXPECT_FALSE(IsMenu(again));
}

// Needs a screen of known size, so it starts the platform itself, registers the window class and
// stops the platform at the end, without the fixture.
TEST(FrameWinScreenTest, WindowsEndingPastTheScreenMoveBackOntoIt) {
  pt::StartOptions small;
  small.width = 640;
  small.height = 480;
  ASSERT_TRUE(pt::Start(small));
  ASSERT_NE(RegisterObjectWindowClass(), 0);
  struct Case {
    int x, y, w, h;
    // On the 640 x 480 screen, 600 + 100 passes the right edge, so x becomes 640 - 100 = 540; 450
    // + 50 passes the bottom, so y becomes 480 - 50 = 430. The x of -20 stays, as only the right
    // and bottom edges are held.
    int wantX, wantY;
  } cases[] = {{600, 10, 100, 50, 540, 10}, {-20, 450, 100, 50, -20, 430}, {10, 10, 100, 50, 10, 10}};
  for (const Case& c : cases) {
    WindowObject_withMenu w;
    ASSERT_EQ(w.createClamped("WOBJClass", "t", WS_OVERLAPPED, c.x, c.y, c.w, c.h, nullptr, nullptr, GetAppInstance(),
                              nullptr),
              1);
    Rect r = w.GetRect();
    EXPECT_EQ(r.x, c.wantX) << c.x;
    EXPECT_EQ(r.y, c.wantY) << c.y;
    w.Destroy();
  }
  pt::Stop();
}

TEST_F(FrameWinTest, ModalDialogEndsWithTheButtonOrKeyTheUserGave) {
  struct Case {
    const char* how;
    std::function<void()> act;
    // 1 is IDOK and 2 is IDCANCEL; Escape and the close box count as Cancel.
    INT_PTR result;
  } cases[] = {
      {"Enter", [] { pt::PressKey(VK_RETURN); }, 1},
      {"Escape", [] { pt::PressKey(VK_ESCAPE); }, 2},
      {"OK", [] { EXPECT_TRUE(pt::PressButton(pt::OpenDialog(), IDOK)); }, 1},
      {"Cancel", [] { EXPECT_TRUE(pt::PressButton(pt::OpenDialog(), IDCANCEL)); }, 2},
      {"close box", [] { SendMessage(pt::OpenDialog(), WM_SYSCOMMAND, SC_CLOSE, 0); }, 2},
  };
  for (const Case& c : cases) {
    Drain();  // the quit message the last window's end posted
    RecordingDialog d(WindowHandle(nullptr), rc->module(), "DLG_TEST");
    // Queued before DoModal, which does not return until the dialog has ended; the step runs once
    // the dialog is up and idle.
    pt::RunStepsWhenIdle({c.act});
    EXPECT_EQ(d.DoModal(), c.result) << c.how;
    EXPECT_EQ(d.GetHandle(), nullptr) << c.how;
    // OK and Cancel are dealt with by the base class and do not reach the other-command handler.
    EXPECT_TRUE(d.others.empty()) << c.how;
  }
}

TEST_F(FrameWinTest, CommandsOtherThanPlainOkAndCancelGoToTheOtherCommandHandler) {
  RecordingDialog d(WindowHandle(nullptr), rc->module(), "DLG_TEST");
  pt::RunStepsWhenIdle({[] {
    HWND dlg = pt::OpenDialog();
    // Only a notification code of 0 makes a plain OK. Here the high word is 5, so the command is
    // passed on and the dialog stays open.
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDOK, 5), 0);  // id 1 with a notification code
    EXPECT_TRUE(pt::PressButton(dlg, 5));
    // Neither command may end the dialog; the Escape that follows does, which gives the result 2.
    EXPECT_NE(pt::OpenDialog(), nullptr);
    pt::PressKey(VK_ESCAPE);
  }});
  EXPECT_EQ(d.DoModal(), 2);
  ASSERT_EQ(d.others.size(), 2u);
  EXPECT_EQ(d.others[0], MAKEWPARAM(IDOK, 5));
  // A button click has notification code 0, so the wParam is just the id.
  EXPECT_EQ(d.others[1], 5u);
}

TEST_F(FrameWinTest, DialogThatCannotBeMadeAnswersMinusOne) {
  DlgBox d(WindowHandle(nullptr), rc->module(), "NO_SUCH_DIALOG");
  // -1 cannot be mistaken for a button id, so a caller can tell this failure from an answer.
  EXPECT_EQ(d.DoModal(), -1);
  EXPECT_EQ(d.CreateModeless(), nullptr);
}

TEST_F(FrameWinTest, DeletingADialogObjectClosesItsModelessWindow) {
  // On the heap, because the test has to end the object's life while its window is still open.
  auto* d = new DlgBox(WindowHandle(nullptr), rc->module(), "DLG_TEST");
  HWND window = d->CreateModeless();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(FindWindowObject(window), d);
  delete d;
  EXPECT_FALSE(IsWindow(window));
  // Looking up an unknown window gives the shared theUndefined object, not null. Getting d here
  // would mean a pointer to a deleted object was still registered.
  EXPECT_EQ(FindWindowObject(window), &theUndefined);
}

}  // namespace
