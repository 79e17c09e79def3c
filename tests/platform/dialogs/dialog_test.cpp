// Dialogs from templates and message boxes, answered as a person would: Tab, Enter, Escape,
// mnemonics, clicks and typing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/dialog_layer_fixture.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "support/rc_support.h"

using namespace orbel::test;
namespace pt = plat::testing;

namespace {

// In both dialogs the numeric ids are the standard ones: 1 and 2 are IDOK and IDCANCEL, 6 and 7
// are IDYES and IDNO. DLG_YESNO has no Cancel button, and DLG_FORM has no control 1001. WS_GROUP
// on "Red" and on "&Sound" bounds the radio buttons' group, which arrow keys and group navigation
// depend on.
constexpr const char* kScript = R"(
#define IDC_NAME 1003
#define IDC_TEXT 1001
#define IDC_RED 1040
#define IDC_GREEN 1041
#define IDC_BLUE 1042
#define IDC_SOUND 1053
DLG_YESNO DIALOG 0, 0, 185, 92
STYLE WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT
CAPTION ""
FONT 8, "MS Sans Serif"
BEGIN
  DEFPUSHBUTTON "&Yes", 6, 25, 70, 50, 14, WS_TABSTOP
  PUSHBUTTON "&No", 7, 110, 70, 50, 14, WS_TABSTOP
  LTEXT "", IDC_TEXT, 20, 20, 152, 27, WS_GROUP
END
DLG_FORM DIALOG 10, 10, 200, 120
STYLE WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT
CAPTION "Form"
FONT 8, "MS Sans Serif"
BEGIN
  LTEXT "&Name:", -1, 5, 5, 40, 10
  EDITTEXT IDC_NAME, 50, 5, 100, 12, ES_AUTOHSCROLL | WS_TABSTOP
  AUTORADIOBUTTON "Red", IDC_RED, 5, 25, 50, 10, WS_GROUP | WS_TABSTOP
  AUTORADIOBUTTON "Green", IDC_GREEN, 5, 37, 50, 10
  AUTORADIOBUTTON "Blue", IDC_BLUE, 5, 49, 50, 10
  AUTOCHECKBOX "&Sound", IDC_SOUND, 5, 65, 60, 10, WS_GROUP | WS_TABSTOP
  DEFPUSHBUTTON "OK", 1, 40, 95, 50, 14, WS_GROUP | WS_TABSTOP
  PUSHBUTTON "Cancel", 2, 110, 95, 50, 14, WS_TABSTOP
END
)";

struct Seen2 {
  LPARAM init_param = 0;
  HWND init_focus = nullptr;
  int commands = 0;
};
// The dialog procedure is a plain function and cannot capture a test's locals, so it reports
// through this global. SetUp clears it for each test, but not between two dialogs run in the same
// test.
Seen2 g_seen;

// A dialog procedure as the program writes them: OK and Cancel end it, 6 and 7 end with their id.
INT_PTR CALLBACK Proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      g_seen.init_param = lp;
      g_seen.init_focus = reinterpret_cast<HWND>(wp);
      // The template leaves this text empty, so finding it in the box shows that WM_INITDIALOG ran
      // before the first idle step.
      SetDlgItemText(dlg, 1001, "Shall we?");
      return TRUE;  // the dialog manager sets the focus
    case WM_COMMAND:
      ++g_seen.commands;
      // The high word carries the notification code. BN_CLICKED is 0, so the commands the dialog
      // manager makes from Enter and Escape pass this test too, while an edit control's change
      // notifications do not.
      if (HIWORD(wp) == BN_CLICKED) {
        switch (LOWORD(wp)) {
          // The control's id becomes the return value of DialogBoxParam, which is what the tests
          // compare.
          case IDOK: case IDCANCEL: case IDYES: case IDNO: EndDialog(dlg, LOWORD(wp)); return TRUE;
          default: break;
        }
      }
      // FALSE leaves the message to the dialog manager's default handling.
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

