// The standard controls in windows, driven by clicks and keys: what they tell their parent, what
// they ask it (owner drawing, colours), and what they answer to the program's messages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/controls/common.h"
#include "platform/user/wake.h"
#include "support/dialog_layer_fixture.h"

using namespace orbel::test;
namespace pt = plat::testing;

namespace {

// Reduces the logged WM_COMMAND messages to (control id, notification code) pairs in order of
// arrival. WM_COMMAND packs the id in the low word of wParam and the code in the high word. The
// log keeps growing until someone clears it, so a test clears it just before the action whose
// notifications it wants to check.
std::vector<std::pair<WORD, WORD>> Notes() {
  std::vector<std::pair<WORD, WORD>> out;
  for (const Seen& s : Only(WM_COMMAND)) out.push_back({LOWORD(s.wp), HIWORD(s.wp)});
  return out;
}

// The notifications other than focus changes.
std::vector<std::pair<WORD, WORD>> ListNotes() {
  std::vector<std::pair<WORD, WORD>> out;
  for (auto n : Notes())
    if (n.second != LBN_SETFOCUS && n.second != LBN_KILLFOCUS) out.push_back(n);
  return out;
}

struct DrawnItem {
  UINT type, id, action, state;
  RECT rc;
};
// Draw requests outlive a single test because the vector is a function static, so SetUp empties
// it. Child() does not, and a test that counts draws has to clear it itself.
std::vector<DrawnItem>& Drawn() {
  static std::vector<DrawnItem> d;
  return d;
}
// Row height the parent answers with. A fixed-height list asks while it is being created, so a
// test must set this before it creates the list.
UINT g_row_height = 16;

// The parent's side of owner drawing. Setting *handled marks the returned value as the answer;
// other messages leave the flag alone. The structures behind lParam belong to the sender, so the
// draw fields are copied out, not the pointer.
LRESULT OwnerAnswers(HWND, UINT m, WPARAM, LPARAM l, bool* handled) {
  if (m == WM_MEASUREITEM) {
    reinterpret_cast<MEASUREITEMSTRUCT*>(l)->itemHeight = g_row_height;
    *handled = true;
    return TRUE;
  }
  if (m == WM_DRAWITEM) {
    auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(l);
    Drawn().push_back({d->CtlType, d->itemID, d->itemAction, d->itemState, d->rcItem});
    *handled = true;
    return TRUE;
  }
  return 0;
}

}  // namespace

// Fixture for tests that put one or more controls in a parent window, parent_, whose messages are
// recorded. A typical test creates controls with Child(), acts on them through messages or
// simulated input, then reads Notes(), Only() or Drawn().
class ControlsTest : public DialogLayerTest {
 protected:
  void SetUp() override {
    DialogLayerTest::SetUp();
    Drawn().clear();
    g_row_height = 16;
    // Installed before any control exists, because owner-drawn controls may ask for their
    // measurements during creation.
    RecorderAnswer() = OwnerAnswers;
    parent_ = Frame();
  }
  // Creates a visible child of parent_ and returns it settled, with an empty log. Whatever the
  // control sent while being created is gone by then, so a test interested in those messages must
  // call CreateWindowEx itself.
  HWND Child(const char* cls, const char* text, DWORD style, int id, int x, int y, int w, int h) {
    HWND c = CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    // On the platform a new child goes below its older siblings (z-order = creation order).
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Idle first, clear second: the other way round, messages still pending from creation would
    // land in the log that the test is about to read.
    pt::RunUntilIdle();
    Log().clear();
    return c;
  }
  // Converts client coordinates of a control into the screen coordinates that the mouse and pixel
  // helpers take. The origin lies inside the border, if the control has one.
  POINT Screen(HWND w, int x, int y) {
    POINT p{x, y};
    ClientToScreen(w, &p);
    return p;
  }
  HWND parent_ = nullptr;
};

// ---- list boxes ---------------------------------------------------------------------------------

