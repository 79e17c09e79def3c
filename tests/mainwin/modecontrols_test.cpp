// The mode controls over a real main window on the test installation: what each mode group builds
// and where, the time bars' labels, the removal of exactly what was built, the control commands
// and the pause of the frame player.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/frameplayer.h"
#include "app/program.h"
#include "app/registry.h"
#include "app/timebars.h"
#include "app/timelinebar.h"
#include "game/game.h"
#include "media/filename.h"
#include "media/mcimovie.h"
#include "media/tmlnmovi.h"
#include "globe/tiling.h"
#include "mainwin/orbelwin.h"
#include "media/soundmgr.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/error_trap.h"
#include "support/mainwin_fixture.h"

#include "mode_fixture.h"

namespace {

namespace pt = plat::testing;
using orbel::test::TimeBarPlayHook;

// Fixture for the tests that run over a real window. Each builds it with Make, moves it with
// ChangeMode and then reads the controls by id. An ErrorTrap stands by to collect message boxes,
// so a zero box count at the end of a test means that no step reported anything.
class ModeControlsTest : public orbel::test::ModeWindowTest {
 protected:
  // The setting goes to orbel.ini in the current directory first, then the sound manager is told
  // to refresh, so that commands sent afterwards act on the new value. Call it before ChangeMode
  // when the mode's first choice of button matters.
  void SetNarration(int on) {
    WritePrivateProfileString("Sounds", "Narration", on ? "1" : "0", ".\\orbel.ini");
    theSoundManager.RefreshSettings();
  }
};

// Needs no window, since the rectangle comes from the mode and layout passed in. The expected tops
// are written for the full layout and lose CaptionMenuHeight on a small screen, just as
// ModeWindowTest::Y does.
TEST(GoBackButtonRectTest, SizeAndPlaceFollowTheModeAndLayout) {
  const int shift = SmallScreen ? CaptionMenuHeight : 0;
  // Neither value decides alone: 2404 in the time-lapse layout has the small 45 pixel button like
  // 2401, but at a place of its own, 487, 366 instead of 512, 356.
  const struct {
    int32_t mode, layout;
    int x, y, size;
  } cases[] = {
      {2006, kLayoutSingleView, 512, 356, 66},        {2201, kLayoutSingleView, 543, 341, 66},
      {2309, kLayoutSingleView, 543, 342, 66},        {2401, kLayoutTimeLapse, 512, 356, 45},
      {2407, kLayoutTimeLapse, 512, 356, 45},         {2404, kLayoutTimeLapse, 487, 366, 45},
      {2501, kLayoutSingleView, 477, 355, 66},        {2503, kLayoutSingleView, 476, 355, 66},
      {2104, kLayoutMainWithSmallGlobe, 476, 355, 66}, {2612, kLayoutMainWithSmallGlobe, 476, 355, 66},
  };
  for (const auto& c : cases) {
    const RECT r = GoBackButtonRect(c.mode, c.layout);
    EXPECT_EQ(r.left, c.x) << c.mode;
    EXPECT_EQ(r.top, c.y - shift) << c.mode;
    EXPECT_EQ(r.right - r.left, c.size) << c.mode;
    EXPECT_EQ(r.bottom - r.top, c.size) << c.mode;
  }
}

TEST(CityZoomDataTest, EachCityHasItsTileAndMovieAndAnyOtherModeGetsLondonsAfterAMessage) {
  ErrorTrap trap;
  const struct {
    int32_t mode;
    int tile;
    const char* movie;
  } cases[] = {{2501, 28104, "cbombay.avi"}, {2502, 28100, "clondon.avi"}, {2503, 28103, "cmoscow.avi"},
               {2504, 28101, "cnewyork.avi"}, {2506, 28102, "ctokyo.avi"}};
  for (const auto& c : cases) {
    EXPECT_EQ(CityZoomTileId(c.mode), c.tile) << c.mode;
    EXPECT_STREQ(CityMovieFileName(c.mode), c.movie) << c.mode;
  }
  // Checked before the unknown modes are tried, so that the boxes counted below can come only from
  // them.
  EXPECT_EQ(trap.boxes().size(), 0u) << trap.firstText();
  // 2505 lies in a gap between two known cities, so a plain range check would let it through. It
  // must get 28100, the same tile as 2502.
  EXPECT_EQ(CityZoomTileId(2505), 28100);
  EXPECT_EQ(trap.firstText(), "Unrecognised city mode (2505), using london...\nDo you want to continue?");
  EXPECT_STREQ(CityMovieFileName(2000), "clondon.avi");
  ASSERT_EQ(trap.boxes().size(), 2u);
  EXPECT_EQ(trap.boxes()[1].text, "Unrecognised city mode (2000), using london...\nDo you want to continue?");
}

// Each case starts from mode 2001 and returns to it, so the rows don't depend on each other's
// order and one window count serves as the measure for all of them.
TEST_F(ModeControlsTest, EachModeGroupBuildsItsControlsAndLeavingTakesThemDown) {
  OrbelWin* w = Make();
  ErrorTrap trap;
  ASSERT_EQ(ChangeMode(w, 2001), 1);
  // Taken after the change to 2001, so the count includes that mode's own controls. Taken earlier,
  // it could differ from the count on each return.
  const int atRest = LiveWindowCount();
  const struct {
    int32_t mode;
    // Hidden controls exist but don't show, while absent ones must not have been created at all.
    // The default lets rows without absent controls leave the third list out.
    std::vector<int> shown, hidden, absent = {};
  } cases[] = {
      {2101, {kTimeBar, kFramePlayerPlay, kFramePlayerNarrationOn}, {kFramePlayerStop, kFramePlayerNarrationOff}},
      {2103, {kTimeBar, kFramePlayerPlay}, {kFramePlayerStop}},
      {2104, {kFramePlayerNarrationOn, kGoBackButton}, {kFramePlayerNarrationOff}},
      {2201, {kGoBackButton}, {}},
      {2402, {kTimeBar, kGoBackButton}, {}},
      {2404, {kOzoneButton, kChlorButton, kOzochButton, kFramePlayerPlay}, {kFramePlayerStop}},
      {2502, {kFramePlayerNarrationOn, kZoomInButton, kZoomOutButton}, {kFramePlayerNarrationOff}},
      {2108, {kGoBackButton, kFramePlayerNarrationOn}, {kFramePlayerNarrationOff}},
      {2612, {kGoBackButton}, {}, {kFramePlayerNarrationOff, kFramePlayerNarrationOn}},
      {2613, {kGoBackButton, kZoomInButton, kZoomOutButton}, {}, {kFramePlayerNarrationOff}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(ChangeMode(w, c.mode), 1);
    for (int id : c.shown) EXPECT_TRUE(Visible(id)) << "control " << id << " shown";
    for (int id : c.hidden) {
      // Visible also gives false for a control that doesn't exist, so without this check a control
      // never made would pass as hidden.
      EXPECT_NE(Item(id), nullptr) << "control " << id << " made";
      EXPECT_FALSE(Visible(id)) << "control " << id << " hidden";
    }
    for (int id : c.absent) EXPECT_EQ(Item(id), nullptr) << "no control " << id;
    ASSERT_EQ(ChangeMode(w, 2001), 1);
    EXPECT_EQ(LiveWindowCount(), atRest) << "leaving the mode removes what it built";
    EXPECT_FALSE(Visible(kMapPinButton));
    EXPECT_TRUE(Visible(kZoomInButton));
  }
  EXPECT_EQ(trap.boxes().size(), 0u) << trap.firstText();
}

TEST_F(ModeControlsTest, ButtonsSitAtTheirRectangles) {
  OrbelWin* w = Make();
  ErrorTrap trap;
  ASSERT_EQ(ChangeMode(w, 2404), 1);
  ExpectRect(kOzoneButton, 382, 87, 153, 50);
  ExpectRect(kChlorButton, 382, 147, 153, 50);
  ExpectRect(kOzochButton, 382, 207, 153, 50);
  // Play and stop share one rectangle, because only one of the two shows at a time. The same holds
  // for the narration pair.
  ExpectRect(kFramePlayerPlay, 94, 410, 20, 20);
  ExpectRect(kFramePlayerStop, 94, 410, 20, 20);
  ExpectRect(kFramePlayerNarrationOff, 61, 410, 24, 24);
  ExpectRect(kGoBackButton, 476, 355, 66, 66);  // the ozone topic has no time-line layout
  ASSERT_EQ(ChangeMode(w, 2101), 1);
  ExpectRect(kTimeBar, 129, 410, 243, 38);
  ExpectRect(kGoBackButton, 476, 355, 66, 66);
  ASSERT_EQ(ChangeMode(w, 2501), 1);
  ExpectRect(kFramePlayerNarrationOn, 56, 411, 27, 27);
  ExpectRect(kZoomInButton, 120, 411, 27, 27);
  ExpectRect(kGoBackButton, 477, 355, 66, 66);
  // The zoom view belongs to the city mode: it must exist here and the pointer must be null again
  // after the change to 2000.
  EXPECT_NE(w->cityZoomView, nullptr);
  ASSERT_EQ(ChangeMode(w, 2000), 1);
  EXPECT_EQ(w->cityZoomView, nullptr);
}

TEST_F(ModeControlsTest, DateAndYearBarsCarryTheTopicsTimeSteps) {
  OrbelWin* w = Make();
  ErrorTrap trap;
  // Looks the bar up on every call, so it follows the current mode's bar. The pointer kept in bar
  // below has to be fetched again after a mode change.
  auto thumb = [&](int p) {
    char text[16] = "";
    static_cast<TimeBar*>(w->findControl(kTimeBar))->thumbText(p, text, sizeof text);
    return std::string(text);
  };
  ASSERT_EQ(ChangeMode(w, 2101), 1);
  auto* bar = static_cast<TimeBar*>(w->findControl(kTimeBar));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getCount(), 182);
  EXPECT_EQ(theMainGlobe->framesPerView, 182) << "the view's run of time steps is the bar's";
  EXPECT_EQ(thumb(0), "1-1");
  // Positions count days from 0 in a year of 365 days: January and February take 31 + 28 = 59
  // positions, 0 to 58, so 59 is March 1. In the same way 181 is July 1, the last of the 182
  // steps.
  EXPECT_EQ(thumb(59), "3-1");
  EXPECT_EQ(thumb(89), "3-31");
  EXPECT_EQ(thumb(181), "7-1");
  ASSERT_NE(w->timeBarPlayer, nullptr);

  ASSERT_EQ(ChangeMode(w, 2102), 1);
  ASSERT_EQ(static_cast<TimeBar*>(w->findControl(kTimeBar))->getCount(), 26);
  EXPECT_EQ(thumb(0) + " " + thumb(1) + " " + thumb(2), "1-3 1-18 1-30");
  // With three steps in January and three in December, positions 3 to 22 are left for February to
  // November: 20 steps for ten months.
  EXPECT_EQ(thumb(3), "2-3");
  EXPECT_EQ(thumb(23) + " " + thumb(24) + " " + thumb(25), "12-3 12-18 12-30");

  ASSERT_EQ(ChangeMode(w, 2103), 1);
  bar = static_cast<TimeBar*>(w->findControl(kTimeBar));
  EXPECT_EQ(bar->getCount(), 41);
  // The start is the last position, not the first: 41 steps run from 0 to 40, and the label falls
  // from 600 to 0. Labels are padded with spaces to four characters.
  EXPECT_EQ(bar->getPosition(), 40) << "Continental Drift starts today";
  EXPECT_EQ(thumb(0), " 600");
  EXPECT_EQ(thumb(40), "   0");
  EXPECT_EQ(trap.boxes().size(), 0u) << trap.firstText();
}

TEST_F(ModeControlsTest, ABarInAModeWithoutLabelsIsReportedAndStillMade) {
  OrbelWin* w = Make();
  ErrorTrap trap;
  // The mode is written directly instead of through ChangeMode, so the bar calls below meet this
  // mode number without the mode's controls being built.
  w->modeParameters.mode = 2104;
  DateBar* bar = AddDateBar(5, 129, 410, 243, 38);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(trap.firstText(), "AddDateBar in Orbelglo switching unexpectedly on mode 2104\nDo you want to continue?");
  char text[16];
  bar->thumbText(4, text, sizeof text);
  EXPECT_STREQ(text, "1-1");
  // The date bar has to go first, or the last check would find it under the same id and couldn't
  // tell whether setUpTimeLineBar had made one.
  w->removeControl(kTimeBar);
  // Unlike AddDateBar, which reports and still makes its bar, this one reports, returns 0 and
  // makes nothing.
  EXPECT_EQ(setUpTimeLineBar(2404), 0);
  EXPECT_EQ(trap.boxes().back().text, "setUpTimeLineBar has no label for current mode.\nDo you want to continue?");
  EXPECT_EQ(w->findControl(kTimeBar), nullptr);
}

TEST_F(ModeControlsTest, TimeLineBarsHaveTheirLabelsAndTheMoviesRange) {
  OrbelWin* w = Make();
  ErrorTrap trap;
  ASSERT_EQ(ChangeMode(w, 2403), 1);
  // The dynamic cast gives null if the mode built another kind of bar, so the next check tests the
  // type as well as the presence.
  auto* bar = dynamic_cast<TimeLineBar*>(w->findControl(kTimeBar));
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->movie, nullptr);
  // Positions start at 0, so a movie of n frames ends at n - 1.
  EXPECT_EQ(bar->lastPosition, bar->movie->length - 1);
  EXPECT_EQ(bar->positionStep, 1);
  EXPECT_STREQ(bar->getLabel(1), "12 PM");
  EXPECT_STREQ(bar->getLabel(13), "12 AM");
  EXPECT_STREQ(bar->getLabel(23), "10 PM");
  EXPECT_EQ(bar->GetScaleCount(), 24u);
  EXPECT_STREQ(bar->getScaleLabel(13), "12");
  ExpectRect(kGoBackButton, 512, 356, 45, 45);
  EXPECT_EQ(trap.boxes().size(), 0u) << trap.firstText();
}

