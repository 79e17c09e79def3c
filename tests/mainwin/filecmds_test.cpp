// The File and Edit commands of a real main window on the test installation: the pin lists'
// captions, Display item and places list after new, open, save and the special lists; the
// map-pin items and commands for the user's and the program's pins; a selection whose pin went;
// and the clipboard commands beside a chart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "features/mappindialog.h"
#include "features/mappins.h"
#include "features/mappinsfiles.h"
#include "features/miniicons.h"
#include "features/pinfile.h"
#include "globe/labels.h"
#include "globe/places.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "resources/orbelids.h"
#include "stats/chart.h"
#include "support/error_trap.h"
#include "support/mainwin_fixture.h"
#include "support/pin_files_fixture.h"

#include "mode_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

class FileCommandsTest : public orbel::test::ModeWindowTest {
 protected:
  void SetUp() override {
    ModeWindowTest::SetUp();
    // The user's own pin files go into the test's folder.
    if (const char* w = std::getenv("ORBEL_WINDOWS_DIR")) oldWindows = w;
    fs::create_directories(folder.path() / "home" / "windows");
    setenv("ORBEL_WINDOWS_DIR", (folder.path() / "home" / "windows").c_str(), 1);
    RemoveAllMapPins();
    ResetCurrentPinFileName(nullptr);
    SetMapPinListAltered(0);
    SetMapPinFileAltered(0);
    SetComboMenuText("Map Pins");
    Make();
  }
  void TearDown() override {
    ModeWindowTest::TearDown();
    if (oldWindows.empty())
      unsetenv("ORBEL_WINDOWS_DIR");
    else
      setenv("ORBEL_WINDOWS_DIR", oldWindows.c_str(), 1);
  }
  std::string oldWindows;
  void Command(int id) { SendMessage(Handle(), WM_COMMAND, static_cast<WPARAM>(id), 0); }
  int Pin(const char* name, int kind = kUserPin, int icon = 200, const char* text = nullptr) {
    return pin_files::AddPin(name, 100 * static_cast<int>(GetMapPinCount() + 1), 200, MakePinFlags(kind, icon), text);
  }
  void Select(int32_t number, PlaceType type) {
    ClearPlaceQueue(window->placeQueue);
    HDC dc = GetDC(Handle());
    AddPlaceToQueue(window->placeQueue, "place", number, type, 100, 100, 200, 90, 100, dc);
    ReleaseDC(Handle(), dc);
    window->SelectPlace(window->placeQueue, number, type, 1);
  }
  std::string DisplayPinItem() {
    char text[128] = "";
    GetMenuString(GetMenu(Handle()), IDM_MAPPINS, text, sizeof text, MF_BYCOMMAND);
    return text;
  }
  bool Checked(int id) { return (GetMenuState(GetMenu(Handle()), static_cast<UINT>(id), MF_BYCOMMAND) & MF_CHECKED) != 0; }
  char State(const char* path) {
    HMENU popup = nullptr;
    int position = 0;
    if (!findMenuItemByPath(path, window, &popup, &position)) return '-';
    return (GetMenuState(popup, static_cast<UINT>(position), MF_BYPOSITION) & MF_GRAYED) ? 'G' : 'E';
  }
  std::string PinItems() {
    std::string s;
    for (const char* p : {"&Edit\n&Edit Map Pin...", "&Edit\nDelete &Map Pin", "&Edit\n&Show Map Pin Info"}) s += State(p);
    return s;
  }
  std::string PopupSelection() {
    HWND popup = window->popupList.GetHandle();
    char text[256] = "";
    SendMessage(popup, CB_GETLBTEXT, static_cast<WPARAM>(SendMessage(popup, CB_GETCURSEL, 0, 0)),
                reinterpret_cast<LPARAM>(text));
    return text;
  }
};

// A pin file of the given lines with the check line that fits them.
void WritePinFile(const fs::path& path, const std::vector<std::string>& lines) {
  std::string text = "Count = " + std::to_string(lines.size()) + "\n";
  int check = static_cast<int>(text.size());
  for (const std::string& l : lines) {
    text += l + "\n";
    check += static_cast<int>(l.size()) + 2;
  }
  std::ofstream(path, std::ios::binary) << text << "\x1a" << "CRC(" << check << ")";
}