TEST_F(ControlsTest, OwnerDrawnListIsMeasuredOnceAtCreationAndDrawsItsRows) {
  // Differs from the fixture's 16, so reading 20 back shows that the list used this answer.
  g_row_height = 20;
  // Not made through Child(), which would clear the WM_MEASUREITEM that creation sends.
  HWND list = CreateWindowEx(0, "listbox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                                                   LBS_HASSTRINGS | LBS_DISABLENOSCROLL,
                             10, 10, 150, 100, parent_, reinterpret_cast<HMENU>(2), nullptr, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Only(WM_MEASUREITEM).size(), 1u);
  EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 20);
  // An empty list with the focus draws item -1 for its focus rectangle.
  SetFocus(list);
  pt::RunUntilIdle();
  bool minus_one = false;
  // itemID is unsigned, so item -1 arrives as 0xFFFFFFFF.
  for (const DrawnItem& d : Drawn()) minus_one |= d.id == 0xFFFFFFFFu && (d.action & ODA_FOCUS);
  EXPECT_TRUE(minus_one);
  // Without LBS_SORT the rows keep the order of adding: France 0, Germany 1, French Guiana 2.
  for (const char* name : {"France", "Germany", "French Guiana"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  SendMessage(list, LB_SETCURSEL, 1, 0);
  // Drops the draws made so far, leaving those of the pending repaint to be collected by the idle
  // run below.
  Drawn().clear();
  pt::RunUntilIdle();
  EXPECT_EQ(Only(WM_MEASUREITEM).size(), 1u);  // rows added later are not measured
  ASSERT_GE(Drawn().size(), 3u);
  for (const DrawnItem& d : Drawn()) {
    // Skips anything that is not one of the three rows, such as a draw for item -1.
    if (d.id > 2) continue;
    EXPECT_EQ(d.type, static_cast<UINT>(ODT_LISTBOX));
    // The list is not scrolled, so each row starts at its index times the height: row 2 at 40.
    EXPECT_EQ(d.rc.top, static_cast<LONG>(d.id * 20));
    EXPECT_EQ((d.state & ODS_SELECTED) != 0, d.id == 1) << d.id;
  }
}

TEST_F(ControlsTest, OwnerDrawnSelectionMovesRedrawOnlyTheTwoRowsWithOdaSelect) {
  HWND list = Child("listbox", "", LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, 2, 10, 10,
                    150, 100);
  for (const char* n : {"a", "b", "c"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n));
  SendMessage(list, LB_SETCURSEL, 0, 0);
  SetFocus(list);
  // Paints the starting state, row 0 selected and focused, so that after the clear only the key's
  // own draws are left.
  pt::RunUntilIdle();
  Drawn().clear();
  pt::PressKey(VK_DOWN);
  std::vector<std::pair<UINT, UINT>> select;  // (row, selected?)
  for (const DrawnItem& d : Drawn()) {
    EXPECT_NE(d.action, static_cast<UINT>(ODA_DRAWENTIRE));
    // Draws for the focus rectangle carry ODA_FOCUS; they are allowed but not collected.
    if (d.action == ODA_SELECT) select.push_back({d.id, d.state & ODS_SELECTED});
  }
  // The order matters too: row 0 is first drawn without its selection, then row 1 with it.
  EXPECT_EQ(select, (std::vector<std::pair<UINT, UINT>>{{0, 0}, {1, ODS_SELECTED}}));
}

TEST_F(ControlsTest, ListShowsWholeRowsUnlessNoIntegralHeight) {
  HWND fitted = Child("listbox", "", WS_BORDER, 4, 10, 10, 100, 70);
  HWND free = Child("listbox", "", WS_BORDER | LBS_NOINTEGRALHEIGHT, 5, 120, 10, 100, 70);
  int row = static_cast<int>(SendMessage(fitted, LB_GETITEMHEIGHT, 0, 0));
  RECT a, b;
  GetClientRect(fitted, &a);
  GetClientRect(free, &b);
  // A client rectangle starts at 0, so bottom is the height, and it must hold a whole number of
  // rows.
  EXPECT_EQ(a.bottom % row, 0);
  EXPECT_EQ(b.bottom, 68);  // 70 less the border
}

TEST_F(ControlsTest, ListNotifiesTheUsersSelectionButNotTheProgramsOwn) {
  HWND list = Child("listbox", "", WS_BORDER | LBS_NOTIFY | WS_VSCROLL, 2, 10, 10, 150, 100);
  for (const char* n : {"Rome", "Paris", "Rabat", "Oslo"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n));
  SendMessage(list, LB_SETCURSEL, 2, 0);
  // Starting from -1 searches from the top. The match is by prefix and ignores case, so "pa" finds
  // "Paris" at index 1 and selects it.
  EXPECT_EQ(SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("pa")), 1);
  // Gives a notification that was merely queued the chance to show up before the log is declared
  // empty.
  pt::RunUntilIdle();
  EXPECT_TRUE(ListNotes().empty());
  int row = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  // Middle of the fourth row, counted from an unscrolled top: with rows of 16 this is 48 + 8 = 56.
  POINT p = Screen(list, 20, row * 3 + row / 2);  // on "Oslo"
  pt::Click(p.x, p.y);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
  // The click also gives the list the focus, which is why ListNotes() is used here and not
  // Notes().
  EXPECT_EQ(ListNotes(), (std::vector<std::pair<WORD, WORD>>{{2, LBN_SELCHANGE}}));
  Log().clear();
  pt::PressKey(VK_UP);
  pt::PressKey(VK_HOME);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
  // Up goes from 3 to 2 and Home from 2 to 0, and each move is told once.
  EXPECT_EQ(ListNotes(), (std::vector<std::pair<WORD, WORD>>{{2, LBN_SELCHANGE}, {2, LBN_SELCHANGE}}));
  Log().clear();
  pt::PressKey(VK_HOME);  // no change, no notification
  EXPECT_TRUE(ListNotes().empty());
  // Without the pause, the first press of the double click could pair with the earlier click at
  // the same point.
  pt::AdvanceClock(1000);  // long after the last click
  pt::DoubleClick(p.x, p.y);
  auto notes = ListNotes();
  ASSERT_FALSE(notes.empty());
  // Only the last note is fixed: the selection stands at 0, so the first press on "Oslo" may
  // report a change of selection before the double click.
  EXPECT_EQ(notes.back(), (std::pair<WORD, WORD>{2, LBN_DBLCLK}));
}

