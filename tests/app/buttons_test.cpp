// Buttons driven as a person would: a bitmap button's faces while up, held and disabled and its
// command; round buttons; two-state groups; double clicks swallowed; the repeat button repeating on
// the clock while held and stopping on release.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/buttons.h"
#include "platform/backend/headless/headless.h"
#include "platform/testing/dialog_driver.h"
#include "support/app_frame_fixture.h"
#include "support/rc_support.h"

namespace {

namespace pt = plat::testing;
using app_test::FrameTest;
using app_test::ScreenColour;
using app_test::SolidBitmap;

// Each face gets its own solid colour, so reading one pixel is enough to tell which bitmap was
// drawn.
constexpr COLORREF kUp = RGB(200, 0, 0);
constexpr COLORREF kDown = RGB(0, 160, 0);
constexpr COLORREF kDisabled = RGB(0, 0, 180);
constexpr COLORREF kFocus = RGB(220, 220, 0);

// Button is a virtual base: the most derived class builds it, with the id.
template <typename Base>
class Counting : public Base {
 public:
  // The id is passed twice. Button takes it here because a virtual base is built by the most
  // derived class, and the Button initialiser inside Base is then skipped. Base still needs the id
  // for its own constructor.
  template <typename... Args>
  explicit Counting(int32_t id, Args&&... args) : Button(id, 0), Base(id, std::forward<Args>(args)...) {}
  int commands = 0;
  // Counts the command and answers 1 without calling the Base version, so a test sees exactly how
  // often the button asked for its command to be processed.
  LRESULT ProcessControlCommand(UINT, WPARAM, LPARAM) override {
    ++commands;
    return 1;
  }
};

class ButtonsTest : public FrameTest {
 protected:
  // Reads the single screen pixel at the middle of the button. That stands for the whole face only
  // because the test bitmaps are solid. A button just created or enabled must have been painted
  // first, hence the RunUntilIdle calls before it.
  COLORREF FaceOf(HWND button) {
    POINT c = pt::CenterOf(button);
    return ScreenColour(c.x, c.y);
  }
};

TEST_F(ButtonsTest, BitmapButtonShowsItsFacesAndSendsItsCommand) {
  Counting<BitmapButton> b(9, SolidBitmap(kUp, 24, 24), SolidBitmap(kDown, 24, 24), SolidBitmap(kDisabled, 24, 24),
                           nullptr, 0);
  // No focus bitmap was given, so the up bitmap takes its place. The check after the release
  // relies on this.
  EXPECT_EQ(b.GetFocusBitmap(), b.GetUpBitmap());
  frame.addControl(&b, 9);
  ASSERT_EQ(b.CreateW(frame.GetHandle(), nullptr, nullptr, 0, Rect(30, 30, 24, 24)), 1);
  pt::RunUntilIdle();
  EXPECT_EQ(FaceOf(b.GetHandle()), kUp);

  POINT c = pt::CenterOf(b.GetHandle());
  pt::MoveMouse(c.x, c.y);
  pt::MouseDown(c.x, c.y);
  EXPECT_EQ(FaceOf(b.GetHandle()), kDown);
  // Pressing only changes the face. The command belongs to the release, so the count is still 0
  // here and 1 after MouseUp.
  EXPECT_EQ(b.commands, 0);
  pt::MouseUp(c.x, c.y);
  // Released with the focus on it: the focus face, which is the up face.
  EXPECT_EQ(FaceOf(b.GetHandle()), kUp);
  EXPECT_EQ(b.commands, 1);

  EnableWindow(b.GetHandle(), FALSE);
  pt::RunUntilIdle();
  EXPECT_EQ(FaceOf(b.GetHandle()), kDisabled);
  b.Destroy();
}

TEST_F(ButtonsTest, DrawingPicksTheBitmapByActionAndStateDisabledWinning) {
  // All four faces differ here, unlike in the test above, so a focus face can be told from an up
  // face.
  BitmapButton b(3, SolidBitmap(kUp, 8, 8), SolidBitmap(kDown, 8, 8), SolidBitmap(kDisabled, 8, 8),
                 SolidBitmap(kFocus, 8, 8), 0);
  ASSERT_EQ(b.CreateW(frame.GetHandle(), nullptr, nullptr, 0, Rect(0, 0, 8, 8)), 1);
  HDC screen = GetDC(nullptr);
  // Drawing goes to a memory bitmap rather than the screen, so the test chooses action and state
  // itself instead of provoking them with the mouse.
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP target = CreateCompatibleBitmap(screen, 8, 8);
  HGDIOBJ old = SelectObject(dc, target);
  // The action decides which state bits count. ODS_FOCUS gives the focus face for a whole redraw
  // or a focus change, but with ODA_SELECT it gives the up face, since there only ODS_SELECTED
  // matters. ODS_DISABLED overrides both, as in selected plus disabled giving kDisabled.
  struct Case {
    UINT action, state;
    COLORREF want;
  } cases[] = {
      {ODA_DRAWENTIRE, 0, kUp},
      {ODA_DRAWENTIRE, ODS_FOCUS, kFocus},
      {ODA_DRAWENTIRE, ODS_DISABLED, kDisabled},
      {ODA_FOCUS, ODS_FOCUS, kFocus},
      {ODA_FOCUS, 0, kUp},
      {ODA_SELECT, ODS_SELECTED, kDown},
      {ODA_SELECT, ODS_FOCUS, kUp},
      {ODA_SELECT, ODS_SELECTED | ODS_DISABLED, kDisabled},
      {ODA_FOCUS, ODS_FOCUS | ODS_DISABLED, kDisabled},
  };
  for (const Case& k : cases) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.itemAction = k.action;
    item.itemState = k.state;
    item.hwndItem = b.GetHandle();
    item.hDC = dc;
    EXPECT_EQ(b.OREDrawImage(&item), 1);
    EXPECT_EQ(GetPixel(dc, 4, 4), k.want) << k.action << "/" << k.state;
  }
  // Another control's item, or a list's, is not this button's to draw.
  DRAWITEMSTRUCT foreign{};
  foreign.CtlType = ODT_LISTBOX;
  // The handle is the button's own, so comparing windows alone would not turn this item away; the
  // control type has to be looked at too.
  foreign.hwndItem = b.GetHandle();
  foreign.hDC = dc;
  EXPECT_EQ(b.OREDrawImage(&foreign), 0);
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back in before DeleteObject.
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  b.Destroy();
}

