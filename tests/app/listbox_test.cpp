// Owner-drawn lists on a frame window: grey rows and black selected rows, rows measured through
// the frame, focus-only drawing skipped, and the background picture behind a row cut to its size.
#include <gtest/gtest.h>

#include <string>

#include "app/listbox.h"
#include "support/app_frame_fixture.h"

namespace {

namespace pt = plat::testing;
using app_test::FrameTest;
using app_test::ScreenColour;

// A list whose rows are only the background picture, counting the rows it was asked to draw.
class BackgroundList : public OrbelZRW {
 public:
  using OrbelZRW::OrbelZRW;
  int drawn = 0;
  // Replaces the drawing of the row only; whether a row is drawn at all is decided before this, in
  // OREDrawImage.
  void DrawListItem(DRAWITEMSTRUCT* item) override {
    ++drawn;
    PaintItemBackground(item->hDC, item->rcItem);
  }
};

class ListBoxTest : public FrameTest {
 protected:
  template <typename List>
  void Fill(List& list, std::initializer_list<const char*> rows) {
    // The rows are added by message, and the idle run afterwards lets them be painted before a
    // test reads the screen.
    for (const char* r : rows) SendMessage(list.GetHandle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(r));
    pt::RunUntilIdle();
  }
  // LB_GETITEMRECT answers in the list's client coordinates, so the point is converted for reading
  // pixels off the screen. It lies one pixel below the row's top edge.
  POINT RowPoint(HWND list, int row, int x) {
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    return app_test::OnScreen(list, r.left + x, r.top + 1);
  }
};

TEST_F(ListBoxTest, GreyListShowsGreyRowsAndTheSelectedRowBlackWithWhiteText) {
  GreyListBox list;
  // Added to the frame before the window is made, because an owner-drawn list sends its measure
  // and draw messages to its parent, the first of them during creation.
  frame.addControl(&list, 5);
  ASSERT_EQ(list.CreateW(frame.GetHandle(), Rect(10, 10, 220, 120)), 1);
  Fill(list, {"Alpha", "Beta", "A name much too long to fit the row of this little list at all"});
  SendMessage(list.GetHandle(), LB_SETCURSEL, 1, 0);
  pt::RunUntilIdle();
  // 200 pixels in is well past the short names "Alpha" and "Beta", so the pixel shows the row's
  // colour and not a letter.
  POINT grey = RowPoint(list.GetHandle(), 0, 200);
  POINT black = RowPoint(list.GetHandle(), 1, 200);
  EXPECT_EQ(ScreenColour(grey.x, grey.y), RGB(192, 192, 192));
  EXPECT_EQ(ScreenColour(black.x, black.y), RGB(0, 0, 0));
  POINT text = RowPoint(list.GetHandle(), 1, 0);
  // The row itself is black, so white pixels near its left end come from the text.
  EXPECT_GT(pt::CountPixels(text.x, text.y - 1, 60, 14, 0xFFFFFF), 0);
  // Rows are the height of a line of the list's font, measured when the list was made.
  const LRESULT height = SendMessage(list.GetHandle(), LB_GETITEMHEIGHT, 0, 0);
  EXPECT_GT(height, 0);
  EXPECT_LT(height, 30);
  list.Destroy();
}

TEST_F(ListBoxTest, RowsAreSixteenHighAndFocusAloneDrawsNothing) {
  BackgroundList list;
  frame.addControl(&list, 6);
  ASSERT_EQ(list.CreateW(frame.GetHandle(), Rect(10, 10, 150, 100)), 1);
  Fill(list, {"one", "two"});
  EXPECT_EQ(SendMessage(list.GetHandle(), LB_GETITEMHEIGHT, 0, 0), 16);
  // Filled by hand and passed straight to OREDrawImage, so that each action can be tried alone.
  // The test counts calls and looks at no pixels.
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_LISTBOX;
  item.hwndItem = list.GetHandle();
  const struct {
    UINT id, action;
    // A focus bit stops the drawing even when a selection change comes with it. An item id of -1
    // is what Windows sends for an empty list, where there is no row to draw.
    bool draws;
  } cases[] = {{0, ODA_DRAWENTIRE, true},
               {0, ODA_SELECT, true},
               {0, ODA_FOCUS, false},
               {0, ODA_SELECT | ODA_FOCUS, false},
               {static_cast<UINT>(-1), ODA_DRAWENTIRE, false}};
  for (const auto& c : cases) {
    list.drawn = 0;
    item.itemID = c.id;
    item.itemAction = c.action;
    // The message counts as handled whether or not a row was drawn.
    EXPECT_EQ(list.OREDrawImage(&item), 1);
    EXPECT_EQ(list.drawn, c.draws ? 1 : 0) << c.action;
  }
  // Answering 1 tells Windows the background is taken care of, so it is not erased.
  EXPECT_EQ(SendMessage(list.GetHandle(), WM_ERASEBKGND, 0, 0), 1);
  list.Destroy();
}

TEST_F(ListBoxTest, ABackgroundPictureSmallerThanARowFillsOnlyItsOwnSize) {
  BackgroundList list;
  // 10 wide and 5 high, smaller than a 16-pixel row in both directions, so each row has uncovered
  // space to its right and below.
  HBITMAP picture = app_test::SolidBitmap(RGB(0, 150, 0), 10, 5);
  list.setBackgroundBitmap(picture);
  frame.addControl(&list, 7);
  ASSERT_EQ(list.CreateW(frame.GetHandle(), Rect(10, 10, 150, 100)), 1);
  // What lies below is known: a white list.
  HDC dc = GetDC(list.GetHandle());
  RECT all;
  GetClientRect(list.GetHandle(), &all);
  // The picture's green must not be there from an earlier paint, so the client area is whitened
  // before the rows are added and drawn.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(list.GetHandle(), dc);
  Fill(list, {"one", "two"});
  for (int row = 0; row < 2; ++row) {
    RECT r{};
    SendMessage(list.GetHandle(), LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    // The picture covers x 0 to 9 and y 0 to 4 of a row. (5, 2) is inside, (12, 2) is past its
    // right edge and (5, 8) below it, where a stretched or repeated picture would show green.
    POINT inside = app_test::OnScreen(list.GetHandle(), r.left + 5, r.top + 2);
    POINT right = app_test::OnScreen(list.GetHandle(), r.left + 12, r.top + 2);
    POINT below = app_test::OnScreen(list.GetHandle(), r.left + 5, r.top + 8);
    EXPECT_EQ(ScreenColour(inside.x, inside.y), RGB(0, 150, 0)) << row;
    EXPECT_NE(ScreenColour(right.x, right.y), RGB(0, 150, 0)) << row;
    EXPECT_NE(ScreenColour(below.x, below.y), RGB(0, 150, 0)) << row;
  }
  list.Destroy();
  // The test made the bitmap and frees it, after the list that draws with it is gone.
  DeleteObject(picture);
}

TEST_F(ListBoxTest, ColourAnswersTakeTheListsColoursAndBrush) {
  // No window is made for this list; CtlColor only needs the device context it is given.
  GreyListBox grey(1);
  grey.SetTextColour(RGB(10, 20, 30));
  grey.SetBackColour(RGB(40, 50, 60));
  HBRUSH brush = CreateSolidBrush(RGB(70, 80, 90));
  grey.ShareBrush(nullptr, brush);
  // The colours are set on this one context for both lists, so the second check sees what changed
  // after the first.
  HDC dc = GetDC(frame.GetHandle());
  EXPECT_EQ(grey.CtlColor(WM_CTLCOLOR, dc, 0), brush);
  EXPECT_EQ(GetTextColor(dc), RGB(10, 20, 30));
  EXPECT_EQ(GetBkColor(dc), RGB(40, 50, 60));
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  BackgroundList plain(2);
  plain.ShareBrush(nullptr, brush);
  EXPECT_EQ(plain.CtlColor(WM_CTLCOLOR, dc, 0), brush);
  // This list was given no colours of its own, so its text background follows the brush: (70, 80,
  // 90) replaces the (40, 50, 60) left by the grey list.
  EXPECT_EQ(GetBkColor(dc), RGB(70, 80, 90));
  ReleaseDC(frame.GetHandle(), dc);
  DeleteObject(brush);
}

}  // namespace
