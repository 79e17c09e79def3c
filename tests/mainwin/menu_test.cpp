// Menu items addressed by their visible texts on the program's own menu bar (MENU_APPW): which
// paths resolve, what each operation changes, and the top-level popups that come and go before
// "&Help".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mainwin/orbelwin.h"
#include "support/app_frame_fixture.h"
#include "support/error_trap.h"
#include "support/mainwin_fixture.h"
#include "support/rc_support.h"

namespace {

// Gives each test a main window with the program's own menu bar, loaded anew so that one test's
// grayed, renamed or appended items never reach the next. The tests address popups by position:
// with Contents put in at 2, the bar runs 0 File, 1 Edit, 2 Contents, 3 Display, 4 Sound, 5 Help.
class MenuPathTest : public app_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    rc = std::make_unique<orbel::test::ProgramResources>();
    ASSERT_NE(rc->module(), nullptr);
    real = std::make_unique<orbel::test::RealMainWindow>();
    // A borrowed pointer into the object that real owns; it is valid only until TearDown resets
    // real.
    frame = &real->get();
    ASSERT_EQ(frame->createWindow("WOBJClass", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                 nullptr, rc->module(), nullptr),
              1);
    HMENU bar = LoadMenu(rc->module(), "MENU_APPW");
    ASSERT_NE(bar, nullptr);
    SetMenu(frame->GetHandle(), bar);
    // The main window's menu bar always holds the Contents popup at position 2.
    InsertMenu(bar, 2, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "&Contents");
  }
  // Undoes SetUp backwards: the window goes first, then the object behind frame, and last the
  // resource module the window was created with.
  void TearDown() override {
    frame->Destroy();
    real.reset();
    rc.reset();
    FrameworkTest::TearDown();
  }
  OrbelWin* Window() { return frame; }
  HMENU Bar() { return GetMenu(frame->GetHandle()); }
  std::vector<std::string> TopLevelTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < GetMenuItemCount(Bar()); ++i) {
      char text[80] = "";
      GetMenuString(Bar(), static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      texts.push_back(text);
    }
    return texts;
  }
  // For an item that opens a popup the low byte holds the flags and the high byte its item count,
  // so the tests mask single flags instead of comparing the whole value. A position that does not
  // exist yields 0xFFFFFFFF, in which every flag appears set.
  UINT State(HMENU menu, int position) { return GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION); }
  HMENU Popup(int position) { return GetSubMenu(Bar(), position); }

  std::unique_ptr<orbel::test::ProgramResources> rc;
  std::unique_ptr<orbel::test::RealMainWindow> real;
  OrbelWin* frame = nullptr;
};

// A path is the popup's text, a newline and the item's text. "&Edit\nCu&t" goes to the popup at
// bar position 1 and stops at its item 2, whose text merely begins with "Cu&t". A path without a
// newline is looked up in the bar itself.
TEST_F(MenuPathTest, PathsResolveByExactPopupsAndAPrefixOfTheItem) {
  struct Case {
    std::string path;
    int found;
    int topLevel;  // the popup's position in the bar; -1 for the bar itself
    int position;
  };
  // topLevel and position count only where found is 1; in the other rows they are fillers. The row
  // of 249 x's makes 6 + 249 = 255 characters, and the one padded with 300 spaces makes 310.
  const std::vector<Case> cases = {
      {"&Edit\nCu&t", 1, 1, 2},                  // the item carries its key text after it
      {"&Display\nZoom &In", 1, 3, 5},           // ... after a tab
      {"&Edit\n&Undo", 1, 1, 0},                 // position 0 counts like any other
      {"&File\nOpen Special &List", 1, 0, 2},    // a popup item
      {"&Edit", 1, -1, 1},                       // a top-level popup
      {"&Ed\nCu&t", 0, 0, 0},                    // a popup part is never a prefix
      {"&Edit\nNothing Like It", 0, 0, 0},
      {"&Nowhere", 0, 0, 0},
      {"&Edit\n", 1, 1, 0},                      // an empty last part is a prefix of the first item
      {"&Edit\n" + std::string(249, 'x'), 0, 0, 0},  // 255 characters: searched, not found
      {"&Edit\nCu&t" + std::string(300, ' '), 0, 0, 0},  // longer than the work buffer
  };
  for (const Case& c : cases) {
    // The outputs start at null and -1, which no expected result equals, so a lookup that reports
    // success without filling them in fails below.
    HMENU popup = nullptr;
    int position = -1;
    EXPECT_EQ(findMenuItemByPath(c.path.c_str(), Window(), &popup, &position), c.found) << c.path;
    EXPECT_EQ(getMenuStateByPath(c.path.c_str(), Window()), c.found) << c.path;
    if (!c.found) continue;
    EXPECT_EQ(popup, c.topLevel < 0 ? Bar() : Popup(c.topLevel)) << c.path;
    EXPECT_EQ(position, c.position) << c.path;
  }
  EXPECT_EQ(findMenuItemByPath("&Edit\nCu&t", nullptr, nullptr, nullptr), 0) << "no window";
}

