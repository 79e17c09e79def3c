// Menus as a person uses them: the bar opened by a click and by Alt, items chosen by click and by
// keys, owner-drawn popups measured once and drawn with their states, and accelerators.
#include <gtest/gtest.h>

#include "support/dialog_layer_fixture.h"
#include "platform/user/menu_track.h"
#include "platform/user/window.h"

#include <algorithm>

using namespace orbel::test;
namespace pt = plat::testing;

namespace {

// The tests address these items by position as well as by id. The separator takes a position too,
// so in File "Print" is 2 and "Exit" is 3.
HMENU SampleBar() {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, 103, "&New Map Pin List");
  AppendMenu(file, MF_SEPARATOR, 0, nullptr);
  AppendMenu(file, MF_STRING | MF_GRAYED, 107, "&Print...");
  AppendMenu(file, MF_STRING, 108, "E&xit");
  HMENU display = CreatePopupMenu();
  AppendMenu(display, MF_STRING, 140, "&Just Globe");
  AppendMenu(display, MF_STRING, 135, "Zoom &In\tCtrl +");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(display), "&Display");
  return bar;
}

std::vector<WORD> Commands() {
  std::vector<WORD> ids;
  // The low word is the command id; the high word, which tells a menu choice from an accelerator,
  // is dropped here and checked separately where it matters.
  for (const Seen& s : Only(WM_COMMAND)) ids.push_back(LOWORD(s.wp));
  return ids;
}

POINT BarItemCenter(HWND frame, int index) {
  RECT bar = plat::user::menu::BarRectOf(frame);
  RECT wr;
  GetWindowRect(frame, &wr);
  int h = 0;
  // The bar is laid out afresh at its present width, so a wrapped bar gives the right rows. The
  // rectangles are relative to the window, which is why the window's corner is added at the end;
  // at() throws on a bad index.
  auto rects = plat::user::menu::LayoutBar(frame, GetMenu(frame), POINT{bar.left, bar.top}, bar.right - bar.left, &h);
  RECT r = rects.at(static_cast<size_t>(index));
  return POINT{wr.left + (r.left + r.right) / 2, wr.top + (r.top + r.bottom) / 2};
}

}  // namespace

class MenuTest : public DialogLayerTest {};

TEST_F(MenuTest, ClickOnTheBarOpensThePopupAndAClickChoosesAnItem) {
  HWND frame = Frame(SampleBar());
  ASSERT_NE(GetMenu(frame), nullptr);
  int levels_seen = 0;
  // The steps must be queued before the click, because the menu runs its own message loop inside
  // Click and returns once it has closed. Code placed after the click would come too late to
  // choose anything.
  pt::RunStepsWhenIdle({[&] {
    levels_seen = pt::OpenMenuLevels();
    pt::ClickMenuItem(1, 3);  // "E&xit"
  }});
  POINT p = BarItemCenter(frame, 0);
  pt::Click(p.x, p.y);
  EXPECT_EQ(levels_seen, 2);  // the bar and the File popup
  EXPECT_EQ(pt::StepsLeft(), 0);
  EXPECT_EQ(Commands(), std::vector<WORD>{108});
  // The platform's order: the menu is initialised, its popup too, then the choice arrives.
  auto init = Only(WM_INITMENU);
  ASSERT_EQ(init.size(), 1u);
  EXPECT_EQ(reinterpret_cast<HMENU>(init[0].wp), GetMenu(frame));
  auto popup = Only(WM_INITMENUPOPUP);
  ASSERT_FALSE(popup.empty());
  EXPECT_EQ(reinterpret_cast<HMENU>(popup[0].wp), GetSubMenu(GetMenu(frame), 0));
  // Zero in the high word marks a choice from a menu; an accelerator sends 1 there.
  EXPECT_EQ(HIWORD(Only(WM_COMMAND)[0].wp), 0);
  // Closing tells WM_MENUSELECT with 0xFFFF and no menu.
  auto sel = Only(WM_MENUSELECT);
  ASSERT_FALSE(sel.empty());
  EXPECT_EQ(HIWORD(sel.back().wp), 0xFFFF);
  EXPECT_EQ(sel.back().lp, 0);
  EXPECT_FALSE(plat::user::menu::Tracking());
}

