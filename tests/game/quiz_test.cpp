// The quiz game played as a person would on the headless layer, on a small test installation: the
// intro and the start screen, the names, the questions answered by key, button and flag, the
// countdown running out, pausing, the travel after a round, a whole game to its end, the
// high-score menu and leaving the mode.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "game/game.h"
#include "game/gamebutton.h"
#include "game/hiscore.h"
#include "game/miniflags.h"
#include "globe/measure.h"
#include "globe/places.h"
#include "globe/tiling.h"
#include "imaging/avireader.h"
#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "imaging/regioncopy.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "platform/kernel.h"
#include "platform/testing/dialog_driver.h"
#include "support/app_frame_fixture.h"
#include "support/build16.h"
#include "support/error_trap.h"
#include "support/game_fixtures.h"
#include "support/game_install.h"
#include "support/mainwin_fixture.h"
#include "support/globe_view_fixture.h"
#include "support/rc_support.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

// The main window as the game sees it, handing the game its keys, mouse and commands as the
// main window's own handlers do.
class QuizWindow : public orbel::test::BackBufferWindow {
 public:
  LRESULT ProcessKeyUp(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (game) game->gameKeyUp(message, wParam, lParam);
    return 0;
  }
  LRESULT ProcessLeftBD(UINT, WPARAM wParam, LPARAM lParam) override {
    if (game) game->game_lbdown(wParam, lParam);
    return 0;
  }
  LRESULT ProcessLeftUp(UINT, WPARAM wParam, LPARAM lParam) override {
    if (game) game->game_lbup(wParam, lParam);
    return 0;
  }
  LRESULT Process_MOUSEMOVE(UINT, WPARAM wParam, LPARAM lParam) override {
    if (game) game->gameMouseMove(wParam, lParam);
    return 0;
  }
  LRESULT ProcessCommand(UINT message, WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam);
    if (game && id >= 30 && id <= 33) {
      game->gameCommand(wParam, lParam);
      return 0;
    }
    if (game && id >= IDM_PAUSE_GAME && id <= IDM_RESET_HISCORE) {
      game->ProcessGameMenuCommands(wParam, lParam);
      return 0;
    }
    return Appw::ProcessCommand(message, wParam, lParam);
  }
};

// The game's installation, written once per test program and removed when the program ends.
struct QuizInstallation {
  std::string dir = "/tmp/orbel-quiz-" + std::to_string(getpid());
  QuizInstallation() {
    fs::remove_all(dir);
    EXPECT_TRUE(game_test::GameInstall::Write(dir));
  }
  ~QuizInstallation() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

std::string InstallDir() {
  static const QuizInstallation installation;
  return installation.dir;
}

std::string ProgramScript() {
  std::ifstream in(ORBEL_SOURCE_DIR "/resources/orbel.rc");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class QuizTest : public app_test::FrameworkTest {
 protected:
  void SetUp() override {
    setenv("ORBEL_START_TIME", "2001-02-03T04:05:06", 1);
    FrameworkTest::SetUp();
    // The real main window object, made on the road's installation; the game then runs on its own.
    real = std::make_unique<orbel::test::RealMainWindow>([] { return new QuizWindow; }, false);
    window = static_cast<QuizWindow*>(&real->get());
    window->CloseGlobeAvi();  // as the end of the mode before the game's does
    old = fs::current_path();
    fs::current_path(InstallDir());
    windowsDir = "/tmp/orbel-quiz-windows-" + std::to_string(getpid());
    fs::remove_all(windowsDir);
    fs::create_directories(windowsDir);
    setenv("ORBEL_WINDOWS_DIR", windowsDir.c_str(), 1);
    ResetInstallPaths();
    FreePlaceNameCache();
    ResetProgramPalette();
    LoadProgramPalette();

    // The program's resources with the game's tables, and the default names when the program
    // has none of its own yet.
    static const std::vector<uint8_t> archive = [] {
      fs::create_directories(InstallDir() + "/res");
      return orbel::test::CompileRcScript(
          ProgramScript() + "\n" + game_test::GameInstall::ResourceLines(InstallDir() + "/res"),
          ORBEL_SOURCE_DIR "/resources");
    }();
    ASSERT_FALSE(archive.empty());
    module = plat::RegisterResourceArchive(archive.data(), archive.size());
    ASSERT_NE(module, nullptr);
    oldInstance = AppInstance;
    AppInstance = module;
    errors = std::make_unique<ErrorTrap>();

    RECT frame = {0, 0, 640, 480};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, TRUE);
    ASSERT_EQ(window->createWindow("WOBJClass", "Orbel Main Window", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                                  0, 0, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                  AppInstance, nullptr),
              1);
    HMENU bar = LoadMenu(AppInstance, "MENU_APPW");
    ASSERT_NE(bar, nullptr);
    InsertMenu(bar, 2, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "&Contents");
    SetMenu(window->GetHandle(), bar);
    MainWindowHandle = window->GetHandle();
    MainWindowObject = window;
    window->mode = kModeQuizGame;
    ownBackground = window->backgroundBitmap;
    window->backgroundBitmap = GameBackgroundBitmap();
    theMainGlobe = &view.record;
    window->homeLatitude = DegreesToBinaryAngle(51.5);
    window->homeLongitude = DegreesToBinaryAngle(-0.1);
    std::strcpy(window->homeName, "Home");
    window->homeIconId = 0;
    pt::RunUntilIdle();
  }
  void TearDown() override {
    delete window->game;
    window->game = nullptr;
    window->CloseGlobeAvi();  // the game's globe is the main window's to close at the end of the mode
    window->Destroy();
    DeleteObject(window->backgroundBitmap);
    window->backgroundBitmap = ownBackground;
    theMainGlobe = nullptr;
    MainWindowHandle = nullptr;
    MainWindowObject = nullptr;
    errors.reset();
    AppInstance = oldInstance;
    if (module) plat::UnregisterResourceArchive(module);
    FreePlaceNameCache();
    ResetProgramPalette();
    fs::current_path(old);
    fs::remove_all(windowsDir);
    unsetenv("ORBEL_WINDOWS_DIR");
    FrameworkTest::TearDown();
    unsetenv("ORBEL_START_TIME");
  }

  // The game's background picture on a bitmap of the client area's size.
  HBITMAP GameBackgroundBitmap() {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 640, 480);
    ReleaseDC(nullptr, screen);
    HGLOBAL dib = LoadDibFile("dibs\\game.bmp");
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    CopyDIBOntoBmp(0, 0, window->GetHandle(), bitmap, nullptr, header);
    GlobalUnlock(dib);
    GlobalFree(dib);
    return bitmap;
  }

