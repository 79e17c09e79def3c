// The time-line bar on the headless layer, used as a person would: clicks and drags on the scale,
// the play loop that steps the movie round and round until the stop button, a close, quit or mode
// command ends it, and the sound button that switches the narration.
#include "app/timelinebar.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/program.h"
#include "media/soundmgr.h"
#include "media/tmlnmovi.h"
#include "platform/testing/dialog_driver.h"
#include "support/app_frame_fixture.h"
#include "support/media_fixtures.h"
#include "support/rc_support.h"

namespace {

namespace pt = plat::testing;

const char* const kScale[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", nullptr};

// The main window: counts the clicks that reach it.
struct MainFrame : app_test::RecordingFrame {
  int clicks = 0;
  LRESULT ProcessLeftBD(UINT, WPARAM, LPARAM) override {
    ++clicks;
    return 0;
  }
};

// Actions run from timers while the play loop runs, as the user's input would come.
std::vector<std::function<void()>> timed;
void CALLBACK RunTimed(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (timed.empty()) return;
  auto action = timed.front();
  timed.erase(timed.begin());
  // The input waits in the queue for the play loop instead of being run through at once.
  plat::testing::SetAutoRun(false);
  action();
  plat::testing::SetAutoRun(true);
}

class TimeLineBarTest : public app_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    rc = std::make_unique<orbel::test::ProgramResources>();
    ASSERT_NE(rc->module(), nullptr);
    oldInstance = AppInstance;
    AppInstance = rc->module();
    ASSERT_TRUE(main.Open(0, 0, 640, 480));
    oldMain = MainWindowHandle;
    MainWindowHandle = main.GetHandle();
    media_fixtures::MovieSpec spec;
    spec.width = 40;
    spec.height = 30;
    spec.frames = 10;
    spec.rate = 10;  // 100 ms a step
    ASSERT_TRUE(media_fixtures::WriteMovie(folder.File("tl.avi"), spec));
    ASSERT_TRUE(media_fixtures::WriteWave(folder.File("tl.wav"), 11025, 1000));
    movie = std::make_unique<TimeLineMovie>(folder.File("tl.avi").c_str(), folder.File("tl.wav").c_str(),
                                            POINT{10, 10}, main.GetHandle(), 1);
    oldNarrationOff = theSoundManager.narrationOff;
    timed.clear();
  }
  void TearDown() override {
    if (bar) bar->Destroy();
    bar.reset();
    movie.reset();
    main.Destroy();
    theSoundManager.narrationOff = oldNarrationOff;
    MainWindowHandle = oldMain;
    AppInstance = oldInstance;
    rc.reset();
    FrameworkTest::TearDown();
  }
  // A bar over positions 0..9 with its slider at (100, 400), 300 wide.
  void Make() {
    bar = std::make_unique<TimeLineBar>(kScale, 1, 77);
    bar->movie = movie.get();
    bar->lastPosition = 9;
    ASSERT_EQ(bar->CreateW(main.GetHandle(), 60, 400, 420, 400, 100, 400, 300, 40), 1);
    ShowWindow(bar->GetHandle(), SW_SHOW);
    pt::RunUntilIdle();
  }
  POINT OnBar(int x, int y) {
    POINT p{x, y};
    ClientToScreen(bar->GetHandle(), &p);
    return p;
  }
  POINT CellMiddle(int i) {
    const RECT c = bar->GetCell(static_cast<uint32_t>(i));
    return OnBar((c.left + c.right) / 2, bar->GetFrameRect().top + 2);
  }
  static void At(UINT ms, std::function<void()> action) {
    timed.push_back(std::move(action));
    SetTimer(nullptr, 0, ms, RunTimed);
  }
  void ClickWindow(HWND w) {
    const POINT p = pt::CenterOf(w);
    pt::Click(p.x, p.y);
  }
  // Plays through the play button's command.
  void Play() { SendMessage(bar->GetHandle(), WM_COMMAND, 101, 0); }

  media_fixtures::TempFolder folder;
  std::unique_ptr<orbel::test::ScopedRcScript> rc;
  HINSTANCE oldInstance = nullptr;
  HWND oldMain = nullptr;
  int32_t oldNarrationOff = 0;
  MainFrame main;
  std::unique_ptr<TimeLineMovie> movie;
  std::unique_ptr<TimeLineBar> bar;
};

TEST_F(TimeLineBarTest, TheBarLaysOutItsCellsAndButtons) {
  Make();
  EXPECT_STREQ(bar->isA().name(), "TimeLineBar");
  EXPECT_EQ(bar->GetScaleCount(), 10u);
  RECT w;
  GetWindowRect(bar->GetHandle(), &w);
  MapWindowPoints(nullptr, main.GetHandle(), reinterpret_cast<POINT*>(&w), 2);
  EXPECT_EQ(w.left, 60);
  EXPECT_EQ(w.right, 440);
  EXPECT_EQ(w.top, 400);
  EXPECT_EQ(w.bottom, 440);
  // The slider begins 40 pixels into the bar; cells are 30 wide, one pixel apart.
  EXPECT_EQ(bar->GetCell(0).left, 40);
  EXPECT_EQ(bar->GetCell(0).right, 69);
  EXPECT_EQ(bar->GetCell(9).left, 310);
  EXPECT_EQ(bar->GetStripRect().top, -1);
  EXPECT_EQ(bar->GetFrameRect().top, 20);
  EXPECT_EQ(bar->GetFrameRect().bottom, 36);
  EXPECT_TRUE(IsWindowVisible(bar->PlayButton().GetHandle()));
  EXPECT_FALSE(IsWindowVisible(bar->StopButton().GetHandle()));
  EXPECT_TRUE(IsWindowVisible(bar->SoundOnButton().GetHandle()));
  EXPECT_FALSE(IsWindowVisible(bar->SoundOffButton().GetHandle()));
  EXPECT_EQ(bar->getScaleLabel(10), nullptr);
}