// Compiles the script into a resource module for each test, on top of the window layer that the
// base class sets up.
class DialogTest : public DialogLayerTest {
 protected:
  void SetUp() override {
    DialogLayerTest::SetUp();
    g_seen = {};
    rc_ = std::make_unique<ScopedRcScript>(kScript);
    // A fatal failure in SetUp makes gtest skip the test body, so module() is not used when the
    // script gave no module.
    ASSERT_NE(rc_->module(), nullptr);
  }
  void TearDown() override {
    // The order mirrors SetUp: the module goes first, while the base layer is still up.
    rc_.reset();
    DialogLayerTest::TearDown();
  }
  HINSTANCE module() const { return rc_->module(); }
  std::unique_ptr<ScopedRcScript> rc_;
};

TEST_F(DialogTest, EnterChoosesTheDefaultButtonAndEscapeCancels) {
  struct Case {
    int key;
    INT_PTR result;
  } cases[] = {{VK_RETURN, IDYES}, {VK_ESCAPE, IDCANCEL}};
  for (const Case& c : cases) {
    std::string text;
    // The steps are queued first because DialogBoxParam does not return until the dialog ends;
    // they run from inside its message loop. Capturing locals by reference works because the
    // locals outlive that call.
    pt::RunStepsWhenIdle({[&] {
      text = pt::BoxText(pt::OpenDialog());
      pt::PressKey(c.key);
    }});
    // Escape yields IDCANCEL although the template has no such button: the command is sent all the
    // same, and Proc ends the dialog with its id.
    EXPECT_EQ(DialogBoxParam(module(), "DLG_YESNO", nullptr, Proc, 77), c.result) << c.key;
    EXPECT_EQ(text, "Shall we?");
    EXPECT_EQ(g_seen.init_param, 77);
  }
}

// A dialog procedure that answers FALSE to WM_INITDIALOG and sets no focus itself.
INT_PTR CALLBACK NoFocusProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  // Everything but initialisation goes to Proc, so the commands from Enter and Escape still end
  // the dialog.
  if (msg == WM_INITDIALOG) return FALSE;
  return Proc(dlg, msg, wp, lp);
}

TEST_F(DialogTest, EnterAndEscapeWorkWhenInitialisationSetsNoFocus) {
  for (auto [key, result] : {std::pair{VK_RETURN, INT_PTR(IDYES)}, {VK_ESCAPE, INT_PTR(IDCANCEL)}}) {
    pt::RunStepsWhenIdle({[&] {
      pt::OpenDialog();
      pt::PressKey(key);
    }});
    EXPECT_EQ(DialogBoxParam(module(), "DLG_YESNO", nullptr, NoFocusProc, 0), result) << key;
  }
}

TEST_F(DialogTest, TabWalksTheTabStopsAndEnterOnAButtonPressesIt) {
  HWND focus_after_tab = nullptr, yes = nullptr, no = nullptr;
  // The focus is read in a second step so that the dialog's loop can act on the Tab in between.
  pt::RunStepsWhenIdle({[&] {
                          HWND dlg = pt::OpenDialog();
                          yes = GetDlgItem(dlg, IDYES);
                          no = GetDlgItem(dlg, IDNO);
                          EXPECT_EQ(GetFocus(), yes);  // WM_INITDIALOG answered TRUE: the first tab stop
                          pt::PressKey(VK_TAB);
                        },
                        [&] {
                          focus_after_tab = GetFocus();
                          pt::PressKey(VK_RETURN);  // on "No": Enter presses the focused button
                        }});
  // "Yes" is the default button, so IDNO shows that Enter went to the focused button instead.
  EXPECT_EQ(DialogBoxParam(module(), "DLG_YESNO", nullptr, Proc, 0), IDNO);
  // The handles are filled in by the steps, so they can be compared only after the dialog has
  // returned.
  EXPECT_EQ(g_seen.init_focus, yes);
  EXPECT_EQ(focus_after_tab, no);
}

TEST_F(DialogTest, ClickingAButtonAndAMnemonicEndTheDialog) {
  // The caption is matched without its ampersand: "No" finds "&No".
  pt::RunStepsWhenIdle({[] { EXPECT_TRUE(pt::PressButtonByCaption(pt::OpenDialog(), "No")); }});
  EXPECT_EQ(DialogBoxParam(module(), "DLG_YESNO", nullptr, Proc, 0), IDNO);
  // The last argument holds Alt down, so this is Alt+Y, the mnemonic of "&Yes".
  pt::RunStepsWhenIdle({[] { pt::PressKey('Y', false, false, true); }});
  EXPECT_EQ(DialogBoxParam(module(), "DLG_YESNO", nullptr, Proc, 0), IDYES);
}

