// The application frame window: its controls' commands, colours and owner drawing routed to the
// controls, its look handed on to them, controls added and removed, and the window opened with
// the program's menu and the place lists in its Display menu.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/appw.h"
#include "app/buttons.h"
#include "platform/testing/dialog_driver.h"
#include "support/app_frame_fixture.h"
#include "support/rc_support.h"

namespace {

namespace pt = plat::testing;
using app_test::FrameTest;
using app_test::RecordingFrame;

// A control that records what the frame hands it.
class Probe : public Control {
 public:
  explicit Probe(int32_t id = 0) : Control(id) {}
  std::vector<WPARAM> commands;
  int colourCalls = 0;
  LRESULT ProcessControlCommand(UINT, WPARAM wParam, LPARAM) override {
    commands.push_back(wParam);
    return 77;
  }
  HBRUSH CtlColor(UINT message, HDC dc, LPARAM lParam) override {
    ++colourCalls;
    return Control::CtlColor(message, dc, lParam);
  }
};

class AppwTest : public FrameTest {};

TEST_F(AppwTest, AButtonsClickReachesThatButtonAndNotificationsGoToTheFrame) {
  Button b(0);
  frame.addControl(&b, 7);
  EXPECT_EQ(b.GetControlId(), 7);
  ASSERT_EQ(b.CreateW(frame.GetHandle(), nullptr, "Seven", 0, Rect(10, 10, 80, 24)), 1);
  Probe p;
  frame.addControl(&p, 8);
  POINT c = pt::CenterOf(b.GetHandle());
  pt::Click(c.x, c.y);
  // The button's own command reached the frame and went on to the control registered as 7.
  EXPECT_TRUE(frame.ownCommands.empty());

  Probe seven(7);
  RecordingFrame other;
  ASSERT_TRUE(other.Open(40, 40, 200, 150));
  other.addControl(&seven, 7);
  EXPECT_EQ(SendMessage(other.GetHandle(), WM_COMMAND, 7, 0), 77);
  ASSERT_EQ(seven.commands.size(), 1u);
  EXPECT_EQ(seven.commands[0], 7u);
  // LBN_SELCHANGE (code 1) from id 7: no control is keyed 0x10007.
  SendMessage(other.GetHandle(), WM_COMMAND, MAKEWPARAM(7, LBN_SELCHANGE), 0);
  EXPECT_EQ(seven.commands.size(), 1u);
  ASSERT_EQ(other.ownCommands.size(), 1u);
  EXPECT_EQ(other.ownCommands[0].wParam, 0x10007u);
  other.Destroy();
  b.Destroy();
}

TEST_F(AppwTest, AnEditsColourMessageFindsItsListThroughTheIdOffset) {
  Probe three(3), fiveHundred(500);
  frame.addControl(&three, 3);
  frame.addControl(&fiveHundred, 500);
  HWND edit503 = CreateWindowEx(0, "edit", "x", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 80, 20, frame.GetHandle(),
                                reinterpret_cast<HMENU>(503), nullptr, nullptr);
  HWND edit500 = CreateWindowEx(0, "edit", "y", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 40, 80, 20, frame.GetHandle(),
                                reinterpret_cast<HMENU>(500), nullptr, nullptr);
  pt::RunUntilIdle();
  // Painting the edits asks the frame for their colours.
  EXPECT_GE(three.colourCalls, 1);
  EXPECT_GE(fiveHundred.colourCalls, 1);
  const int before = three.colourCalls;
  HDC dc = GetDC(edit503);
  SendMessage(frame.GetHandle(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit503));
  ReleaseDC(edit503, dc);
  EXPECT_EQ(three.colourCalls, before + 1);
  // A colour message from a control nobody registered answers 0.
  HWND edit9 = CreateWindowEx(0, "edit", "z", WS_CHILD, 0, 0, 10, 10, frame.GetHandle(), reinterpret_cast<HMENU>(9),
                              nullptr, nullptr);
  EXPECT_EQ(SendMessage(frame.GetHandle(), WM_CTLCOLOREDIT, 0, reinterpret_cast<LPARAM>(edit9)), 0);
  for (HWND w : {edit503, edit500, edit9}) DestroyWindow(w);
}

TEST_F(AppwTest, TheFramesLookGoesToTheControlsThatSharedIt) {
  Probe same(1), own(2);
  frame.addControl(&same, 1);
  frame.addControl(&own, 2);
  own.SetTextColour(RGB(9, 9, 9));
  frame.SetTextColour(RGB(200, 0, 0));
  EXPECT_EQ(same.GetTextColour(), RGB(200, 0, 0));
  EXPECT_EQ(own.GetTextColour(), RGB(9, 9, 9));
  EXPECT_EQ(frame.GetTextColour(), RGB(200, 0, 0));
  frame.SetBackColour(RGB(0, 0, 50));
  EXPECT_EQ(same.GetBackColour(), RGB(0, 0, 50));

  // Each control gets a brush object of its own in the new look; the frame keeps a copy.
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  frame.SetBrush(yellow);
  ASSERT_NE(same.GetBrush(), nullptr);
  EXPECT_NE(same.GetBrush(), own.GetBrush());
  EXPECT_NE(same.GetBrush(), yellow);
  EXPECT_EQ(SameLogBrush(same.GetBrush(), yellow), 1);
  EXPECT_EQ(SameLogBrush(frame.GetBrush(), yellow), 1);
  // The same look again changes nothing for the controls.
  HBRUSH before = same.GetBrush();
  frame.SetBrush(yellow);
  EXPECT_EQ(same.GetBrush(), before);
  DeleteObject(yellow);
}

TEST_F(AppwTest, ControlsAreKeptByIdAndRemovedWithTheirWindows) {
  Probe first(0), second(0);
  frame.addControl(&first, 4);
  frame.addControl(&second, 4);
  EXPECT_EQ(frame.CountControls(), 1u);
  EXPECT_EQ(frame.findControl(4), &first);

  auto* doomed = new Probe(0);
  frame.addControl(doomed, 5);
  ASSERT_EQ(doomed->CreateW(frame.GetHandle(), nullptr, "button", "x", WS_CHILD | WS_VISIBLE, Rect(0, 0, 20, 20)), 1);
  HWND window = doomed->GetHandle();
  EXPECT_EQ(frame.removeControl(5), 1);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(frame.CountControls(), 1u);
  EXPECT_EQ(frame.removeControl(5), 0);
}

TEST_F(AppwTest, DeletingTheFrameObjectLeavesItsControlsAlive) {
  Probe kept(0);
  {
    RecordingFrame f;
    f.addControl(&kept, 6);
    ASSERT_TRUE(f.Open(50, 50, 100, 100));
    ASSERT_EQ(kept.CreateW(f.GetHandle(), nullptr, "static", "", WS_CHILD | WS_VISIBLE, Rect(0, 0, 10, 10)), 1);
    f.Destroy();
  }
  EXPECT_EQ(kept.GetHandle(), nullptr);  // its window went with the frame's
  EXPECT_EQ(kept.GetControlId(), 6);
  EXPECT_STREQ(kept.isA().name(), "Control");
}

class OpenedFrame : public RecordingFrame {
 public:
  int afterCreate = 0, afterMenu = 0;
  int AfterCreate() override {
    afterCreate = GetMenuHandle() == nullptr ? 1 : 2;
    return 1;
  }
  int AfterMenu() override {
    afterMenu = GetMenuHandle() != nullptr ? 1 : 2;
    return 1;
  }
};

TEST_F(AppwTest, OpenDlgMakesTheMainWindowWithTheProgramsMenuAndThePlaceLists) {
  orbel::test::ProgramResources rc;
  ASSERT_NE(rc.module(), nullptr);
  HINSTANCE saved = AppInstance;
  AppInstance = rc.module();

  OpenedFrame f;
  Probe c(0);
  f.addControl(&c, 12);
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  ASSERT_EQ(f.openDlg(Rect(700, 20, 400, 300), white, nullptr, RGB(1, 1, 1), RGB(2, 2, 2)), 1);
  EXPECT_EQ(f.afterCreate, 1);
  EXPECT_EQ(f.afterMenu, 1);
  char title[64];
  GetWindowText(f.GetHandle(), title, sizeof title);
  EXPECT_STREQ(title, "Orbel Main Window");
  EXPECT_EQ(f.GetRect().x, 800 - 400);  // fitted to the screen
  EXPECT_EQ(c.GetTextColour(), RGB(1, 1, 1));
  EXPECT_EQ(c.GetBrush(), f.GetBrush());

  HMENU display = GetSubMenu(GetMenu(f.GetHandle()), 2);
  ASSERT_NE(display, nullptr);
  const struct {
    int position;
    UINT id;
    const char* text;
  } items[] = {{4, 142, "&Cities"}, {5, 143, "Map &Pins"}, {6, 144, "&Mountains"}, {7, 145, "&Ocean Depths"},
               {8, 229, "&Rivers"}, {9, 230, "&Seas and Lakes"}, {10, 146, "&Volcanoes"}, {11, 0, ""},
               {12, 135, "Zoom &In\tCtrl +"}};
  for (const auto& item : items) {
    EXPECT_EQ(GetMenuItemID(display, item.position), item.id) << item.position;
    char text[64] = "";
    GetMenuString(display, static_cast<UINT>(item.position), text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, item.text) << item.position;
  }
  f.Destroy();
  AppInstance = saved;
}

}  // namespace
