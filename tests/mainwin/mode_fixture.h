// A real main window for the tests of the modes' controls: a control by id, its rectangle in the
// client area and whether it shows, each y on this screen's layout; the rows of the places list
// and of the list-type popup.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "platform/win.h"
#include "support/mainwin_fixture.h"

namespace orbel::test {

class ModeWindowTest : public MainWindowTest {
 protected:
  HWND Item(int id) { return GetDlgItem(Handle(), id); }
  bool Visible(int id) { return Item(id) && IsWindowVisible(Item(id)); }
  // y on this screen's layout.
  int Y(int y) const { return y - (SmallScreen ? CaptionMenuHeight : 0); }
  // The window's rectangle in the main window's client coordinates.
  RECT ClientRect(HWND h) {
    RECT r{};
    if (!h) return r;
    GetWindowRect(h, &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(Handle(), &a);
    ScreenToClient(Handle(), &b);
    return RECT{a.x, a.y, b.x, b.y};
  }
  RECT ClientRect(int id) { return ClientRect(Item(id)); }
  void ExpectRect(HWND h, int x, int y, int w, int height, const char* what) {
    const RECT r = ClientRect(h);
    EXPECT_EQ(r.left, x) << what;
    EXPECT_EQ(r.top, Y(y)) << what;
    EXPECT_EQ(r.right - r.left, w) << what;
    EXPECT_EQ(r.bottom - r.top, height) << what;
  }
  void ExpectRect(int id, int x, int y, int w, int height) {
    const std::string what = "control " + std::to_string(id);
    ExpectRect(Item(id), x, y, w, height, what.c_str());
  }
  // A list box keeps to whole rows: its height is the one asked less under a row.
  void ExpectListRect(HWND h, int x, int y, int w, int height, const char* what) {
    const RECT r = ClientRect(h);
    EXPECT_EQ(r.left, x) << what;
    EXPECT_EQ(r.top, Y(y)) << what;
    EXPECT_EQ(r.right - r.left, w) << what;
    EXPECT_LE(r.bottom - r.top, height) << what;
    EXPECT_GT(r.bottom - r.top, height - 16) << what;
  }
  LRESULT Command(int id) { return window->DynamicControlFunctions(WM_COMMAND, static_cast<WPARAM>(id), 0); }
  // The places list's rows, top to bottom.
  std::vector<std::string> PlaceRows() {
    std::vector<std::string> rows;
    HWND list = window->placeList.GetHandle();
    const LRESULT n = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      char text[300] = "";
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      rows.emplace_back(text);
    }
    return rows;
  }
  // The list-type popup's row.
  std::string PopupRow(int row) {
    char text[300] = "";
    SendMessage(window->popupList.GetHandle(), CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
    return text;
  }
};

}  // namespace orbel::test