TEST_F(ButtonsTest, RoundButtonLeavesItsCornersAlone) {
  // The last argument, 1, makes the button round; the other bitmap buttons here pass 0.
  BitmapButton b(4, SolidBitmap(kUp, 32, 32), nullptr, nullptr, nullptr, 1);
  frame.addControl(&b, 4);
  ASSERT_EQ(b.CreateW(frame.GetHandle(), nullptr), 1);
  pt::RunUntilIdle();
  // In a 32 by 32 button the inscribed circle has radius 16 around (16, 16). The point (1, 1) is
  // about 21 away from that centre, so it lies outside the circle and must not show the bitmap.
  POINT corner = app_test::OnScreen(b.GetHandle(), 1, 1);
  POINT middle = app_test::OnScreen(b.GetHandle(), 16, 16);
  EXPECT_EQ(ScreenColour(middle.x, middle.y), kUp);
  EXPECT_NE(ScreenColour(corner.x, corner.y), kUp);
  b.Destroy();
}

TEST_F(ButtonsTest, TheDestructorDeletesEachBitmapOnce) {
  BITMAP probe{};
  HBITMAP shared = SolidBitmap(kUp, 4, 4);
  HBITMAP down = SolidBitmap(kDown, 4, 4);
  {
    // One handle serves as the up, disabled and focus bitmap, so the destructor must notice the
    // repeats. The inner block makes it run before the handles are probed.
    BitmapButton b(1, shared, down, shared, shared, 0);
  }
  // GetObject answers 0 for a handle that no longer names an object, which shows that the button
  // owned the bitmaps and deleted them.
  EXPECT_EQ(GetObject(shared, sizeof probe, &probe), 0);
  EXPECT_EQ(GetObject(down, sizeof probe, &probe), 0);
}