// The popup calls change the entry in the bar and the items beneath it, the item calls a single
// entry. Enabling a popup does not restore earlier states: it enables everything, even an item
// that was gray beforehand.
TEST_F(MenuPathTest, GrayingAPopupGraysItAndEveryItemOfIt) {
  ASSERT_EQ(grayMenuByPath("&Display", Window()), 1);
  EXPECT_TRUE(State(Bar(), 3) & MF_GRAYED);
  for (int i = 0; i < GetMenuItemCount(Popup(3)); ++i) EXPECT_TRUE(State(Popup(3), i) & MF_GRAYED) << i;
  ASSERT_EQ(enableMenuByPath("&Display", Window()), 1);
  EXPECT_FALSE(State(Bar(), 3) & MF_GRAYED);
  EXPECT_FALSE(State(Popup(3), 6) & MF_GRAYED) << "Zoom Out, grayed in the resource, is enabled with its popup";

  ASSERT_EQ(grayMenuItemByPath("&Edit\n&Copy", Window()), 1);
  EXPECT_TRUE(State(Popup(1), 3) & MF_GRAYED);
  EXPECT_FALSE(State(Bar(), 1) & MF_GRAYED) << "a single item leaves its popup alone";
  ASSERT_EQ(enableMenuItemByPath("&Edit\n&Copy", Window()), 1);
  EXPECT_FALSE(State(Popup(1), 3) & MF_GRAYED);
  EXPECT_EQ(grayMenuItemByPath("&Edit\nNothing", Window()), 0);
}