TEST_F(DialogTest, ModalDialogDisablesItsOwnerUntilItEnds) {
  HWND owner = Frame();
  // Starts as the opposite of the expected value, so a step that never ran would fail the test.
  bool owner_enabled_inside = true;
  HWND dialog_owner = nullptr;
  pt::RunStepsWhenIdle({[&] {
    owner_enabled_inside = IsWindowEnabled(owner) != FALSE;
    dialog_owner = GetWindow(pt::OpenDialog(), GW_OWNER);
    pt::PressKey(VK_ESCAPE);
  }});
  EXPECT_EQ(DialogBoxParam(module(), "DLG_YESNO", owner, Proc, 0), IDCANCEL);
  EXPECT_FALSE(owner_enabled_inside);
  EXPECT_EQ(dialog_owner, owner);
  // The owner must be usable again by the time the call returns.
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(pt::OpenDialog(), nullptr);
}

TEST_F(DialogTest, OtherWindowsKeepBeingPaintedWhileTheDialogRuns) {
  // This window does not own the dialog, so it stays independent of it and has to be served by the
  // dialog's own message loop.
  HWND other = Frame(nullptr, 500, 300, 200, 150);
  size_t paints_before = 0, paints_after = 0;
  pt::RunStepsWhenIdle({[&] {
                          paints_before = Only(WM_PAINT).size();
                          // WM_PAINT comes only when no other message is waiting, so the loop has
                          // to reach it after the posted message and before the next step counts
                          // the paints.
                          InvalidateRect(other, nullptr, TRUE);
                          PostMessage(other, WM_USER + 1, 0, 0);  // something to run at once
                        },
                        [&] {
                          paints_after = Only(WM_PAINT).size();
                          pt::PressKey(VK_ESCAPE);
                        }});
  EXPECT_EQ(DialogBoxParam(module(), "DLG_YESNO", nullptr, Proc, 0), IDCANCEL);
  EXPECT_GT(paints_after, paints_before);
  // The posted message must arrive once, neither lost nor handled twice by the dialog's loop.
  EXPECT_EQ(Only(WM_USER + 1).size(), 1u);
}

TEST_F(DialogTest, FormTypingTabbingArrowsAndItems) {
  std::string typed;
  int radio_after_arrow = 0;
  UINT sound = 0;
  LRESULT defid = 0;
  // Each step first reads what the previous step's input did, then sends the next input. Merging
  // two steps would read the controls before the dialog's loop had handled the keys.
  pt::RunStepsWhenIdle({[&] {
                          HWND dlg = pt::OpenDialog();
                          defid = SendMessage(dlg, DM_GETDEFID, 0, 0);
                          // The focus rule put the caret in the edit with its text selected.
                          EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 1003));
                          pt::TypeText("Oslo");
                        },
                        [&] {
                          HWND dlg = pt::OpenDialog();
                          typed = pt::ControlText(dlg, 1003);
                          // Checks "Red" and clears the other two, so the arrow key starts from a
                          // known state.
                          CheckRadioButton(dlg, 1040, 1042, 1040);
                          SetFocus(GetDlgItem(dlg, 1040));
                          pt::PressKey(VK_DOWN);  // the arrow moves to "Green" and checks it
                        },
                        [&] {
                          HWND dlg = pt::OpenDialog();
                          for (int id = 1040; id <= 1042; ++id)
                            if (IsDlgButtonChecked(dlg, id)) radio_after_arrow = id;
                          pt::PressKey('S', false, false, true);  // Alt+S toggles "Sound"
                        },
                        [&] {
                          sound = IsDlgButtonChecked(pt::OpenDialog(), 1053);
                          // No push button has been given the focus, so Enter presses the default
                          // one, OK.
                          pt::PressKey(VK_RETURN);
                        }});
  EXPECT_EQ(DialogBoxParam(module(), "DLG_FORM", nullptr, Proc, 0), IDOK);
  EXPECT_EQ(typed, "Oslo");
  EXPECT_EQ(radio_after_arrow, 1041);
  EXPECT_EQ(sound, static_cast<UINT>(BST_CHECKED));
  // The low word is the default button's id and the high word the DC_HASDEFID mark.
  EXPECT_EQ(defid, MAKELONG(IDOK, DC_HASDEFID));
}

