// The ozone time line over a small counting movie of 447 frames: the date slider under the globe,
// frames drawn at the globe area for the picked day and sequence, and the play loop stepped on the
// virtual clock, stopped by the stop button, a click off the main window, a close or a quit, with
// what it stops on handed back to the main loop.
#include "media/ozone.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "features/postcard.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "platform/testing/dialog_driver.h"
#include "support/app_frame_fixture.h"
#include "support/error_trap.h"
#include "support/mainwin_fixture.h"
#include "support/media_fixtures.h"
#include "support/rc_support.h"

namespace {

namespace pt = plat::testing;

constexpr int kSequenceButtons[3] = {40, 41, 42};  // offsets 0, 150, 299
constexpr int kFrameSize = 8;

// The main window: counts the presses that reach it and runs the sequence buttons.
struct OzoneMain : OrbelWin {
  int presses = 0;
  LRESULT ProcessLeftBD(UINT, WPARAM, LPARAM) override {
    ++presses;
    return 0;
  }
  LRESULT ProcessOwnCommand(UINT, WPARAM wParam, LPARAM) override {
    switch (LOWORD(wParam)) {
      case 40: PlayOzoneTimeLineFromFrame0(); break;
      case 41: PlayOzoneTimeLineFromFrame150(); break;
      case 42: PlayOzoneTimeLineFromFrame299(); break;
      default: break;
    }
    return 0;
  }
};

// What each step of a play showed: the slider repaints once a step, just before the step's frame
// is drawn, so the hook sees the position of the step and the frame of the step before.
struct Step {
  uint64_t tick;
  int32_t position;
  int shownBefore;
};
std::vector<Step> steps;
// Actions run at a given step of the play, with input only queued so that the loop takes it.
std::vector<std::pair<size_t, std::function<void()>>> pending;
std::function<void()> onEveryStep;
WNDPROC barProcedure = nullptr;

int ShownFrame(int y = 87) {
  return media_fixtures::CountingFrameNumber(pt::Pixel(61, y + 1), pt::Pixel(61, y + kFrameSize - 2));
}

LRESULT CALLBACK BarHook(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT && OzonePlayLoopRunning && theOzoneTimeLine) {
    if (steps.size() > 1000) {
      ADD_FAILURE() << "the play did not stop";
      OzonePlayLoopRunning = 0;
    }
    steps.push_back({pt::Now(), theOzoneTimeLine->current, ShownFrame()});
    if (onEveryStep) onEveryStep();
    for (auto it = pending.begin(); it != pending.end();) {
      if (it->first != steps.size()) {
        ++it;
        continue;
      }
      auto action = it->second;
      it = pending.erase(it);
      pt::SetAutoRun(false);
      action();
      pt::SetAutoRun(true);
    }
  }
  return CallWindowProc(barProcedure, h, m, w, l);
}

