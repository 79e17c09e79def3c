// The main window's guards on what it reads and is asked: the Sound menu and volume from the
// settings file, the home location's defaults and write-back, a change to a mode the table does
// not know, and the picture-name extension setters. Over a real main window on the test
// installation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/program.h"
#include "globe/tiling.h"
#include "imaging/avireader.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/mainwin_fixture.h"

namespace {

namespace pt = plat::testing;

class SettingsAndModesTest : public orbel::test::MainWindowTest {
 protected:
  // The menu bar's popup whose text is `text`.
  HMENU Popup(const char* text) const {
    HMENU bar = GetMenu(Handle());
    char name[64];
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
      GetMenuString(bar, static_cast<UINT>(i), name, sizeof name, MF_BYPOSITION);
      if (std::strcmp(name, text) == 0) return GetSubMenu(bar, i);
    }
    return nullptr;
  }
  // The checked "Volume n" items of the Sound menu, joined by blanks.
  std::string CheckedVolumes() const {
    HMENU sound = Popup("&Sound");
    std::string checked;
    char text[64];
    for (int i = 0; sound && i < GetMenuItemCount(sound); ++i) {
      GetMenuString(sound, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      if (std::strncmp(text, "Volume ", 7) == 0 &&
          (GetMenuState(sound, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED))
        checked += (checked.empty() ? "" : " ") + std::string(text);
    }
    return checked;
  }
  static std::string Setting(const char* section, const char* key) {
    char value[64] = "";
    GetPrivateProfileString(section, key, "(none)", value, sizeof value, ".\\orbel.ini");
    return value;
  }
};

TEST_F(SettingsAndModesTest, TheVolumeSettingPicksOneVolumeItemAndTheLevel) {
  // Entries 0-7 stand for the levels 0, 1, 2, 4, 5, 7, 8, 10; 0 and anything below it read as 3,
  // anything above 7 as 7, no entry as 4.
  struct Case {
    const char* setting;  // null: no entry
    const char* item;
    int level;
  } cases[] = {{nullptr, "Volume 4", 5}, {"0", "Volume 3", 4}, {"-2", "Volume 3", 4}, {"1", "Volume 1", 1},
               {"7", "Volume 7", 10},  {"12", "Volume 7", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "no entry");
    WritePrivateProfileString("Sounds", "Volume", c.setting, ".\\orbel.ini");
    OrbelWin* w = Make();
    EXPECT_EQ(w->volume, c.level);
    EXPECT_EQ(CheckedVolumes(), c.item);
    Delete();
  }
}

TEST_F(SettingsAndModesTest, TheHomeLocationTakesEachKeysDefaultForAnUnusableValueAndIsWrittenBack) {
  WritePrivateProfileString("Home Location", nullptr, nullptr, ".\\orbel.ini");
  WritePrivateProfileString("Home Location", "Home Location Latitude", "north", ".\\orbel.ini");
  WritePrivateProfileString("Home Location", "Home Location Place Type", "99", ".\\orbel.ini");
  WritePrivateProfileString("Home Location", "Home Location Icon ID", "-5", ".\\orbel.ini");
  WritePrivateProfileString("Home Location", "Home Location Place Number", "12", ".\\orbel.ini");
  OrbelWin* w = Make();
  EXPECT_EQ(w->homeLatitude, 614418932);
  EXPECT_EQ(w->homeLongitude, -1988809);
  EXPECT_STREQ(w->homeName, "London");
  EXPECT_EQ(w->homeIconId, 301);
  EXPECT_EQ(w->homePlaceType, 1);
  EXPECT_EQ(w->homePlaceNumber, 12) << "a usable value is kept";
  Delete();
  // All six keys written back as signed decimals when the main window goes.
  EXPECT_EQ(Setting("Home Location", "Home Location Latitude"), "614418932");
  EXPECT_EQ(Setting("Home Location", "Home Location Longitude"), "-1988809");
  EXPECT_EQ(Setting("Home Location", "Home Location Name"), "London");
  EXPECT_EQ(Setting("Home Location", "Home Location Icon ID"), "301");
  EXPECT_EQ(Setting("Home Location", "Home Location Place Type"), "1");
  EXPECT_EQ(Setting("Home Location", "Home Location Place Number"), "12");
}

TEST_F(SettingsAndModesTest, AModeTheTableDoesNotKnowIsRefusedAndTheOldModeKeepsRunning) {
  OrbelWin* w = Make();
  ASSERT_EQ(w->modeParameters.mode, 2000);
  int refused = 0;
  for (int32_t id : {2005, 2110, 2999, 3001}) {
    if (IsKnownMode(id)) continue;  // only ids the table refuses
    ++refused;
    SCOPED_TRACE(id);
    std::string caption, text;
    pt::RunStepsWhenIdle({[&] {
      HWND box = pt::OpenDialog();
      caption = pt::Caption(box);
      text = pt::BoxText(box);
      pt::PressButtonByCaption(box, "OK");
    }});
    EXPECT_EQ(ChangeMode(w, id), 0);
    EXPECT_EQ(caption, "Changing Mode");
    EXPECT_NE(text.find(std::to_string(id)), std::string::npos) << text;
    EXPECT_EQ(w->modeParameters.mode, 2000);
    ASSERT_NE(w->globeFile, nullptr) << "the globe movie stays open";
    // The next spin step fetches from the open movie.
    const int column = theMainGlobe->column;
    w->mouseX = kGlobeAreaX + 6;
    w->mouseY = w->globeY + kGlobeAreaSize / 2;
    HDC dc = GetDC(Handle());
    w->loopF(dc, theMainGlobe);
    ReleaseDC(Handle(), dc);
    EXPECT_NE(theMainGlobe->column, column);
    EXPECT_NE(w->globePAVI->currentFrame, nullptr);
  }
  EXPECT_GT(refused, 0) << "the table refuses none of these ids";
  // A known mode still changes afterwards.
  EXPECT_EQ(ChangeMode(w, 2001), 1);
  EXPECT_EQ(w->modeParameters.mode, 2001);
}

TEST(PictureNames, TheExtensionSettersLeaveNamesTooShortForAnExtension) {
  struct Case {
    const char* name;
    const char* jpg;
    const char* bmp;
  } cases[] = {{"bgenv.bmp", "bgenv.jpg", "bgenv.bmp"}, {"A.JPG", "A.jpg", "A.bmp"}, {"abc", "abc", "abc"},
               {"", "", ""}};
  for (const Case& c : cases) {
    char jpg[16], bmp[16];
    std::strcpy(jpg, c.name);
    std::strcpy(bmp, c.name);
    SetExtensionJpg(jpg);
    SetExtensionBmp(bmp);
    EXPECT_STREQ(jpg, c.jpg) << c.name;
    EXPECT_STREQ(bmp, c.bmp) << c.name;
  }
  SetExtensionJpg(nullptr);  // nothing to change, and no crash
}

}  // namespace