TEST_F(DialogTest, ModelessDialogItemsAndUnits) {
  // A modeless dialog returns at once, so the test works on it directly without queued steps.
  HWND dlg = CreateDialogParam(module(), "DLG_FORM", nullptr, Proc, 5);
  ASSERT_NE(dlg, nullptr);
  EXPECT_FALSE(IsWindowVisible(dlg));  // the template has no WS_VISIBLE
  // Blanks around the number are accepted, but a trailing letter rejects the whole text, a minus
  // sign needs is_signed, and 99999999999 does not fit in 32 bits. Each failure gives the value 0,
  // so only the ok flag tells it from a real zero.
  struct Case {
    const char* text;
    BOOL is_signed;
    BOOL ok;
    UINT value;
  } cases[] = {{"42", FALSE, TRUE, 42},    {"-7", TRUE, TRUE, static_cast<UINT>(-7)},
               {"-7", FALSE, FALSE, 0},    {" 12 ", FALSE, TRUE, 12},
               {"12a", FALSE, FALSE, 0},   {"", FALSE, FALSE, 0},
               {"99999999999", FALSE, FALSE, 0}};
  for (const Case& c : cases) {
    SetDlgItemText(dlg, 1003, c.text);
    // 7 is neither TRUE nor FALSE, so a call that left the flag alone would fail the comparison.
    BOOL ok = 7;
    EXPECT_EQ(GetDlgItemInt(dlg, 1003, &ok, c.is_signed), c.value) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
  // The signed flag makes the unsigned argument print as "-15"; the lengths checked below are 3,
  // without the terminator.
  SetDlgItemInt(dlg, 1003, static_cast<UINT>(-15), TRUE);
  char buf[16];
  EXPECT_EQ(GetDlgItemText(dlg, 1003, buf, sizeof buf), 3u);
  EXPECT_STREQ(buf, "-15");
  EXPECT_EQ(SendDlgItemMessage(dlg, 1003, WM_GETTEXTLENGTH, 0, 0), 3);
  // Dialog units follow the dialog font: four horizontal units make one average character.
  RECT r{0, 0, 4, 8};
  ASSERT_TRUE(MapDialogRect(dlg, &r));
  SIZE base = plat::user::dlg::BaseUnits(dlg);
  // Vertically eight units make one character height, so a rectangle of 4 by 8 units maps to
  // exactly the base size.
  EXPECT_EQ(r.right, base.cx);
  EXPECT_EQ(r.bottom, base.cy);
  RECT edit;
  GetWindowRect(GetDlgItem(dlg, 1003), &edit);
  // The template gives the edit a width of 100 units. With a base width of 6 that is (600 + 2) / 4
  // = 150 pixels; adding 2 rounds to the nearest pixel.
  EXPECT_EQ(edit.right - edit.left, (100 * base.cx + 2) / 4);
  // Tab order wraps and skips what is not a tab stop.
  HWND ok = GetDlgItem(dlg, IDOK), cancel = GetDlgItem(dlg, IDCANCEL);
  EXPECT_EQ(GetNextDlgTabItem(dlg, ok, FALSE), cancel);
  // Past the last tab stop the search starts over, skips the "&Name:" label and finds the edit.
  EXPECT_EQ(GetNextDlgTabItem(dlg, cancel, FALSE), GetDlgItem(dlg, 1003));
  EXPECT_EQ(GetNextDlgTabItem(dlg, GetDlgItem(dlg, 1003), TRUE), cancel);
  // "Blue" is the last of its group, because the check box after it starts a new one, so the next
  // item wraps to "Red".
  EXPECT_EQ(GetNextDlgGroupItem(dlg, GetDlgItem(dlg, 1042), FALSE), GetDlgItem(dlg, 1040));
  EXPECT_TRUE(DestroyWindow(dlg));
}

TEST_F(DialogTest, MissingTemplateFailsWithMinusOne) {
  // The modal call reports failure as -1 and the modeless one as a null handle. No steps are
  // queued, since no dialog should open to run them.
  EXPECT_EQ(DialogBoxParam(module(), "NO_SUCH_DIALOG", nullptr, Proc, 0), -1);
  EXPECT_EQ(CreateDialogParam(module(), "NO_SUCH_DIALOG", nullptr, Proc, 0), nullptr);
  EXPECT_FALSE(EndDialog(reinterpret_cast<HWND>(uintptr_t{0x77}), 1));
}

// ---- message boxes -------------------------------------------------------------------------------

class MessageBoxTest : public DialogLayerTest {};

TEST_F(MessageBoxTest, ShowsItsTextCaptionAndButtonsAndAnswersThePressedOne) {
  std::string text, caption;
  std::vector<std::string> buttons;
  // Everything is collected while the box is open, because its window is gone once MessageBox
  // returns. Pressing "No" comes last, as it ends the box.
  pt::RunStepsWhenIdle({[&] {
    HWND box = pt::OpenDialog();
    text = pt::BoxText(box);
    caption = pt::Caption(box);
    for (int id : pt::ButtonIds(box)) buttons.push_back(pt::ButtonCaption(box, id));
    pt::PressButtonByCaption(box, "No");
  }});
  EXPECT_EQ(MessageBox(nullptr, "Continue after the error?", "3D Orbel", MB_YESNO | MB_ICONHAND | MB_SYSTEMMODAL), IDNO);
  EXPECT_EQ(text, "Continue after the error?");
  EXPECT_EQ(caption, "3D Orbel");
  // The comparison covers the order of the buttons as well as their captions.
  EXPECT_EQ(buttons, (std::vector<std::string>{"Yes", "No"}));
}

TEST_F(MessageBoxTest, EscapeAndEnterFollowTheBoxType) {
  // Escape answers Cancel where the box has that button, and OK when OK is the only one.
  // MB_DEFBUTTON2 moves Enter to the second button: Cancel for MB_OKCANCEL, "No" for MB_YESNO.
  struct Case {
    UINT type;
    int key;
    int result;
  } cases[] = {
      {MB_OK, VK_ESCAPE, IDOK},
      {MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
      {MB_YESNOCANCEL, VK_ESCAPE, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON2, VK_RETURN, IDCANCEL},
      {MB_YESNO, VK_RETURN, IDYES},
      {MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, VK_RETURN, IDNO},
  };
  for (const Case& c : cases) {
    pt::RunStepsWhenIdle({[&] { pt::PressKey(c.key); }});
    EXPECT_EQ(MessageBox(nullptr, "x", "y", c.type), c.result) << std::hex << c.type;
  }
}

TEST_F(MessageBoxTest, EscapeDoesNothingForYesNo) {
  bool still_open = false;
  // The first step sends the key that must have no effect; the second finds the box still open and
  // ends it, without which MessageBox would not return.
  pt::RunStepsWhenIdle({[] { pt::PressKey(VK_ESCAPE); },
                        [&] {
                          still_open = pt::OpenDialog() != nullptr;
                          pt::PressButton(pt::OpenDialog(), IDYES);
                        }});
  EXPECT_EQ(MessageBox(nullptr, "Quit?", nullptr, MB_YESNO | MB_TASKMODAL), IDYES);
  EXPECT_TRUE(still_open);
}

TEST_F(MessageBoxTest, OwnedBoxDisablesItsOwnerAndTaskModalDisablesTheOthers) {
  HWND a = Frame();
  HWND b = Frame(nullptr, 100, 100, 200, 200);
  bool a_on = true, b_on = true;
  pt::RunStepsWhenIdle({[&] {
    a_on = IsWindowEnabled(a) != FALSE;
    b_on = IsWindowEnabled(b) != FALSE;
    pt::PressKey(VK_RETURN);
  }});
  // An owned box disables only its owner, so the second window stays enabled.
  EXPECT_EQ(MessageBox(a, "owned", "t", MB_OK), IDOK);
  EXPECT_FALSE(a_on);
  EXPECT_TRUE(b_on);
  pt::RunStepsWhenIdle({[&] {
    a_on = IsWindowEnabled(a) != FALSE;
    b_on = IsWindowEnabled(b) != FALSE;
    pt::PressKey(VK_RETURN);
  }});
  // With no owner, MB_TASKMODAL disables the program's other top-level windows, here both frames.
  EXPECT_EQ(MessageBox(nullptr, "task", "t", MB_OK | MB_TASKMODAL | MB_ICONEXCLAMATION), IDOK);
  EXPECT_FALSE(a_on);
  EXPECT_FALSE(b_on);
  EXPECT_TRUE(IsWindowEnabled(a));
  EXPECT_TRUE(IsWindowEnabled(b));
  // A handle that is no window makes the call fail with 0 before any box opens, which is why no
  // key press is queued.
  EXPECT_EQ(MessageBox(reinterpret_cast<HWND>(uintptr_t{0x99}), "x", "y", MB_OK), 0);
}

TEST_F(MessageBoxTest, TheActivationPassesBackToTheOwnerWithoutTheProgramLeavingTheForeground) {
  HWND a = Frame();
  // The frame is made active and its messages are drained before the log is cleared, so only
  // activation changes caused by the boxes are counted.
  SetActiveWindow(a);
  pt::RunUntilIdle();
  Log().clear();
  // Owned, and task-modal without an owner (every window of the program waits).
  for (HWND owner : {a, static_cast<HWND>(nullptr)}) {
    pt::RunStepsWhenIdle({[] { pt::PressKey(VK_RETURN); }});
    EXPECT_EQ(MessageBox(owner, "x", "y", MB_OK | MB_TASKMODAL), IDOK);
    // The activation must be back on the frame in both rounds, even when the box had no owner to
    // return it to.
    EXPECT_EQ(GetActiveWindow(), a);
  }
  EXPECT_TRUE(Only(WM_ACTIVATEAPP).empty()) << "the program heard it went to the background";
}

TEST(DialogTemplate, CutOrLyingTemplatesAreRefused) {
  // A small template: DS_SETFONT, one button.
  std::vector<uint8_t> t;
  // Templates are little-endian, so the low byte goes first; the 32-bit writer below builds on
  // this one.
  auto w = [&](uint16_t v) {
    t.push_back(static_cast<uint8_t>(v));
    t.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto d = [&](uint32_t v) {
    w(static_cast<uint16_t>(v));
    w(static_cast<uint16_t>(v >> 16));
  };
  // Template strings are zero-terminated 16-bit characters; widening each byte is enough for the
  // ASCII text used here.
  auto str = [&](const char* s) {
    for (; *s; ++s) w(static_cast<uint8_t>(*s));
    w(0);
  };
  d(WS_POPUP | DS_SETFONT);
  d(0);
  // The number of items sits at byte 8, after two 32-bit values; the lying copy below changes it
  // there.
  w(1);
  w(0); w(0); w(100); w(50);
  w(0);  // no menu
  w(0);  // the dialog class
  str("Box");
  // The point size and the face name are present only because the style has DS_SETFONT.
  w(8);
  str("MS Sans Serif");
  while (t.size() % 4) t.push_back(0);
  // Each item starts on a multiple of four bytes, hence the padding before it.
  d(WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON);
  d(0);
  w(10); w(30); w(40); w(14);
  w(IDOK);
  // 0xFFFF says that an ordinal follows instead of a class name; 0x80 is the predefined Button
  // class.
  w(0xFFFF); w(0x80);
  str("OK");
  // No creation data follows. This word is the last the parser needs, so dropping even one byte
  // must make it refuse.
  w(0);
  plat::user::dlg::DialogTemplate out;
  ASSERT_TRUE(plat::user::dlg::ParseDialogTemplate(t.data(), t.size(), &out));
  EXPECT_EQ(out.title, "Box");
  EXPECT_EQ(out.face, "MS Sans Serif");
  ASSERT_EQ(out.items.size(), 1u);
  EXPECT_EQ(out.items[0].class_name, "Button");
  EXPECT_EQ(out.items[0].title.text, "OK");
  EXPECT_EQ(out.items[0].id, static_cast<DWORD>(IDOK));
  // Tries every shorter length, from empty to one byte short, so a cut inside any field is
  // covered.
  for (size_t cut = 0; cut < t.size(); ++cut) {
    EXPECT_FALSE(plat::user::dlg::ParseDialogTemplate(t.data(), cut, &out)) << cut;
  }
  // A count of items the bytes cannot hold, and an unknown predefined class.
  std::vector<uint8_t> lying = t;
  // Bytes 0xFF and 0x7F make the count 0x7FFF, or 32767 items, while the data holds one.
  lying[8] = 0xFF;
  lying[9] = 0x7F;
  EXPECT_FALSE(plat::user::dlg::ParseDialogTemplate(lying.data(), lying.size(), &out));
  std::vector<uint8_t> odd = t;
  // Counted from the end: two bytes of creation data size, six for "OK" with its terminator, and
  // two for the ordinal itself. The assertion below catches a change of layout that moves it.
  size_t cls = t.size() - 10;  // the ordinal after 0xFFFF
  ASSERT_EQ(odd[cls], 0x80);
  odd[cls] = 0x99;
  EXPECT_FALSE(plat::user::dlg::ParseDialogTemplate(odd.data(), odd.size(), &out));
}

// A dialog dragged by its caption across a window and off it again leaves the window as the
// window paints itself: every part it uncovered is painted again.
TEST_F(DialogTest, ADialogDraggedAcrossAWindowLeavesNoTrace) {
  HWND frame = Frame(nullptr, 40, 30, 500, 360);
  POINT origin{0, 0};
  ClientToScreen(frame, &origin);
  RECT client;
  GetClientRect(frame, &client);
  // The client area's pixels before the dialog exists are the reference for the comparison at the
  // end.
  std::vector<uint32_t> before = pt::ReadRegion(origin.x, origin.y, client.right, client.bottom);
  HWND dlg = CreateDialogParam(module(), "DLG_FORM", frame, Proc, 0);
  ASSERT_NE(dlg, nullptr);
  // The template has no WS_VISIBLE, so the dialog is still hidden and can be placed over the
  // window before it is first shown.
  SetWindowPos(dlg, nullptr, origin.x + 20, origin.y + 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(dlg, SW_SHOW);
  pt::RunUntilIdle();
  RECT wr;
  GetWindowRect(dlg, &wr);
  // Half a caption height below the top border, so the press lands on the caption and starts a
  // move.
  int cy = wr.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  // Across the window in small steps, then off its right edge: the caption's move loop takes
  // each step when it waits for the mouse.
  const int x0 = wr.left + 40, steps = 24;
  std::vector<std::function<void()>> moves;
  for (int i = 1; i <= steps; ++i)
    moves.push_back([=] { pt::MoveMouse(x0 + 560 * i / steps, cy + 200 * i / steps); });
  // The release repeats the last move's point, since 560 * 24 / 24 is 560, and ends the move loop.
  moves.push_back([=] { pt::MouseUp(x0 + 560, cy + 200); });
  // The moves are queued before the button goes down, because the move loop runs inside
  // RunUntilIdle and takes its input from these steps.
  pt::RunStepsWhenIdle(moves);
  pt::MouseDown(x0, cy);
  pt::RunUntilIdle();
  // All 25 steps, 24 moves and the release, must have been used up; otherwise the drag did not run
  // to its end.
  EXPECT_EQ(pt::StepsLeft(), 0);
  GetWindowRect(dlg, &wr);
  RECT frame_rect;
  GetWindowRect(frame, &frame_rect);
  // The frame spans x from 40 to 540, and the dialog starts 20 pixels into the client area and
  // moves 560 to the right. If it still overlapped the frame, the pixels read next would show the
  // dialog rather than what it left behind.
  ASSERT_GE(wr.left, frame_rect.right);  // the dialog lies clear of the window now
  std::vector<uint32_t> after = pt::ReadRegion(origin.x, origin.y, client.right, client.bottom);
  EXPECT_EQ(after, before);
  DestroyWindow(dlg);
}
