// The Map Pins dialog over a real main window in a globe mode: where a new pin opens, what the
// fields do to the working pin, OK and Cancel, the keys of the fields, the cross-hairs in the
// globe, a full list, and the drag of the pin that the main window passes on.
#include "features/mappindialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "app/program.h"
#include "features/mappins.h"
#include "features/miniicons.h"
#include "globe/tiling.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/error_trap.h"
#include "support/mainwin_fixture.h"

namespace {

namespace pt = plat::testing;

// Drives the pin dialog with simulated keys, mouse and field changes over a real main window, and
// checks the pin list, the globe's pixels and the window's draw action. While the dialog is open a
// working pin stands in the list, beside the edited pin if there is one. A field change replaces
// it under a new id, so the tests look it up again through GetMapPinDialogPinId. OK leaves the
// working pin in the list in place of the edited one, and Cancel takes it out. The list, the globe
// and the dialog are global state, which the fixture sets up and clears around each test.
double Degrees(BinaryAngle a) { return BinaryAngleToDegrees(a); }

class MapPinDialog : public orbel::test::MainWindowTest {
 protected:
  // The mode change comes first because the tests need the globe it brings. The altered mark is
  // reset after the list is emptied, so it starts at 0 whatever the removal did to it.
  void SetUp() override {
    MainWindowTest::SetUp();
    w = Make();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(ChangeMode(w, kModeStart), 1);
    ASSERT_NE(theMainGlobe, nullptr);
    RemoveAllMapPins();
    SetMapPinListAltered(0);
    LoadMiniIcons();
  }
  // The dialog is closed while the list, the icons and the main window it works with still exist.
  // Closing answers 0 when no dialog is open, so a test may have closed it already.
  void TearDown() override {
    CloseMapPinDialog();
    RemoveAllMapPins();
    UnloadMiniIcons();
    Delete();
    MainWindowTest::TearDown();
  }
  // Opening takes two steps: the start values are handed over, then the window is created from
  // them. A new pin passes newPin 1 and id 0; an edit passes 0 and the id of the pin in the list.
  // The answer is null when the dialog is refused, and the queue is run empty so that callers see
  // the finished state.
  HWND Open(const char* name, BinaryAngle latitude, BinaryAngle longitude, int icon, int newPin, int id) {
    const BinaryAngle position[2] = {latitude, longitude};
    SetupMapPinDialog(name, position, icon, newPin, id, nullptr, nullptr);
    HWND dialog = CreateMapPinDialog(Handle());
    pt::RunUntilIdle();
    return dialog;
  }
  std::string Field(HWND dialog, int id) { return pt::ControlText(dialog, id); }
  // Looks the record up on each call, since an id or pointer kept from before a field change no
  // longer names the working pin.
  PlaceRecord* Working() { return GetMapPinRecord(GetMapPinDialogPinId()); }
  // The colour of the program palette's entry.
  static uint32_t PaletteRgb(int index) {
    PALETTEENTRY e{};
    GetPaletteEntries(OrbelWin::GetPalette(), index, 1, &e);
    // Packs the entry as 0xRRGGBB, so red 1, green 2, blue 3 gives 0x010203, the form CountPixels
    // is given.
    return (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
  }
  // Counts on the screen, within the globe's square only. The globe's picture may hold the colour
  // itself, so callers compare with a count taken earlier.
  int GlobePixelsOf(uint32_t rgb) {
    const POINT corner = Screen(kGlobeAreaX, kGlobeAreaY);
    return pt::CountPixels(corner.x, corner.y, kGlobeAreaSize, kGlobeAreaSize, rgb);
  }

  OrbelWin* w = nullptr;
};

TEST_F(MapPinDialog, ANewPinOpensUnderTheGlobesCentreAndCancelTakesItAway) {
  // Cities on and pins off is the opposite of what the dialog should set, so both switches show.
  const uint32_t flags = (w->DisplayFlags | kShowCities) & ~uint32_t{kShowMapPins};
  w->DisplayFlags = flags;
  BinaryAngle latitude = 0, longitude = 0;
  // The globe's centre; the small screen's client area starts higher by its caption and menu.
  ASSERT_EQ(GlobePointToLatLong(theMainGlobe, ScreenPoint{216, 243 - (SmallScreen ? CaptionMenuHeight : 0)}, &latitude,
                                &longitude),
            0);
  // Neither a name nor a useful position is passed; the fields are still expected to show the
  // globe's centre worked out above.
  HWND dialog = Open(nullptr, 0, 0, 200, 1, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(GetMapPinDialog(), dialog);
  EXPECT_EQ(pt::Caption(dialog), "Map Pins");
  EXPECT_EQ(w->appDrawAction, MAPPIN_DRAW_ACTION);
  EXPECT_EQ(w->DisplayFlags & (kShowCities | kShowMapPins), uint32_t{kShowMapPins});
  ASSERT_EQ(GetMapPinCount(), 1);
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.3f", Degrees(latitude));
  EXPECT_EQ(Field(dialog, kPinLatitudeField), shown);
  std::snprintf(shown, sizeof shown, "%.3f", Degrees(longitude));
  EXPECT_EQ(Field(dialog, kPinLongitudeField), shown);
  ASSERT_NE(Working(), nullptr);
  // The fields carry three decimals, so a position read back from them may be off by up to 0.0005:
  // 12.3456 is shown as 12.346. The bound leaves a little room above that.
  EXPECT_NEAR(Degrees(Working()->latitude), Degrees(latitude), 0.0006);
  EXPECT_NEAR(Degrees(Working()->longitude), Degrees(longitude), 0.0006);
  EXPECT_EQ(GetPinIconID(Working()->mapPinField), 200);
  EXPECT_TRUE(IsUserPin(Working()->mapPinField));

  ASSERT_TRUE(pt::PressButton(dialog, IDCANCEL));
  EXPECT_EQ(GetMapPinDialog(), nullptr);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(GetMapPinCount(), 0);
  EXPECT_EQ(w->appDrawAction, IDLE_DRAW_ACTION);
  EXPECT_STREQ(GetMapPinDialogName(), "Untitled");
  EXPECT_EQ(w->DisplayFlags & kShowCities, uint32_t{kShowCities});  // the flags as they were, plus the pins
  // Adding the working pin and taking it away again must not leave the list marked as altered.
  EXPECT_EQ(GetMapPinListAltered(), 0);
}

TEST_F(MapPinDialog, TheFieldsPutTheWorkingPinOnTheGlobe) {
  HWND dialog = Open("Somewhere", DegreesToBinaryAngle(10), DegreesToBinaryAngle(20), 196, 1, 0);
  ASSERT_NE(dialog, nullptr);
  // Latitude is held at the poles, so 100 becomes 90. Longitude goes round instead: 190 - 360 is
  // -170, and 540 - 360 is 180.
  const struct {
    int field;
    const char* typed;
    double latitude, longitude;  // NAN: not checked
  } cases[] = {
      {kPinLatitudeField, "100", 90, NAN},  {kPinLatitudeField, "-91.5", -90, NAN},
      {kPinLatitudeField, "45.25", 45.25, NAN}, {kPinLongitudeField, "190", NAN, -170},
      {kPinLongitudeField, "-190", NAN, 170},   {kPinLongitudeField, "540", NAN, 180},
      {kPinLongitudeField, "12.5", NAN, 12.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const int before = GetMapPinDialogPinId();
    // Changing the text is enough to move the pin; no button or Return is needed.
    SetDlgItemText(dialog, c.field, c.typed);
    pt::RunUntilIdle();
    BinaryAngle position[2];
    GetMapPinDialogPosition(position);
    if (!std::isnan(c.latitude)) {
      EXPECT_NEAR(Degrees(position[0]), c.latitude, 1e-6);
    }
    if (!std::isnan(c.longitude)) {
      // Both sides are folded into -180 up to but not including 180 before they are compared, so
      // 180 and -180 count as the same meridian: 180 + 540 is 720, which leaves 0, and 0 - 180 is
      // -180.
      EXPECT_NEAR(std::fmod(Degrees(position[1]) + 540.0, 360.0) - 180.0, std::fmod(c.longitude + 540.0, 360.0) - 180.0,
                  1e-6);
    }
    // Every change is a new working pin, and only one stands on the globe.
    EXPECT_NE(GetMapPinDialogPinId(), before);
    EXPECT_EQ(GetMapPinCount(), 1);
    ASSERT_NE(Working(), nullptr);
    EXPECT_EQ(Working()->latitude, position[0]);
    EXPECT_EQ(Working()->longitude, position[1]);
  }
  // The name field names the working pin (35 characters at most).
  SetDlgItemText(dialog, kPinNameField, "Lake Titicaca");
  pt::RunUntilIdle();
  // The list stores blanks as character 160, so the name comes back with \xA0 where a blank was
  // typed.
  EXPECT_STREQ(GetMapPinName(GetMapPinDialogPinId()), "Lake\xA0Titicaca");
}

TEST_F(MapPinDialog, CancelLeavesAnEditedPinAndOkMovesItAndMarksTheListAltered) {
  char name[] = "Home";
  const int id = AddMapPin(DegreesToBinaryAngle(10), DegreesToBinaryAngle(20), name, MakePinFlags(kUserPin, 198),
                           "", "") & 0xFFFF;
  ASSERT_NE(id, 0);
  // Cancel has to be tried before OK: it leaves the pin and its id as they were for the second
  // pass, while OK gives the pin a new id.
  for (int pass = 0; pass < 2; ++pass) {
    const bool ok = pass == 1;
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    const PlaceRecord* pin = GetMapPinRecord(id);
    ASSERT_NE(pin, nullptr);
    HWND dialog = Open("Home", pin->latitude, pin->longitude, 198, 0, id);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Field(dialog, kPinNameField), "Home");
    EXPECT_EQ(Field(dialog, kPinLatitudeField), "10.000");
    EXPECT_EQ(GetMapPinCount(), 2);  // the pin and its working copy
    SetDlgItemText(dialog, kPinLatitudeField, "30");
    pt::RunUntilIdle();
    ASSERT_TRUE(pt::PressButton(dialog, ok ? IDOK : IDCANCEL));
    EXPECT_EQ(GetMapPinDialog(), nullptr);
    // Both buttons end with one pin, but not the same one: Cancel drops the working copy, OK drops
    // the original.
    ASSERT_EQ(GetMapPinCount(), 1);
    if (!ok) {
      ASSERT_NE(GetMapPinRecord(id), nullptr);
      EXPECT_NEAR(Degrees(GetMapPinRecord(id)->latitude), 10, 1e-6);
      EXPECT_EQ(GetMapPinListAltered(), 0);
    } else {
      EXPECT_EQ(GetMapPinRecord(id), nullptr);  // the edited pin has a new id
      const int moved = GetMapPinIDList()[0];
      EXPECT_NEAR(Degrees(GetMapPinRecord(moved)->latitude), 30, 1e-6);
      EXPECT_NEAR(Degrees(GetMapPinRecord(moved)->longitude), 20, 1e-6);
      EXPECT_STREQ(GetMapPinName(moved), "Home");
      EXPECT_EQ(GetPinIconID(GetMapPinRecord(moved)->mapPinField), 198);
      EXPECT_EQ(GetMapPinListAltered(), 1);
    }
  }
}

TEST_F(MapPinDialog, TheNameFieldsKeysAndTheTabRing) {
  HWND dialog = Open("Keys", 0, 0, 196, 1, 0);
  ASSERT_NE(dialog, nullptr);
  HWND name = GetDlgItem(dialog, kPinNameField);
  SetFocus(name);
  // The name field stands at both ends, so the last Tab checks the step from Cancel back round to
  // the start.
  const int ring[] = {kPinNameField, kPinLatitudeField, kPinLongitudeField, kPinIconChooser, IDOK, IDCANCEL,
                      kPinNameField};
  for (size_t i = 1; i < sizeof ring / sizeof ring[0]; ++i) {
    pt::PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, ring[i])) << i;
  }
  // With the second argument true, Tab goes backwards: from the name field round to Cancel, then
  // past OK to the icon chooser.
  pt::PressKey(VK_TAB, true);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL));
  pt::PressKey(VK_TAB, true);
  pt::PressKey(VK_TAB, true);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kPinIconChooser));
  pt::PressKey(VK_TAB, true);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kPinLongitudeField));
  // The start values are wrong on purpose: if the message went unanswered, from would stay 1 and
  // to would stay 0, and both checks would fail.
  DWORD from = 1, to = 0;
  SendMessage(GetFocus(), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  EXPECT_EQ(from, 0u);
  EXPECT_EQ(to, Field(dialog, kPinLongitudeField).size());  // a field reached by Tab has all its text selected

  // Escape in the name field is Cancel; Return is OK.
  SetFocus(name);
  pt::PressKey(VK_ESCAPE);
  EXPECT_EQ(GetMapPinDialog(), nullptr);
  EXPECT_EQ(GetMapPinCount(), 0);
  dialog = Open("Keys", 0, 0, 196, 1, 0);
  ASSERT_NE(dialog, nullptr);
  // Escape destroyed the earlier dialog together with its controls, so the name field is fetched
  // anew from this one.
  SetFocus(GetDlgItem(dialog, kPinNameField));
  pt::PressKey(VK_RETURN);
  EXPECT_EQ(GetMapPinDialog(), nullptr);
  // A new pin has no original to replace, so after Return the working pin is the one pin left in
  // the list.
  ASSERT_EQ(GetMapPinCount(), 1);
  EXPECT_STREQ(GetMapPinName(GetMapPinIDList()[0]), "Keys");
}