  GameObject& Game() { return *window->game; }

  // Makes the game and starts the mode as the main window does.
  void StartMode() {
    window->game = new GameObject(window);
    Game().setGameState(INTRO_STATE);
  }
  // One pass of the main loop in mode 2004: the game's step, then what the queue holds.
  void Pass() {
    Game().gameLoopFunction();
    pt::RunUntilIdle();
  }
  // Passes until the state is reached, moving the clock a millisecond a pass; false after
  // `maxMs` of virtual time.
  bool RunTo(int state, uint64_t maxMs = 60000) {
    const uint64_t start = pt::Now();
    while (Game().gameState != state) {
      if (pt::Now() - start > maxMs) return false;
      Pass();
      pt::AdvanceClock(1);
    }
    return true;
  }
  // The centre of game button k on the screen.
  POINT ButtonCentre(int k) { return pt::CenterOf(Game().playerButtonWindows[k]); }
  // Starts a game of `players` from the start screen, accepting each proposed name.
  void StartGame(int players, const std::vector<std::string>& names = {}) {
    std::vector<std::function<void()>> steps;
    for (int p = 0; p < players; ++p)
      steps.push_back([p, names] {
        if (p < static_cast<int>(names.size())) pt::TypeText(names[p]);
        pt::PressKey(VK_RETURN);
      });
    pt::RunStepsWhenIdle(steps);
    const POINT c = ButtonCentre(players - 1);
    pt::Click(c.x, c.y);
    EXPECT_EQ(pt::StepsLeft(), 0);
  }
  void Screenshot(const char* name) {
    if (const char* dir = getenv("ORBEL_SCREENSHOT_DIR")) pt::SaveScreen(std::string(dir) + "/" + name);
  }
  std::string TextOf(int textMode) {
    int count = 0;
    TextStruct* set = Game().getTextStruct(textMode, &count);
    std::string text = set ? set[0].text : "";
    std::free(set);
    return text;
  }

  fs::path old;
  std::string windowsDir;
  HINSTANCE module = nullptr;
  std::unique_ptr<ErrorTrap> errors;
  HINSTANCE oldInstance = nullptr;
  std::unique_ptr<orbel::test::RealMainWindow> real;
  QuizWindow* window = nullptr;
  HBITMAP ownBackground = nullptr;
  globe_view_fixture::View view{1};
};

