// The context picons of a real main window on the test installation: the weighting of the
// picons by the view, the list they make, the picon timer and the picon it shows.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/cursors.h"
#include "app/program.h"
#include "features/postcard.h"
#include "features/prefs.h"
#include "globe/camera.h"
#include "globe/places.h"
#include "globe/tiling.h"
#include "imaging/picon.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"
#include "support/error_trap.h"
#include "support/mainwin_fixture.h"

namespace {

BinaryAngle Deg(double d) { return static_cast<BinaryAngle>(DegreesToBinaryAngle(d)); }

class PiconsTest : public orbel::test::MainWindowTest {
 protected:
  void TearDown() override {
    PiconDelay = savedDelay;
    MainWindowTest::TearDown();
  }
  int savedDelay = PiconDelay;
};

TEST(PiconWeight, FullAtTheRangeHalfAtTwiceAndNearAcrossTheDateLine) {
  PiconRecord entry{};
  entry.latitude = 0;
  entry.longitude = Deg(179);
  entry.homeMode = 2001;
  entry.weight = 400;
  entry.range = Deg(10);
  struct Case {
    double latitude, longitude;
    int32_t mode;
    int32_t weight;
  };
  const Case cases[] = {
      {0, 179, 2000, 400},    // at the place
      {0, 169, 2000, 400},    // exactly at the range
      {0, 159, 2000, 200},    // twice the range: half
      {0, 179, 2001, 2000},   // its home mode counts five times
      {0, -171, 2000, 400},   // across the date line, ten degrees away
      {0, -161, 2000, 200},
      {20, 179, 2000, 200},   // the latitude counts in full
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ContextPiconWeight(entry, Deg(c.latitude), Deg(c.longitude), c.mode), c.weight, 1)
        << c.latitude << ", " << c.longitude << " in " << c.mode;
}

TEST_F(PiconsTest, TheTimerRunsOnlyWithADelay) {
  OrbelWin* w = Make();
  w->StopPiconTimer();
  PiconDelay = 0;
  EXPECT_EQ(w->StartPiconTimer(), 1);
  EXPECT_EQ(PiconTimerRunning, 0) << "a delay of 0 runs no timer";
  PiconDelay = 4;
  EXPECT_EQ(w->StartPiconTimer(), 1);
  EXPECT_EQ(PiconTimerRunning, 1);
  EXPECT_EQ(w->StopPiconTimer(), 1);
  EXPECT_EQ(PiconTimerRunning, 0);
}

TEST_F(PiconsTest, TheContextListHoldsTheHeaviestPicons) {
  OrbelWin* w = Make();
  ASSERT_NE(theMainGlobe, nullptr);
  PiconDelay = 4;
  exhibitPiconFrames.Open("exhib.avi", "exhbmask.avi");
  ErrorTrap trap;
  setContextPiconList(theMainGlobe);
  PiconList* list = w->contextPiconList;
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->count, 0);
  EXPECT_LE(list->count, 8);
  EXPECT_EQ(list->frames, &exhibitPiconFrames);
  for (int i = 1; i < list->count; ++i) EXPECT_GE(list->Item(i - 1)->weight, list->Item(i)->weight) << i;

  // The picon timer's work shows the next of them.
  delete w->currentPicon;
  w->currentPicon = nullptr;
  w->CycleContextPicon(w->modeParameters.mode);
  ASSERT_NE(w->currentPicon, nullptr);
  EXPECT_EQ(EqualPiconRecords(&w->currentPicon->record, list->Item(list->index)), 1);
  // Outside the main globes it does nothing.
  Picon* shown = w->currentPicon;
  w->CycleContextPicon(2101);
  EXPECT_EQ(w->currentPicon, shown);
  for (const ErrorBox& b : trap.boxes()) ADD_FAILURE() << b.text;
  Delete();
  exhibitPiconFrames.Close();
}