TEST_F(ControlsTest, ListMessagesAnswerAsThePlatform) {
  HWND list = Child("listbox", "", LBS_NOTIFY, 9, 10, 10, 150, 60);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("alpha")), 0);
  // Inserting at 0 pushes "alpha" down to index 1, so the item data set next belongs to "alpha".
  EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zero")), 0);
  EXPECT_EQ(SendMessage(list, LB_SETITEMDATA, 1, 1234), LB_OKAY);
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 1234);
  EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 1, 0), 5);
  char buf[16];
  // The result is the length without the terminating NUL, although the NUL is written as well.
  EXPECT_EQ(SendMessage(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buf)), 4);
  EXPECT_STREQ(buf, "zero");
  // Only indexes 0 and 1 exist, so 5 is an error.
  EXPECT_EQ(SendMessage(list, LB_GETTEXT, 5, reinterpret_cast<LPARAM>(buf)), LB_ERR);
  // Exact means the whole string has to match, but case still does not count.
  EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ALPHA")), 1);
  RECT r;
  EXPECT_EQ(SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)), 1);
  // With no border and no scrolling, row 1 starts one row height down.
  EXPECT_EQ(r.top, SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  // Deleting returns the number of items left, here 1.
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 1);
  // "alpha" has moved up to index 0 and has kept its data.
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 0, 0), 1234);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
  // LBS_NOTIFY is set, yet none of the messages above made the list notify its parent.
  EXPECT_TRUE(Notes().empty());
}

TEST_F(ControlsTest, ListScrollsWithItsBarAndKeepsTheSelectionInView) {
  HWND list = Child("listbox", "", WS_VSCROLL | LBS_NOTIFY | LBS_DISABLENOSCROLL, 3, 10, 10, 150, 64);
  int row = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  // Whole rows that fit, rounded down: rows of 16 give 4. The checks below are written in terms of
  // this, so they do not depend on the font's height.
  int visible = 64 / row;
  for (int i = 0; i < 20; ++i) {
    std::string s = "row " + std::to_string(i);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
  }
  SCROLLINFO si{sizeof si, SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &si));
  // The range runs over indexes, so its end is the last row, 19, and not the count of 20.
  EXPECT_EQ(si.nMax, 19);
  EXPECT_EQ(si.nPage, static_cast<UINT>(visible));
  SendMessage(list, LB_SETCURSEL, 12, 0);
  int top = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
  EXPECT_LE(top, 12);
  // Together with the check above, row 12 must lie within top to top + visible - 1.
  EXPECT_GT(top + visible, 12);
  SendMessage(list, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
  SendMessage(list, WM_VSCROLL, SB_BOTTOM, 0);
  // The bottom is reached when the last row is the last one visible: with 4 visible rows, the top
  // index is 16.
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 20 - visible);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 20 - visible);
}

// ---- edits ----------------------------------------------------------------------------------------

