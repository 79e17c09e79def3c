// The main window's guards on what it reads and is asked: the Sound menu and volume from the
// settings file, the home location's defaults and write-back, a change to a mode the table does
// not know, and the picture-name extension setters. Over a real main window on the test
// installation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/program.h"
#include "globe/tiling.h"
#include "imaging/avireader.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/error_trap.h"
#include "support/imaging_fixtures.h"
#include "support/mainwin_fixture.h"

namespace {

namespace pt = plat::testing;

// Fixture for the tests that look at the real menu bar and at .\orbel.ini. A test that depends on
// a setting writes it before Make() and then reads the window's fields or the menu. Values written
// back can be read with Setting() once Delete() has run.
class SettingsAndModesTest : public orbel::test::MainWindowTest {
 protected:
  // The menu bar's popup whose text is `text`.
  HMENU Popup(const char* text) const {
    // Walks the bar by position and compares the whole text, ampersand included, so "&Sound"
    // matches and "Sound" does not. Without a match the result is null, which callers have to
    // expect.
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
    // All checked volume items are joined rather than the first one returned. If two items were
    // checked, the result would be "Volume 3 Volume 4" and the comparison with a single item would
    // fail. A missing Sound menu ends the loop at once and gives an empty string.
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
    // "(none)" comes back for a missing key, which keeps it apart from a key with an empty value.
    // The leading ".\\" matters, because the profile functions look for a bare file name in the
    // Windows directory instead of the current one.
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
    // A null value deletes the key, so the first case really runs without an entry, whatever the
    // file held before. The entry has to be in place before Make(), and each case gets a window of
    // its own for that reason.
    WritePrivateProfileString("Sounds", "Volume", c.setting, ".\\orbel.ini");
    OrbelWin* w = Make();
    EXPECT_EQ(w->volume, c.level);
    EXPECT_EQ(CheckedVolumes(), c.item);
    Delete();
  }
}

TEST_F(SettingsAndModesTest, TheHomeLocationTakesEachKeysDefaultForAnUnusableValueAndIsWrittenBack) {
  // A null key removes the whole section. Longitude and name therefore have no entry at all, while
  // latitude, place type and icon ID get values that cannot be used, so both ways to a default are
  // covered. The place number is the one usable entry.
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
  // The window has to go before the file is read again. Until then the section still holds what
  // this test wrote, for example "99" for the place type.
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
  // The ids are candidates, and those that IsKnownMode accepts are skipped. The count in `refused`
  // keeps the test from passing with a loop that checked nothing.
  for (int32_t id : {2005, 2110, 2999, 3001}) {
    if (IsKnownMode(id)) continue;  // only ids the table refuses
    ++refused;
    SCOPED_TRACE(id);
    std::string caption, text;
    // Queued before ChangeMode because the box comes up within that call. The step reads the box
    // and presses OK, and since it captures by reference, caption and text are filled when
    // ChangeMode returns and they are compared.
    pt::RunStepsWhenIdle({[&] {
      HWND box = pt::OpenDialog();
      caption = pt::Caption(box);
      text = pt::BoxText(box);
      pt::PressButtonByCaption(box, "OK");
    }});
    // ChangeMode answers 0 for a refusal and 1 for a change. The return value alone does not show
    // that the old mode survived, so the mode, the open movie and a spin step are checked as well.
    EXPECT_EQ(ChangeMode(w, id), 0);
    EXPECT_EQ(caption, "Changing Mode");
    EXPECT_NE(text.find(std::to_string(id)), std::string::npos) << text;
    EXPECT_EQ(w->modeParameters.mode, 2000);
    ASSERT_NE(w->globeFile, nullptr) << "the globe movie stays open";
    // The next spin step fetches from the open movie.
    const int column = theMainGlobe->column;
    // Puts the mouse 6 pixels inside the left edge of the globe area at half its height, where a
    // spin step turns the globe sideways and so changes its column.
    w->mouseX = kGlobeAreaX + 6;
    w->mouseY = w->globeY + kGlobeAreaSize / 2;
    HDC dc = GetDC(Handle());
    // Called directly with a device context of the window, so that one step runs here without
    // waiting for the message loop. The context is released straight after the step.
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

TEST_F(SettingsAndModesTest, TheModeTableSetsEachRowsFieldsAndKeepsTheRest) {
  OrbelWin* w = Make(false);
  // `kept` and `last` are markers planted before each call. A row that expects `kept` as its
  // colour, such as 2108, says that the call leaves the panel colour alone. A row that expects
  // `last` as its submode says that the submode is taken from lastGlobeSubmode, whereas 2003 and
  // 2108 bring their own, 13 and 5.
  constexpr COLORREF kept = 0x123456;
  constexpr int32_t last = 7;
  struct Row {
    // The index does not follow from the id by a formula: 2002 has index 2, but 2003 has 57 and
    // 2101 has 3.
    int32_t id, index;
    const char* globe;  // the end of the resolved globe file's path
    COLORREF colour;
    int32_t layout, soundKind, music, picons, distance, infoLine, overlay, globeFlag, submode;
    bool smallGlobe;
  } rows[] = {
      {2000, 0, "genv.avi", kPanelTan, 1001, 1, 3, 1, 1, 1, 1, 1, last, true},
      {2001, 1, "gphys.avi", kPanelBlueGrey, 1001, 1, 4, 1, 1, 1, 1, 1, last, true},
      {2002, 2, "gshaded.avi", kPanelBrown, 1001, 1, 1, 1, 1, 1, 1, 1, last, true},
      {2003, 57, "gshaded.avi", kPanelBlueGrey, 1004, 0, 0, 0, 0, 0, 1, 1, 13, false},
      {2101, 3, "gatmos.avi", kPanelBlueGrey, 1003, 3, 0, 0, 0, 0, 1, 1, last, false},
      {2108, 10, "gtplates.avi", kept, 1003, 2, 0, 0, 1, 1, 1, 1, 5, false},
      {2109, 11, "GDAY.AVI", kPanelBlueGrey, 1003, 2, 0, 0, 1, 1, 1, 1, last, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    ModeParameters& p = w->modeParameters;
    p.panelColour = kept;
    p.lastGlobeSubmode = last;
    // Overwrites the path left by the row before. Otherwise the gslave.avi set for 2002 could
    // still stand there when 2003, which expects no small globe, is checked.
    std::strcpy(p.slaveAviPath, "unchanged");
    ASSERT_EQ(SetModeParameters(w, r.id), 1);
    EXPECT_EQ(p.mode, r.id);
    EXPECT_EQ(p.modeIndex, r.index);
    const std::string globe = p.globeAviPath;
    // Compares the end of the path, as the folder in front depends on the installation. The length
    // is tested first because a shorter path would make the subtraction wrap round, and compare
    // throws for a start position beyond the end. Case counts: 2109 must end in "GDAY.AVI" in
    // capitals.
    EXPECT_TRUE(globe.size() >= std::strlen(r.globe) && globe.compare(globe.size() - std::strlen(r.globe),
                                                                      std::string::npos, r.globe) == 0)
        << globe;
    EXPECT_EQ(p.panelColour, r.colour);
    EXPECT_EQ(p.layout, r.layout);
    EXPECT_EQ(p.soundKind, r.soundKind);
    EXPECT_EQ(p.musicFlag, r.music);
    EXPECT_EQ(p.piconFlag, r.picons);
    EXPECT_EQ(p.distanceFlag, r.distance);
    EXPECT_EQ(p.infoLineFlag, r.infoLine);
    EXPECT_EQ(p.overlayFlag, r.overlay);
    EXPECT_EQ(p.globeFlag, r.globeFlag);
    EXPECT_EQ(p.submode, r.submode);
    EXPECT_EQ(std::string(p.slaveAviPath).find("gslave.avi") != std::string::npos, r.smallGlobe) << p.slaveAviPath;
  }
  // An id below 2000 is a postcard: the postcards mode with the id as its submode.
  ASSERT_EQ(SetModeParameters(w, 1500), 1);
  EXPECT_EQ(w->modeParameters.mode, 2006);
  EXPECT_EQ(w->modeParameters.submode, 1500);
  EXPECT_EQ(w->modeParameters.modeIndex, 59);
  EXPECT_EQ(w->modeParameters.layout, 1002);
  EXPECT_EQ(w->modeParameters.globeFlag, 0);
  EXPECT_EQ(w->modeParameters.infoLineFlag, 1);
}

TEST_F(SettingsAndModesTest, AnEarthScienceGlobeStartsOnTheViewAtLevelZeroAndHandsItsViewBack) {
  OrbelWin* w = Make();
  // Zoomed in and spun a step in the environmental globe.
  SendMessage(Handle(), WM_COMMAND, 135, 0);
  // The check at the end expects level 0 back in mode 2000, which proves something only if the
  // globe really left that level here.
  ASSERT_EQ(theMainGlobe->zoomLevel, 1);
  w->mouseX = kGlobeAreaX + 6;
  w->mouseY = w->globeY + kGlobeAreaSize / 2;
  HDC dc = GetDC(Handle());
  w->loopF(dc, theMainGlobe);
  ReleaseDC(Handle(), dc);
  // The record keeps its latitude and longitude to the grid's cell.
  constexpr int64_t cell = int64_t{1} << 23;
  // The difference is taken unsigned, so it wraps, and is then read as signed, which gives the
  // short way round. For 0x7FFFFFFF and 0x80000000 it is 0xFFFFFFFF, read as -1, so they are one
  // unit apart. Widening to 64 bits before taking the absolute value matters for the most negative
  // 32-bit number, which has no positive counterpart in 32 bits.
  auto withinCell = [](BinaryAngle a, BinaryAngle b) {
    return std::llabs(static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)))) <
           cell;
  };
  const BinaryAngle latitude = theMainGlobe->currentLatitude, longitude = theMainGlobe->currentLongitude;
  ASSERT_EQ(ChangeMode(w, 2101), 1);
  EXPECT_EQ(theMainGlobe->zoomLevel, 0);
  EXPECT_TRUE(withinCell(theMainGlobe->currentLatitude, latitude) && withinCell(theMainGlobe->currentLongitude, longitude));
  // Spun on in the atmosphere globe; back in 2000 the globe shows that view at its level.
  dc = GetDC(Handle());
  // The mouse position set above still holds, so this step spins the globe further from the same
  // spot.
  w->loopF(dc, theMainGlobe);
  ReleaseDC(Handle(), dc);
  const BinaryAngle atmosLatitude = theMainGlobe->currentLatitude, atmosLongitude = theMainGlobe->currentLongitude;
  // The spin must carry the globe at least a cell away. If it did not, the last check could not
  // tell the atmosphere globe's view from the one that mode 2000 had before.
  ASSERT_FALSE(withinCell(atmosLongitude, longitude));
  ASSERT_EQ(ChangeMode(w, 2000), 1);
  EXPECT_EQ(theMainGlobe->zoomLevel, 0);
  EXPECT_TRUE(withinCell(theMainGlobe->currentLatitude, atmosLatitude) && withinCell(theMainGlobe->currentLongitude, atmosLongitude));
}

TEST_F(SettingsAndModesTest, TheContentsMenuHoldsTheModesInItsBandsAtItsPlaceOnTheBar) {
  Make();
  HMENU bar = GetMenu(Handle());
  const char* popups[] = {"&File", "&Edit", "&Contents", "&Display", "&Sound", "&Help"};
  // Fatal when it fails, since the loop below takes six positions for granted.
  ASSERT_EQ(GetMenuItemCount(bar), 6);
  char text[64];
  for (int i = 0; i < 6; ++i) {
    GetMenuString(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, popups[i]);
  }
  HMENU contents = Popup("&Contents");
  ASSERT_NE(contents, nullptr);
  ASSERT_EQ(GetMenuItemCount(contents), 12);
  // Each item's command (-1 for a group) and, for a group, its first and last commands and count.
  struct Item {
    int command, first, last, count;
    unsigned height;
  } items[] = {{2000, 0, 0, 0, 29},       {2001, 0, 0, 0, 29},       {2002, 0, 0, 0, 29},
               {-1, 2101, 2109, 9, 17},   {-1, 2201, 2204, 4, 17},   {-1, 2301, 2309, 9, 17},
               {-1, 2501, 2506, 6, 17},   {-1, 2601, 2611, 11, 17},  {-1, 2401, 2407, 7, 17},
               {2005, 0, 0, 0, 26},       {2003, 0, 0, 0, 29},       {2004, 0, 0, 0, 27}};
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const Item& it = items[i];
    const UINT state = GetMenuState(contents, static_cast<UINT>(i), MF_BYPOSITION);
    // GetMenuItemID answers an unsigned -1 for an item that opens a submenu. The cast makes it
    // comparable with the -1 in the table.
    EXPECT_EQ(static_cast<int>(GetMenuItemID(contents, i)), it.command);
    if (it.command != -1) {
      EXPECT_TRUE(state & MF_OWNERDRAW);
    } else {  // a group answers its item count in the high byte
      EXPECT_EQ(static_cast<int>(state >> 8), it.count);
      HMENU group = GetSubMenu(contents, i);
      ASSERT_NE(group, nullptr);
      EXPECT_EQ(GetMenuItemCount(group), it.count);
      EXPECT_EQ(static_cast<int>(GetMenuItemID(group, 0)), it.first);
      EXPECT_EQ(static_cast<int>(GetMenuItemID(group, it.count - 1)), it.last);
    }
    // The strips are 164 wide; on Windows 4.x they measure 4 more, less 21, and 4 more for the
    // layer's system font (under 18 pixels): 151, which with the check-mark width the menu adds
    // (13) fills the 164.
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_MENU;
    // The measure request is sent by hand and names the item by its position in itemData. The
    // window answers in the same structure through itemWidth and itemHeight, both zero beforehand,
    // so an unanswered message would fail the checks.
    measure.itemData = static_cast<ULONG_PTR>(i);
    SendMessage(Handle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    EXPECT_EQ(measure.itemWidth + LOWORD(GetMenuCheckMarkDimensions()), 164u);
    EXPECT_EQ(measure.itemHeight, it.height);
  }
  // Make() starts the window in mode 2000, so that mode's item has to carry the check mark.
  EXPECT_TRUE(GetMenuState(contents, 2000, MF_BYCOMMAND) & MF_CHECKED);
  HMENU sciences = GetSubMenu(contents, 3);
  GetMenuString(sciences, 2109, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "&World Clock");
}

TEST_F(SettingsAndModesTest, APictureIsTakenFromItsJpegBeforeItsBitmap) {
  char path[260];
  ASSERT_NE(GetBackgoundFileName(0, path), nullptr);
  std::string host = path;
  // The path comes with backslashes, which std::filesystem takes for ordinary characters on hosts
  // other than Windows. With forward slashes the copy finds the file on either kind of host.
  for (char& c : host)
    if (c == '\\') c = '/';
  std::filesystem::copy_file(host, "pic.bmp");
  // Tells which file was read by the width of the picture. The handle belongs to the caller, so it
  // is unlocked and freed here after biWidth has been copied out. -1 stands for no picture.
  auto width = [](const char* name) {
    HGLOBAL picture = LoadPictureJpgThenBmp(name);
    if (!picture) return -1;
    const int w = static_cast<BITMAPINFOHEADER*>(GlobalLock(picture))->biWidth;
    GlobalUnlock(picture);
    GlobalFree(picture);
    return w;
  };
  const int bitmap = width("pic.bmp");
  // The JPEG made below is 8 pixels wide. The bitmap must be wider, or the widths could not tell
  // the two apart.
  ASSERT_GT(bitmap, 8);
  ASSERT_TRUE(imaging_fixtures::WriteJpeg("pic.jpg", 8, 4, [](int, int) { return 0x336699u; }));
  EXPECT_EQ(width("pic.bmp"), 8) << "the JPEG first";
  EXPECT_EQ(width("pic.jpg"), 8) << "whichever extension the name has";
  {
    ErrorTrap trap;
    // Opening with "wb" empties the good JPEG, so the file still exists but holds just 13
    // characters of text. That is a different case from the missing JPEG tested after the block.
    std::FILE* broken = std::fopen("pic.jpg", "wb");
    std::fputs("not a picture", broken);
    std::fclose(broken);
    EXPECT_EQ(width("pic.bmp"), bitmap) << "a JPEG that does not read gives way to the bitmap";
  }
  std::filesystem::remove("pic.jpg");
  EXPECT_EQ(width("pic.bmp"), bitmap);
  std::filesystem::remove("pic.bmp");
  {
    ErrorTrap trap;
    // With both files gone there is nothing to fall back on, and the loader's null handle becomes
    // -1.
    EXPECT_EQ(width("pic.bmp"), -1);
  }
}

TEST(PictureNames, TheExtensionSettersLeaveNamesTooShortForAnExtension) {
  struct Case {
    const char* name;
    const char* jpg;
    const char* bmp;
  } cases[] = {{"bgenv.bmp", "bgenv.jpg", "bgenv.bmp"}, {"A.JPG", "A.jpg", "A.bmp"}, {"abc", "abc", "abc"},
               {"", "", ""}};
  for (const Case& c : cases) {
    // The setters change the name in place, so each gets its own copy. Replacing one three-letter
    // extension by another keeps the length, and the longest name here needs 10 of the 16 bytes
    // with its terminator.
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