TEST_F(QuizTest, TheIntroLeadsToTheStartScreenWithTheTableAndFourChoices) {
  StartMode();
  ASSERT_TRUE(RunTo(WAIT_PLAYERS_STATE));
  const char* texts[4] = {"New 1-Player\rGame", "New 2-Player\rGame", "New 3-Player\rGame", "New 4-Player\rGame"};
  for (int k = 0; k < 4; ++k) {
    HWND button = Game().playerButtonWindows[k];
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(IsWindowVisible(button));
    RECT r;
    GetWindowRect(button, &r);
    const POINT topLeft = app_test::OnScreen(window->GetHandle(), 20 + 160 * k, 405);
    EXPECT_EQ(r.left, topLeft.x) << k;
    EXPECT_EQ(r.top, topLeft.y) << k;
    EXPECT_STREQ(Game().playerButtons[k]->getText(), texts[k]);
  }
  // "High Scores" in red at the table's corner, and the Game menu with Pause grayed.
  const POINT table = app_test::OnScreen(window->GetHandle(), 80, 24);
  EXPECT_GT(pt::CountPixels(table.x, table.y, 120, 40, 0xFF0000), 20);
  HMENU bar = GetMenu(window->GetHandle());
  char text[32] = "";
  GetMenuString(bar, static_cast<UINT>(GetMenuItemCount(bar) - 2), text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&Game");
  EXPECT_TRUE(GetMenuState(bar, IDM_PAUSE_GAME, MF_BYCOMMAND) & MF_GRAYED);
  Screenshot("quiz-start.png");
  EXPECT_TRUE(errors->boxes().empty()) << errors->firstText();
}


TEST_F(QuizTest, TwoPlayersNameThemselvesAndTheFirstGetsReady) {
  StartMode();
  ASSERT_TRUE(RunTo(WAIT_PLAYERS_STATE));
  std::string prompt;
  pt::RunStepsWhenIdle({[&] {
                          Screenshot("quiz-name.png");
                          pt::PressKey(VK_RETURN);
                        },
                        [&] {
                          prompt = pt::ControlText(pt::OpenDialog(), 1030);
                          pt::TypeText("Ann");
                          pt::PressKey(VK_RETURN);
                        }});
  const POINT c = ButtonCentre(1);
  pt::Click(c.x, c.y);
  EXPECT_EQ(Game().numPlayers, 2);
  EXPECT_STREQ(Game().players[0].name, "Player 1");
  EXPECT_STREQ(Game().players[1].name, "Ann");
  EXPECT_EQ(prompt, "Player 2: please type in your name.");
  EXPECT_EQ(Game().gameState, START_TURN_STATE);
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(IsWindowVisible(Game().playerButtonWindows[k]));
  // "Get Ready!" comes in the first player's red, then the first question.
  ASSERT_TRUE(RunTo(COUNTDOWN_STATE));
  EXPECT_EQ(Game().countdownValue, 1000);
  EXPECT_TRUE(IsWindowVisible(Game().playerButtonWindows[2]));
  EXPECT_FALSE(IsWindowVisible(Game().playerButtonWindows[3]));
  Screenshot("quiz-question.png");
  EXPECT_TRUE(errors->boxes().empty()) << errors->firstText();
}

TEST_F(QuizTest, CancellingASecondNameGoesBackToTheFourChoices) {
  StartMode();
  ASSERT_TRUE(RunTo(WAIT_PLAYERS_STATE));
  pt::RunStepsWhenIdle({[] { pt::PressKey(VK_RETURN); }, [] { pt::PressKey(VK_ESCAPE); }});
  const POINT c = ButtonCentre(2);
  pt::Click(c.x, c.y);
  EXPECT_EQ(Game().gameState, WAIT_PLAYERS_STATE);
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(IsWindowVisible(Game().playerButtonWindows[k])) << k;
  // Keys choose like the buttons on the start screen.
  pt::RunStepsWhenIdle({[] { pt::PressKey(VK_RETURN); }});
  pt::PressKey('1');
  EXPECT_EQ(Game().gameState, START_TURN_STATE);
  EXPECT_EQ(Game().numPlayers, 1);
}

TEST_F(QuizTest, AnswersByKeyAndKeypadAreBookedRightOrWrong) {
  StartMode();
  ASSERT_TRUE(RunTo(WAIT_PLAYERS_STATE));
  StartGame(1);
  for (int question = 0; question < 2; ++question) {
    ASSERT_TRUE(RunTo(COUNTDOWN_STATE));
    const int right = Game().correctAnswer;
    const int wrong = (right + 1) % 3;
    const std::string rightText = Game().answerTexts[right];
    const int32_t before = Game().players[0].milesThisRound;
    // The first question is answered wrongly with a key, the second rightly on the keypad.
    if (question == 0)
      pt::PressKey('1' + wrong);
    else
      pt::PressKey(VK_NUMPAD1 + right);
    EXPECT_EQ(Game().gameState, GOT_ANSWER_STATE);
    if (question == 0) {
      EXPECT_EQ(Game().countdownValue, 0);
      EXPECT_EQ(TextOf(6), "Wrong. The correct answer is " + rightText + ".");
    } else {
      EXPECT_EQ(Game().countdownValue, 1000);
      EXPECT_EQ(TextOf(5), "Correct! You gain 1000 air miles.");
    }
    Pass();
    EXPECT_EQ(Game().players[0].milesThisRound, before + (question == 0 ? 0 : 1000));
    EXPECT_EQ(Game().questionNumber, question + 1);
  }
  // The fourth button is never an answer.
  ASSERT_TRUE(RunTo(COUNTDOWN_STATE));
  pt::PressKey('4');
  EXPECT_EQ(Game().gameState, COUNTDOWN_STATE);
  EXPECT_TRUE(errors->boxes().empty()) << errors->firstText();
}

TEST_F(QuizTest, WithoutAnAnswerTheOfferFallsToNothingIn14Seconds) {
  StartMode();
  ASSERT_TRUE(RunTo(WAIT_PLAYERS_STATE));
  StartGame(1);
  ASSERT_TRUE(RunTo(COUNTDOWN_STATE));
  const uint64_t asked = pt::Now();
  std::vector<int32_t> offers = {Game().countdownValue};
  while (Game().gameState == COUNTDOWN_STATE && pt::Now() - asked < 20000) {
    Pass();
    if (Game().countdownValue != offers.back()) offers.push_back(Game().countdownValue);
    pt::AdvanceClock(1);
  }
  EXPECT_EQ(Game().gameState, GOT_ANSWER_STATE);
  ASSERT_EQ(offers.size(), 21u);
  for (size_t i = 0; i < offers.size(); ++i) EXPECT_EQ(offers[i], 1000 - 50 * static_cast<int>(i));
  EXPECT_NEAR(static_cast<double>(pt::Now() - asked), 14400.0, 30.0);
  EXPECT_EQ(TextOf(4), "Time's up!");
  Pass();
  EXPECT_EQ(Game().questionNumber, 1);  // the question still counts
  EXPECT_EQ(Game().players[0].milesThisRound, 0);
}

TEST_F(QuizTest, PauseDuringTheCountdownBooksThatAnswerAndHoldsTheGame) {
  StartMode();
  ASSERT_TRUE(RunTo(WAIT_PLAYERS_STATE));
  StartGame(1);
  ASSERT_TRUE(RunTo(COUNTDOWN_STATE));
  SendMessage(window->GetHandle(), WM_COMMAND, IDM_PAUSE_GAME, 0);
  EXPECT_EQ(Game().paused, 1);
  char text[32] = "";
  GetMenuString(GetMenu(window->GetHandle()), IDM_PAUSE_GAME, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "&Resume Game");
  pt::PressKey('1' + Game().correctAnswer);
  Pass();  // booked
  EXPECT_EQ(Game().gameState, ASK_QUESTION_STATE);
  EXPECT_EQ(Game().players[0].milesThisRound, 1000);
  for (int i = 0; i < 50; ++i) {
    Pass();
    pt::AdvanceClock(100);
  }
  EXPECT_EQ(Game().gameState, ASK_QUESTION_STATE);  // held at the next question
  SendMessage(window->GetHandle(), WM_COMMAND, IDM_PAUSE_GAME, 0);
  EXPECT_EQ(Game().paused, 0);
  GetMenuString(GetMenu(window->GetHandle()), IDM_PAUSE_GAME, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "&Pause Game");
  ASSERT_TRUE(RunTo(COUNTDOWN_STATE));
  EXPECT_EQ(Game().questionNumber, 1);
}

TEST_F(QuizTest, AFlagIsAnsweredByPressingOneDraggingToAnotherAndLettingGo) {
  StartMode();
  ASSERT_TRUE(RunTo(WAIT_PLAYERS_STATE));
  StartGame(1);
  ASSERT_TRUE(RunTo(COUNTDOWN_STATE));
  // Asks again until a flag question comes up, as the next question would.
  for (unsigned seed = 1; Game().questionType != WHICH_FLAG_FOR_THIS_COUNTRY && seed < 200 * 7919; seed += 7919) {
    delete Game().miniFlagsObject;
    Game().miniFlagsObject = nullptr;
    Game().restoreUnder(Game().questionRegion);
    srand(seed);
    Game().askQuestion();
  }
  ASSERT_EQ(Game().questionType, WHICH_FLAG_FOR_THIS_COUNTRY);
  ASSERT_NE(Game().miniFlagsObject, nullptr);
  pt::RunUntilIdle();
  Screenshot("quiz-flags.png");
  // Each flag shows its country's mini flag, framed, at its width.
  for (int i = 0; i < 3; ++i) {
    const RECT r = Game().flagRects[i];
    EXPECT_EQ(r.right - r.left, game_test::TestFlagWidth(Game().questionCountries[i]) + 2) << i;
    const POINT inside = app_test::OnScreen(window->GetHandle(), r.left + 5, r.top + 5);
    const int grey = game_test::TestFlagGrey(Game().questionCountries[i]);
    EXPECT_EQ(pt::Pixel(inside.x, inside.y), static_cast<uint32_t>(grey << 16 | grey << 8 | grey)) << i;
  }
  EXPECT_EQ(Game().answerTexts[0], std::string("1"));
  const RECT first = Game().flagRects[0], third = Game().flagRects[2];
  const POINT from = app_test::OnScreen(window->GetHandle(), first.left + 10, first.top + 10);
  const POINT to = app_test::OnScreen(window->GetHandle(), third.left + 10, third.top + 10);
  pt::MouseDown(from.x, from.y);
  EXPECT_EQ(Game().miniFlagsObject->selectedFlag, 1);
  EXPECT_EQ(Game().miniFlagsObject->highlighted, 1);
  pt::MoveMouse(to.x, to.y);
  EXPECT_EQ(Game().miniFlagsObject->highlighted, 0);  // off the held flag it shows plain
  pt::MouseUp(to.x, to.y);
  EXPECT_EQ(Game().gameState, GOT_ANSWER_STATE);
  EXPECT_EQ(Game().countdownValue, Game().correctAnswer == 2 ? 1000 : 0);
  Pass();
  EXPECT_EQ(Game().miniFlagsObject, nullptr);
  EXPECT_TRUE(errors->boxes().empty()) << errors->firstText();
}

TEST_F(QuizTest, AfterTheRoundThePlayersFlyAndAClickShowsTheFinalTotals) {
  StartMode();
  ASSERT_TRUE(RunTo(WAIT_PLAYERS_STATE));
  StartGame(2);
  for (int turn = 0; turn < 2; ++turn)
    for (int q = 0; q < 5; ++q) {
      ASSERT_TRUE(RunTo(COUNTDOWN_STATE));
      pt::PressKey('1' + (turn == 0 ? Game().correctAnswer : (Game().correctAnswer + 1) % 3));
    }
  ASSERT_TRUE(RunTo(TRAVEL_STATE));
  EXPECT_EQ(Game().players[0].milesThisRound, 5000);
  EXPECT_EQ(Game().players[1].milesThisRound, 0);
  // A click 300 ms into the flight cuts the animation short.
  static POINT clickAt;
  clickAt = app_test::OnScreen(window->GetHandle(), 600, 300);
  pt::SetAutoRun(false);
  SetTimer(window->GetHandle(), 77, 300, [](HWND w, UINT, UINT_PTR id, DWORD) {
    KillTimer(w, id);
    pt::MouseDown(clickAt.x, clickAt.y);
    pt::MouseUp(clickAt.x, clickAt.y);
  });
  const uint64_t start = pt::Now();
  Pass();
  const uint64_t took = pt::Now() - start;
  pt::SetAutoRun(true);
  EXPECT_LT(took, 2500u);  // uncut, 21 steps of 200 ms and the second after them
  EXPECT_EQ(Game().players[0].totalMiles, 5000u);
  EXPECT_EQ(Game().players[1].totalMiles, 0u);
  ASSERT_NE(Game().players[0].travelLine, nullptr);
  EXPECT_EQ(Game().players[0].travelLine->count, 21);  // home and 20 steps
  EXPECT_EQ(Game().players[1].travelLine->count, 1);   // no miles: it stays at home
  EXPECT_TRUE(IsGameGlobeLoaded);
  // The first player's line is drawn on the globe in its colour (index 249, grey here).
  const POINT globe = app_test::OnScreen(window->GetHandle(), 164, 84);
  EXPECT_GT(pt::CountPixels(globe.x, globe.y, 312, 312, 0xF9F9F9), 20);
  Screenshot("quiz-travel.png");
  EXPECT_EQ(Game().gameState, START_TURN_STATE);
  EXPECT_EQ(Game().roundsPlayed, 1);
  // The first player flew 5000 miles away from home towards the far side.
  EXPECT_EQ(Game().players[0].latitude, Game().players[0].destinationLatitude);
  EXPECT_TRUE(errors->boxes().empty()) << errors->firstText();
}

TEST_F(QuizTest, AScriptedGameRunsToTheEndAndEntersTheTable) {
  StartMode();
  ASSERT_TRUE(RunTo(WAIT_PLAYERS_STATE));
  StartGame(1, {"Zoe"});
  // Every answer right at once: 5000 miles a round, home after five rounds.
  while (Game().gameState != GAME_OVER_STATE) {
    ASSERT_TRUE(RunTo(COUNTDOWN_STATE, 300000)) << "round " << Game().roundsPlayed;
    pt::PressKey('1' + Game().correctAnswer);
    if (Game().questionNumber == 4 && Game().roundsPlayed == 4) {
      Pass();
      Pass();
      while (Game().gameState != GAME_OVER_STATE && Game().gameState != START_TURN_STATE) {
        Pass();
        pt::AdvanceClock(1);
      }
    }
  }
  EXPECT_EQ(Game().roundsPlayed, 5);
  EXPECT_GT(Game().players[0].totalMiles, 24899u);
  Pass();
  Screenshot("quiz-end.png");
  EXPECT_EQ(Game().gameState, CHOOSE_PLAYERS_STATE);
  EXPECT_EQ(Game().hiScore->entry(0).score, 1000);
  EXPECT_STREQ(Game().hiScore->entry(0).name, "Zoe");
  // Leaving the mode takes the menu and the buttons away and writes the table.
  delete window->game;
  window->game = nullptr;
  HMENU bar = GetMenu(window->GetHandle());
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    char text[32] = "";
    GetMenuString(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    EXPECT_STRNE(text, "&Game");
  }
  for (int id = 30; id <= 33; ++id) EXPECT_EQ(GetDlgItem(window->GetHandle(), id), nullptr);
  char name[32] = "";
  GetPrivateProfileString("Names", "Player(1)", "", name, sizeof name, "orbelhi.ini");
  EXPECT_STREQ(name, "Zoe");
  EXPECT_EQ(GetPrivateProfileInt("Scores", "Player(1)", 0, "orbelhi.ini"), 1000u);
}

TEST_F(QuizTest, ClearingAndResettingTheTableAskFirst) {
  StartMode();
  ASSERT_TRUE(RunTo(WAIT_PLAYERS_STATE));
  const int before = Game().hiScore->count();
  std::string question;
  pt::RunStepsWhenIdle({[&] {
    question = pt::BoxText(pt::OpenDialog());
    EXPECT_TRUE(pt::PressButtonByCaption(pt::OpenDialog(), "No"));
  }});
  SendMessage(window->GetHandle(), WM_COMMAND, IDM_CLEAR_HISCORE, 0);
  EXPECT_EQ(question, "Really clear the hi-score table?");
  EXPECT_EQ(Game().hiScore->count(), before);
  pt::RunStepsWhenIdle({[] { EXPECT_TRUE(pt::PressButtonByCaption(pt::OpenDialog(), "Yes")); }});
  SendMessage(window->GetHandle(), WM_COMMAND, IDM_CLEAR_HISCORE, 0);
  EXPECT_EQ(Game().hiScore->count(), 0);
  pt::RunStepsWhenIdle({[&] {
    question = pt::BoxText(pt::OpenDialog());
    EXPECT_TRUE(pt::PressButtonByCaption(pt::OpenDialog(), "Yes"));
  }});
  SendMessage(window->GetHandle(), WM_COMMAND, IDM_RESET_HISCORE, 0);
  EXPECT_EQ(question, "Really reset the hi-score table?");
  EXPECT_EQ(Game().hiScore->count(), 10);
  EXPECT_EQ(Game().hiScore->entry(0).score, 800);
}

TEST(QuizRating, TheRatingTextShowsTenthsOfAPercentUpTo100) {
  struct Case {
    int32_t score;
    const char* text;
  } cases[] = {{1000, "Rating : 100%"}, {1250, "Rating : 100%"}, {875, "Rating : 87.5%"}, {0, "Rating : 0.0%"},
               {-40, "Rating : 0.0%"},  {5, "Rating : 0.5%"}};
  for (const Case& c : cases) {
    char text[64];
    RatingText(c.score, text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.score;
  }
  EXPECT_EQ(RatingOf(25000, 5), 1000);
  EXPECT_EQ(RatingOf(26000, 12), 433);  // whole tenths, cut down
}

TEST_F(QuizTest, FlightsHeadForTheFarSideUntil12500MilesThenForHome) {
  StartMode();
  ASSERT_TRUE(RunTo(WAIT_PLAYERS_STATE));
  StartGame(3);
  GameObject& g = Game();
  const BinaryAngle homeLat = DegreesToBinaryAngle(51.5), homeLong = DegreesToBinaryAngle(-0.1);
  // Player 1 at home, player 2 away with 12499 miles, player 3 at the same place with 12500.
  const BinaryAngle awayLat = DegreesToBinaryAngle(10), awayLong = DegreesToBinaryAngle(60);
  struct Setup {
    BinaryAngle lat, lon;
    uint32_t total;
    int32_t miles;
  } setups[3] = {{homeLat, homeLong, 0, 1000}, {awayLat, awayLong, 12499, 1000}, {awayLat, awayLong, 12500, 1000}};
  for (int p = 0; p < 3; ++p) {
    g.players[p].latitude = g.players[p].destinationLatitude = setups[p].lat;
    g.players[p].longitude = g.players[p].destinationLongitude = setups[p].lon;
    g.players[p].totalMiles = setups[p].total;
    g.players[p].milesThisRound = setups[p].miles;
  }
  g.computeTravelDestinations();
  auto milesBetween = [](BinaryAngle lat1, BinaryAngle lon1, BinaryAngle lat2, BinaryAngle lon2) {
    return GreatCircleAngle(lat1, lon1, lat2, lon2) * 40075.0 / 1.609344 / (2 * M_PI);
  };
  for (int p = 0; p < 3; ++p)  // each flew its 1000 miles
    EXPECT_NEAR(milesBetween(g.players[p].latitude, g.players[p].longitude, g.players[p].destinationLatitude,
                             g.players[p].destinationLongitude),
                1000, 2)
        << p;
  const double before = milesBetween(awayLat, awayLong, homeLat, homeLong);
  // 12499 miles out: still away from home; 12500: back towards it.
  EXPECT_NEAR(milesBetween(g.players[1].destinationLatitude, g.players[1].destinationLongitude, homeLat, homeLong),
              before + 1000, 60);
  EXPECT_NEAR(milesBetween(g.players[2].destinationLatitude, g.players[2].destinationLongitude, homeLat, homeLong),
              before - 1000, 2);
  // From home the flight leaves home by its miles, whichever way the jitter turned it.
  EXPECT_NEAR(milesBetween(g.players[0].destinationLatitude, g.players[0].destinationLongitude, homeLat, homeLong),
              1000, 2);
}

TEST_F(QuizTest, ALongCustomQuestionTakesTwoLinesAndOneWithoutABlankIsCut) {
  StartMode();
  ASSERT_TRUE(RunTo(WAIT_PLAYERS_STATE));
  StartGame(1);
  ASSERT_TRUE(RunTo(COUNTDOWN_STATE));
  const std::string file = "game/customqu.txt";
  std::ifstream in(file, std::ios::binary);
  std::stringstream saved;
  saved << in.rdbuf();
  in.close();
  struct Case {
    std::string question;
    int lines;
  } cases[] = {{std::string(49, 'a') + " " + std::string(50, 'b'), 1},   // 100 characters
               {std::string(50, 'a') + " " + std::string(50, 'b'), 2},   // 101
               {std::string(150, 'c'), 2}};                               // no blank: cut
  for (const Case& c : cases) {
    {
      std::ofstream out(file, std::ios::binary);
      out << "\t\"" << c.question << "|r|w1|w2\"\r\n";
    }
    HDC screen = GetDC(window->GetHandle());
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, window->backgroundBitmap);
    HRGN region = Game().drawCustomQuestion(dc);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(window->GetHandle(), screen);
    ASSERT_NE(region, nullptr);
    RECT box;
    GetRgnBox(region, &box);
    DeleteObject(region);
    // One line is about 15 pixels high, two with their gap more than 30.
    EXPECT_EQ((box.bottom - box.top) > 25 ? 2 : 1, c.lines) << c.question.size();
    EXPECT_EQ(box.bottom > 375 + 10 ? 1 : 0, 1);  // the question ends on the line at 375
    // The whole question on one line in the score font: a wrapped or cut question is drawn in
    // lines of about half or two thirds of that, one that fits is drawn as it is.
    HDC measure = GetDC(nullptr);
    HGDIOBJ oldFont = SelectObject(measure, Game().scoreFont);
    SIZE whole{};
    GetTextExtentPoint32(measure, c.question.c_str(), static_cast<int>(c.question.size()), &whole);
    SelectObject(measure, oldFont);
    ReleaseDC(nullptr, measure);
    if (c.lines == 1)
      EXPECT_NEAR(box.right - box.left, whole.cx, 4) << c.question.size();
    else
      EXPECT_LT(box.right - box.left, whole.cx * 3 / 4) << c.question.size();
  }
  std::ofstream(file, std::ios::binary) << saved.str();
  EXPECT_TRUE(errors->boxes().empty()) << errors->firstText();
}

TEST_F(QuizTest, CommentsShareOneGrowingLineOffTheBackBuffer) {
  StartMode();
  ASSERT_TRUE(RunTo(WAIT_PLAYERS_STATE));
  StartGame(1);
  ASSERT_TRUE(RunTo(COUNTDOWN_STATE));
  // The back buffer under the comment line, before and after: comments are drawn on the window only.
  auto backBufferRow = [&] {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, window->backgroundBitmap);
    std::vector<COLORREF> row;
    for (int x = 100; x < 540; ++x) row.push_back(GetPixel(dc, x, 455));
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return row;
  };
  const std::vector<COLORREF> before = backBufferRow();
  auto whiteOnScreen = [&](const RECT& r) {
    const POINT at = app_test::OnScreen(window->GetHandle(), r.left, r.top);
    return pt::CountPixels(at.x, at.y, r.right - r.left, r.bottom - r.top, 0xFFFFFF);
  };
  RECT first, second, third;
  GetRgnBox(Game().commentRegion, &first);  // "Right answer scores 1000 miles."
  std::strcpy(Game().answerTexts[Game().correctAnswer], "A rather long country name of the test");
  Game().printCommentText(6);
  GetRgnBox(Game().commentRegion, &second);
  Game().printCommentText(4);  // "Time's up!" is shorter: the line stays as wide
  GetRgnBox(Game().commentRegion, &third);
  EXPECT_LT(second.left, first.left);
  EXPECT_GT(second.right, first.right);
  EXPECT_EQ(std::memcmp(&second, &third, sizeof(RECT)), 0);
  EXPECT_EQ(first.top, 450);
  EXPECT_EQ(backBufferRow(), before);
  EXPECT_GT(whiteOnScreen(third), 20);
  // Copying the back buffer under the region erases the comment.
  CopyBmpRegionOntoWindow(Game().commentRegion, window->GetHandle(), window->backgroundBitmap);
  EXPECT_EQ(whiteOnScreen(third), 0);
}