class OzoneTest : public app_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    ASSERT_TRUE(app_test::WriteSolidBmp(folder.File("thumb.bmp"), 32, 32, RGB(255, 255, 255), RGB(255, 0, 0), 32, 6));
    ASSERT_TRUE(app_test::WriteSolidBmp(folder.File("end.bmp"), 8, 32, RGB(255, 255, 255)));
    rc = std::make_unique<orbel::test::ScopedRcScript>(
        "183 BITMAP \"end.bmp\"\n184 BITMAP \"end.bmp\"\n185 BITMAP \"thumb.bmp\"\n", folder.File(""));
    ASSERT_NE(rc->module(), nullptr);
    oldInstance = AppInstance;
    AppInstance = rc->module();
    AVIFileInit();
    ResetInstallPaths();
    std::filesystem::create_directories(folder.File("avi"));
    ASSERT_TRUE(WriteMovie(447));

    real = std::make_unique<orbel::test::RealMainWindow>([] { return new OzoneMain(); }, false);
    main = static_cast<OzoneMain*>(&real->get());
    // The main window paints the ozone time-lapse's picture as the mode does.
    main->modeParameters.mode = 2404;
    main->modeParameters.layout = kLayoutSingleView;
    ASSERT_EQ(main->createWindow("WOBJClass", "Main", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                                GetAppInstance(), nullptr),
              1);
    oldMain = MainWindowObject;
    oldHandle = MainWindowHandle;
    MainWindowObject = main;
    MainWindowHandle = main->GetHandle();
    for (int id : {kFramePlayerPlay, kFramePlayerStop})
      Button(id, 20 + 30 * (id - 20), 440, id == kFramePlayerPlay);
    for (int i = 0; i < 3; ++i) Button(kSequenceButtons[i], 400 + 30 * i, 100, true);
    OzoneSequenceOffset = 0;
    OzonePlayMode = 0;
    OzonePlayLoopRunning = 0;
    steps.clear();
    pending.clear();
    onEveryStep = nullptr;
    pt::RunUntilIdle();
  }
  void TearDown() override {
    CloseOzoneTimeLine();
    main->Destroy();
    main->modeParameters.mode = 2000;
    MainWindowObject = oldMain;
    MainWindowHandle = oldHandle;
    ResetInstallPaths();
    real.reset();
    AVIFileExit();
    AppInstance = oldInstance;
    rc.reset();
    FrameworkTest::TearDown();
  }

  bool WriteMovie(int frames) {
    return media_fixtures::WriteCountingMovie(folder.File("avi/tlpozone.avi"), kFrameSize, kFrameSize, frames, 15);
  }
  void Button(int id, int x, int y, bool visible) {
    CreateWindowEx(0, "button", "", WS_CHILD | (visible ? WS_VISIBLE : 0), x, y, 24, 24, main->GetHandle(),
                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }
  // Opens the time line with its slider's paints watched.
  void Open() {
    OpenOzoneTimeLine();
    ASSERT_NE(theOzoneTimeLine, nullptr);
    pt::RunUntilIdle();
    barProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(Bar(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BarHook)));
  }
  HWND Bar() { return theOzoneTimeLine->bar->GetHandle(); }
  HWND Item(int id) { return GetDlgItem(main->GetHandle(), id); }
  static void At(size_t step, std::function<void()> action) { pending.emplace_back(step, std::move(action)); }
  void ClickItem(int id) {
    const POINT p = pt::CenterOf(Item(id));
    pt::Click(p.x, p.y);
  }
  // The frames the play drew, in order: each step's frame is on screen at the next step's paint,
  // and the last one is still there when the play is over.
  std::vector<int> FramesDrawn() {
    std::vector<int> drawn;
    for (size_t i = 1; i < steps.size(); ++i) drawn.push_back(steps[i].shownBefore);
    if (!steps.empty()) drawn.push_back(ShownFrame());
    return drawn;
  }
  std::vector<int32_t> Positions() {
    std::vector<int32_t> p;
    for (const Step& s : steps) p.push_back(s.position);
    return p;
  }

  media_fixtures::TempFolder folder;
  std::unique_ptr<orbel::test::ScopedRcScript> rc;
  HINSTANCE oldInstance = nullptr;
  OrbelWin* oldMain = nullptr;
  HWND oldHandle = nullptr;
  std::unique_ptr<orbel::test::RealMainWindow> real;
  OzoneMain* main = nullptr;
};