TEST_F(MapPinDialog, TheCrossHairsStandInTheGlobeInColour47) {
  const uint32_t colour = PaletteRgb(47);
  // Taken before the dialog opens, so that pixels of colour 47 already in the picture are not
  // counted as cross-hairs. Two lines, each two pixels thick, pass 600 pixels once they average
  // more than 150 in length.
  const int before = GlobePixelsOf(colour);
  HWND dialog = Open("Cross", 0, 0, 196, 1, 0);
  ASSERT_NE(dialog, nullptr);
  SetDlgItemText(dialog, kPinLatitudeField, "5");
  pt::RunUntilIdle();
  // A parallel and a meridian across the globe, two pixels thick.
  EXPECT_GT(GlobePixelsOf(colour) - before, 600);
  // Each run writes this picture into the source tree's docs folder. It must be taken while the
  // dialog is still open, as must the comparison below.
  pt::SaveScreen(std::string(ORBEL_SOURCE_DIR) + "/docs/screenshots/pins-dialog.png");
  RECT r;
  GetWindowRect(dialog, &r);
  const pt::Comparison same = pt::CompareRegion(std::string(ORBEL_SOURCE_DIR) + "/tests/features/pictures/pins_dialog.png",
                                                r.left, r.top, r.right - r.left, r.bottom - r.top, 8);
  EXPECT_TRUE(same.same) << same.message;
  ASSERT_TRUE(pt::PressButton(dialog, IDCANCEL));
  EXPECT_LT(GlobePixelsOf(colour) - before, 50);  // gone with the dialog
}

