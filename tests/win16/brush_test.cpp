// The 16-bit build's colour answers: the 16-bit colour message reaches the controls through the
// frame window, and a brush that is no longer a graphics object is reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/edit.h"
#include "app/listbox.h"
#include "app/placelist.h"
#include "platform/kernel.h"
#include "support/app_frame_fixture.h"
#include "support/error_trap.h"

namespace {

namespace pt = plat::testing;

class PlainList : public OrbelZRW {
 public:
  explicit PlainList(int32_t id) : OrbelZRW(id) {}
  void DrawListItem(DRAWITEMSTRUCT*) override {}
};

// The frame window of the 16-bit build, keeping the colour messages it was sent.
class ColourFrame : public app_test::RecordingFrame {
 public:
  struct Asked {
    UINT message;
    LPARAM lParam;
    LRESULT answer;
  };
  std::vector<Asked> asked;
  LRESULT Process_CTLCOLOR(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT answer = Appw::Process_CTLCOLOR(message, wParam, lParam);
    asked.push_back({message, lParam, answer});
    return answer;
  }
};

class Colours16 : public app_test::FrameworkTest {
 protected:
  void SetUp() override {
    plat::kernel::SetProfile("win16");
    FrameworkTest::SetUp();
    ASSERT_TRUE(frame.Open());
  }
  void TearDown() override {
    frame.Destroy();
    FrameworkTest::TearDown();
  }
  ColourFrame frame;
};

TEST_F(Colours16, TheSearchEditIsColouredThroughItsListByThe16BitMessage) {
  PlaceList list(2);
  frame.addControl(&list, 2);
  ASSERT_EQ(list.CreateW(frame.GetHandle(), Rect(20, 20, 200, 150)), 1);
  HBRUSH teal = CreateSolidBrush(RGB(0, 128, 128));
  list.ShareBrush(nullptr, teal);
  ASSERT_EQ(GetDlgCtrlID(list.searchEdit.GetHandle()), 502);
  // Window handles of the 16-bit platform fit a word.
  EXPECT_LT(reinterpret_cast<uintptr_t>(list.searchEdit.GetHandle()), 0x10000u);
  frame.asked.clear();
  InvalidateRect(list.searchEdit.GetHandle(), nullptr, TRUE);
  pt::RunUntilIdle();
  // Painting the edit asked once with WM_CTLCOLOR, the edit's handle and the edit kind (1) in
  // lParam, and the list answered with its brush.
  bool editAsked = false;
  for (const auto& a : frame.asked) {
    EXPECT_EQ(a.message, 0x0019u);
    const HWND control = reinterpret_cast<HWND>(static_cast<uintptr_t>(LOWORD(a.lParam)));
    if (control != list.searchEdit.GetHandle()) continue;
    editAsked = true;
    EXPECT_EQ(a.lParam, MAKELPARAM(LOWORD(reinterpret_cast<uintptr_t>(control)), CTLCOLOR_EDIT));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(a.answer), teal);
  }
  EXPECT_TRUE(editAsked);
  list.ShareBrush(nullptr, nullptr);
  list.Destroy();
  DeleteObject(teal);
}

TEST_F(Colours16, ADeletedBrushEndsTheProgramFromAnEditAndIsReportedFromAList) {
  HDC dc = GetDC(frame.GetHandle());
  HBRUSH gone = CreateSolidBrush(RGB(1, 2, 3));
  DeleteObject(gone);
  ASSERT_FALSE(IsGDIObject(gone));
  {
    ErrorTrap errors;
    EditWindow edit(4);
    edit.ShareBrush(nullptr, gone);
    EXPECT_THROW(edit.CtlColor(WM_CTLCOLOR, dc, 0), ProgramEnded);
    EXPECT_EQ(errors.firstText(), "EditWindow() : BRUSH IS NOT A GDI OBJECT\nThe program must quit.");
  }
  {
    ErrorTrap errors;  // Yes: go on
    PlainList list(5);
    list.ShareBrush(nullptr, gone);
    list.SetTextColour(RGB(10, 20, 30));
    SetTextColor(dc, 0);
    EXPECT_EQ(list.CtlColor(WM_CTLCOLOR, dc, 0), nullptr);  // the system's brush paints the list
    ASSERT_EQ(errors.boxes().size(), 1u);
    EXPECT_EQ(errors.firstText(), "OrbelZRW() : BRUSH IS NOT A GDI OBJECT\nDo you want to continue?");
    EXPECT_EQ(GetTextColor(dc), RGB(10, 20, 30));  // set before the check
  }
  ReleaseDC(frame.GetHandle(), dc);
}

TEST_F(Colours16, ABrushWhoseLogBrushCannotBeReadKeepsTheBackgroundAndIsStillAnswered) {
  HDC dc = GetDC(frame.GetHandle());
  HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
  // A region is a graphics object whose LOGBRUSH cannot be read.
  HBRUSH unreadable = reinterpret_cast<HBRUSH>(CreateRectRgn(0, 0, 4, 4));
  ErrorTrap errors;
  const struct {
    bool edit;
    HBRUSH brush;
    COLORREF background;
  } table[] = {{true, green, RGB(0, 200, 0)}, {true, unreadable, RGB(7, 7, 7)},
               {false, green, RGB(0, 200, 0)}, {false, unreadable, RGB(7, 7, 7)}};
  for (const auto& c : table) {
    EditWindow edit(4);
    PlainList list(5);
    Control& control = c.edit ? static_cast<Control&>(edit) : list;
    control.ShareBrush(nullptr, c.brush);
    SetBkColor(dc, RGB(7, 7, 7));
    EXPECT_EQ(control.CtlColor(WM_CTLCOLOR, dc, 0), c.brush) << c.edit;
    EXPECT_EQ(GetBkColor(dc), c.background) << c.edit;
  }
  EXPECT_TRUE(errors.boxes().empty()) << errors.firstText();
  DeleteObject(green);
  DeleteObject(unreadable);
  ReleaseDC(frame.GetHandle(), dc);
}

}  // namespace