TEST(OzoneDates, JuneToTwentyFifthOctoberWithTheLastDayTwiceThenFirstJanuary) {
  uint16_t dates[kOzoneDateListSize];
  BuildOzoneDateLabels(dates);
  EXPECT_EQ(dates[0], 6 * 256 + 1);
  EXPECT_EQ(dates[29], 6 * 256 + 30);
  EXPECT_EQ(dates[30], 7 * 256 + 1);
  EXPECT_EQ(dates[122], 10 * 256 + 1);
  EXPECT_EQ(dates[146], 10 * 256 + 25);
  EXPECT_EQ(dates[147], 10 * 256 + 25);
  EXPECT_EQ(dates[148], 1 * 256 + 1);
  EXPECT_EQ(dates[149], 1 * 256 + 1);
  // Consecutive days: each label is the next day of the month or the first of the next month.
  for (int i = 1; i < 147; ++i) {
    const int month = dates[i] >> 8, day = dates[i] & 0xFF, prevMonth = dates[i - 1] >> 8;
    const bool next = (month == prevMonth && day == (dates[i - 1] & 0xFF) + 1) || (month == prevMonth + 1 && day == 1);
    EXPECT_TRUE(next) << "position " << i;
  }
}

TEST_F(OzoneTest, TheSliderStandsUnderTheGlobeAndMovesUpOnASmallScreen) {
  struct Case {
    int small, captionMenu, barTop, frameTop;
  } cases[] = {{0, 38, 410, 87}, {1, 38, 372, 49}};
  const int oldSmall = SmallScreen, oldCaption = CaptionMenuHeight;
  for (const Case& c : cases) {
    SmallScreen = c.small;
    CaptionMenuHeight = c.captionMenu;
    Open();
    RECT r;
    GetWindowRect(Bar(), &r);
    EXPECT_EQ(r.left, 130);
    EXPECT_EQ(r.top, c.barTop);
    EXPECT_EQ(r.right - r.left, 242);
    EXPECT_EQ(r.bottom - r.top, 45);
    EXPECT_TRUE(IsWindowVisible(Bar()));
    EXPECT_EQ(GetDlgCtrlID(Bar()), 29);
    EXPECT_EQ(theOzoneTimeLine->bar->getCount(), 148);
    theOzoneTimeLine->yearChanged(7);
    EXPECT_EQ(ShownFrame(c.frameTop), 7) << "small screen " << c.small;
    CloseOzoneTimeLine();
  }
  SmallScreen = oldSmall;
  CaptionMenuHeight = oldCaption;
}

TEST_F(OzoneTest, APickedDayShowsThatFrameOfTheSequenceAndRedrawsKeepToTheClip) {
  Open();
  EXPECT_EQ(theOzoneTimeLine->rate, 15);
  EXPECT_EQ(theOzoneTimeLine->length, 447);
  theOzoneTimeLine->yearChanged(5);
  EXPECT_EQ(ShownFrame(), 5);
  theOzoneTimeLine->yearChanged(149);
  EXPECT_EQ(theOzoneTimeLine->current, 5) << "no such day";
  EXPECT_EQ(ShownFrame(), 5);

  PlayOzoneTimeLineFromFrame150();
  EXPECT_EQ(ShownFrame(), 155) << "the same day of the second sequence";
  EXPECT_EQ(OzonePlayLoopRunning, 0) << "without the play mode a sequence button only shows";

  // The painted rectangle: only the frame's part inside it is drawn, nothing when they miss.
  OzoneSequenceOffset = 299;
  const RECT away{200, 200, 260, 260};
  RedrawOzoneTimeLine(&away);
  EXPECT_EQ(ShownFrame(), 155);
  const RECT upperHalf{0, 0, 640, 87 + kFrameSize / 2};
  RedrawOzoneTimeLine(&upperHalf);
  // The top half now tells 304 % 250, the bottom half still 155 / 250: together they read 54.
  EXPECT_EQ(ShownFrame(), 54) << "only the top half is the new frame's";
  RedrawOzoneTimeLine(nullptr);
  EXPECT_EQ(ShownFrame(), 304);
}

TEST_F(OzoneTest, EachStepTakesOneFrameTimeCountedFromBeforeItsDrawing) {
  Open();
  // Slow drawing: each step's slider paint takes 20 ms of the frame time.
  onEveryStep = [] { Sleep(20); };
  OzonePlayMode = 1;
  At(6, [this] { ClickItem(kFramePlayerStop); });
  PlayOzoneTimeLineFromFrame0();
  ASSERT_GE(steps.size(), 6u);
  for (size_t i = 1; i < steps.size(); ++i) {
    const uint64_t gap = steps[i].tick - steps[i - 1].tick;
    EXPECT_GE(gap, 66u) << "step " << i;
    EXPECT_LE(gap, 67u) << "step " << i << ": 1000 / 15 ms a frame, drawing included";
  }
}