TEST_F(ControlsTest, EditTakesTypingUpToItsLimitAndTellsItsParent) {
  HWND edit = Child("edit", "", WS_BORDER | ES_AUTOHSCROLL, 502, 10, 10, 150, 20);
  SendMessage(edit, EM_LIMITTEXT, 4, 0);
  // The click gives the edit the focus, and the typed text goes to whichever window has it.
  pt::Click(Screen(edit, 5, 5).x, Screen(edit, 5, 5).y);
  EXPECT_EQ(GetFocus(), edit);
  pt::TypeText("abcdef");
  char buf[16];
  GetWindowText(edit, buf, sizeof buf);
  EXPECT_STREQ(buf, "abcd");
  // Counts just two codes, so focus and other notifications do not disturb the totals.
  int changes = 0, maxed = 0;
  for (auto [id, code] : Notes()) {
    EXPECT_EQ(id, 502);
    changes += code == EN_CHANGE;
    maxed += code == EN_MAXTEXT;
  }
  // Each accepted character, a to d, reports one change; each refused one, e and f, reports that
  // the limit is reached.
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(maxed, 2);
  EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
  // Backspace leaves "abc", Home puts the caret at 0, and so Shift+End selects from 0 to 3.
  pt::PressKey(VK_BACK);
  pt::PressKey(VK_HOME);
  pt::PressKey(VK_END, true);  // Shift+End selects to the end
  DWORD a = 0, b = 0;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, 3u);
  // Puts "abc" on the clipboard and empties the edit. The first paste brings back three
  // characters, and the second has room for just one more.
  SendMessage(edit, WM_CUT, 0, 0);
  EXPECT_EQ(GetWindowTextLength(edit), 0);
  SendMessage(edit, WM_PASTE, 0, 0);
  SendMessage(edit, WM_PASTE, 0, 0);
  GetWindowText(edit, buf, sizeof buf);
  EXPECT_STREQ(buf, "abca");  // the limit holds for pasting too
}

TEST_F(ControlsTest, MultiLineEditGivesItsLinesThroughEmGetLine) {
  HWND edit = Child("edit", "", WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL, 1050, 10, 10,
                    200, 80);
  // Offsets count CR and LF as one character each: "first line" is 0 to 9, "second" starts at 12,
  // "third" starts at 20, and the total is 25.
  SetWindowText(edit, "first line\r\nsecond\r\nthird");
  EXPECT_TRUE(Notes().empty());  // a multi-line edit does not report the program's own text
  EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 3);
  char buf[32];
  // The fill shows up any byte written beyond the characters asked for.
  std::memset(buf, 'x', sizeof buf);
  // EM_GETLINE reads the buffer's capacity from its first WORD, so it must be stored there before
  // every call; the returned text then overwrites it.
  WORD size = 4;
  std::memcpy(buf, &size, sizeof size);
  EXPECT_EQ(SendMessage(edit, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buf)), 4);
  EXPECT_EQ(std::string(buf, 5), "secox");  // four characters, no NUL
  size = sizeof buf;
  std::memcpy(buf, &size, sizeof size);
  EXPECT_EQ(SendMessage(edit, EM_GETLINE, 0, reinterpret_cast<LPARAM>(buf)), 10);
  EXPECT_EQ(std::string(buf, 10), "first line");
  EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 2, 0), 20);
  // Takes a character index, not a line number: 20 lies in "third", which has five characters.
  EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 20, 0), 5);
  EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, 13, 0), 1);
  EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0), 25);
}

TEST_F(ControlsTest, ReadOnlyOrDisabledEditAsksForStaticColours) {
  HWND edit = Child("edit", "text", WS_BORDER, 7, 10, 10, 100, 20);
  // Forces one paint and returns the colour questions it caused. UpdateWindow paints before it
  // returns, so nothing has to be pumped, and clearing the log first keeps out earlier paints.
  auto colour_messages = [&] {
    Log().clear();
    InvalidateRect(edit, nullptr, TRUE);
    UpdateWindow(edit);
    std::vector<UINT> out;
    for (const Seen& s : Log())
      if (s.msg >= WM_CTLCOLORMSGBOX && s.msg <= WM_CTLCOLORSTATIC) out.push_back(s.msg);
    return out;
  };
  EXPECT_EQ(colour_messages(), std::vector<UINT>{WM_CTLCOLOREDIT});
  SendMessage(edit, EM_SETREADONLY, TRUE, 0);
  EXPECT_EQ(colour_messages(), std::vector<UINT>{WM_CTLCOLORSTATIC});
  // Read-only is taken back before disabling, so the static colour below can come only from the
  // disabled state.
  SendMessage(edit, EM_SETREADONLY, FALSE, 0);
  EnableWindow(edit, FALSE);
  EXPECT_EQ(colour_messages(), std::vector<UINT>{WM_CTLCOLORSTATIC});
  // The 16-bit profile asks with the one WM_CTLCOLOR: the handle in the low word (its handles fit
  // one), the kind in the high word.
  plat::controls::UseWin16ColourMessage(true);
  Log().clear();
  InvalidateRect(edit, nullptr, TRUE);
  UpdateWindow(edit);
  // The switch takes no window, so it is not limited to this edit. It is turned back before the
  // ASSERT, which leaves the test on failure and would otherwise carry the setting into later
  // tests.
  plat::controls::UseWin16ColourMessage(false);
  auto old = Only(WM_CTLCOLOR);
  ASSERT_EQ(old.size(), 1u);
  EXPECT_EQ(old[0].lp, MAKELPARAM(LOWORD(reinterpret_cast<uintptr_t>(edit)), plat::controls::kStatic));
}