TEST_F(ModeControlsTest, AMissingButtonPictureEndsTheProgramNamingItsPath) {
  OrbelWin* w = Make();
  ErrorTrap trap;
  // Removed only once the window is up, so it is AddOzoneButtons that meets the missing picture.
  // The assertion also proves that the file was there to begin with.
  ASSERT_EQ(std::remove("dibs/ozone_up.bmp"), 0);
  // The end of the program arrives here as an exception, which lets the test go on and read the
  // message.
  EXPECT_THROW(w->AddOzoneButtons(), ProgramEnded);
  char path[260];
  FileName("ozone_up.bmp", path);
  EXPECT_EQ(trap.firstText(), std::string("Could not load required bitmap ") + path + ".\nThe program must quit.");
}

TEST_F(ModeControlsTest, TheNarrationPairSwapsOnlyWhileNarrationIsOn) {
  OrbelWin* w = Make();
  ErrorTrap trap;
  SetNarration(0);
  ASSERT_EQ(ChangeMode(w, 2105), 1);
  EXPECT_TRUE(Visible(kFramePlayerNarrationOff)) << "with narration off the play button shows";
  // The command counts as handled, returning 1, even though narration is off and the pair stays as
  // it was.
  EXPECT_EQ(Command(kFramePlayerNarrationOff), 1);
  EXPECT_TRUE(Visible(kFramePlayerNarrationOff));
  EXPECT_FALSE(Visible(kFramePlayerNarrationOn));
  SetNarration(1);
  EXPECT_EQ(Command(kFramePlayerNarrationOff), 1);
  EXPECT_FALSE(Visible(kFramePlayerNarrationOff));
  EXPECT_TRUE(Visible(kFramePlayerNarrationOn));
  EXPECT_EQ(Command(kFramePlayerNarrationOn), 1);
  EXPECT_TRUE(Visible(kFramePlayerNarrationOff));
  EXPECT_FALSE(Visible(kFramePlayerNarrationOn));
  EXPECT_EQ(Command(kTimeBar), 0) << "no other control of the topic";
}