TEST_F(OzoneTest, APlayLoopsItsSequenceUntilTheStopButtonWhichEndsThePlayMode) {
  struct Case {
    int button;
    int32_t start;
    std::vector<int32_t> positions;
    int offset;
  } cases[] = {
      {kSequenceButtons[2], 140, {140, 141, 142, 143, 144, 145, 146, 147, 0, 1, 2}, 299},
      {kSequenceButtons[0], 145, {145, 146, 147, 148, 0, 1}, 0},
  };
  Open();
  for (const Case& c : cases) {
    steps.clear();
    theOzoneTimeLine->current = c.start;
    OzonePlayMode = 1;
    bool stopShown = false, playHidden = false;
    At(c.positions.size(), [&] {
      stopShown = IsWindowVisible(Item(kFramePlayerStop));
      playHidden = !IsWindowVisible(Item(kFramePlayerPlay));
      ClickItem(kFramePlayerStop);
    });
    if (c.button == kSequenceButtons[2]) PlayOzoneTimeLineFromFrame299();
    if (c.button == kSequenceButtons[0]) PlayOzoneTimeLineFromFrame0();
    EXPECT_EQ(Positions(), c.positions);
    std::vector<int> frames;
    for (int32_t p : c.positions) frames.push_back(c.offset + p);
    EXPECT_EQ(FramesDrawn(), frames);
    EXPECT_TRUE(stopShown && playHidden) << "the stop button stands in for the play button during the play";
    EXPECT_EQ(IsTimeLineMoviePlaying(), 0) << "sequence at " << c.offset;
    EXPECT_TRUE(IsWindowVisible(Item(kFramePlayerPlay)));
    EXPECT_FALSE(IsWindowVisible(Item(kFramePlayerStop)));
    pt::RunUntilIdle();
    EXPECT_EQ(main->presses, 0);
    pt::AdvanceClock(1000);  // so that the next click is not taken for a double click
  }
}