TEST_F(FileCommandsTest, NewListAsksAboutAlteredPinsAndNoClearsThemWithoutSaving) {
  SetComboMenuText("trip");
  ChangePinListCaption(window, "trip", "Map Pins");
  ASSERT_EQ(DisplayPinItem(), "Map &Pins: trip");
  for (const char* name : {"One", "Two", "Three"}) Pin(name);
  SetMapPinListAltered(1);
  window->ListMapPins();
  std::string caption, text;
  int boxes = 0;
  pt::RunStepsWhenIdle({[&] {
    HWND box = pt::OpenDialog();
    ASSERT_NE(box, nullptr);
    ++boxes;
    caption = pt::Caption(box);
    text = pt::BoxText(box);
    pt::PressButton(box, IDNO);
  }});
  Command(IDM_NEWPINLIST);
  EXPECT_EQ(boxes, 1) << "one question, and no Save dialog after No";
  EXPECT_EQ(caption, "You have an altered map-pin file.");
  EXPECT_NE(text.find("Do you want to save the map-pin file?"), std::string::npos) << text;
  EXPECT_EQ(GetMapPinCount(), 0);
  EXPECT_EQ(GetCurrentPinFileName(), nullptr);
  EXPECT_STREQ(GetComboMenuText(), "Map Pins");
  EXPECT_EQ(DisplayPinItem(), "Map &Pins");
  EXPECT_TRUE(PlaceRows().empty());
  EXPECT_EQ(window->modeParameters.submode, MAPPINS);
  EXPECT_EQ(PopupSelection(), "Map Pins");
  // An unchanged list is replaced without a question.
  Pin("Four");
  Command(IDM_NEWPINLIST);
  EXPECT_EQ(GetMapPinCount(), 0);
}

TEST_F(FileCommandsTest, ASpecialListNamesTheDisplayItemAndFillsThePlacesList) {
  WritePinFile(folder.path() / "pins" / "oceandep.pin",
               {"-100 200 1 196 nullpinfilename nullpinfilename \"Mariana\"",
                "300 -400 1 196 nullpinfilename nullpinfilename \"Tonga\""});
  window->DisplayFlags |= kShowMapPins;
  Command(IDM_TENDEEPESTOCEANDEPTHS);
  EXPECT_STREQ(GetComboMenuText(), "Ten Deepest Ocean Depths");
  EXPECT_EQ(DisplayPinItem(), "Map &Pins: Ten Deepest Ocean Depths");
  EXPECT_TRUE(Checked(IDM_MAPPINS));
  EXPECT_EQ(window->modeParameters.submode, MAPPINS);
  EXPECT_EQ(PopupSelection(), "Ten Deepest Ocean Depths");
  EXPECT_EQ(PlaceRows(), (std::vector<std::string>{"Mariana", "Tonga"}));
  // The fixed rows around the pin row stay as they were.
  EXPECT_EQ(PopupRow(3), "Groups");
  EXPECT_EQ(PopupRow(5), "Mountains");

  // A list whose file is not there leaves the caption and the Display item alone.
  ErrorTrap errors;
  Command(IDM_TENLONGESTRIVERS);
  EXPECT_STREQ(GetComboMenuText(), "Ten Deepest Ocean Depths");
  EXPECT_EQ(DisplayPinItem(), "Map &Pins: Ten Deepest Ocean Depths");
}

TEST_F(FileCommandsTest, SaveAsUnderANewNameRenamesTheListAndSavingAgainChangesNothing) {
  Pin("Home");
  window->ListMapPins();
  pt::RunStepsWhenIdle({[] {
    HWND dialog = pt::OpenDialog();
    ASSERT_NE(dialog, nullptr);
    SetDlgItemText(dialog, 1152, "cities");  // a list may share the name of a kind of place
    pt::PressButton(dialog, IDOK);
  }});
  Command(IDM_SAVEPINLISTAS);
  ASSERT_NE(GetCurrentPinFileName(), nullptr);
  EXPECT_STREQ(GetComboMenuText(), "cities");
  EXPECT_EQ(DisplayPinItem(), "Map &Pins: cities");
  EXPECT_EQ(PopupRow(0), "Cities") << "the kind of place keeps its row";
  EXPECT_EQ(PopupRow(4), "cities");
  EXPECT_EQ(PopupSelection(), "cities");
  EXPECT_EQ(PlaceRows(), (std::vector<std::string>{"Home"}));

  const std::string file = GetCurrentPinFileName();
  Command(IDM_SAVEPINLIST);  // no dialog: the steps are used up, a dialog would stop the test
  EXPECT_EQ(GetCurrentPinFileName(), file);
  EXPECT_EQ(DisplayPinItem(), "Map &Pins: cities");
  EXPECT_EQ(PopupRow(0), "Cities");
  EXPECT_EQ(PopupRow(4), "cities");
}