TEST_F(QuizTest, OnTheStartScreenTheMainLoopWaitsBetweenPasses) {
  StartMode();
  ASSERT_TRUE(RunTo(WAIT_PLAYERS_STATE));
  // Between two passes the loop waits 10 ms for a message: ten seconds of the start screen pass on
  // the virtual clock (a loop that polled would never let it move) and the game stays where it is.
  EXPECT_EQ(window->LoopWaitMs(), 10u);
  const uint64_t start = pt::Now();
  ASSERT_NE(SetTimer(window->GetHandle(), 79, 10000, [](HWND w, UINT, UINT_PTR id, DWORD) {
              KillTimer(w, id);
              PostQuitMessage(0);
            }),
            0u);
  RunMainLoop(window);
  EXPECT_GE(pt::Now() - start, 10000u);
  EXPECT_LT(pt::Now() - start, 10100u);
  EXPECT_EQ(Game().gameState, WAIT_PLAYERS_STATE);
}

TEST_F(QuizTest, ExplodingLinesStandAtTheirSpacingAndAClickLandsThemAtOnce) {
  StartMode();
  ASSERT_TRUE(RunTo(WAIT_PLAYERS_STATE));
  const char* lines[3] = {"One", "Two", "Three"};
  TEXTMETRIC metrics{};
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Game().explodingFont);
  GetTextMetrics(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  uint64_t start = pt::Now();
  HRGN region = Game().explodeTexts(lines, 3, 30, 100, Game().explodingFont, RGB(255, 0, 0));
  const uint64_t flown = pt::Now() - start;
  RECT box;
  GetRgnBox(region, &box);
  DeleteObject(region);
  // The lines stand at 100, 200 and 400; 20 frames of 50 ms each.
  EXPECT_EQ(box.top, 100);
  EXPECT_EQ(box.bottom, 400 + metrics.tmHeight + 1);
  EXPECT_EQ(box.left, 25);
  EXPECT_GE(flown, 3u * 20 * 50);
  // A click during the flight ends it: the lines are drawn in place at once.
  static POINT clickAt;
  clickAt = app_test::OnScreen(window->GetHandle(), 600, 20);
  pt::SetAutoRun(false);
  SetTimer(window->GetHandle(), 78, 120, [](HWND w, UINT, UINT_PTR id, DWORD) {
    KillTimer(w, id);
    pt::MouseDown(clickAt.x, clickAt.y);
    pt::MouseUp(clickAt.x, clickAt.y);
  });
  start = pt::Now();
  DeleteObject(Game().explodeTexts(lines, 3, 30, 100, Game().explodingFont, RGB(255, 0, 0)));
  pt::SetAutoRun(true);
  EXPECT_LT(pt::Now() - start, 400u);
  const POINT at = app_test::OnScreen(window->GetHandle(), 30, 100);
  EXPECT_GT(pt::CountPixels(at.x, at.y, 200, 60, 0xFF0000), 100);  // "One" landed in red
}