// ---- buttons and statics ---------------------------------------------------------------------------

TEST_F(ControlsTest, PushButtonClickSendsBnClickedOnlyWhenReleasedOverIt) {
  HWND b = Child("button", "Go", BS_PUSHBUTTON, 7, 10, 10, 80, 24);
  POINT in = Screen(b, 40, 12);
  pt::Click(in.x, in.y);
  EXPECT_EQ(Notes(), (std::vector<std::pair<WORD, WORD>>{{7, BN_CLICKED}}));
  // A control's WM_COMMAND carries its window handle in lParam, which tells it apart from other
  // senders with the same id.
  EXPECT_EQ(Only(WM_COMMAND)[0].lp, reinterpret_cast<LPARAM>(b));
  Log().clear();
  // The button is 80 by 24, so the release point lies well outside it.
  pt::Drag(in.x, in.y, in.x + 200, in.y + 100);  // released outside: no click
  EXPECT_TRUE(Notes().empty());
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
  SetFocus(b);
  pt::PressKey(VK_SPACE);
  EXPECT_EQ(Notes(), (std::vector<std::pair<WORD, WORD>>{{7, BN_CLICKED}}));
}

TEST_F(ControlsTest, PushButtonsHaveTheRaisedLookAndTheDefaultOneItsFrame) {
  HWND plain = Child("button", "", BS_PUSHBUTTON, 1, 10, 10, 60, 24);
  HWND def = Child("button", "", BS_DEFPUSHBUTTON, 2, 100, 10, 60, 24);
  pt::RunUntilIdle();
  // A COLORREF keeps red in its lowest byte, while the pixel helpers use 0xRRGGBB. Pure red,
  // 0x0000FF as a COLORREF, becomes 0xFF0000.
  auto rgb = [](COLORREF c) { return static_cast<uint32_t>(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c)); };
  POINT p = Screen(plain, 0, 0), q = Screen(def, 0, 0);
  EXPECT_EQ(pt::Pixel(p.x, p.y), rgb(GetSysColor(COLOR_3DHILIGHT)));
  // The button is 60 by 24, so (59, 23) is its last pixel. The dark outer edge is there, and the
  // lighter shadow is one pixel further in.
  EXPECT_EQ(pt::Pixel(p.x + 59, p.y + 23), rgb(GetSysColor(COLOR_3DDKSHADOW)));
  EXPECT_EQ(pt::Pixel(p.x + 58, p.y + 22), rgb(GetSysColor(COLOR_3DSHADOW)));
  EXPECT_EQ(pt::Pixel(p.x + 30, p.y + 12), rgb(GetSysColor(COLOR_BTNFACE)));
  EXPECT_EQ(pt::Pixel(q.x, q.y), rgb(GetSysColor(COLOR_WINDOWFRAME)));
  // The frame takes the outermost pixel of the default button, so its raised edge starts one pixel
  // further in.
  EXPECT_EQ(pt::Pixel(q.x + 1, q.y + 1), rgb(GetSysColor(COLOR_3DHILIGHT)));
  // Pressed, the edges turn the other way.
  POINT in = Screen(plain, 30, 12);
  pt::MouseDown(in.x, in.y);
  EXPECT_EQ(pt::Pixel(p.x, p.y), rgb(GetSysColor(COLOR_3DDKSHADOW)));
  pt::MouseUp(in.x, in.y);
  EXPECT_EQ(pt::Pixel(p.x, p.y), rgb(GetSysColor(COLOR_3DHILIGHT)));
}

