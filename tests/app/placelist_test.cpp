// The searchable place list driven with the keyboard and the mouse: typing selects the first row
// that begins with the text, case ignored; no match leaves the selection; the arrow keys in the
// edit move the list; Enter acts on the selection; a row picked with the mouse fills the edit.
#include <gtest/gtest.h>

#include <string>

#include "app/placelist.h"
#include "platform/testing/dialog_driver.h"
#include "support/app_frame_fixture.h"

namespace {

namespace pt = plat::testing;
using app_test::FrameTest;

class PlaceListTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    if (HasFatalFailure()) return;
    frame.addControl(&list, 2);
    ASSERT_EQ(list.CreateW(frame.GetHandle(), Rect(20, 20, 200, 150)), 1);
    for (const char* name : {"France", "Germany", "French Guiana", "Ghana"})
      SendMessage(list.GetHandle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    pt::RunUntilIdle();
  }
  void TearDown() override {
    list.Destroy();
    FrameTest::TearDown();
  }
  HWND Edit() { return list.searchEdit.GetHandle(); }
  std::string EditText() { return list.searchEdit.GetTextString().str(); }
  LRESULT Selection() { return SendMessage(list.GetHandle(), LB_GETCURSEL, 0, 0); }
  void ClickEdit() {
    POINT c = pt::CenterOf(Edit());
    pt::Click(c.x, c.y);
  }
  int SelectionChangesTold() {
    int n = 0;
    for (const auto& c : frame.ownCommands)
      if (c.wParam == MAKEWPARAM(2, LBN_SELCHANGE) && c.lParam == reinterpret_cast<LPARAM>(list.GetHandle())) ++n;
    return n;
  }
  PlaceList list{0};
};

TEST_F(PlaceListTest, TheEditSitsAboveTheListWithTheListsIdPlus500) {
  EXPECT_EQ(GetDlgCtrlID(Edit()), 502);
  EXPECT_EQ(GetDlgCtrlID(list.GetHandle()), 2);
  EXPECT_TRUE(IsWindowVisible(Edit()));
  RECT edit, box;
  GetWindowRect(Edit(), &edit);
  GetWindowRect(list.GetHandle(), &box);
  EXPECT_EQ(edit.bottom - edit.top, 20);
  EXPECT_EQ(box.top - edit.top, 23);
  EXPECT_EQ(box.left - edit.left, 1);
  // The list box is the system's own: not subclassed, not registered.
  EXPECT_EQ(FindWindowObject(list.GetHandle()), &theUndefined);
  EXPECT_EQ(FindWindowObject(Edit()), &list.searchEdit);
  EXPECT_EQ(list.searchEdit.GetTextString().length(), 0u);
}

TEST_F(PlaceListTest, TypingSelectsTheFirstRowBeginningWithTheTextAndKeepsTheTypedText) {
  ClickEdit();
  ASSERT_EQ(GetFocus(), Edit());
  ASSERT_TRUE(pt::TypeText("fr"));
  EXPECT_EQ(Selection(), 0);  // "France", before "French Guiana"
  EXPECT_EQ(EditText(), "fr");
  ASSERT_TRUE(pt::TypeText("ENCH"));
  EXPECT_EQ(Selection(), 2);
  EXPECT_EQ(EditText(), "frENCH");
  // A text that begins no row leaves the selection where it was.
  ASSERT_TRUE(pt::TypeText("x"));
  EXPECT_EQ(Selection(), 2);
  EXPECT_EQ(EditText(), "frENCHx");
  EXPECT_EQ(SelectionChangesTold(), 0);
}

TEST_F(PlaceListTest, ArrowKeysInTheEditMoveTheListsSelection) {
  ClickEdit();
  ASSERT_TRUE(pt::TypeText("g"));
  ASSERT_EQ(Selection(), 1);
  pt::PressKey(VK_DOWN);
  EXPECT_EQ(Selection(), 2);
  pt::PressKey(VK_UP);
  pt::PressKey(VK_UP);
  EXPECT_EQ(Selection(), 0);
  // The keys went to the list: the owner hears of its selection changes, the edit stays focused.
  EXPECT_GE(SelectionChangesTold(), 2);
  EXPECT_EQ(GetFocus(), Edit());
}