TEST_F(ModeControlsTest, CommandsAreAnsweredByTheMode) {
  OrbelWin* w = Make();
  ErrorTrap trap;
  ASSERT_EQ(ChangeMode(w, 2301), 1);
  for (int id : {5, 20, 29, 77}) EXPECT_EQ(Command(id), 1) << "a biome answers " << id;
  delete w->modeMovie;
  // Cleared along with the delete, so that neither the next command nor a later mode change uses
  // the freed movie.
  w->modeMovie = nullptr;
  EXPECT_EQ(Command(29), 1) << "also without a movie";
  ASSERT_EQ(ChangeMode(w, 2404), 1);
  EXPECT_EQ(Command(kFramePlayerStop), 0);
  EXPECT_EQ(Command(kTimeBar), 0);
  ASSERT_EQ(ChangeMode(w, 2000), 1);
  EXPECT_EQ(Command(kFramePlayerPlay), 0);
  // Written directly, since the quiz mode is wanted here without a game object. Command 40 then
  // returns 0 silently, while 30 returns 0 and reports the null object, hence the box count
  // between the two.
  w->modeParameters.mode = kModeQuizGame;  // the quiz without its game object
  EXPECT_EQ(Command(40), 0);
  EXPECT_EQ(trap.boxes().size(), 0u);
  EXPECT_EQ(Command(30), 0);
  EXPECT_EQ(trap.firstText(), "OrbelWin::DynamicControlFunctions - game mode - game object is NULL.\nDo you want to continue?");
}