TEST_F(MapPinDialog, TheDragThatTheMainWindowPassesOnMovesTheWorkingPin) {
  HWND dialog = Open("Drag", 0, 0, 196, 1, 0);
  ASSERT_NE(dialog, nullptr);
  BinaryAngle expected[2];
  // The same projection the drag relies on gives the expected position, so the checks below can
  // ask for exact equality.
  ASSERT_EQ(GlobePointToLatLong(theMainGlobe, ScreenPoint{250, 200}, &expected[0], &expected[1]), 0);
  BinaryAngle position[2] = {0, 0};
  ASSERT_EQ(MovePinCrossHairs(POINT{250, 200}, position), 1);
  EXPECT_EQ(position[0], expected[0]);
  EXPECT_EQ(position[1], expected[1]);
  EXPECT_EQ(MovePinCrossHairs(POINT{5, 5}, position), 0);  // off the Earth
  // The steps follow the order of a drag: find the position under the mouse, show it in the
  // fields, then commit it to the working pin. Showing rounds to three decimals, while committing
  // keeps the full angle.
  ShowPinDialogPosition(expected);
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.3f", Degrees(expected[0]));
  EXPECT_EQ(Field(dialog, kPinLatitudeField), shown);
  std::snprintf(shown, sizeof shown, "%.3f", Degrees(expected[1]));
  EXPECT_EQ(Field(dialog, kPinLongitudeField), shown);
  CommitDraggedMapPin();
  ASSERT_NE(Working(), nullptr);
  EXPECT_EQ(Working()->latitude, expected[0]);  // the dragged position itself, not the field's rounding
  EXPECT_EQ(Working()->longitude, expected[1]);
  // OK reads the fields again: the pin stands where they say, to their three decimals.
  ASSERT_TRUE(pt::PressButton(dialog, IDOK));
  ASSERT_EQ(GetMapPinCount(), 1);
  EXPECT_NEAR(Degrees(GetMapPinRecord(GetMapPinIDList()[0])->latitude), Degrees(expected[0]), 0.0006);
  EXPECT_NEAR(Degrees(GetMapPinRecord(GetMapPinIDList()[0])->longitude), Degrees(expected[1]), 0.0006);
}

