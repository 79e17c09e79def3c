// The tool bar: its strip across the owner, tools laid out left to right, hiding, showing and
// removing tools, and the commands of the tools reaching the tool and then the owner.
#include <gtest/gtest.h>

#include <vector>

#include "app/toolbar.h"
#include "platform/testing/dialog_driver.h"
#include "support/app_frame_fixture.h"

namespace {

using app_test::FrameTest;

class CommandControl : public Control {
 public:
  explicit CommandControl(int32_t id, std::vector<int32_t>* log = nullptr) : Control(id), log_(log) {}
  LRESULT ProcessControlCommand(UINT, WPARAM wParam, LPARAM) override {
    if (log_) log_->push_back(static_cast<int32_t>(wParam));
    return 1;
  }

 private:
  std::vector<int32_t>* log_;
};

class ToolBarTest : public FrameTest {
 protected:
  static int X(const Tool* t) { return t->control->GetRect().x; }
};

TEST(SizeTest, WidthAloneGivesAFourByThreeShape) {
  EXPECT_EQ(Size(100).height, 75);
  EXPECT_EQ(Size(10).height, 7);
  EXPECT_EQ(Size(0).height, 0);
  EXPECT_EQ(Size(12, 5).height, 5);
}

TEST_F(ToolBarTest, AnEmptyStripIsTwoPixelsHighAcrossTheOwner) {
  ToolBar bar(&frame);
  ASSERT_NE(bar.CreateW(nullptr), 0);
  RECT strip, client;
  GetWindowRect(bar.GetHandle(), &strip);
  GetClientRect(frame.GetHandle(), &client);
  EXPECT_EQ(strip.bottom - strip.top, 2);
  EXPECT_EQ(strip.right - strip.left, client.right);
  // Without a brush of its own the strip takes the light grey one.
  LOGBRUSH lb{};
  ASSERT_EQ(GetObject(bar.GetBrush(), sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
  bar.Destroy();
}

TEST_F(ToolBarTest, HiddenToolsCloseTheGapAndShownToolsOpenItAgain) {
  ToolBar bar(&frame);
  Tool* a = new Tool(new CommandControl(11), Size(20, 18), 0);
  Tool* b = new Tool(new CommandControl(12), Size(30, 24), 0);
  Tool* c = new Tool(new CommandControl(13), Size(40, 20), 0);
  bar.addTool(b, 1);
  bar.addTool(c, 1);
  bar.addTool(a, 0);
  bar.addTool(nullptr, 1);
  ASSERT_EQ(bar.count(), 3u);
  ASSERT_NE(bar.CreateW(nullptr), 0);
  RECT strip;
  GetWindowRect(bar.GetHandle(), &strip);
  EXPECT_EQ(strip.bottom - strip.top, 26);  // the tallest tool + 2
  EXPECT_EQ(X(a), 0);
  EXPECT_EQ(X(b), 20);
  EXPECT_EQ(X(c), 50);

  bar.hideTool(a);
  EXPECT_FALSE(IsWindowVisible(a->control->GetHandle()));
  EXPECT_EQ(X(b), 0);
  EXPECT_EQ(X(c), 30);
  bar.hideTool(a);  // already hidden: nothing moves
  EXPECT_EQ(X(b), 0);
  bar.showTool(a);
  EXPECT_TRUE(IsWindowVisible(a->control->GetHandle()));
  EXPECT_EQ(X(b), 20);
  EXPECT_EQ(X(c), 50);

  // Adding at the left end moves every tool right; at the right end it goes after the last.
  Tool* d = new Tool(new CommandControl(14), Size(10, 10), 0);
  bar.addTool(d, 0);
  EXPECT_EQ(X(d), 0);
  EXPECT_EQ(X(a), 10);
  EXPECT_EQ(X(c), 60);
  Tool* e = new Tool(new CommandControl(15), Size(5, 10), 0);
  bar.addTool(e, 1);
  EXPECT_EQ(X(e), 100);

  // Removing a tool shifts the rest and takes its window with it.
  HWND gone = b->control->GetHandle();
  bar.removeTool(b);
  EXPECT_FALSE(IsWindow(gone));
  EXPECT_EQ(bar.count(), 4u);
  EXPECT_EQ(X(c), 30);
  EXPECT_EQ(bar.findTool(13), c);
  EXPECT_EQ(bar.findTool(12), &theUndefined);
  bar.Destroy();
}

TEST_F(ToolBarTest, CommandsReachTheToolAndThenTheOwner) {
  std::vector<int32_t> seen;
  ToolBar bar(&frame);
  Tool* tool = new Tool(new CommandControl(21, &seen), Size(40, 20), 0);
  bar.addTool(tool, 1);
  ASSERT_NE(bar.CreateW(nullptr), 0);
  POINT p = plat::testing::CenterOf(tool->control->GetHandle());
  plat::testing::Click(p.x, p.y);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], 21);
  ASSERT_EQ(frame.ownCommands.size(), 1u);
  EXPECT_EQ(frame.ownCommands[0].wParam, 21u);

  // An id of no tool still reaches the owner.
  SendMessage(bar.GetHandle(), WM_COMMAND, 99, 0);
  EXPECT_EQ(seen.size(), 1u);
  ASSERT_EQ(frame.ownCommands.size(), 2u);
  EXPECT_EQ(frame.ownCommands[1].wParam, 99u);
  bar.Destroy();
}

TEST_F(ToolBarTest, TheStripsBrushIsSharedWithItsTools) {
  ToolBar bar(&frame);
  Tool* tool = new Tool(new CommandControl(31), Size(20, 20), 0);
  bar.addTool(tool, 1);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200));
  ASSERT_NE(bar.CreateW(blue), 0);
  EXPECT_EQ(tool->control->GetBrush(), blue);
  // The strip's own brush is a copy of the same look.
  EXPECT_NE(bar.GetBrush(), blue);
  EXPECT_EQ(SameLogBrush(bar.GetBrush(), blue), 1);
  bar.Destroy();
  DeleteObject(blue);
}

}  // namespace