TEST_F(PlaceListTest, EnterActsOnTheSelectedRowAndPutsItsTextInTheEdit) {
  ClickEdit();
  ASSERT_TRUE(pt::TypeText("gh"));
  ASSERT_EQ(Selection(), 3);
  const int before = SelectionChangesTold();
  pt::PressKey(VK_RETURN);
  EXPECT_EQ(EditText(), "Ghana");
  DWORD start = 1, end = 0;
  SendMessage(Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 5u);
  EXPECT_EQ(SelectionChangesTold(), before + 1);
}

TEST_F(PlaceListTest, EnterWithNothingSelectedStillTellsTheOwner) {
  ClickEdit();
  ASSERT_EQ(Selection(), LB_ERR);
  pt::PressKey(VK_RETURN);
  EXPECT_EQ(EditText(), "");
  EXPECT_EQ(SelectionChangesTold(), 1);
  EXPECT_EQ(Selection(), LB_ERR);
}

TEST_F(PlaceListTest, EnterWithTextButNoSelectionFindsTheRowAndKeepsTheText) {
  ClickEdit();
  ASSERT_TRUE(pt::TypeText("gha"));
  SendMessage(list.GetHandle(), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  pt::PressKey(VK_RETURN);
  EXPECT_EQ(Selection(), 3);
  EXPECT_EQ(EditText(), "gha");
  EXPECT_EQ(SelectionChangesTold(), 1);
}

TEST_F(PlaceListTest, ARowPickedWithTheMouseFillsTheEdit) {
  RECT row{};
  SendMessage(list.GetHandle(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
  POINT p = app_test::OnScreen(list.GetHandle(), (row.left + row.right) / 2, (row.top + row.bottom) / 2);
  pt::Click(p.x, p.y);
  EXPECT_EQ(Selection(), 1);
  EXPECT_EQ(EditText(), "Germany");
  EXPECT_EQ(SelectionChangesTold(), 1);
  // The selected row is drawn black with its name in white from 30 pixels in.
  POINT left = app_test::OnScreen(list.GetHandle(), row.left + 2, row.top + 2);
  EXPECT_EQ(app_test::ScreenColour(left.x, left.y), RGB(0, 0, 0));
  EXPECT_GT(pt::CountPixels(p.x - 40, left.y - 2, 120, 16, 0xFFFFFF), 0);
}

TEST_F(PlaceListTest, ClearTextEmptiesTheEditAndTheList) {
  SetWindowText(Edit(), "abc");
  list.ClearText();
  EXPECT_EQ(EditText(), "");
  EXPECT_EQ(SendMessage(list.GetHandle(), LB_GETCOUNT, 0, 0), 0);
}

TEST_F(PlaceListTest, TheEditIsColouredThroughTheListByTheIdOffset) {
  HBRUSH teal = CreateSolidBrush(RGB(0, 128, 128));
  list.ShareBrush(nullptr, teal);
  EXPECT_EQ(list.searchEdit.GetBrush(), teal);
  HDC dc = GetDC(Edit());
  const LRESULT answer =
      SendMessage(frame.GetHandle(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(Edit()));
  EXPECT_EQ(reinterpret_cast<HBRUSH>(answer), teal);
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  ReleaseDC(Edit(), dc);
  // Without any brush the edit falls back to white.
  PlaceList bare(9);
  HDC dc2 = GetDC(Edit());
  EXPECT_EQ(bare.EditCtlColor(WM_CTLCOLOREDIT, dc2, 0), static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(Edit(), dc2);
  list.ShareBrush(nullptr, nullptr);
  DeleteObject(teal);
}

TEST_F(PlaceListTest, LongRowsAreReadWithoutOverrunningTheRowBuffer) {
  const std::string longName(400, 'L');
  SendMessage(list.GetHandle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(longName.c_str()));
  char small[128];
  ASSERT_TRUE(ReadListBoxText(list.GetHandle(), 4, small, sizeof small));
  EXPECT_EQ(std::string(small), std::string(127, 'L'));
  EXPECT_FALSE(ReadListBoxText(list.GetHandle(), 99, small, sizeof small));
  EXPECT_STREQ(small, "");
  // Selecting and drawing that row writes at most the edit's share of it.
  SendMessage(list.GetHandle(), LB_SETCURSEL, 4, 0);
  pt::RunUntilIdle();
  EXPECT_EQ(EditText(), std::string(127, 'L'));
}

}  // namespace