TEST_F(ControlsTest, OwnerDrawButtonGetsDrawItemWithItsStates) {
  HWND b = Child("button", "", BS_OWNERDRAW, 29, 10, 10, 32, 32);
  InvalidateRect(b, nullptr, TRUE);
  pt::RunUntilIdle();
  ASSERT_FALSE(Drawn().empty());
  EXPECT_EQ(Drawn().back().type, static_cast<UINT>(ODT_BUTTON));
  EXPECT_EQ(Drawn().back().action, static_cast<UINT>(ODA_DRAWENTIRE));
  Drawn().clear();
  POINT in = Screen(b, 16, 16);
  pt::MouseDown(in.x, in.y);
  bool pressed_selected = false, focus = false;
  // Taking the focus and going down are told by separate draw requests, each with its own action
  // and matching state bit.
  for (const DrawnItem& d : Drawn()) {
    pressed_selected |= d.action == ODA_SELECT && (d.state & ODS_SELECTED);
    focus |= d.action == ODA_FOCUS && (d.state & ODS_FOCUS);
  }
  pt::MouseUp(in.x, in.y);
  EXPECT_TRUE(pressed_selected);
  EXPECT_TRUE(focus);
  EXPECT_FALSE(Drawn().back().state & ODS_SELECTED);
  EnableWindow(b, FALSE);
  // Cleared after disabling, so the disabled look has to come from the repaint done in the idle
  // run.
  Drawn().clear();
  pt::RunUntilIdle();
  ASSERT_FALSE(Drawn().empty());
  EXPECT_TRUE(Drawn().back().state & ODS_DISABLED);
  EnableWindow(b, TRUE);
  Log().clear();
  pt::DoubleClick(in.x, in.y);
  auto notes = Notes();
  // Plain clicks may be reported as well, so the double click is looked for anywhere in the list.
  EXPECT_NE(std::find(notes.begin(), notes.end(), std::pair<WORD, WORD>{29, BN_DOUBLECLICKED}), notes.end());
}