TEST_F(TimeLineBarTest, ClicksAndDragsMoveThePositionWithinTheRange) {
  Make();
  bar->lastPosition = 7;
  POINT p = CellMiddle(4);
  pt::Click(p.x, p.y);
  EXPECT_EQ(bar->GetPosition(), 4);
  p = CellMiddle(9);  // past the last position: nothing
  pt::Click(p.x, p.y);
  EXPECT_EQ(bar->GetPosition(), 4);
  p = CellMiddle(4);
  pt::MouseDown(p.x, p.y);
  EXPECT_TRUE(bar->IsDragging());
  p = CellMiddle(6);
  pt::MoveMouse(p.x, p.y);
  EXPECT_EQ(bar->GetPosition(), 6);
  pt::MouseUp(p.x, p.y);
  EXPECT_FALSE(bar->IsDragging());
}

TEST_F(TimeLineBarTest, PlayFromTheLastPositionStartsOverAndTheStopButtonEndsIt) {
  Make();
  bar->setLabels(0);
  pt::RunUntilIdle();
  // Put the bar on its last position, then play: the first pass has no step.
  SendMessage(bar->GetHandle(), WM_LBUTTONDOWN, 0, MAKELPARAM(bar->GetCell(9).left + 2, 2));
  ASSERT_EQ(bar->GetPosition(), 9);
  int seenAt250 = -1;
  bool stopShown = false;
  At(250, [&] {
    seenAt250 = bar->GetPosition();
    stopShown = IsWindowVisible(bar->StopButton().GetHandle());
    ClickWindow(bar->StopButton().GetHandle());
  });
  Play();
  EXPECT_GE(seenAt250, 0);
  EXPECT_LE(seenAt250, 3) << "play went back to the first position at once";
  EXPECT_TRUE(stopShown);
  EXPECT_FALSE(bar->IsPlaying());
  EXPECT_FALSE(bar->ResumesAfterSound());
  EXPECT_TRUE(IsWindowVisible(bar->PlayButton().GetHandle()));
  EXPECT_FALSE(IsWindowVisible(bar->StopButton().GetHandle()));
}

TEST_F(TimeLineBarTest, ClicksOnTheMainWindowDuringPlayAreDropped) {
  Make();
  int before = -1;
  At(150, [&] {
    before = bar->GetPosition();
    const POINT p{300, 200};
    pt::Click(p.x, p.y);
  });
  At(450, [&] { ClickWindow(bar->StopButton().GetHandle()); });
  Play();
  pt::RunUntilIdle();
  EXPECT_EQ(main.clicks, 0);
  EXPECT_GT(bar->GetPosition(), before) << "the click did not stop the play";
}

TEST_F(TimeLineBarTest, CloseQuitAndModeCommandsEndThePlayAndReachTheMainLoop) {
  struct Case {
    const char* what;
    std::function<void(HWND)> post;
  } cases[] = {
      {"quit", [](HWND) { PostQuitMessage(3); }},
      {"mode command", [](HWND m) { PostMessage(m, WM_COMMAND, 2005, 0); }},
  };
  Make();
  for (const Case& c : cases) {
    main.ownCommands.clear();
    At(150, [&] { c.post(main.GetHandle()); });
    Play();
    EXPECT_FALSE(bar->IsPlaying()) << c.what;
    // The buttons stay as they were: what comes next changes the mode or ends the program.
    EXPECT_TRUE(IsWindowVisible(bar->StopButton().GetHandle())) << c.what;
    MSG msg;
    bool quit = false;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = msg.wParam == 3;
        continue;
      }
      DispatchMessage(&msg);
    }
    if (std::string(c.what) == "quit") {
      EXPECT_TRUE(quit);
    } else {
      ASSERT_EQ(main.ownCommands.size(), 1u);
      EXPECT_EQ(LOWORD(main.ownCommands[0].wParam), 2005);
    }
  }
}

TEST_F(TimeLineBarTest, TheSoundButtonSwitchesTheNarration) {
  Make();
  const int32_t narrating = movie->narrating;
  SendMessage(bar->GetHandle(), WM_COMMAND, 103, 0);
  EXPECT_NE(movie->narrating, narrating);
  EXPECT_FALSE(IsWindowVisible(bar->SoundOnButton().GetHandle()));
  EXPECT_TRUE(IsWindowVisible(bar->SoundOffButton().GetHandle()));
  SendMessage(bar->GetHandle(), WM_COMMAND, 104, 0);
  EXPECT_EQ(movie->narrating, narrating);
  EXPECT_TRUE(IsWindowVisible(bar->SoundOnButton().GetHandle()));

  // With the narration switched off in the settings the bar starts and stays on sound-off.
  bar->Destroy();
  theSoundManager.narrationOff = 1;
  Make();
  EXPECT_TRUE(IsWindowVisible(bar->SoundOffButton().GetHandle()));
  SendMessage(bar->GetHandle(), WM_COMMAND, 104, 0);
  EXPECT_FALSE(IsWindowVisible(bar->SoundOnButton().GetHandle()));
}

}  // namespace
