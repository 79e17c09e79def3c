// The context picons of a real main window on the test installation: the weighting of the
// picons by the view, the list they make, the picon timer and the picon it shows.
#include <gtest/gtest.h>

#include "app/program.h"
#include "features/prefs.h"
#include "globe/camera.h"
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

}  // namespace