TEST_F(MapPinDialog, ADragOnTheGlobeMovesTheWorkingPinAndItsFields) {
  HWND dialog = Open("Drag", 0, 0, 196, 1, 0);
  ASSERT_NE(dialog, nullptr);
  const POINT from = {216, 243 - (SmallScreen ? CaptionMenuHeight : 0)}, to = {from.x + 40, from.y - 50};
  // As the program's loop goes: each move of the held button, then a pass of the loop function.
  const POINT a = Screen(from.x, from.y);
  pt::MoveMouse(a.x, a.y);
  pt::MouseDown(a.x, a.y);
  for (int i = 1; i <= 5; ++i) {
    // Multiplying before dividing keeps the integer steps exact: 40 * 1 / 5 is 8, whereas 1 / 5
    // alone would be 0. The mouse moves 8 right and 10 up at each step.
    const POINT p = Screen(from.x + (to.x - from.x) * i / 5, from.y + (to.y - from.y) * i / 5);
    pt::MoveMouse(p.x, p.y);
    w->LoopFunction();
  }
  const POINT b = Screen(to.x, to.y);
  pt::MouseUp(b.x, b.y);
  BinaryAngle expected[2];
  // Worked out after the release, with the globe as it stands then, for the point where the button
  // came up.
  ASSERT_EQ(GlobePointToLatLong(theMainGlobe, ScreenPoint{to.x, to.y}, &expected[0], &expected[1]), 0);
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.3f", Degrees(expected[0]));
  EXPECT_EQ(Field(dialog, kPinLatitudeField), shown);
  std::snprintf(shown, sizeof shown, "%.3f", Degrees(expected[1]));
  EXPECT_EQ(Field(dialog, kPinLongitudeField), shown);
  ASSERT_NE(Working(), nullptr);
  EXPECT_EQ(Working()->latitude, expected[0]);  // the release puts the pin where the drag ended
  EXPECT_EQ(Working()->longitude, expected[1]);
  EXPECT_EQ(GetMapPinDialog(), dialog);  // the dialog stays open for OK or Cancel
}

