// An owner-drawn list box draws the rows a program's LB_SETCURSEL changed before the call returns,
// as for the user's own selection (owners that set a row and then change what its drawing shows
// rely on that order).
#include <gtest/gtest.h>

#include <vector>

#include "support/dialog_layer_fixture.h"

using namespace orbel::test;

namespace {

struct Row {
  UINT id, action;
  bool selected;
};
std::vector<Row>& Rows() {
  static std::vector<Row> rows;
  return rows;
}

LRESULT DrawAnswers(HWND, UINT m, WPARAM, LPARAM l, bool* handled) {
  if (m == WM_MEASUREITEM) {
    reinterpret_cast<MEASUREITEMSTRUCT*>(l)->itemHeight = 16;
    *handled = true;
    return TRUE;
  }
  if (m == WM_DRAWITEM) {
    auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(l);
    Rows().push_back({d->itemID, d->itemAction, (d->itemState & ODS_SELECTED) != 0});
    *handled = true;
    return TRUE;
  }
  return 0;
}

class ListSetCurSelTest : public DialogLayerTest {};

TEST_F(ListSetCurSelTest, ProgramsSelectionIsDrawnBeforeTheCallReturns) {
  RecorderAnswer() = DrawAnswers;
  HWND frame = Frame();
  HWND list = CreateWindowEx(0, "listbox", "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 10, 10,
                             150, 100, frame, reinterpret_cast<HMENU>(3), nullptr, nullptr);
  for (const char* s : {"one", "two", "three"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  plat::testing::RunUntilIdle();

  Rows().clear();
  SendMessage(list, LB_SETCURSEL, 1, 0);
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0].id, 1u);
  EXPECT_EQ(Rows()[0].action, static_cast<UINT>(ODA_SELECT));
  EXPECT_TRUE(Rows()[0].selected);

  Rows().clear();
  SendMessage(list, LB_SETCURSEL, 2, 0);
  ASSERT_EQ(Rows().size(), 2u);
  EXPECT_EQ(Rows()[0].id, 1u);
  EXPECT_FALSE(Rows()[0].selected);
  EXPECT_EQ(Rows()[1].id, 2u);
  EXPECT_TRUE(Rows()[1].selected);

  // The same row again draws nothing; clearing the selection redraws the row that had it.
  Rows().clear();
  SendMessage(list, LB_SETCURSEL, 2, 0);
  EXPECT_TRUE(Rows().empty());
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0].id, 2u);
  EXPECT_FALSE(Rows()[0].selected);
  DestroyWindow(frame);
}

}  // namespace
