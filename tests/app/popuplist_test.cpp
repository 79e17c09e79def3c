// The popup list: the combo box answers its callers rely on, the selection kept on its item as
// items come and go, the button face and the owner-drawn menu that opens with the selected row
// over the button, and the one notification of a new choice.
#include <gtest/gtest.h>

#include "app/popuplist.h"
#include "platform/testing/dialog_driver.h"
#include "support/app_frame_fixture.h"

namespace {

namespace pt = plat::testing;

class PopupListTest : public app_test::FrameworkTest {
 protected:
  // The frame is opened first because the list is created as its child. Rect takes x, y, width and
  // height, so the button is 140 by 20 pixels, and the pixel tests below rely on that size. The
  // idle run works off the creation messages before a test starts.
  void SetUp() override {
    FrameworkTest::SetUp();
    ASSERT_TRUE(frame.Open(20, 20, 480, 360));
    ASSERT_EQ(list.CreateW(frame.GetHandle(), Rect(40, 60, 140, 20)), 1);
    pt::RunUntilIdle();
  }
  void TearDown() override {
    frame.Destroy();
    FrameworkTest::TearDown();
  }
  // The text slot is simply the lParam. Tests also pass an output buffer through it for
  // CB_GETLBTEXT, and a plain number cast to a pointer for CB_SETITEMDATA.
  LRESULT Send(UINT message, WPARAM w = 0, const char* text = nullptr) {
    return SendMessage(list.GetHandle(), message, w, reinterpret_cast<LPARAM>(text));
  }
  void AddCities() {
    // The order fixes the indexes the tests use: Rome 0, Paris 1, Rabat 2.
    for (const char* city : {"Rome", "Paris", "Rabat"}) Send(CB_ADDSTRING, 0, city);
  }
  // The whole wParam is kept, so a test can check the control id in the low word as well as the
  // notification code in the high word.
  std::vector<WPARAM> SelChanges() const {
    std::vector<WPARAM> out;
    for (const auto& c : frame.ownCommands)
      if (HIWORD(c.wParam) == CBN_SELCHANGE) out.push_back(c.wParam);
    return out;
  }
  app_test::RecordingFrame frame;
  // The 7 is the control id that comes back in the low word of each notification.
  PopupList list{7};
};

TEST_F(PopupListTest, AnswersTheComboMessages) {
  EXPECT_EQ(Send(CB_ADDSTRING, 0, "Rome"), 0);
  EXPECT_EQ(Send(CB_ADDSTRING, 0, "Paris"), 1) << "the new item's index";
  EXPECT_EQ(Send(CB_ADDSTRING, 0, "Rabat"), 2);
  EXPECT_EQ(Send(CB_GETCOUNT), 3);
  // Nobody has set a selection yet, but item 0 already counts as selected. A standard combo box
  // would answer CB_ERR here.
  EXPECT_EQ(Send(CB_GETCURSEL), 0);
  // A search begins after the start index and wraps round. From 1, "r" meets Rabat at 2; from 2 it
  // wraps to Rome at 0; from -1 it begins at item 0. Case is ignored. CB_FINDSTRING accepts a
  // prefix, while the exact form needs the whole text, so "Rab" finds nothing. A null text answers
  // CB_ERR.
  struct Find {
    UINT message;
    WPARAM start;
    const char* text;
    LRESULT found;
  } const finds[] = {
      {CB_FINDSTRING, 1, "r", 2},       {CB_FINDSTRING, 2, "r", 0},      {CB_FINDSTRING, 1, "x", CB_ERR},
      {CB_FINDSTRING, WPARAM(-1), "PA", 1}, {CB_FINDSTRINGEXACT, WPARAM(-1), "rabat", 2},
      {CB_FINDSTRINGEXACT, WPARAM(-1), "Rab", CB_ERR}, {CB_FINDSTRING, 0, nullptr, CB_ERR},
  };
  for (const Find& f : finds) EXPECT_EQ(Send(f.message, f.start, f.text), f.found) << (f.text ? f.text : "null");
  char buffer[16];
  // The answer is the text length without the terminator, 5 for "Paris", so the buffer needs one
  // byte more.
  EXPECT_EQ(Send(CB_GETLBTEXT, 1, buffer), 5);
  EXPECT_STREQ(buffer, "Paris");
  EXPECT_EQ(Send(CB_GETLBTEXTLEN, 2), 5);
  EXPECT_EQ(Send(CB_GETLBTEXT, 3, buffer), CB_ERR);
  EXPECT_EQ(Send(CB_SETITEMDATA, 2, reinterpret_cast<const char*>(77)), 0);
  EXPECT_EQ(Send(CB_GETITEMDATA, 2), 77);
  EXPECT_EQ(Send(CB_GETITEMDATA, 0), 0);
  EXPECT_EQ(Send(CB_SETITEMDATA, 5, nullptr), CB_ERR);
  EXPECT_EQ(Send(CB_GETITEMDATA, 5), CB_ERR);
  EXPECT_EQ(Send(CB_SELECTSTRING, WPARAM(-1), "par"), 1);
  EXPECT_EQ(Send(CB_GETCURSEL), 1);
  // In a standard combo box -1 clears the selection. Here it is refused like any other bad index,
  // and Paris stays selected.
  EXPECT_EQ(Send(CB_SETCURSEL, WPARAM(-1)), CB_ERR);
  EXPECT_EQ(Send(CB_SETCURSEL, 3), CB_ERR);
  EXPECT_EQ(Send(CB_GETCURSEL), 1) << "a bad index keeps the selection";
  EXPECT_EQ(Send(CB_SETCURSEL, 2), 2);
  EXPECT_STREQ(list.selectedText(), "Rabat");
  EXPECT_EQ(Send(CB_GETDROPPEDSTATE), 0);
}

TEST_F(PopupListTest, TheSelectionStaysOnItsItemAsItemsComeAndGo) {
  AddCities();
  Send(CB_SETCURSEL, 2);  // Rabat
  // Oslo goes in before the selected item, so Rabat moves from index 2 to 3 and the stored
  // selection has to move with it.
  EXPECT_EQ(Send(CB_INSERTSTRING, 0, "Oslo"), 0);
  EXPECT_EQ(Send(CB_INSERTSTRING, WPARAM(-1), "Lima"), 4) << "appended: its index";
  EXPECT_EQ(Send(CB_INSERTSTRING, 5, "Bern"), 5) << "at the count: appended";
  EXPECT_EQ(Send(CB_INSERTSTRING, 9, "Nara"), CB_ERR);
  EXPECT_EQ(Send(CB_GETCOUNT), 6);
  EXPECT_STREQ(list.selectedText(), "Rabat");
  // A deletion answers the number of items left. Rome, Paris, Rabat, Lima and Bern remain, and
  // Rabat is back at index 2.
  EXPECT_EQ(Send(CB_DELETESTRING, 0), 5);
  EXPECT_STREQ(list.selectedText(), "Rabat");
  EXPECT_EQ(Send(CB_DELETESTRING, 9), CB_ERR);
  // This removes Rabat itself. The selection does not pass to a neighbour but becomes CB_ERR.
  EXPECT_EQ(Send(CB_DELETESTRING, 2), 4);
  EXPECT_EQ(Send(CB_GETCURSEL), CB_ERR) << "the selected item is gone";
  // Items of the same text are told apart by position.
  Send(CB_ADDSTRING, 0, "Rome");
  // The list now holds Rome at 0 and again at 4. Different item data marks which of the two
  // survives the deletion: the 9 must still be at index 0.
  Send(CB_SETITEMDATA, 4, reinterpret_cast<const char*>(5));
  Send(CB_SETITEMDATA, 0, reinterpret_cast<const char*>(9));
  EXPECT_EQ(Send(CB_DELETESTRING, 4), 4);
  EXPECT_EQ(Send(CB_GETITEMDATA, 0), 9);
  char buffer[16];
  Send(CB_GETLBTEXT, 0, buffer);
  EXPECT_STREQ(buffer, "Rome");
  // Deleting the last item leaves an empty list.
  PopupList single;
  // This list has no window, so its methods are called directly instead of through messages.
  single.addItem("One", nullptr, 0);
  EXPECT_EQ(single.CbDeleteString(CB_DELETESTRING, 0, 0), 0);
  EXPECT_EQ(single.CbGetCount(CB_GETCOUNT, 0, 0), 0);
}

TEST_F(PopupListTest, TheFaceShowsTheSelectedItemAndTheArrow) {
  AddCities();
  InvalidateRect(list.GetHandle(), nullptr, TRUE);  // adding items does not repaint the face
  UpdateWindow(list.GetHandle());
  const POINT o = app_test::OnScreen(list.GetHandle(), 0, 0);
  EXPECT_EQ(app_test::ScreenColour(o.x + 70, o.y + 2), RGB(192, 192, 192)) << "light grey face";
  EXPECT_EQ(app_test::ScreenColour(o.x, o.y), RGB(0, 0, 0)) << "black frame";
  EXPECT_EQ(app_test::ScreenColour(o.x + 140 - 10, o.y + 7), RGB(0, 0, 0)) << "the arrow";
  // The counted area covers x 8 to 107 and y 1 to 18. It leaves out the black frame and the arrow
  // near x 130, so black pixels in it can come only from the text.
  const int textPixels = pt::CountPixels(o.x + 8, o.y + 1, 100, 18, 0x000000);
  EXPECT_GT(textPixels, 10) << "item 0's text";
  // No InvalidateRect follows, unlike after adding items. UpdateWindow paints only an invalid
  // window, so the reset itself has to invalidate the face.
  Send(CB_RESETCONTENT);
  UpdateWindow(list.GetHandle());
  EXPECT_EQ(Send(CB_GETCURSEL), CB_ERR);
  EXPECT_EQ(pt::CountPixels(o.x + 8, o.y + 1, 100, 18, 0x000000), 0) << "nothing shown";
  Send(CB_ADDSTRING, 0, "Canberra");
  InvalidateRect(list.GetHandle(), nullptr, TRUE);
  UpdateWindow(list.GetHandle());
  EXPECT_GT(pt::CountPixels(o.x + 8, o.y + 1, 100, 18, 0x000000), 10) << "the first item for no selection";
}

TEST_F(PopupListTest, AChoiceFromTheMenuSelectsAndNotifiesOnce) {
  AddCities();
  Send(CB_SETCURSEL, 1);
  const POINT o = app_test::OnScreen(list.GetHandle(), 0, 0);
  POINT row1{}, row2{};
  bool dropped = false;
  // The step is queued before the click because it has to run while the menu is open. It reads the
  // state and the row centres first, since clicking an item closes the menu.
  pt::RunStepsWhenIdle({[&] {
                          dropped = Send(CB_GETDROPPEDSTATE) == 1;
                          pt::MenuItemCenter(0, 1, &row1);
                          pt::MenuItemCenter(0, 2, &row2);
                          pt::ClickMenuItem(0, 2);
                        }});
  pt::Click(o.x + 20, o.y + 10);
  pt::RunUntilIdle();
  EXPECT_TRUE(dropped);
  EXPECT_EQ(Send(CB_GETDROPPEDSTATE), 0);
  // The selected row opened over the button.
  EXPECT_GE(row1.y, o.y);
  // The button is 20 pixels high, so the centre of row 1, the selected one, must lie between o.y
  // and o.y + 19.
  EXPECT_LT(row1.y, o.y + 20);
  EXPECT_GT(row2.y, row1.y);
  EXPECT_EQ(Send(CB_GETCURSEL), 2);
  // ASSERT stops the test here if the list is empty, as the next line reads its first element.
  ASSERT_EQ(SelChanges().size(), 1u);
  EXPECT_EQ(SelChanges()[0], MAKEWPARAM(7, CBN_SELCHANGE));
  // Choosing the selected item again tells nothing; the Up key opens the menu, Left does not.
  pt::RunStepsWhenIdle({[&] { pt::ClickMenuItem(0, 2); }});
  SetFocus(list.GetHandle());
  pt::PressKey(VK_LEFT);
  // The queued step is still waiting, which shows that Left opened no menu. After Up it has run,
  // and the count falls to 0.
  EXPECT_EQ(pt::StepsLeft(), 1);
  pt::PressKey(VK_UP);
  pt::RunUntilIdle();
  EXPECT_EQ(pt::StepsLeft(), 0);
  // The one entry is the notification from the first choice; picking item 2 again added none.
  EXPECT_EQ(SelChanges().size(), 1u);
}

TEST_F(PopupListTest, OwnerDrawnItemsShowTheirStateBitmapAndText) {
  HBITMAP icon = app_test::SolidBitmap(RGB(0, 128, 0), 12, 12);
  list.addItem("Cities", icon, 1);
  DeleteObject(icon);  // the item keeps its own copy
  list.addItem("Rivers", nullptr, 8);
  HDC dc = GetDC(frame.GetHandle());
  // WM_DRAWITEM is sent straight to the list, so no menu has to be open. itemID is the item's
  // index, and the row is drawn into the frame at x 200, 16 pixels high.
  auto draw = [&](UINT id, UINT state, int top) {
    DRAWITEMSTRUCT d{};
    d.CtlType = ODT_MENU;
    d.itemID = id;
    d.itemState = state;
    d.hDC = dc;
    d.rcItem = RECT{200, top, 320, top + 16};
    return SendMessage(list.GetHandle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d));
  };
  EXPECT_EQ(draw(0, 0, 100), 1);
  EXPECT_EQ(draw(1, ODS_SELECTED, 130), 1);
  ReleaseDC(frame.GetHandle(), dc);
  const POINT o = app_test::OnScreen(frame.GetHandle(), 0, 0);
  // This point is 2 pixels inside the row, left of the icon that starts at x 208, so it shows bare
  // background.
  EXPECT_EQ(app_test::ScreenColour(o.x + 202, o.y + 101), RGB(192, 192, 192)) << "unselected: grey";
  EXPECT_EQ(app_test::ScreenColour(o.x + 210, o.y + 104), RGB(0, 128, 0)) << "the icon at the left + 8";
  // The 12 pixel icon ends at x 219, and counting from 224 keeps it out. The second item has no
  // bitmap, so its text is counted from 208.
  EXPECT_GT(pt::CountPixels(o.x + 224, o.y + 100, 90, 16, 0x000000), 10) << "black text right of the icon";
  EXPECT_EQ(app_test::ScreenColour(o.x + 202, o.y + 131), RGB(0, 0, 0)) << "selected: black";
  EXPECT_GT(pt::CountPixels(o.x + 208, o.y + 130, 100, 16, 0xFFFFFF), 10) << "white text";
  MEASUREITEMSTRUCT m{};
  m.CtlType = ODT_MENU;
  m.itemID = 0;
  SendMessage(list.GetHandle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&m));
  // The icon alone is 12 wide, so a larger width means the text was measured too.
  EXPECT_GT(m.itemWidth, 12u) << "icon and text";
  EXPECT_GE(m.itemHeight, 12u);
}

}  // namespace