TEST_F(MapPinDialog, AFullListRefusesANewPinAndKeepsAnEditedPinsName) {
  // Fills the list to its limit with pins at latitudes 0 to 79, so no two share a position and
  // none goes past a pole.
  for (int i = 0; i < kMaxMapPins; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "Pin %d", i);
    ASSERT_NE(AddMapPin(DegreesToBinaryAngle(i), 0, name, MakePinFlags(kUserPin, 196), "", ""), 0);
  }
  {
    // The trap lives only in this block, so the one message expected is that of the refused new
    // pin and not of the edit that follows.
    ErrorTrap boxes;
    EXPECT_EQ(Open("New", 0, 0, 196, 1, 0), nullptr);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.firstText().find("This map-pin list holds 80 pins"), 0u) << boxes.firstText();
    EXPECT_EQ(GetMapPinDialog(), nullptr);
    EXPECT_EQ(GetMapPinCount(), kMaxMapPins);
  }
  // Nothing has been removed yet, so the ids are still in the order of adding and index 3 is "Pin
  // 3".
  const int id = GetMapPinIDList()[3];
  HWND dialog = Open("Pin 3", GetMapPinRecord(id)->latitude, 0, 196, 0, id);
  ASSERT_NE(dialog, nullptr);
  // An edit needs a copy beside the original, so a full list of 80 holds 81 pins while the dialog
  // is open. A new pin gets no such extra place.
  EXPECT_EQ(GetMapPinCount(), kMaxMapPins + 1);
  // The literal is split because a hex escape takes in every hex digit that follows, and \xA03
  // would be read as one character. The t of "three" is no hex digit, so the later literals need
  // no split.
  EXPECT_STREQ(GetMapPinName(GetMapPinDialogPinId()), "Pin\xA0" "3");
  SetDlgItemText(dialog, kPinNameField, "Pin three");
  pt::RunUntilIdle();
  EXPECT_STREQ(GetMapPinName(GetMapPinDialogPinId()), "Pin\xA0three");
  ASSERT_TRUE(pt::PressButton(dialog, IDOK));
  EXPECT_EQ(GetMapPinCount(), kMaxMapPins);
  // The renamed pin is found at index 3 again: when the edited pin is removed, the last id in the
  // list, that of the working pin, moves into its place.
  EXPECT_STREQ(GetMapPinName(GetMapPinIDList()[3]), "Pin\xA0three");
}

TEST_F(MapPinDialog, ASecondDialogIsRefusedAndTheFirstStays) {
  HWND first = Open("First", 0, 0, 196, 1, 0);
  ASSERT_NE(first, nullptr);
  ErrorTrap boxes;
  EXPECT_EQ(Open("Second", 0, 0, 196, 1, 0), nullptr);
  // The refusal is announced, and it must leave the first dialog, its working pin and the draw
  // action alone.
  EXPECT_EQ(boxes.firstText().find("Map pin dialog created when there is already one present"), 0u)
      << boxes.firstText();
  EXPECT_EQ(GetMapPinDialog(), first);
  EXPECT_TRUE(IsWindow(first));
  EXPECT_EQ(w->appDrawAction, MAPPIN_DRAW_ACTION);
  // Closing by call acts like Cancel: the working pin goes and the main window is idle again. The
  // answer tells whether there was a dialog to close.
  EXPECT_EQ(CloseMapPinDialog(), 1);
  EXPECT_EQ(CloseMapPinDialog(), 0);
  EXPECT_EQ(GetMapPinCount(), 0);
  EXPECT_EQ(w->appDrawAction, IDLE_DRAW_ACTION);
}

}  // namespace