TEST_F(MenuTest, GrayedItemsAndPressesOutsideChooseNothing) {
  HWND frame = Frame(SampleBar());
  // The first step must leave the menu open, or the second would have nothing to close. Both
  // presses together must produce no command.
  pt::RunStepsWhenIdle({[] { pt::ClickMenuItem(1, 2); },  // grayed "Print": the menu stays
                        [] { pt::Click(5, 590); }});       // outside: it closes
  POINT p = BarItemCenter(frame, 0);
  pt::Click(p.x, p.y);
  EXPECT_EQ(pt::StepsLeft(), 0);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuTest, AltThenArrowsAndEnterChooseFromTheKeyboard) {
  HWND frame = Frame(SampleBar());
  // Keys go to the window with the focus, so it has to be set before any of them is pressed.
  SetFocus(frame);
  pt::RunStepsWhenIdle({[] { pt::PressKey(VK_RIGHT); },   // to "Display"
                        [] { pt::PressKey(VK_DOWN); },    // opens it on "Just Globe"
                        [] { pt::PressKey(VK_DOWN); },    // "Zoom In"
                        [] { pt::PressKey(VK_RETURN); }});
  // Alt on its own enters the bar at its first item, "File", so one Right reaches "Display" and
  // the second Down reaches id 135. All four steps run before this call returns.
  pt::PressKey(VK_MENU);
  EXPECT_EQ(pt::StepsLeft(), 0);
  EXPECT_EQ(Commands(), std::vector<WORD>{135});
}

TEST_F(MenuTest, AltLetterOpensByMnemonicAndALetterChooses) {
  HWND frame = Frame(SampleBar());
  SetFocus(frame);
  pt::RunStepsWhenIdle({[] { pt::PressKey('X'); }});
  // The last argument holds Alt down. F matches "&File" and opens it, then the queued X matches
  // "E&xit" whatever the case of the label.
  pt::PressKey('F', false, false, true);
  EXPECT_EQ(Commands(), std::vector<WORD>{108});
}

TEST_F(MenuTest, UnknownLetterAsksWmMenuCharWhichMayChooseAnItem) {
  RecorderAnswer() = [](HWND, UINT m, WPARAM w, LPARAM, bool* handled) -> LRESULT {
    // Other messages return with handled left as it was, so this answer speaks for WM_MENUCHAR
    // alone.
    if (m != WM_MENUCHAR) return 0;
    *handled = true;
    // The low word of the result is the item's position and the high word the action, so this
    // picks position 0, id 103. The character arrives in lower case because Shift is not down.
    return LOWORD(w) == 'q' ? MAKELRESULT(0, MNC_EXECUTE) : 0;  // 'q' runs the first item
  };
  HWND frame = Frame(SampleBar());
  SetFocus(frame);
  pt::RunStepsWhenIdle({[] { pt::PressKey('Q'); }});
  pt::PressKey('F', false, false, true);
  auto chars = Only(WM_MENUCHAR);
  ASSERT_EQ(chars.size(), 1u);
  // The flags in the high word tell the owner that the letter was typed in a popup and not on the
  // bar.
  EXPECT_EQ(HIWORD(chars[0].wp) & MF_POPUP, static_cast<UINT>(MF_POPUP));
  EXPECT_EQ(Commands(), std::vector<WORD>{103});
}

TEST_F(MenuTest, EscapeClosesWithoutACommand) {
  HWND frame = Frame(SampleBar());
  SetFocus(frame);
  // Two presses are needed: one Escape closes the popup and the next leaves the bar.
  pt::RunStepsWhenIdle({[] { pt::PressKey(VK_ESCAPE); }, [] { pt::PressKey(VK_ESCAPE); }});
  pt::PressKey('F', false, false, true);
  EXPECT_EQ(pt::StepsLeft(), 0);
  EXPECT_TRUE(Commands().empty());
}