TEST_F(ButtonsTest, BitmapsLoadByResourceNameAndAMissingNameLeavesNoBitmap) {
  // The process id keeps test processes running at the same time out of each other's directories.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orbel_buttons_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(app_test::WriteSolidBmp((dir / "up.bmp").string(), 6, 6, kUp));
  // The script defines BTN_UP only, so the BTN_NONE asked for below has no resource and its bitmap
  // stays null.
  orbel::test::ScopedRcScript rc("BTN_UP BITMAP \"up.bmp\"\n", dir.string());
  ASSERT_NE(rc.module(), nullptr);
  // The names are looked up in the module held by the global AppInstance. It is swapped only while
  // the button lives and put back for later tests.
  HINSTANCE saved = AppInstance;
  AppInstance = rc.module();
  {
    BitmapButton b(2, String("BTN_UP"), String("BTN_NONE"), String("BTN_UP"), String(""), 0);
    EXPECT_NE(b.GetUpBitmap(), nullptr);
    EXPECT_EQ(b.GetDownBitmap(), nullptr);
    EXPECT_EQ(b.GetFocusBitmap(), b.GetUpBitmap());
    EXPECT_STREQ(b.isA().name(), "BitmapButton");
  }
  AppInstance = saved;
  std::filesystem::remove_all(dir);
}

TEST_F(ButtonsTest, DoubleClickOnABitmapButtonIsSwallowed) {
  Counting<BitmapButton> b(5, SolidBitmap(kUp, 20, 20), SolidBitmap(kDown, 20, 20), nullptr, nullptr, 0);
  frame.addControl(&b, 5);
  ASSERT_EQ(b.CreateW(frame.GetHandle(), nullptr, nullptr, 0, Rect(10, 10, 20, 20)), 1);
  POINT c = pt::CenterOf(b.GetHandle());
  pt::DoubleClick(c.x, c.y);
  // The first click of the pair sends the one command; the second press adds none, and the parent
  // must not be told of a double click either.
  EXPECT_EQ(b.commands, 1);
  for (const auto& cmd : frame.ownCommands) EXPECT_NE(HIWORD(cmd.wParam), BN_DOUBLECLICKED);
  b.Destroy();
}