// The 16-bit build measures the free memory on every pass: short of 5 MB it warns once in the run
// and asks only the text question, decided again for every question.
TEST_F(QuizTest, ShortFreeMemoryWarnsOnceAndAsksOnlyTextQuestionsIn16BitBuild) {
  int16_t* const shortMemoryWarned = GameShortMemoryWarnedFlag();
  if (!shortMemoryWarned) GTEST_SKIP() << "the 32-bit build does not test the free memory";
  struct FreeMemory {
    explicit FreeMemory(uint64_t bytes) { plat::kernel::OverrideFreeMemory(bytes); }
    ~FreeMemory() { plat::kernel::OverrideFreeMemory(std::nullopt); }
  };
  *shortMemoryWarned = 0;
  std::vector<std::string> warnings;
  auto warned = [&] {
    HWND box = pt::OpenDialog();
    warnings.push_back(pt::Caption(box) + "|" + pt::BoxText(box) + "|" + (GetParent(box) == window->GetHandle() || GetWindow(box, GW_OWNER) == window->GetHandle() ? "owned" : "not owned"));
    pt::PressKey(VK_RETURN);
  };
  auto kindsAsked = [&](int questions) {
    std::vector<int> kinds;
    for (unsigned seed = 1; seed <= static_cast<unsigned>(questions); ++seed) {
      delete Game().miniFlagsObject;
      Game().miniFlagsObject = nullptr;
      Game().restoreUnder(Game().questionRegion);
      srand(seed * 7919);
      Game().askQuestion();
      kinds.push_back(Game().questionType);
    }
    return kinds;
  };
  {
    FreeMemory low(5 * 1024 * 1024 - 1);
    pt::RunStepsWhenIdle({warned});
    StartMode();
    ASSERT_TRUE(RunTo(WAIT_PLAYERS_STATE));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              "Warning|The game will operate with a reduced set of questions\nPlease increase free Windows memory to "
              "play to the full...|owned");
    StartGame(1);
    ASSERT_TRUE(RunTo(COUNTDOWN_STATE));
    EXPECT_EQ(Game().questionType, ASK_CUSTOM_TEXT_QUESTION);
    for (int kind : kindsAsked(12)) EXPECT_EQ(kind, ASK_CUSTOM_TEXT_QUESTION);
    // A second game in the same run: no second warning (a box would wait for a step that never comes).
    delete window->game;
    window->game = nullptr;
    StartMode();
    ASSERT_TRUE(RunTo(WAIT_PLAYERS_STATE));
    EXPECT_EQ(warnings.size(), 1u);
  }
  {
    // Exactly 5 MB is enough: the picture questions come back at once.
    FreeMemory enough(5 * 1024 * 1024);
    *shortMemoryWarned = 0;
    delete window->game;
    window->game = nullptr;
    StartMode();
    ASSERT_TRUE(RunTo(WAIT_PLAYERS_STATE));
    StartGame(1);
    ASSERT_TRUE(RunTo(COUNTDOWN_STATE));
    const std::vector<int> kinds = kindsAsked(12);
    EXPECT_NE(std::count(kinds.begin(), kinds.end(), static_cast<int>(ASK_CUSTOM_TEXT_QUESTION)), 12);
    EXPECT_EQ(*shortMemoryWarned, 0);
  }
  EXPECT_TRUE(errors->boxes().empty()) << errors->firstText();
}

}  // namespace

