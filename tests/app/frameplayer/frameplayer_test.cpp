// The time-bar frame player with the main window's globe drawing recorded: positions picked on the
// bar show that time step of the current view, and a play runs the steps round until the stop
// button, a stop from the main window or a quit ends it, dropping clicks on the main window.
#include "app/frameplayer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "imaging/avireader.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/dialog_driver.h"
#include "support/app_frame_fixture.h"
#include "support/mainwin_fixture.h"
#include "support/media_fixtures.h"
#include "support/rc_support.h"

namespace {

namespace pt = plat::testing;

struct CountingMain : OrbelWin {
  int clicks = 0;
  LRESULT ProcessLeftBD(UINT, WPARAM, LPARAM) override {
    ++clicks;
    return 0;
  }
};

// The frame of the globe movie on the screen: the test's globe movie carries its frame number in
// its pixels (see CountingFrameNumber), and the main window draws it at (60, 87) of its client
// area (below its menu bar).
int ShownFrame() {
  POINT top{92, 100}, bottom{92, 140};
  ClientToScreen(MainWindowObject->GetHandle(), &top);
  ClientToScreen(MainWindowObject->GetHandle(), &bottom);
  return media_fixtures::CountingFrameNumber(pt::Pixel(top.x, top.y), pt::Pixel(bottom.x, bottom.y));
}
// The frames the globe showed as the bar was repainted, once a step of a play.
std::vector<int32_t> shown;

// Actions run while a play is under way, counted in the bar's repaints: the play loop repaints
// the bar once a step and takes only one message a step, so a timer would wait behind the paints.
struct Pending {
  int steps;
  std::function<void()> action;
};
std::vector<Pending> pending;
WNDPROC barProcedure = nullptr;
TimeBarPlayer* playing = nullptr;
LRESULT CALLBACK BarHook(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT && playing && playing->IsPlaying()) shown.push_back(ShownFrame());
  if (m == WM_PAINT && playing && playing->IsPlaying() && !pending.empty() && --pending.front().steps <= 0) {
    auto action = pending.front().action;
    pending.erase(pending.begin());
    pt::SetAutoRun(false);  // the input waits for the play loop
    action();
    pt::SetAutoRun(true);
  }
  return CallWindowProc(barProcedure, h, m, w, l);
}

class FramePlayerTest : public app_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    rc = std::make_unique<orbel::test::ProgramResources>();
    ASSERT_NE(rc->module(), nullptr);
    real = std::make_unique<orbel::test::RealMainWindow>([] { return new CountingMain(); }, false);
    main = static_cast<CountingMain*>(&real->get());
    // A globe movie of 40 frames of 64 x 64 whose pixels tell the frame.
    ASSERT_TRUE(media_fixtures::WriteCountingMovie(folder.File("frames.avi"), 64, 64, 40, 15));
    ASSERT_EQ(AVIFileOpen(&movie, "frames.avi", OF_READ, nullptr), 0);
    ASSERT_EQ(AVIFileGetStream(movie, &stream, streamtypeVIDEO, 0), 0);
    reader = PAVICreate(ZRW_AVIStreamOpenFrame(stream, -1), stream);
    main->globePAVI = reader;
    oldInstance = AppInstance;
    AppInstance = rc->module();
    ASSERT_EQ(main->createWindow("WOBJClass", "Main", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                                GetAppInstance(), nullptr),
              1);
    main->loadMenu("MENU_APPW", rc->module());
    oldMain = MainWindowObject;
    MainWindowObject = main;
    for (int id : {kFramePlayerPlay, kFramePlayerNarrationOff, kFramePlayerStop, kFramePlayerNarrationOn})
      CreateWindowEx(0, "button", "", WS_CHILD | (id == kFramePlayerStop ? 0 : WS_VISIBLE), 20 + 30 * (id - 20), 440, 24,
                     24, main->GetHandle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    static const int32_t years[10] = {1990, 1991, 1992, 1993, 1994, 1995, 1996, 1997, 1998, 1999};
    bar = std::make_unique<YearBar>(years, 10, MAKEINTRESOURCE(185));
    ASSERT_EQ(bar->CreateW(main->GetHandle(), 100, 400, 300, 30), 1);
    ShowWindow(bar->GetHandle(), SW_SHOW);
    main->globeFrame = 23;  // view 2 of a run of 10 time steps, step 3
    player = std::make_unique<TimeBarPlayer>("", bar.get(), 10);
    pt::RunUntilIdle();
    shown.clear();
    pending.clear();
    playing = player.get();
    barProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(bar->GetHandle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BarHook)));
  }
  void TearDown() override {
    SetWindowLongPtr(bar->GetHandle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(barProcedure));
    playing = nullptr;
    player.reset();
    bar->Destroy();
    bar.reset();
    main->Destroy();
    MainWindowObject = oldMain;
    AppInstance = oldInstance;
    real.reset();
    if (reader) AVIStreamGetFrameClose(reader->getter);
    PAVIFree(reader);
    if (stream) AVIStreamRelease(stream);
    if (movie) AVIFileRelease(movie);
    rc.reset();
    FrameworkTest::TearDown();
  }
  // Runs the action after that many steps of the coming play.
  static void After(int steps, std::function<void()> action) { pending.push_back({steps, std::move(action)}); }
  HWND Item(int id) { return GetDlgItem(main->GetHandle(), id); }
  // The Display popup of the menu bar is grayed, and so are its zoom items.
  bool DisplayGrayed() {
    HMENU bar = GetMenu(main->GetHandle());
    return (GetMenuState(bar, 2, MF_BYPOSITION) & MF_GRAYED) != 0;
  }
  bool ZoomInGrayed() { return (GetMenuState(GetMenu(main->GetHandle()), 135, MF_BYCOMMAND) & MF_GRAYED) != 0; }
  const std::vector<int32_t>& Drawn() { return shown; }

  std::unique_ptr<orbel::test::ScopedRcScript> rc;
  HINSTANCE oldInstance = nullptr;
  OrbelWin* oldMain = nullptr;
  media_fixtures::TempFolder folder;
  std::unique_ptr<orbel::test::RealMainWindow> real;
  CountingMain* main = nullptr;
  PAVIFILE movie = nullptr;
  PAVISTREAM stream = nullptr;
  PAVI* reader = nullptr;
  std::unique_ptr<YearBar> bar;
  std::unique_ptr<TimeBarPlayer> player;
};