TEST_F(ControlsTest, CheckBoxesAndRadioButtonsKeepTheirChecks) {
  HWND check = Child("button", "Sound", BS_AUTOCHECKBOX | WS_GROUP, 1053, 10, 10, 100, 16);
  // WS_GROUP starts a new group here. The next button lacks the style and so belongs to the same
  // group, which is what lets a click on it uncheck this one.
  HWND r1 = Child("button", "A", BS_AUTORADIOBUTTON | WS_GROUP, 1040, 10, 30, 100, 16);
  HWND r2 = Child("button", "B", BS_AUTORADIOBUTTON, 1041, 10, 50, 100, 16);
  POINT c = Screen(check, 5, 8);
  pt::Click(c.x, c.y);
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  pt::Click(c.x, c.y);
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  // Sets up the first button by message, so that the click on the second has a check to take away.
  SendMessage(r1, BM_SETCHECK, BST_CHECKED, 0);
  POINT p2 = Screen(r2, 5, 8);
  pt::Click(p2.x, p2.y);
  EXPECT_EQ(SendMessage(r1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessage(r2, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessage(r2, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_RADIOBUTTON);
}

TEST_F(ControlsTest, StaticWithoutNotifyLetsTheMouseThrough) {
  HWND plain = Child("static", "label", SS_LEFT, 1001, 10, 10, 100, 20);
  HWND notify = Child("static", "link", SS_LEFT | SS_NOTIFY, 1002, 10, 40, 100, 20);
  // The point (0, 0) is not over the control; the answer depends on the style alone.
  EXPECT_EQ(SendMessage(plain, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
  EXPECT_EQ(SendMessage(notify, WM_NCHITTEST, 0, 0), HTCLIENT);
  POINT p = Screen(plain, 5, 5);
  pt::Click(p.x, p.y);
  // The press went to the parent beneath.
  bool parent_pressed = false;
  for (const Seen& s : Only(WM_LBUTTONDOWN)) parent_pressed |= s.hwnd == parent_;
  EXPECT_TRUE(parent_pressed);
  Log().clear();
  POINT q = Screen(notify, 5, 5);
  pt::Click(q.x, q.y);
  EXPECT_EQ(Notes(), (std::vector<std::pair<WORD, WORD>>{{1002, STN_CLICKED}}));
}

// ---- scroll bars ----------------------------------------------------------------------------------

TEST_F(ControlsTest, ScrollBarControlSendsItsCodesToTheParent) {
  HWND bar = Child("scrollbar", "", SBS_VERT, 200, 300, 10, 16, 160);
  SetScrollRange(bar, SB_CTL, 0, 10, FALSE);
  // The result is the previous position, 0, not the one that was set.
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 99, FALSE), 0);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 10);  // kept inside the range
  SetScrollPos(bar, SB_CTL, 5, FALSE);
  // Returns the scroll codes logged since the last call and clears the log, so each step below
  // sees only its own. It also checks that lParam names the bar, which marks the message as coming
  // from a control and not from a window's own scroll bar.
  auto codes = [&] {
    std::vector<WORD> out;
    for (const Seen& s : Only(WM_VSCROLL)) {
      EXPECT_EQ(s.lp, reinterpret_cast<LPARAM>(bar));
      out.push_back(LOWORD(s.wp));
    }
    Log().clear();
    return out;
  };
  POINT down_arrow = Screen(bar, 8, 160 - 8);
  pt::Click(down_arrow.x, down_arrow.y);
  EXPECT_EQ(codes(), (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL}));
  POINT up_arrow = Screen(bar, 8, 8);
  {
    // Held for a second: the button comes up from a wake source on the virtual clock, since the
    // bar's own loop runs the clock while it repeats.
    uint64_t due = pt::Now() + 1000;
    bool released = false;
    // The first function gives the time the source is next due, the second runs when it is
    // reached. Once released, UINT64_MAX leaves nothing more to wait for.
    int id = plat::user::AddWakeSource({[&] { return released ? UINT64_MAX : due; },
                                        [&](uint64_t) {
                                          released = true;
                                          // Automatic running is off around the release so that
                                          // the event is only queued, for the bar's loop, already
                                          // running, to pick up.
                                          pt::SetAutoRun(false);
                                          pt::MouseUp(up_arrow.x, up_arrow.y);
                                          pt::SetAutoRun(true);
                                        }});
    pt::MouseDown(up_arrow.x, up_arrow.y);
    // The source's functions refer to due and released by reference, so it has to be removed
    // before this block ends.
    plat::user::RemoveWakeSource(id);
    EXPECT_TRUE(released);
  }
  auto held = codes();
  // The number of repeats depends on the repeat timing, so only a minimum and the two ends are
  // checked.
  ASSERT_GE(held.size(), 4u);
  EXPECT_EQ(held.front(), SB_LINEUP);
  EXPECT_EQ(held.back(), SB_ENDSCROLL);
  // Position 5 of 0 to 10 puts the thumb near the middle, because nobody has moved it: the bar
  // only reports, and setting the position is left to the parent. So 140 lies in the shaft between
  // the thumb and the lower arrow.
  POINT page_below = Screen(bar, 8, 140);
  pt::Click(page_below.x, page_below.y);
  EXPECT_EQ(codes(), (std::vector<WORD>{SB_PAGEDOWN, SB_ENDSCROLL}));
  // The thumb follows a drag and ends with SB_THUMBPOSITION.
  SCROLLINFO si{sizeof si, SIF_PAGE, 0, 0, 2};
  SetScrollInfo(bar, SB_CTL, &si, TRUE);
  // Brings the thumb up against the top arrow, so a point 5 pixels below that 16-pixel arrow is on
  // it.
  SetScrollPos(bar, SB_CTL, 0, TRUE);
  POINT thumb = Screen(bar, 8, 16 + 5);
  // The whole drag is queued first: the bar's loop takes it as it comes.
  pt::SetAutoRun(false);
  pt::MouseDown(thumb.x, thumb.y);
  for (int dy = 10; dy <= 60; dy += 10) pt::MoveMouse(thumb.x, thumb.y + dy);
  pt::MouseUp(thumb.x, thumb.y + 60);
  pt::SetAutoRun(true);
  pt::RunUntilIdle();
  auto dragged = codes();
  ASSERT_GE(dragged.size(), 3u);
  EXPECT_EQ(dragged[0], SB_THUMBTRACK);
  // The final position comes just before the code that closes every scroll action.
  EXPECT_EQ(dragged[dragged.size() - 2], SB_THUMBPOSITION);
  EXPECT_EQ(dragged.back(), SB_ENDSCROLL);
}

TEST_F(ControlsTest, WindowScrollBarInfoIsClampedToRangeAndPage) {
  HWND w = CreateWindowEx(0, "Recorder", "bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL, 100, 100, 200, 200,
                          nullptr, nullptr, nullptr, nullptr);
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 500};
  // The last position leaves a full page in view: 99 - 10 + 1 = 90. The 500 is cut to that, and
  // the call returns the position actually set.
  EXPECT_EQ(SetScrollInfo(w, SB_VERT, &si, TRUE), 90);
  SCROLLINFO out{sizeof out, SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &out));
  EXPECT_EQ(out.nMax, 99);
  EXPECT_EQ(out.nPage, 10u);
  EXPECT_EQ(out.nPos, 90);
  // Nothing left to scroll: the bar goes away.
  SCROLLINFO none{sizeof none, SIF_RANGE, 0, 0};
  // Only the range is given, so the page of 10 stays and is larger than the range of 0 to 0.
  SetScrollInfo(w, SB_VERT, &none, TRUE);
  EXPECT_FALSE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
  // A handle that names no window gives position 0.
  EXPECT_EQ(GetScrollPos(reinterpret_cast<HWND>(uintptr_t{0x55}), SB_VERT), 0);
}

// ---- combo boxes ----------------------------------------------------------------------------------