TEST_F(QuizTest, SettingTheModeUpTwiceSaysSoAndStartsAFreshGame) {
  window->modeParameters.mode = kModeQuizGame;
  ASSERT_EQ(window->SetupVisualModeChanges(), 1);
  ASSERT_NE(window->game, nullptr);
  EXPECT_TRUE(errors->boxes().empty()) << errors->firstText();
  Game().numPlayers = 3;
  Game().gameState = WAIT_PLAYERS_STATE;
  ASSERT_EQ(window->SetupVisualModeChanges(), 1);
  ASSERT_EQ(errors->boxes().size(), 1u);
  EXPECT_NE(errors->boxes()[0].text.find("OrbelWin::SetupVisualModeChanges found game object already constructed."),
            std::string::npos)
      << errors->boxes()[0].text;
  ASSERT_NE(window->game, nullptr);
  EXPECT_EQ(Game().gameState, IDLE_STATE);
  EXPECT_EQ(Game().numPlayers, 0);
  // The old game took its menu with it: the bar holds one Game menu.
  HMENU bar = GetMenu(window->GetHandle());
  int gameMenus = 0;
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    char text[32] = "";
    GetMenuString(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    gameMenus += std::strcmp(text, "&Game") == 0;
  }
  EXPECT_EQ(gameMenus, 1);
}