TEST_F(FramePlayerTest, APickedPositionShowsThatTimeStepOfTheView) {
  player->yearChanged(7);
  EXPECT_EQ(main->globeFrame, 27);
  EXPECT_EQ(ShownFrame(), 27);
  player->showFrame(10);
  player->showFrame(-1);
  EXPECT_EQ(main->globeFrame, 27) << "positions outside the run are ignored";
  EXPECT_EQ(ShownFrame(), 27);
}

TEST_F(FramePlayerTest, PlayRunsTheStepsRoundUntilTheStopButton) {
  bar->setPosition(8);
  bool stopShown = false, displayGrayedDuringPlay = false;
  After(4, [&] {
    stopShown = IsWindowVisible(Item(kFramePlayerStop));
    displayGrayedDuringPlay = DisplayGrayed();
    const POINT p = pt::CenterOf(Item(kFramePlayerStop));
    pt::Click(p.x, p.y);
  });
  player->play();
  EXPECT_TRUE(stopShown);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FALSE(player->ResumesAfterSound());
  // Steps 8, 9 and round to 0: the globe shows each step's frame until the next step's repaint.
  const auto& drawn = Drawn();
  ASSERT_GE(drawn.size(), 4u);
  EXPECT_EQ(drawn[1], 28);
  EXPECT_EQ(drawn[2], 29);
  EXPECT_EQ(drawn[3], 20);
  EXPECT_EQ(ShownFrame(), main->globeFrame) << "the globe is drawn again after the play";
  EXPECT_TRUE(IsWindowVisible(Item(kFramePlayerPlay)));
  EXPECT_FALSE(IsWindowVisible(Item(kFramePlayerStop)));
  // The Display menu is grayed while the play runs and enabled again after it, with its zoom items
  // following the globe (no globe here: Zoom In stays grayed).
  EXPECT_TRUE(displayGrayedDuringPlay);
  EXPECT_FALSE(DisplayGrayed());
  EXPECT_TRUE(ZoomInGrayed());
}

TEST_F(FramePlayerTest, ClicksOnTheMainWindowAreDroppedAndAStopEndsThePlay) {
  size_t before = 0;
  After(2, [&] {
    before = Drawn().size();
    pt::Click(320, 200);
  });
  After(4, [&] { player->stop(); });
  player->play();
  pt::RunUntilIdle();
  EXPECT_EQ(main->clicks, 0);
  EXPECT_GT(Drawn().size(), before + 2) << "the play went on after the click";
  EXPECT_FALSE(player->ResumesAfterSound());
}

TEST_F(FramePlayerTest, AQuitOrACloseDuringThePlayEndsItAndIsLeftForTheMainLoop) {
  struct Case {
    const char* what;
    UINT message;
  } cases[] = {{"quit", WM_QUIT}, {"close", WM_CLOSE}};
  for (const Case& c : cases) {
    main->clicks = 0;
    pending.clear();
    After(2, [] { pt::Click(320, 200); });
    After(3, [&] {
      if (c.message == WM_QUIT) PostQuitMessage(5);
      else PostMessage(main->GetHandle(), WM_CLOSE, 0, 0);
    });
    After(40, [&] { ADD_FAILURE() << c.what << " did not end the play"; player->stop(); });
    player->play();
    EXPECT_FALSE(player->IsPlaying()) << c.what;
    EXPECT_EQ(pending.size(), 1u) << c.what << ": the play ended before the safety stop";
    pending.clear();
    // The main loop's next looks: what comes before the message is dispatched as usual.
    MSG msg{};
    bool found = false;
    for (int i = 0; i < 100 && PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE); ++i) {
      found = msg.message == c.message && (c.message == WM_QUIT || msg.hwnd == main->GetHandle());
      if (found) break;
      PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    EXPECT_TRUE(found) << c.what << " is still there for the main loop";
    if (found && c.message == WM_QUIT) {
      EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 0);
      EXPECT_EQ(msg.wParam, 5u);
    }
    if (found && c.message == WM_CLOSE) PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
    EXPECT_EQ(main->clicks, 0) << c.what << ": the click during the play did not reach the main window";
    pt::AdvanceClock(1000);  // the next case's click is not a double click
  }
}

TEST_F(FramePlayerTest, WithoutASoundFileTheSoundSwitchDoesNothing) {
  EXPECT_EQ(player->toggleSound(), 0);
  EXPECT_FALSE(player->IsSoundPlaying());
  EXPECT_TRUE(IsWindowVisible(Item(kFramePlayerNarrationOff)));
  const std::string longName(400, 'a');
  TimeBarPlayer named(longName.c_str(), bar.get(), 10);
  EXPECT_EQ(std::string(named.GetSoundFile()).size(), 259u);
}

}  // namespace