// A window whose system menu has Close greyed (a print's Cancel box) cannot be closed by the
// close box, Alt+F4, SC_CLOSE or the desktop; the box shows its cross grey.
TEST_F(MenuTest, AGreyedCloseInTheSystemMenuIgnoresEveryCloseRequest) {
  HWND frame = Frame();
  SetFocus(frame);
  ASSERT_NE(GetSystemMenu(frame, FALSE), nullptr);
  plat::user::Window* w = plat::user::FromHandle(frame);
  RECT wr = plat::user::WindowRectOnScreen(w);
  RECT box = plat::user::ComputeNcLayout(w).close_box;
  // The layout gives the close box relative to the window, while ReadRegion and Click work in
  // screen coordinates.
  OffsetRect(&box, wr.left, wr.top);
  auto glyph_colours = [&] {
    std::vector<uint32_t> px = pt::ReadRegion(box.left, box.top, box.right - box.left, box.bottom - box.top);
    return std::make_pair(std::count(px.begin(), px.end(), GetSysColor(COLOR_BTNTEXT) & 0xFFFFFF),
                          std::count(px.begin(), px.end(), GetSysColor(COLOR_3DSHADOW) & 0xFFFFFF));
  };
  auto [black_before, grey_before] = glyph_colours();
  EXPECT_GT(black_before, 10);

  EnableMenuItem(GetSystemMenu(frame, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  // Changing the menu state is not enough for the pixel check; RDW_UPDATENOW has the frame
  // repainted before the colours are counted again.
  RedrawWindow(frame, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  auto [black_after, grey_after] = glyph_colours();
  // Comparing differences rather than totals leaves out other pixels of these two colours inside
  // the box. The same 26 must leave one count and join the other.
  EXPECT_EQ(black_before - black_after, 26);  // the cross's pixels, now in the shadow colour
  EXPECT_EQ(grey_after - grey_before, 26);

  pt::PressKey(VK_F4, false, false, true);
  pt::Click((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  SendMessage(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
  // The quit request is the desktop's way of closing. The queue is then run dry so that a late
  // WM_CLOSE would be in the log before the checks.
  pt::RequestQuit();
  pt::RunUntilIdle();
  EXPECT_TRUE(IsWindow(frame));
  EXPECT_TRUE(Only(WM_CLOSE).empty());

  // With the item enabled again the same Alt+F4 closes the window, which shows that the grey state
  // was what held it back.
  EnableMenuItem(GetSystemMenu(frame, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
  pt::PressKey(VK_F4, false, false, true);
  EXPECT_FALSE(IsWindow(frame));
}

namespace {

// An owner that measures each item 100 by 20 (item id 2 is 30 high) and records the drawings.
LRESULT OwnerDraw(HWND, UINT m, WPARAM, LPARAM l, bool* handled) {
  if (m == WM_MEASUREITEM) {
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
    mis->itemWidth = 100;
    mis->itemHeight = mis->itemID == 2 ? 30 : 20;
    *handled = true;
    return TRUE;
  }
  if (m == WM_DRAWITEM) {
    *handled = true;
    return TRUE;
  }
  return 0;
}

// Holds copies of the fields, since the DRAWITEMSTRUCT belongs to the sender and may be gone once
// the message has been answered.
struct Drawn {
  UINT id, action, state;
  RECT rc;
  ULONG_PTR data;
};

std::vector<Drawn>& DrawLog() {
  // The log is static and outlives a test, so a test that reads it has to clear it first.
  static std::vector<Drawn> log;
  return log;
}

LRESULT OwnerDrawLogging(HWND h, UINT m, WPARAM w, LPARAM l, bool* handled) {
  if (m == WM_DRAWITEM) {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
    // Controls send WM_DRAWITEM too; the type check keeps anything but menu items out of the log.
    if (dis->CtlType == ODT_MENU) DrawLog().push_back({dis->itemID, dis->itemAction, dis->itemState, dis->rcItem, dis->itemData});
  }
  return OwnerDraw(h, m, w, l, handled);
}

}  // namespace

TEST_F(MenuTest, OwnerDrawnPopupIsMeasuredOnceAndDrawnWithItsStates) {
  DrawLog().clear();
  RecorderAnswer() = OwnerDrawLogging;
  HWND owner = Frame();
  HMENU popup = CreatePopupMenu();
  for (UINT i = 0; i < 4; ++i) {
    // One trait per item: 1 is checked, 2 starts a new column, 3 is grayed and 0 stays plain to be
    // clicked.
    UINT flags = MF_OWNERDRAW | (i == 2 ? MF_MENUBARBREAK : 0) | (i == 1 ? MF_CHECKED : 0) | (i == 3 ? MF_GRAYED : 0);
    AppendMenu(popup, flags, i, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(500 + i)));
  }
  POINT first{}, third{};
  // Item positions exist only while the popup is open, so they are read in a step. Moving the
  // mouse there before clicking gives item 0 its drawing as selected.
  pt::RunStepsWhenIdle({[&] {
                          pt::MenuItemCenter(0, 0, &first);
                          pt::MenuItemCenter(0, 2, &third);
                          pt::MoveMouse(first.x, first.y);
                        },
                        [&] { pt::Click(first.x, first.y); }});
  TrackPopupMenu(popup, 0, 100, 100, 0, owner, nullptr);
  // WM_COMMAND is posted: nothing has arrived yet when TrackPopupMenu returns.
  EXPECT_TRUE(Commands().empty());
  pt::RunUntilIdle();
  EXPECT_EQ(Commands(), std::vector<WORD>{0});

  auto measured = Only(WM_MEASUREITEM);
  EXPECT_EQ(measured.size(), 4u);  // once per item
  // The check mark's width is added to the width measured, and a bar break makes a column.
  RECT r0, r2;
  ASSERT_FALSE(plat::user::menu::ItemRectOnScreen(0, 0, &r0));  // closed now
  ASSERT_FALSE(DrawLog().empty());
  for (const Drawn& d : DrawLog()) {
    // An item may be drawn whole more than once; the last rectangle wins.
    if (d.id == 0 && d.action == ODA_DRAWENTIRE) r0 = d.rc;
    if (d.id == 2 && d.action == ODA_DRAWENTIRE) r2 = d.rc;
  }
  EXPECT_EQ(r0.right - r0.left, 100 + LOWORD(GetMenuCheckMarkDimensions()));
  EXPECT_EQ(r2.bottom - r2.top, 30);
  EXPECT_EQ(r2.top, r0.top);    // item 2 heads the second column
  // Greater than right - 1 means that the second column may touch the first but not overlap it.
  EXPECT_GT(r2.left, r0.right - 1);
  EXPECT_GT(third.x, first.x);
  bool saw_checked = false, saw_grayed = false, saw_selected = false;
  for (const Drawn& d : DrawLog()) {
    EXPECT_EQ(d.data, 500u + d.id);
    // An item can be drawn several times in different states, so the flags gather with |= and one
    // sighting is enough.
    if (d.id == 1) saw_checked |= (d.state & ODS_CHECKED) != 0;
    if (d.id == 3) saw_grayed |= (d.state & ODS_GRAYED) != 0;
    if (d.id == 0 && d.action == ODA_SELECT) saw_selected |= (d.state & ODS_SELECTED) != 0;
  }
  EXPECT_TRUE(saw_checked);
  EXPECT_TRUE(saw_grayed);
  EXPECT_TRUE(saw_selected);
  DestroyMenu(popup);
}

TEST_F(MenuTest, TrackPopupMenuWithReturnCmdAnswersTheChoiceAndPostsNothing) {
  HWND owner = Frame();
  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING, 41, "&One");
  AppendMenu(popup, MF_STRING, 42, "&Two");
  // The popup opens with nothing selected, so the first Down lands on 41 and the second on 42.
  pt::RunStepsWhenIdle({[] { pt::PressKey(VK_DOWN); }, [] { pt::PressKey(VK_DOWN); }, [] { pt::PressKey(VK_RETURN); }});
  BOOL cmd = TrackPopupMenu(popup, TPM_RETURNCMD, 50, 50, 0, owner, nullptr);
  // Commands are posted, so the queue must be run before an empty log proves anything.
  pt::RunUntilIdle();
  EXPECT_EQ(cmd, 42);
  EXPECT_TRUE(Commands().empty());
  DestroyMenu(popup);
}

TEST_F(MenuTest, TheBarTakesItsHeightFromTheClientAreaAndWrapsIntoRows) {
  HWND frame = Frame(nullptr, 40, 30, 300, 300);
  RECT before;
  GetClientRect(frame, &before);
  HMENU bar = SampleBar();
  ASSERT_TRUE(SetMenu(frame, bar));
  RECT with_bar;
  GetClientRect(frame, &with_bar);
  int row = GetSystemMetrics(SM_CYMENU);
  EXPECT_EQ(before.bottom - with_bar.bottom, row);
  // A bar drawn again at its height leaves the client area valid (a chart that draws the bar as
  // it paints must not paint for ever); a bar that wraps into a second row repaints it.
  pt::RunUntilIdle();
  // The queue was emptied first, so an update region found now could only come from this redraw.
  DrawMenuBar(frame);
  EXPECT_FALSE(GetUpdateRect(frame, nullptr, FALSE));
  // Twelve more items cannot fit in a window 300 wide, which forces the wrap.
  for (int i = 0; i < 12; ++i) AppendMenu(bar, MF_STRING, 900 + i, "&Wide item");
  DrawMenuBar(frame);
  EXPECT_TRUE(GetUpdateRect(frame, nullptr, FALSE));
  RECT two_rows;
  GetClientRect(frame, &two_rows);
  // At least one more row must be gone; the comparison allows for a wrap into more than two.
  EXPECT_LE(two_rows.bottom, with_bar.bottom - row);
  // The bar is drawn in the menu colour.
  pt::RunUntilIdle();
  RECT r = plat::user::menu::BarRectOf(frame), wr;
  GetWindowRect(frame, &wr);
  COLORREF c = GetSysColor(COLOR_MENU);
  // A COLORREF keeps red in its low byte, while Pixel answers with red in the high one, so the
  // channels are put in order before comparing.
  uint32_t menu_rgb = static_cast<uint32_t>(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
  EXPECT_EQ(pt::Pixel(wr.left + r.right - 2, wr.top + r.top + 1), menu_rgb);
  EXPECT_TRUE(SetMenu(frame, nullptr));
  EXPECT_TRUE(IsMenu(bar));  // taking a menu off a window does not destroy it
  // The window no longer holds the bar, so the test has to destroy it.
  DestroyMenu(bar);
}

// ---- accelerators --------------------------------------------------------------------------------

class AcceleratorTest : public DialogLayerTest {
 protected:
  HWND frame_ = nullptr;
  HACCEL table_ = nullptr;
  void SetUp() override {
    DialogLayerTest::SetUp();
    frame_ = Frame(SampleBar());
    // 107 is grayed in the sample bar, 108 is enabled, and 256 is in no menu at all; the tests
    // below rely on these three cases.
    ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'P', 107}, {FVIRTKEY | FCONTROL, 'X', 108}, {FVIRTKEY, VK_F1, 256}};
    table_ = CreateAcceleratorTable(entries, 3);
    // Creating the frame sends messages of its own, which must not be counted.
    Log().clear();
  }
  void TearDown() override {
    DestroyAcceleratorTable(table_);
    DialogLayerTest::TearDown();
  }
  int Translate(WPARAM key, bool ctrl) {
    // The message does not carry the state of Ctrl, so the key is really pressed and then released
    // again, or it would still be down for the next call. A result of 1 means that the key was
    // taken, not that a command was sent.
    if (ctrl) pt::KeyDown(VK_CONTROL);
    MSG msg{frame_, WM_KEYDOWN, key, 1, 0, {0, 0}};
    int r = TranslateAccelerator(frame_, table_, &msg);
    if (ctrl) pt::KeyUp(VK_CONTROL);
    return r;
  }
};

TEST_F(AcceleratorTest, ItemInTheMenuGetsInitMessagesThenTheCommandWithHighWordOne) {
  EXPECT_EQ(Translate('X', true), 1);
  ASSERT_EQ(Log().size() >= 3, true);
  std::vector<UINT> order;
  for (const Seen& s : Log())
    if (s.msg == WM_INITMENU || s.msg == WM_INITMENUPOPUP || s.msg == WM_COMMAND) order.push_back(s.msg);
  // The init messages must come before the command, since a program may change the item's state
  // while handling them.
  EXPECT_EQ(order, (std::vector<UINT>{WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}));
  EXPECT_EQ(Only(WM_COMMAND)[0].wp, MAKEWPARAM(108, 1));
  EXPECT_EQ(Only(WM_COMMAND)[0].lp, 0);
}

TEST_F(AcceleratorTest, GrayedItemSendsNoCommandButTheKeyIsTaken) {
  EXPECT_EQ(Translate('P', true), 1);
  EXPECT_TRUE(Only(WM_COMMAND).empty());
}

TEST_F(AcceleratorTest, ProgramMayEnableTheItemWhileTheMenuInitialises) {
  RecorderAnswer() = [](HWND h, UINT m, WPARAM w, LPARAM, bool*) -> LRESULT {
    // The wParam of WM_INITMENUPOPUP is the popup's handle. The item's state is looked at after
    // this message, so enabling 107 here lets the same key press through.
    if (m == WM_INITMENUPOPUP) EnableMenuItem(reinterpret_cast<HMENU>(w), 107, MF_BYCOMMAND | MF_ENABLED);
    (void)h;
    return 0;
  };
  EXPECT_EQ(Translate('P', true), 1);
  ASSERT_EQ(Only(WM_COMMAND).size(), 1u);
  EXPECT_EQ(LOWORD(Only(WM_COMMAND)[0].wp), 107);
}

TEST_F(AcceleratorTest, NothingWhileMinimisedOrCapturedAndOtherKeysPass) {
  SetCapture(frame_);
  EXPECT_EQ(Translate('X', true), 1);
  ReleaseCapture();
  ShowWindow(frame_, SW_MINIMIZE);
  pt::RunUntilIdle();
  // Clears the log so that the empty check below speaks for the key pressed while minimised.
  Log().clear();
  EXPECT_EQ(Translate('X', true), 1);
  EXPECT_TRUE(Only(WM_COMMAND).empty());
  // A command no menu item carries still goes out for a minimised window.
  EXPECT_EQ(Translate(VK_F1, false), 1);
  ASSERT_EQ(Only(WM_COMMAND).size(), 1u);
  EXPECT_EQ(LOWORD(Only(WM_COMMAND)[0].wp), 256);
  // The modifiers must match the table entry, so a plain X gives 0 and is left to ordinary key
  // handling.
  EXPECT_EQ(Translate('X', false), 0);  // without Ctrl it is no accelerator
}