// A drop-down list: a click opens it, a click on a row chooses it; F4, Alt+Down and the arrows
// work from the keyboard; only the user's choices are told to the parent.
TEST_F(ControlsTest, DropDownListOpensChoosesAndTellsItsParent) {
  // The height of 120 covers the field and the dropped list together, not the closed control.
  HWND combo = Child("combobox", "", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, 1136, 20, 20, 120, 120);
  RECT wr;
  GetWindowRect(combo, &wr);
  // Index -1 asks for the height of the field; index 0, used further down, asks for that of a list
  // row.
  int field = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  EXPECT_EQ(wr.bottom - wr.top, field);  // the field alone; the rest is the list's room
  for (const char* s : {"pins", "Cities", "maps"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  char text[32];
  SendMessage(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Cities");  // sorted without regard to case
  // With the order Cities, maps, pins this chooses "pins", so picking the first row later is a
  // real change.
  EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("MAPS")), 1);
  EXPECT_TRUE(Notes().empty());  // the program's own choice is not told

  // Click: the list drops with CBN_DROPDOWN; a click on its first row chooses it and closes it.
  POINT p = Screen(combo, 10, field / 2);
  pt::Click(p.x, p.y);
  ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  RECT list;
  SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
  int row = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
  EXPECT_EQ(list.top, wr.bottom);
  // Three rows and a one-pixel border above and below: with rows of 16, 50 pixels.
  EXPECT_EQ(list.bottom - list.top, 3 * row + 2);
  // Skips the border and aims at the middle of the first row.
  pt::Click(list.left + 10, list.top + 1 + row / 2);
  EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
  // The list is already closed when the parent hears of the new selection, and the focus comes
  // before the drop.
  EXPECT_EQ(Notes(), (std::vector<std::pair<WORD, WORD>>{{1136, CBN_SETFOCUS},
                                                           {1136, CBN_DROPDOWN},
                                                           {1136, CBN_SELENDOK},
                                                           {1136, CBN_CLOSEUP},
                                                           {1136, CBN_SELCHANGE}}));
  GetWindowText(combo, text, sizeof text);
  EXPECT_STREQ(text, "Cities");

  // A click outside closes the list and keeps the choice.
  Log().clear();
  pt::Click(p.x, p.y);
  ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  pt::Click(wr.right + 150, wr.bottom + 150);
  EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);

  // The keyboard: Down changes the choice at once; F4 opens, Down moves in the list, Return keeps
  // it; Alt+Down opens and Escape goes back to the choice from before.
  Log().clear();
  // Works on the closed list: the choice goes from "Cities" to "maps".
  pt::PressKey(VK_DOWN);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
  pt::PressKey(VK_F4);
  EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  pt::PressKey(VK_DOWN);
  pt::PressKey(VK_RETURN);
  EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
  // The last flag holds Alt.
  pt::PressKey(VK_DOWN, false, false, true);
  EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  // Moves to row 1 inside the list, so that Escape has something to undo.
  pt::PressKey(VK_UP);
  pt::PressKey(VK_ESCAPE);
  EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
  int changes = 0;
  for (auto n : Notes()) changes += n.second == CBN_SELCHANGE;
  // One change for the first Down and one for the row kept with Return. The move that Escape takes
  // back adds none.
  EXPECT_EQ(changes, 2);
}

// The font a program gives a combo box or a static is the one it draws and answers with.
TEST_F(ControlsTest, ComboAndStaticRedrawInTheFontTheyAreGiven) {
  HWND combo = Child("combobox", "", CBS_DROPDOWNLIST, 1137, 20, 20, 160, 100);
  HWND label = Child("static", "Wide Wide", SS_LEFT, 1088, 20, 80, 200, 40);
  SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Wide Wide"));
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  pt::RunUntilIdle();
  // Counts black pixels inside the control as a measure of how much text is drawn. The inset keeps
  // borders out and leaves 26 pixels at the right for the combo's arrow. The rectangle is read
  // afresh on each call, so a control that has grown is counted at its new size.
  auto ink = [](HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return pt::CountPixels(r.left + 4, r.top + 3, r.right - r.left - 30, r.bottom - r.top - 6, 0x000000);
  };
  // Measured before the font changes, as the baseline for the comparisons below.
  int combo_small = ink(combo), label_small = ink(label);
  // A negative height asks for the character height itself, here 24 pixels.
  HFONT big = CreateFont(-24, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  for (HWND w : {combo, label}) {
    SendMessage(w, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(w, WM_GETFONT, 0, 0)), big);
  }
  pt::RunUntilIdle();
  EXPECT_GT(ink(combo), combo_small * 2);
  EXPECT_GT(ink(label), label_small * 2);
  RECT wr;
  GetWindowRect(combo, &wr);
  EXPECT_GT(wr.bottom - wr.top, 24);  // the field grew with its font
  // The controls go first, because they still hold the font that is deleted after them.
  DestroyWindow(combo);
  DestroyWindow(label);
  DeleteObject(big);
}