TEST_F(ModeControlsTest, AfterThePostcardsTheNextGlobeShowsTheListTypeChosenBefore) {
  OrbelWin* w = Make();
  ErrorTrap trap;
  ASSERT_EQ(ChangeMode(w, 2001), 1);
  // List type 7 is stored as submode 8, one more than the popup's row. Both numbers are checked
  // again after the postcards, whose own submode must not replace the remembered choice.
  w->ChangePlaceList(7, 2001);  // Rivers, as the list-type popup chooses it
  ASSERT_EQ(w->modeParameters.submode, 8);
  ASSERT_EQ(ChangeMode(w, 30), 1);  // a country's postcards (the installation has no movie for them)
  ASSERT_EQ(w->modeParameters.mode, kModePostcards);
  ASSERT_EQ(ChangeMode(w, 2002), 1);
  EXPECT_EQ(w->modeParameters.submode, 8);
  EXPECT_EQ(w->popupList.getCurSel(), 7);
}

TEST_F(ModeControlsTest, PausingTheFramePlayerStopsAPlayAndResumesOnlyThatOne) {
  OrbelWin* w = Make();
  ErrorTrap trap;
  ASSERT_EQ(ChangeMode(w, 2101), 1);
  TimeBarPlayer* player = w->timeBarPlayer;
  ASSERT_NE(player, nullptr);
  HWND bar = Item(kTimeBar);
  // The hook goes on the bar's window, so it can be set only after the mode has made the bar.
  TimeBarPlayHook::old = reinterpret_cast<WNDPROC>(SetWindowLongPtr(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TimeBarPlayHook::Proc)));
  TimeBarPlayHook::paints = 0;
  bool stoppedInside = false;
  // The pause has to come from inside the play, because the play command returns only when the
  // play has ended. The second action does this and notes at once whether the player stopped.
  TimeBarPlayHook::actions = {[&] {}, [&] {
                        w->PauseFramePlayer(1);
                        stoppedInside = !player->IsPlaying();
                      }};
  EXPECT_EQ(Command(kFramePlayerPlay), 1);
  EXPECT_TRUE(stoppedInside);
  EXPECT_FALSE(player->IsPlaying());
  const int firstRun = TimeBarPlayHook::paints;
  // Played again, until the player is stopped from inside.
  TimeBarPlayHook::actions = {[&] {}, [&] { player->stop(); }};
  // Resuming plays again within this call, so the new actions must be in place beforehand: the
  // second one stops the player and lets the call return.
  w->PauseFramePlayer(0);
  EXPECT_GT(TimeBarPlayHook::paints, firstRun) << "the paused play went on";
  // A stopped player stays stopped.
  const int secondRun = TimeBarPlayHook::paints;
  // Pausing a player that is already stopped must leave nothing to resume, so the paint count
  // stays at secondRun.
  w->PauseFramePlayer(1);
  w->PauseFramePlayer(0);
  EXPECT_EQ(TimeBarPlayHook::paints, secondRun);
  EXPECT_FALSE(player->IsPlaying());
  // The old procedure is put back while the bar still exists. The actions are then cleared because
  // they hold references to this test's local variables.
  SetWindowLongPtr(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TimeBarPlayHook::old));
  TimeBarPlayHook::actions.clear();
}

}  // namespace