TEST_F(OzoneTest, AClickOnTheSliderStopsThePlayAndThenMovesTheSlider) {
  Open();
  const int x = 150;
  const int32_t expected = theOzoneTimeLine->bar->positionAt(x + 10);
  At(3, [&] {
    const POINT p = app_test::OnScreen(Bar(), x, 10);
    pt::Click(p.x, p.y);
  });
  PlayOzoneTimeLine();
  EXPECT_EQ(Positions(), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(IsTimeLineMoviePlaying(), 1) << "only the stop button ends the play mode";
  pt::RunUntilIdle();
  EXPECT_EQ(theOzoneTimeLine->bar->getPosition(), expected);
  EXPECT_EQ(theOzoneTimeLine->current, expected);
  EXPECT_EQ(ShownFrame(), expected);
}

TEST_F(OzoneTest, AClickOnTheGlobeAreaNeitherStopsThePlayNorReachesTheMainWindow) {
  Open();
  OzonePlayMode = 1;
  At(2, [] { pt::Click(200, 200); });
  At(6, [this] { ClickItem(kFramePlayerStop); });
  PlayOzoneTimeLineFromFrame0();
  EXPECT_EQ(Positions(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
  pt::RunUntilIdle();
  EXPECT_EQ(main->presses, 0);
}

TEST_F(OzoneTest, QuitCloseAndModeCommandsEndThePlayAndWaitForTheMainLoop) {
  struct Case {
    const char* what;
    std::function<void(HWND)> post;
    UINT message;
    WPARAM wParam;
  } cases[] = {
      {"quit", [](HWND) { PostQuitMessage(3); }, WM_QUIT, 3},
      {"close", [](HWND main) { PostMessage(main, WM_CLOSE, 0, 0); }, WM_CLOSE, 0},
      {"mode command", [](HWND main) { PostMessage(main, WM_COMMAND, 2100, 0); }, WM_COMMAND, 2100},
  };
  Open();
  for (const Case& c : cases) {
    steps.clear();
    theOzoneTimeLine->current = 0;
    At(2, [&] { c.post(main->GetHandle()); });
    PlayOzoneTimeLine();
    EXPECT_EQ(Positions(), (std::vector<int32_t>{0, 1})) << c.what;
    EXPECT_EQ(OzonePlayLoopRunning, 0);
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) << c.what << " is left for the main loop";
    EXPECT_EQ(msg.message, c.message) << c.what;
    EXPECT_EQ(msg.wParam, c.wParam) << c.what;
    if (c.message != WM_QUIT) {
      EXPECT_EQ(msg.hwnd, main->GetHandle()) << c.what;
    }
  }
  // The quit the play hands back ends the main loop's GetMessage.
  steps.clear();
  At(1, [] { PostQuitMessage(0); });
  PlayOzoneTimeLine();
  MSG msg{};
  EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 0);
}

TEST_F(OzoneTest, AnotherSequenceChosenDuringThePlayPlaysOnFromTheSameDay) {
  Open();
  OzonePlayMode = 1;
  At(4, [this] { ClickItem(kSequenceButtons[1]); });
  At(7, [this] { ClickItem(kFramePlayerStop); });
  PlayOzoneTimeLineFromFrame0();
  EXPECT_EQ(Positions(), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(IsTimeLineMoviePlaying(), 1);
  pt::RunUntilIdle();  // the main loop: the button's click
  EXPECT_EQ(Positions(), (std::vector<int32_t>{0, 1, 2, 3, 3, 4, 5}));
  // The sequence button shows day 3 of the new sequence before the play goes on from there.
  EXPECT_EQ(FramesDrawn(), (std::vector<int>{0, 1, 2, 153, 153, 154, 155}));
  EXPECT_EQ(OzoneSequenceOffset, 150);
  EXPECT_EQ(IsTimeLineMoviePlaying(), 0);
}

TEST_F(OzoneTest, AFrameThatCannotBeReadEndsThePlay) {
  ASSERT_TRUE(WriteMovie(200));
  Open();
  theOzoneTimeLine->current = 45;
  OzoneSequenceOffset = 150;
  PlayOzoneTimeLine();
  EXPECT_EQ(Positions(), (std::vector<int32_t>{45, 46, 47, 48, 49, 50}));
  EXPECT_EQ(OzonePlayLoopRunning, 0);
  EXPECT_EQ(ShownFrame(), 199);
}

TEST_F(OzoneTest, AMissingMovieIsReportedOnceAndNothingIsDrawnOrPlayed) {
  std::filesystem::remove(folder.File("avi/tlpozone.avi"));
  const std::vector<uint32_t> before = pt::ReadRegion(60, 87, kFrameSize, kFrameSize);
  {
    ErrorTrap trap;
    Open();
    ASSERT_EQ(trap.boxes().size(), 1u);
    EXPECT_NE(trap.firstText().find(" on file tlpozone.avi"), std::string::npos) << trap.firstText();
    EXPECT_TRUE(trap.boxes()[0].style & MB_YESNO) << "continuable";
    theOzoneTimeLine->yearChanged(3);
    RedrawOzoneTimeLine(nullptr);
    PlayOzoneTimeLine();
    EXPECT_EQ(trap.boxes().size(), 1u);
  }
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(IsTimeLineMoviePlaying(), 0);
  EXPECT_TRUE(IsWindowVisible(Bar())) << "the slider is there all the same";
  EXPECT_EQ(pt::ReadRegion(60, 87, kFrameSize, kFrameSize), before);
}

}  // namespace