TEST_F(ButtonsTest, ClickingAnOutTwoStateButtonPutsItInAndTheOthersOut) {
  std::vector<Counting<TwoStateButton>*> group;
  for (int i = 0; i < 4; ++i) {
    // The first bitmap is the face for in, the second the face for out. The last argument is the
    // starting state, so only button 1 begins in.
    auto* b = new Counting<TwoStateButton>(40 + i, SolidBitmap(kDown, 20, 20), SolidBitmap(kUp, 20, 20), i == 1);
    group.push_back(b);
    frame.addControl(b, 40 + i);
    ASSERT_EQ(b->CreateW(frame.GetHandle(), nullptr, nullptr, 0, Rect(10 + 30 * i, 10, 20, 20)), 1);
  }
  // Linking needs a second loop because each button refers to the other three, which must all
  // exist first. For i = 2 the others are 0, 1 and 3.
  for (int i = 0; i < 4; ++i) {
    TwoStateButton* others[3];
    for (int j = 0, k = 0; j < 4; ++j)
      if (j != i) others[k++] = group[j];
    group[i]->setLinkedButtons(others[0], others[1], others[2]);
  }
  pt::RunUntilIdle();
  EXPECT_EQ(FaceOf(group[1]->GetHandle()), kDown);
  EXPECT_EQ(FaceOf(group[3]->GetHandle()), kUp);

  auto clickOn = [&](int i) {
    POINT c = pt::CenterOf(group[i]->GetHandle());
    pt::Click(c.x, c.y);
  };
  clickOn(3);
  int commands = 0;
  for (auto* b : group) commands += b->commands;
  // The total over the group shows that button 1, pushed out by the click on button 3, sends no
  // command of its own.
  EXPECT_EQ(commands, 1);
  EXPECT_EQ(group[3]->commands, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(group[i]->getState(), i == 3 ? 1 : 0) << i;
  EXPECT_EQ(FaceOf(group[3]->GetHandle()), kDown);
  EXPECT_EQ(FaceOf(group[1]->GetHandle()), kUp);
  // The click does not leave the focus on the button; it is back with the frame.
  EXPECT_EQ(GetFocus(), frame.GetHandle());

  // A click on the button that is in changes nothing and sends nothing.
  clickOn(3);
  EXPECT_EQ(group[3]->commands, 1);
  EXPECT_EQ(group[3]->getState(), 1);

  for (auto* b : group) {
    b->Destroy();
    delete b;
  }
}

class RepeatTest : public ButtonsTest {
 protected:
  // Presses the button and releases it `holdMs` later at `release` (screen), all before the
  // program runs; answers the commands the button sent.
  int HoldAndRelease(Counting<RepeatBitmapButton>& b, uint64_t holdMs, POINT release) {
    POINT c = pt::CenterOf(b.GetHandle());
    // With automatic running off, the press waits until its release has been scheduled on the
    // clock as well.
    pt::SetAutoRun(false);
    pt::MoveMouse(c.x, c.y);
    pt::MouseDown(c.x, c.y);
    plat::backend::Event up;
    up.kind = plat::backend::EventKind::MouseUp;
    up.x = release.x;
    up.y = release.y;
    up.button = 1;
    const uint64_t start = pt::Now();
    plat::backend::headless::Inject(up, start + holdMs);
    pt::SetAutoRun(true);
    pt::RunUntilIdle();
    // The clock must have reached the release time, or the count would be taken while the button
    // was still held.
    EXPECT_GE(pt::Now(), start + holdMs);
    return b.commands;
  }
};

TEST_F(RepeatTest, HeldRepeatButtonRepeatsOnTheClockAndStopsOnRelease) {
  Counting<RepeatBitmapButton> b(61, String(""), String(""), String(""), String(""));
  frame.addControl(&b, 61);
  ASSERT_EQ(b.CreateW(frame.GetHandle(), nullptr, nullptr, 0, Rect(50, 50, 20, 20)), 1);
  POINT c = pt::CenterOf(b.GetHandle());
  const int sent = HoldAndRelease(b, 100, c);
  // Five commands in 100 ms means one at least every 20 ms on average; the 40 ms hold below asks
  // for two at the same rate.
  EXPECT_GE(sent, 5);
  EXPECT_LE(sent, 100);  // at most one per tick
  EXPECT_EQ(b.isRepeating(), 0);
  EXPECT_EQ(GetCapture(), nullptr);
  // Nothing more comes once it is released (and the next press is not a double click).
  pt::AdvanceClock(600);
  EXPECT_EQ(b.commands, sent);

  // Released far off the button: the capture brings the button-up back to it.
  b.commands = 0;
  const int outside = HoldAndRelease(b, 40, POINT{700, 550});
  EXPECT_GE(outside, 2);
  EXPECT_EQ(b.isRepeating(), 0);
  pt::AdvanceClock(50);
  EXPECT_EQ(b.commands, outside);
  b.Destroy();
}

TEST_F(ButtonsTest, PlainButtonsAnswerTheirDialogCodeAndMakeDefaultButtons) {
  Button arrows(1, DLGC_WANTARROWS);
  ASSERT_EQ(arrows.CreateW(frame.GetHandle(), nullptr, "Arrows", 0, Rect(0, 0, 60, 20)), 1);
  // The second constructor argument is the dialog code, handed back unchanged.
  EXPECT_EQ(SendMessage(arrows.GetHandle(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
  Button def(2, 0);
  ASSERT_EQ(def.CreateDefaultW(frame.GetHandle(), nullptr, "Go", 0, Rect(0, 30, 60, 20)), 1);
  EXPECT_EQ(GetWindowLong(def.GetHandle(), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_TRUE(IsWindowVisible(def.GetHandle()));
  // A plain Button reports its class as Control, while BitmapButton reports its own name.
  EXPECT_STREQ(def.isA().name(), "Control");
  arrows.Destroy();
  def.Destroy();
}

}  // namespace
