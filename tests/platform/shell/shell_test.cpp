// Files dropped on a dialog that accepts them, as the pin information dialog takes a picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/shell.h"
#include "support/dialog_layer_fixture.h"
#include "support/rc_support.h"

using namespace orbel::test;
namespace pt = plat::testing;

namespace {

constexpr const char* kScript = R"(
187 DIALOG 10, 10, 200, 100
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE
CAPTION "Pin"
FONT 8, "MS Sans Serif"
BEGIN
  EDITTEXT 1003, 10, 10, 120, 14
  DEFPUSHBUTTON "OK", IDOK, 140, 10, 50, 14
END
)";

struct Received {
  UINT count = 0;
  std::vector<UINT> lengths;
  std::vector<std::string> names;
  POINT point{};
  BOOL inside = FALSE;
  HDROP drop = nullptr;
  int drops = 0;
  UINT short_copied = 0;
  std::string short_copy;
};
Received g_got;

INT_PTR CALLBACK PinProc(HWND, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg != WM_DROPFILES) return FALSE;
  auto h = reinterpret_cast<HDROP>(wp);
  ++g_got.drops;
  g_got.drop = h;
  g_got.count = DragQueryFile(h, 0xFFFFFFFF, nullptr, 0);
  g_got.lengths.clear();
  g_got.names.clear();
  for (UINT i = 0; i < g_got.count; ++i) {
    g_got.lengths.push_back(DragQueryFile(h, i, nullptr, 0));
    char buf[300];
    DragQueryFile(h, i, buf, sizeof buf);
    g_got.names.push_back(buf);
  }
  g_got.inside = DragQueryPoint(h, &g_got.point);
  char small[5];
  g_got.short_copied = DragQueryFile(h, 0, small, sizeof small);
  g_got.short_copy = small;
  DragFinish(h);
  return TRUE;
}

}  // namespace

class ShellTest : public DialogLayerTest {};

TEST_F(ShellTest, ADropOverAnEditReachesTheDialogThatAcceptsFiles) {
  ScopedRcScript rc(kScript);
  g_got = {};
  HWND dlg = CreateDialogParam(rc.module(), MAKEINTRESOURCE(187), nullptr, PinProc, 0);
  ASSERT_NE(dlg, nullptr);
  pt::RunUntilIdle();
  HWND edit = GetDlgItem(dlg, 1003);
  POINT over = pt::CenterOf(edit);

  pt::DropFiles(over.x, over.y, {"/tmp/pic.bmp"});
  EXPECT_EQ(g_got.drops, 0);  // the dialog has not asked for files

  DragAcceptFiles(dlg, TRUE);
  EXPECT_NE(GetWindowLong(dlg, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
  pt::DropFiles(over.x, over.y, {"/tmp/pic.bmp", "/tmp/Z\xC3\xBCrich.jpg", "/tmp/\xE4\xB8\xAD.bmp"});
  ASSERT_EQ(g_got.drops, 1);
  EXPECT_EQ(g_got.count, 2u);  // the name Windows-1252 cannot spell is left out
  EXPECT_EQ(g_got.names, (std::vector<std::string>{"C:\\tmp\\pic.bmp", "C:\\tmp\\Z\xFCrich.jpg"}));
  EXPECT_EQ(g_got.lengths, (std::vector<UINT>{14, 17}));
  POINT want = over;
  ScreenToClient(dlg, &want);
  EXPECT_EQ(g_got.point.x, want.x);
  EXPECT_EQ(g_got.point.y, want.y);
  EXPECT_TRUE(g_got.inside);
  EXPECT_EQ(g_got.short_copied, 4u);  // a short buffer takes what fits and a NUL
  EXPECT_EQ(g_got.short_copy, "C:\\t");

  // A finished drop is refused by every call.
  char buf[8] = "x";
  POINT p{};
  EXPECT_EQ(DragQueryFile(g_got.drop, 0xFFFFFFFF, nullptr, 0), 0u);
  EXPECT_EQ(DragQueryFile(g_got.drop, 0, buf, sizeof buf), 0u);
  EXPECT_FALSE(DragQueryPoint(g_got.drop, &p));
  DragFinish(g_got.drop);  // a second finish changes nothing
  EXPECT_EQ(plat::shell::OpenDrops(), 0);

  // On the caption the point is outside the client area.
  RECT wr;
  GetWindowRect(dlg, &wr);
  pt::DropFiles(wr.left + 30, wr.top + 8, {"/tmp/pic.bmp"});
  ASSERT_EQ(g_got.drops, 2);
  EXPECT_FALSE(g_got.inside);
  EXPECT_LT(g_got.point.y, 0);

  // Nothing that can be held, or a dialog that stopped accepting: nothing arrives.
  pt::DropFiles(over.x, over.y, {"/tmp/\xE4\xB8\xAD.bmp"});
  DragAcceptFiles(dlg, FALSE);
  pt::DropFiles(over.x, over.y, {"/tmp/pic.bmp"});
  EXPECT_EQ(g_got.drops, 2);
  DestroyWindow(dlg);
}