TEST_F(PiconsTest, APlaceWithoutAGroupIsItsOwn) {
  Make();
  EXPECT_EQ(FindGroupOfPlace(0), 0);
  EXPECT_EQ(FindGroupOfPlace(100), 100);
  EXPECT_EQ(FindGroupOfPlace(9999), 9999);
}

// A picon of a place shown by the country picons' table, with the flag frames open.
class PlacePiconsTest : public PiconsTest {
 protected:
  void SetUp() override {
    PiconsTest::SetUp();
    flagPiconFrames.Open("flag.avi", "flagmask.avi");
    exhibitPiconFrames.Open("exhib.avi", "exhbmask.avi");
  }
  void TearDown() override {
    Delete();
    flagPiconFrames.Close();
    exhibitPiconFrames.Close();
    PiconsTest::TearDown();
  }
};

TEST_F(PlacePiconsTest, APlaceShowsItsOwnPiconOrItsGroupsAndTheTimerKeepsRunning) {
  OrbelWin* w = Make();
  ASSERT_EQ(w->modeParameters.mode, 2000);
  ASSERT_NE(w->modeParameters.piconFlag, 0);
  PiconDelay = 4;
  w->StartPiconTimer();
  ErrorTrap trap;
  struct Case {
    int32_t place, answer;
  };
  // 179 is never shown; 9999 belongs to no group; 51 has a picon of its own; 54 has none but is a
  // member of group 322, which has one.
  for (const Case c : {Case{179, -1}, Case{9999, -1}, Case{51, 51}, Case{54, 322}}) {
    delete w->currentPicon;
    w->currentPicon = nullptr;
    EXPECT_EQ(w->ShowPiconOfPlace(Handle(), c.place), c.answer) << c.place;
    if (c.answer == -1) {
      EXPECT_EQ(w->currentPicon, nullptr) << c.place;
      continue;
    }
    ASSERT_NE(w->currentPicon, nullptr) << c.place;
    EXPECT_EQ(w->currentPicon->target, c.answer);
    EXPECT_EQ(w->currentPicon->frames, &flagPiconFrames);
    EXPECT_EQ(w->currentPicon->shown, 1);
    EXPECT_EQ(PiconTimerRunning, 1) << "the timer runs on after the picon of " << c.place;
  }

  // The same place again: hidden without a highlighted feature, built again with one.
  Picon* shown = w->currentPicon;
  ASSERT_NE(shown, nullptr);
  w->drawnFeatures = 0;
  EXPECT_EQ(w->ShowPiconOfPlace(Handle(), 322), 322);
  EXPECT_EQ(w->currentPicon, shown);
  EXPECT_EQ(shown->shown, 0);
  w->drawnFeatures = 2;
  EXPECT_EQ(w->ShowPiconOfPlace(Handle(), 322), 322);
  EXPECT_EQ(shown->shown, 1);
  // No place: the picon is hidden.
  EXPECT_EQ(w->ShowPiconOfPlace(Handle(), 0), 0);
  EXPECT_EQ(shown->shown, 0);
  for (const ErrorBox& b : trap.boxes()) ADD_FAILURE() << b.text;
}

// The first record of the mode picons' table: the atmosphere topic (2101) at 0 N 30 W, zoom 0.
PiconRecord FirstModePicon() {
  HRSRC resource = nullptr;
  HGLOBAL memory = nullptr;
  const PiconRecord* table = LoadPiconResources(GetAppInstance(), &resource, &memory, 27000);
  PiconRecord r{};
  if (table) assignPiconStructs(&r, table);
  FreePiconResources(memory);
  return r;
}