// Marks are read back with GetMenuState by command id, which searches the popups under the bar
// too. 120 is the id of the Music item that the path names.
TEST_F(MenuPathTest, CheckMarksByPathAndById) {
  ASSERT_EQ(checkMenuItemByPath("&Sound\n&Music", Window()), 1);
  EXPECT_TRUE(GetMenuState(Bar(), 120, MF_BYCOMMAND) & MF_CHECKED);
  ASSERT_EQ(uncheckMenuItemByPath("&Sound\n&Music", Window()), 1);
  EXPECT_FALSE(GetMenuState(Bar(), 120, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_EQ(checkMenuItemById(154, Window()), 1);
  EXPECT_TRUE(GetMenuState(Bar(), 154, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_EQ(uncheckMenuItemById(154, Window()), 1);
  EXPECT_FALSE(GetMenuState(Bar(), 154, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_EQ(checkMenuItemById(9999, Window()), 1) << "an id the bar lacks is no failure";
}

TEST_F(MenuPathTest, TheModePopupsComeAndGoBeforeHelp) {
  // The new popup takes position 5, just before Help, which moves to 6; the positions used below
  // rest on that.
  ASSERT_EQ(appendToTopLevelMenu("S&tatistics", Window()), 1);
  EXPECT_EQ(TopLevelTexts(),
            (std::vector<std::string>{"&File", "&Edit", "&Contents", "&Display", "&Sound", "S&tatistics", "&Help"}));
  ASSERT_EQ(addSubMenuItems("&Globe Chart", 3203, "S&tatistics", 0, Window()), 1);
  ASSERT_EQ(addSubMenuSeparator("S&tatistics", Window()), 1);
  EXPECT_EQ(GetMenuItemCount(Popup(5)), 2);
  ASSERT_EQ(grayTopLevelMenus(Window()), 1);
  for (int i = 0; i <= 5; ++i) EXPECT_TRUE(State(Bar(), i) & MF_GRAYED) << i;
  EXPECT_FALSE(State(Bar(), 6) & MF_GRAYED) << "Help is past the six";
  ASSERT_EQ(restoreTopLevelMenus(Window()), 1);
  for (int i = 0; i <= 5; ++i) EXPECT_FALSE(State(Bar(), i) & MF_GRAYED) << i;
  ASSERT_EQ(deleteLastTopLevelMenu(Window()), 1);
  EXPECT_EQ(TopLevelTexts(), (std::vector<std::string>{"&File", "&Edit", "&Contents", "&Display", "&Sound", "&Help"}));
}

TEST_F(MenuPathTest, TheGameMenuItemsAreAppendedRenamedAndFoundByCommand) {
  ASSERT_EQ(appendToTopLevelMenu("&Game", Window()), 1);
  ASSERT_EQ(appendMenuItemByPath("&Game\n&Pause Game", 3300, MF_STRING, Window()), 1);
  ASSERT_EQ(appendMenuItemByPath("&Game", 0, MF_SEPARATOR, Window()), 1);
  ASSERT_EQ(appendMenuItemByPath("&Game\n&Clear Hiscore", 3301, MF_STRING, Window()), 1);
  EXPECT_EQ(appendMenuItemByPath("&NoSuchPopup\nX", 1, MF_STRING, Window()), 0);
  char path[256];
  ASSERT_EQ(getMenuPathOfCommand(3300, path, sizeof path, Window()), 1);
  EXPECT_STREQ(path, "&Game\n&Pause Game");
  EXPECT_EQ(getMenuPathOfCommand(209, path, sizeof path, Window()), 0) << "209 sits one popup deeper";

  // A prefix is enough to find an item, but "&Pause" does not rename "&Pause Game". The rename
  // keeps the id, so 3300 leads to the new text afterwards.
  EXPECT_EQ(renameMenuItemByPath("&Game\n&Pause", "&Resume Game", Window()), 0) << "renaming matches exactly";
  ASSERT_EQ(renameMenuItemByPath("&Game\n&Pause Game", "&Resume Game", Window()), 1);
  ASSERT_EQ(getMenuPathOfCommand(3300, path, sizeof path, Window()), 1);
  EXPECT_STREQ(path, "&Game\n&Resume Game");
  EXPECT_EQ(GetMenuItemCount(Popup(5)), 3);
}

// The arguments are the old text, the new text, the new id and the popup. When the old text is not
// found the call reports an error, yet still adds the new item at the end and returns 1, so the
// item sits at index count.
TEST_F(MenuPathTest, ChangingAnItemKeepsItsPlaceAndAMissingOneGoesToTheEnd) {
  HMENU display = Popup(3);
  const int count = GetMenuItemCount(display);
  ASSERT_EQ(changeSubMenuItems("&Grid", "&Grid Lines", 141, "&Display", Window()), 1);
  char text[80];
  GetMenuString(display, 2, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&Grid Lines");
  EXPECT_EQ(GetMenuItemID(display, 2), 141u);
  EXPECT_EQ(GetMenuItemCount(display), count);

  ErrorTrap trap;
  ASSERT_EQ(changeSubMenuItems("Map &Pins", "Map &Pins: Mine", 143, "&Display", Window()), 1);
  EXPECT_NE(trap.firstText().find("Failure to delete menu item in changeSubMenuItems function in menu"),
            std::string::npos);
  EXPECT_EQ(GetMenuItemCount(display), count + 1);
  EXPECT_EQ(GetMenuItemID(display, count), 143u);
}

// The disables are counted: after three of them, two enables leave the bar disabled and the third
// brings back the states from before. Edit, grayed beforehand, tells restoring from plain
// enabling: File ends enabled while Edit ends gray.
TEST_F(MenuPathTest, NestedDisablesComeBackOnlyAtTheLastEnable) {
  grayMenuItemByPath("&Edit", Window());  // a state of its own that must come back
  for (int i = 0; i < 3; ++i) disableTopLevelMenusNested(Window());
  EXPECT_TRUE(State(Bar(), 0) & MF_DISABLED);
  enableTopLevelMenusNested(Window());
  enableTopLevelMenusNested(Window());
  EXPECT_TRUE(State(Bar(), 0) & MF_DISABLED) << "two of three enables";
  enableTopLevelMenusNested(Window());
  EXPECT_FALSE(State(Bar(), 0) & (MF_DISABLED | MF_GRAYED));
  EXPECT_TRUE(State(Bar(), 1) & MF_GRAYED);
  enableTopLevelMenusNested(Window());  // one too many: nothing
  EXPECT_TRUE(State(Bar(), 1) & MF_GRAYED);
}

}  // namespace
