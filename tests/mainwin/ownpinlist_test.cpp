// The modes with a pin list of their own (the plate names, the story globes' picons): on entry the
// user's labels, pins, display flags and list row are put aside for the mode's pin file, the
// Display menu and the list-type popup name the mode's list; on leaving all of it comes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/mappins.h"
#include "features/pinfile.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"
#include "support/error_trap.h"

#include "mode_fixture.h"

namespace {

// Drives a real window from the ordinary mode 2001 into modes that keep their own pin file and
// back again, comparing menu text, popup rows, display flags, label queue and pins at each stop.
// The fixture writes the mode's pin file first, since entering the mode reads its names into the
// places list. The pin list is shared by the whole program and not held by the window, so it is
// emptied around each test. The other two tests rename the pin caption without changing mode and
// check which popup row ends up selected.
constexpr int kMapPinsItem = 143;

class OwnPinListTest : public orbel::test::ModeWindowTest {
 protected:
  void SetUp() override {
    ModeWindowTest::SetUp();
    FreeMapPinLists();
  }
  void TearDown() override {
    FreeMapPinLists();
    ModeWindowTest::TearDown();
  }
  // The mode's pin file, written through the pin file writer with these names.
  void WriteModePins(int32_t mode, const std::vector<std::string>& names) {
    char path[260] = "";
    ASSERT_NE(GetModeSpecificMappinFileName(mode, path), nullptr);
    // The user's pins are put aside first, so that the file holds just the given names; the
    // restore at the end brings them back.
    StashUserMapPins();
    int i = 0;
    for (std::string name : names) {
      ++i;
      // The index spreads the pins out: two names land at 1000, 2000 and 2000, 4000. Each name is
      // a copy because the call takes a writable buffer.
      AddMapPin(1000 * i, 2000 * i, name.data(), MakePinFlags(kAppPin, 210), kNullPinFileName, kNullPinFileName);
    }
    ASSERT_EQ(WriteMapPinFile(path, nullptr), 1);
    RemoveAllMapPins();
    RestoreUserMapPins();
  }
  // Looks the item up by command id, so its position in the menu does not matter. The text stays
  // empty if there is no such item.
  std::string ItemText(int command) {
    char text[300] = "";
    GetMenuString(GetMenu(Handle()), command, text, sizeof text, MF_BYCOMMAND);
    return text;
  }
  bool Checked(int command) { return (GetMenuState(GetMenu(Handle()), command, MF_BYCOMMAND) & MF_CHECKED) != 0; }
  int PopupSelection() { return static_cast<int>(SendMessage(window->popupList.GetHandle(), CB_GETCURSEL, 0, 0)); }
};

TEST_F(OwnPinListTest, AModesPinListStandsInForTheUsersAndTheUsersComesBack) {
  // The item is plain "Map &Pins" under the default caption and carries any other caption after a
  // colon, so "my trip" gives "Map &Pins: my trip".
  const struct {
    int32_t mode;
    const char* userCaption;
    const char* userItem;
    const char* modeCaption;
  } cases[] = {
      {2108, "Map Pins", "Map &Pins", "Plate Names"},
      {2613, "my trip", "Map &Pins: my trip", "Habitat Picons"},
      {2618, "Map Pins", "Map &Pins", "Population Picons"},
  };
  OrbelWin* w = Make();
  ErrorTrap trap;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // Each round starts from the same ordinary mode, so that every case is entered from the user's
    // own list.
    ASSERT_EQ(ChangeMode(w, 2001), 1);
    WriteModePins(c.mode, {"Pacific", "Nazca"});
    // The user's list: a pin under its caption, the Display item and the popup row renamed to it.
    char name[] = "Home";
    RemoveAllMapPins();
    // The low word of the result is the pin's index, which is used after the return to look up its
    // name.
    const int home = AddMapPin(0, 0, name, MakePinFlags(kUserPin, 210), kNullPinFileName, kNullPinFileName) & 0xFFFF;
    ASSERT_GT(home, 0);
    // The old caption must be copied before it is replaced, because the rename finds the popup row
    // by it. In the second round "Map Pins" becomes "my trip", in the third it goes back.
    const std::string before = GetComboMenuText();
    SetComboMenuText(c.userCaption);
    resetDisplayMenuComboListbox(w, c.userCaption, before.c_str());
    ASSERT_EQ(ItemText(kMapPinsItem), c.userItem);
    w->popupList.setCurSel(7);  // Rivers
    w->modeParameters.submode = 8;
    PlaceQueue* userLabels = w->placeQueue;
    // Rivers and grid are switched on so that their absence in the mode and their return
    // afterwards can both be seen.
    const uint32_t userFlags = w->DisplayFlags | kShowRivers | kShowGrid;
    w->DisplayFlags = userFlags;

    ASSERT_EQ(ChangeMode(w, c.mode), 1);
    EXPECT_EQ(PopupRow(4), c.modeCaption);
    EXPECT_EQ(PopupSelection(), 4);
    EXPECT_EQ(ItemText(kMapPinsItem), std::string("Map &Pins: ") + c.modeCaption);
    EXPECT_TRUE(Checked(kMapPinsItem)) << "the mode's pins show";
    EXPECT_EQ(w->DisplayFlags, kShowMapPins) << "only the pins show";
    EXPECT_NE(w->placeQueue, userLabels);
    EXPECT_EQ(PlaceRows(), (std::vector<std::string>{"Pacific", "Nazca"}));
    EXPECT_EQ(GetMapPinCount(), 2);
    EXPECT_TRUE(IsWindowVisible(w->placeList.GetHandle()));

    ASSERT_EQ(ChangeMode(w, 2001), 1);
    EXPECT_EQ(ItemText(kMapPinsItem), c.userItem);
    EXPECT_EQ(PopupRow(4), c.userCaption);
    EXPECT_EQ(PopupRow(5), "Mountains") << "one pin row";
    EXPECT_EQ(PopupSelection(), 7) << "the row chosen before";
    // The very same queue must come back, not a new one with equal contents.
    EXPECT_EQ(w->placeQueue, userLabels);
    EXPECT_EQ(w->DisplayFlags & (kShowRivers | kShowGrid | kShowMapPins), userFlags & (kShowRivers | kShowGrid | kShowMapPins));
    EXPECT_EQ(GetMapPinCount(), 1);
    EXPECT_STREQ(GetMapPinName(home), "Home");
    EXPECT_STREQ(GetComboMenuText(), c.userCaption);
  }
  EXPECT_EQ(trap.boxes().size(), 0u) << trap.firstText();
}