TEST_F(PlacePiconsTest, GoingToAPiconsPlaceTurnsTheGlobeAndGivesBackTheCursorAndTheTimer) {
  OrbelWin* w = Make();
  ASSERT_NE(theMainGlobe, nullptr);
  PiconDelay = 4;
  w->StartPiconTimer();
  ErrorTrap trap;
  const int busy = BusyCursorDepth();
  PiconRecord r = FirstModePicon();
  ASSERT_EQ(r.targetMode, 2101);
  w->ChangePicon(&r, &exhibitPiconFrames, 0, 0);
  EXPECT_EQ(w->GoToPiconPlace(1), 1);
  EXPECT_TRUE(IsLatLongVisible(theMainGlobe, r.latitude, r.longitude));
  EXPECT_EQ(theMainGlobe->zoomLevel, 0);
  EXPECT_EQ(PiconTimerRunning, 1);
  EXPECT_EQ(BusyCursorDepth(), busy);

  // A picon that leads to the current mode goes nowhere, and leaves no wait cursor behind.
  const BinaryAngle latitude = theMainGlobe->currentLatitude, longitude = theMainGlobe->currentLongitude;
  r.targetMode = 2000;
  r.latitude += Deg(40);
  w->ChangePicon(&r, &exhibitPiconFrames, 0, 0);
  EXPECT_EQ(w->GoToPiconPlace(1), 1);
  EXPECT_EQ(theMainGlobe->currentLatitude, latitude);
  EXPECT_EQ(theMainGlobe->currentLongitude, longitude);
  EXPECT_EQ(BusyCursorDepth(), busy);
  for (const ErrorBox& b : trap.boxes()) ADD_FAILURE() << b.text;
}

TEST_F(PlacePiconsTest, AClickBesideThePiconHidesItAndOnItIsTaken) {
  OrbelWin* w = Make();
  PiconDelay = 4;
  w->StartPiconTimer();
  ErrorTrap trap;
  ASSERT_EQ(w->ShowPiconOfPlace(Handle(), 51), 51);
  Picon* picon = w->currentPicon;
  // Below the picon's rectangle (it fills the picon area; a point past its corner is beside it).
  EXPECT_EQ(w->ClickPicon(0, POINT{picon->rect.right + 2, picon->rect.bottom + 2}), 0);
  EXPECT_EQ(w->currentPicon, picon);
  EXPECT_EQ(picon->shown, 0);
  EXPECT_EQ(PiconTimerRunning, 1) << "the timer starts again after the picon is hidden";
  for (const ErrorBox& b : trap.boxes()) ADD_FAILURE() << b.text;
}

// Every country picon leads to the postcards of its country, which the table names and the
// installation holds; a place shown by its group's picon (a US state by the United States') goes
// to the group's postcards.
TEST_F(PlacePiconsTest, ACountryPiconLeadsToItsCountrysPostcards) {
  OrbelWin* w = Make();
  ErrorTrap trap;
  HRSRC resource = nullptr;
  HGLOBAL memory = nullptr;
  const PiconRecord* table = LoadPiconResources(GetAppInstance(), &resource, &memory, 27001);
  ASSERT_NE(table, nullptr);
  int count = 0;
  for (const PiconRecord* r = table; !IsPiconListTerminator(r); ++r, ++count) {
    char folder[16] = "";
    GetPostcardDirFromNameID(GetPlaceNameIndex(GetAppInstance(), r->placeId, COUNTRIES), folder);
    EXPECT_TRUE(folder[0] && std::filesystem::exists(orbel::test::kRoadInstallation / "postcard" / folder / "postcard.avi"))
        << "the picon of " << r->placeId << " (folder \"" << folder << "\")";
  }
  FreePiconResources(memory);
  EXPECT_EQ(count, 193);

  std::error_code error;
  std::filesystem::create_symlink(orbel::test::kRoadInstallation / "postcard", folder.path() / "postcard", error);
  ASSERT_EQ(w->ShowPiconOfPlace(Handle(), 30), 320);
  const RECT area = w->currentPicon->rect;
  w->ClickPicon(0, POINT{area.left + 10, area.top + 10});
  EXPECT_EQ(w->modeParameters.mode, kModePostcards);
  EXPECT_EQ(w->modeParameters.submode, 320);
  EXPECT_EQ(ChangeMode(w, 2000), 1);  // the postcards' buttons go with their mode
  for (const ErrorBox& b : trap.boxes()) ADD_FAILURE() << b.text;
}

}  // namespace