TEST_F(FileCommandsTest, TheEditItemsAndDeleteFollowTheKindOfPin) {
  const int user = Pin("Mine");
  char pinText[] = "notes.txt";
  const int appWithText = Pin("Brought", kAppPin, 200, pinText);
  const int appBare = Pin("Bare", kAppPin);
  window->modeParameters.submode = MAPPINS;
  window->ListMapPins();
  const struct {
    int pin;
    const char* items;  // Edit Map Pin, Delete Map Pin, Show Map Pin Info
  } cases[] = {{user, "EEE"}, {appWithText, "GGE"}, {appBare, "GGG"}};
  for (const auto& c : cases) {
    Select(c.pin, MAPPINS);
    EXPECT_EQ(PinItems(), c.items) << c.pin;
  }

  // The program's pins are not deleted; the user's goes from the list, its row and the selection.
  Select(appWithText, MAPPINS);
  Command(IDM_DELETEMAPPIN);
  EXPECT_NE(GetMapPinRecord(appWithText), nullptr);
  EXPECT_EQ(PlaceRows().size(), 3u);
  Select(user, MAPPINS);
  Command(IDM_DELETEMAPPIN);
  EXPECT_EQ(GetMapPinRecord(user), nullptr);
  EXPECT_EQ(PlaceRows(), (std::vector<std::string>{"Brought", "Bare"}));
  EXPECT_EQ(GetMapPinListAltered(), 1);
  EXPECT_EQ(FindSelectedQueuedPlace(window->placeQueue), nullptr);
}

TEST_F(FileCommandsTest, ASelectedPinThatWentIsSaidAndTheEditCommandsDoNothing) {
  const int pin = Pin("Gone");
  Pin("Kept");
  Select(pin, MAPPINS);
  ASSERT_EQ(PinItems(), "EEE");
  RemoveMapPin(pin);  // the pin goes from under the selection
  const struct {
    int command;
    const char* text;
  } cases[] = {
      {IDM_EDITMAPPIN, "ProcessCommand-IDM_EDITMAPPIN-failed to find a PlaceRecord for mappin."},
      {IDM_DELETEMAPPIN, "ProcessCommand-IDM_DELETEMAPPIN-failed to find a PlaceRecord for mappin."},
      {IDM_SHOWMAPPININFO, "showMappinInfoDialog-failed to find a PlaceRecord for mappin."},
  };
  for (const auto& c : cases) {
    enableMenuItemByPath("&Edit\n&Edit Map Pin...", window);
    ErrorTrap trap;
    Command(c.command);
    ASSERT_EQ(trap.boxes().size(), 1u) << c.command;
    EXPECT_NE(trap.boxes()[0].text.find(c.text), std::string::npos) << trap.boxes()[0].text;
    EXPECT_EQ(PinItems(), "GGG") << c.command;
    EXPECT_EQ(GetMapPinDialog(), nullptr) << c.command;
  }
  EXPECT_EQ(GetMapPinCount(), 1);
}

TEST_F(FileCommandsTest, NewAndEditMapPinOpenTheMapPinsDialogOnce) {
  LoadMiniIcons();  // the dialog's icon chooser
  Command(IDM_NEWMAPPIN);
  HWND dialog = GetMapPinDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_STREQ(GetMapPinDialogName(), "Untitled");
  Command(kMapPinButton);  // the open dialog is shown again, not made twice
  EXPECT_EQ(GetMapPinDialog(), dialog);
  CloseMapPinDialog();

  const int pin = Pin("Cabin");
  Select(pin, MAPPINS);
  Command(IDM_EDITMAPPIN);
  ASSERT_NE(GetMapPinDialog(), nullptr);
  EXPECT_STREQ(GetMapPinDialogName(), "place");
  CloseMapPinDialog();
  UnloadMiniIcons();
}

// A chart that counts its deletes.
class CountingChart : public Chart {
 public:
  int kind() override { return 99; }
  void draw() override {}
  void paint(const RECT*) override {}
  void selectCountry(CountryID) override {}
  void selectStatistic(int) override {}
  int hasCountry(int) override { return 0; }
  void reloadSelection() override {}
  void deleteSelected() override { ++deletes; }
  int isShowingData() override { return 0; }
  int deletes = 0;
};

TEST_F(FileCommandsTest, CutAndDeleteAlsoDeleteTheChartsSelectionAndOnlyPasteLeavesPasteAlone) {
  CountingChart chart;
  window->chart = &chart;
  grayMenuItemByPath("&Edit\n&Paste", window);
  Command(IDM_PASTE);
  EXPECT_EQ(State("&Edit\n&Paste"), 'G');
  Command(IDM_COPY);
  EXPECT_EQ(State("&Edit\n&Paste"), 'E');
  EXPECT_EQ(chart.deletes, 0);
  Command(IDM_CUT);  // with nothing selected in the search edit
  Command(IDM_DELETE);
  EXPECT_EQ(chart.deletes, 2);
  // Without the search edit on screen the commands do nothing.
  ShowWindow(GetMainSearchEdit(Handle()), SW_HIDE);
  Command(IDM_CUT);
  EXPECT_EQ(chart.deletes, 2);
  window->chart = nullptr;
}

}  // namespace