TEST_F(OwnPinListTest, ACaptionChangeRenamesTheDisplayItemAndThePopupRow) {
  OrbelWin* w = Make();
  ErrorTrap trap;
  ASSERT_EQ(ChangeMode(w, 2001), 1);
  ASSERT_EQ(ItemText(kMapPinsItem), "Map &Pins");
  w->DisplayFlags |= kShowMapPins;
  char name[] = "Tokyo";
  ASSERT_GT(AddMapPin(0, 0, name, MakePinFlags(kAppPin, 210), kNullPinFileName, kNullPinFileName), 0);
  SetComboMenuText("ten largest cities");
  resetDisplayMenuComboListbox(w, "ten largest cities", "Map Pins");
  EXPECT_EQ(ItemText(kMapPinsItem), "Map &Pins: ten largest cities");
  EXPECT_TRUE(Checked(kMapPinsItem));
  EXPECT_EQ(PopupRow(4), "ten largest cities");
  EXPECT_EQ(PopupSelection(), 4);
  EXPECT_EQ(w->modeParameters.submode, 5);
  EXPECT_TRUE(PlaceRows().empty());
  // Checked before the next call, which is meant to raise a box.
  EXPECT_EQ(trap.boxes().size(), 0u) << trap.firstText();

  // A caption the popup does not hold selects the first row after a message.
  resetDisplayMenuComboListbox(w, "nowhere", "ten largest cities");
  EXPECT_EQ(trap.firstText(), "Error using CB_SELECTSTRING in resetDisplayMenuComboListbox in orbelmsg\nDo you want to continue?");
  EXPECT_EQ(PopupSelection(), 0);
}

TEST_F(OwnPinListTest, ACaptionSelectsItsOwnRowNotAKindOfPlaceItBeginsOrSpells) {
  OrbelWin* w = Make();
  ErrorTrap trap;
  ASSERT_EQ(ChangeMode(w, 2001), 1);
  char name[] = "Tokyo";
  ASSERT_GT(AddMapPin(0, 0, name, MakePinFlags(kAppPin, 210), kNullPinFileName, kNullPinFileName), 0);
  std::string before = GetComboMenuText();
  // CB_SELECTSTRING matches beginnings and ignores case, so "c" would stop at "Cities" in row 0
  // and "group" at "Groups" in row 3, both ahead of the pin row 4.
  for (const char* caption : {"c", "cities", "Co", "group", "Groups"}) {
    SCOPED_TRACE(caption);
    SetComboMenuText(caption);
    resetDisplayMenuComboListbox(w, caption, before.c_str());
    EXPECT_EQ(PopupRow(4), caption);
    EXPECT_EQ(PopupSelection(), 4);
    before = caption;
  }
  EXPECT_EQ(trap.boxes().size(), 0u) << trap.firstText();
}

}  // namespace
