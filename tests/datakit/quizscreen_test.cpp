// The quiz on an installation itself (its game tables, mini flags, questions, movies, sounds,
// background and mix file): a one-player game started and its first question on the screen. The
// test installation's is compared with the kept picture of tests/datakit/pictures; that of the
// installation ORBEL_DOCS_INSTALLATION names is written into docs/datakit (see kitscreen.h).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/program.h"
#include "game/game.h"
#include "game/gamebutton.h"
#include "game/gameres.h"
#include "globe/measure.h"
#include "globe/places.h"
#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "imaging/regioncopy.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "kitscreen.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "support/app_frame_fixture.h"
#include "support/error_trap.h"
#include "support/globe_view_fixture.h"
#include "support/installed_places_fixture.h"
#include "support/mainwin_fixture.h"
#include "support/rc_support.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

const fs::path kInstallation = kit_test::ScreenInstallation();

// The main window as the game sees it: the game's buttons' commands go to the game.
class GameWindow : public orbel::test::BackBufferWindow {
 public:
  LRESULT ProcessCommand(UINT message, WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam);
    if (game && id >= 30 && id <= 33) {
      game->gameCommand(wParam, lParam);
      return 0;
    }
    return Appw::ProcessCommand(message, wParam, lParam);
  }
};

// The program's resources and the installation's, each file of the script named by its path.
std::string Script() {
  std::ifstream program(ORBEL_SOURCE_DIR "/resources/orbel.rc");
  return std::string(std::istreambuf_iterator<char>(program), {}) + "\n" +
         orbel::test::InstalledResourceScript(kInstallation);
}

class InstalledQuiz : public app_test::FrameworkTest {
 protected:
  void SetUp() override {
    // A start time whose first question is one of the file's.
    setenv("ORBEL_START_TIME", "2010-01-01T00:00:00", 1);
    FrameworkTest::SetUp();
    ASSERT_TRUE(kit_test::ScreenInstallationBuilt());
    real = std::make_unique<orbel::test::RealMainWindow>([] { return new GameWindow; }, false);
    window = static_cast<GameWindow*>(&real->get());
    window->CloseGlobeAvi();
    // A working folder whose entries are the installation's, and a Windows folder of its own for
    // the high scores.
    ASSERT_TRUE(folder.Enter("/tmp/orbel_kitquiz_"));
    for (const fs::directory_entry& e : fs::directory_iterator(kInstallation))
      fs::create_symlink(e.path(), e.path().filename());
    fs::create_directory("windows");
    setenv("ORBEL_WINDOWS_DIR", (folder.path() / "windows").c_str(), 1);
    ResetInstallPaths();
    FreePlaceNameCache();
    ResetProgramPalette();
    LoadProgramPalette();
    module = orbel::test::RegisterRcScript(Script(), ORBEL_SOURCE_DIR "/resources");
    ASSERT_NE(module, nullptr);
    oldInstance = AppInstance;
    AppInstance = module;
    errors = std::make_unique<ErrorTrap>();

    RECT frame = {0, 0, 640, 480};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, TRUE);
    ASSERT_EQ(window->createWindow("WOBJClass", "3D Orbel", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                   frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, AppInstance,
                                   nullptr),
              1);
    HMENU bar = LoadMenu(AppInstance, "MENU_APPW");
    ASSERT_NE(bar, nullptr);
    SetMenu(window->GetHandle(), bar);
    MainWindowHandle = window->GetHandle();
    MainWindowObject = window;
    window->mode = kModeQuizGame;
    // The game's background on the window, as the mode's start puts it there.
    ownBackground = window->backgroundBitmap;
    HDC screen = GetDC(nullptr);
    window->backgroundBitmap = CreateCompatibleBitmap(screen, 640, 480);
    ReleaseDC(nullptr, screen);
    HGLOBAL dib = LoadDibFile("dibs\\game.bmp");
    ASSERT_NE(dib, nullptr);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    CopyDIBOntoBmp(0, 0, window->GetHandle(), window->backgroundBitmap, nullptr, header);
    GlobalUnlock(dib);
    GlobalFree(dib);
    theMainGlobe = &view.record;
    window->homeLatitude = DegreesToBinaryAngle(51.5);
    window->homeLongitude = DegreesToBinaryAngle(-0.1);
    std::strcpy(window->homeName, "London");
    window->homeIconId = 0;
    pt::RunUntilIdle();
  }
  void TearDown() override {
    if (window) {
      delete window->game;
      window->game = nullptr;
      window->CloseGlobeAvi();
      window->Destroy();
      DeleteObject(window->backgroundBitmap);
      window->backgroundBitmap = ownBackground;
    }
    theMainGlobe = nullptr;
    MainWindowHandle = nullptr;
    MainWindowObject = nullptr;
    errors.reset();
    if (module) {
      AppInstance = oldInstance;
      plat::UnregisterResourceArchive(module);
    }
    FreePlaceNameCache();
    ResetProgramPalette();
    folder.Leave();
    unsetenv("ORBEL_WINDOWS_DIR");
    FrameworkTest::TearDown();
    unsetenv("ORBEL_START_TIME");
  }
  GameObject& Game() { return *window->game; }
  // Game steps until the state is reached, the clock a millisecond on each; false after a minute.
  bool RunTo(int state) {
    const uint64_t start = pt::Now();
    while (Game().gameState != state) {
      if (pt::Now() - start > 60000) return false;
      Game().gameLoopFunction();
      pt::RunUntilIdle();
      pt::AdvanceClock(1);
    }
    return true;
  }
  void Screenshot(const char* name) {
    kit_test::CheckClientScreenshot(window->GetHandle(), name);
  }

  ScratchFolder folder;
  std::unique_ptr<orbel::test::RealMainWindow> real;
  GameWindow* window = nullptr;
  HINSTANCE module = nullptr, oldInstance = nullptr;
  HBITMAP ownBackground = nullptr;
  std::unique_ptr<ErrorTrap> errors;
  globe_view_fixture::View view{1};
};

// The question on the screen is one of the installation's questions file, its three answers on
// the game's buttons.
TEST_F(InstalledQuiz, AOnePlayerGamesFirstQuestionComesFromTheInstalledQuestions) {
  window->game = new GameObject(window);
  Game().setGameState(INTRO_STATE);
  ASSERT_TRUE(RunTo(WAIT_PLAYERS_STATE));
  pt::RunStepsWhenIdle({[] { pt::PressKey(VK_RETURN); }});
  const POINT c = pt::CenterOf(Game().playerButtonWindows[0]);
  pt::Click(c.x, c.y);
  ASSERT_TRUE(RunTo(COUNTDOWN_STATE));
  pt::RunUntilIdle();
  ASSERT_EQ(Game().questionType, ASK_CUSTOM_TEXT_QUESTION);
  std::set<std::string> answers;
  for (int k = 0; k < 3; ++k) answers.insert(Game().answerTexts[k]);
  EXPECT_EQ(answers.size(), 3u);
  // The three answers are those of one line of the installed file.
  std::ifstream in(kInstallation / "game" / "customqu.txt", std::ios::binary);
  bool found = false;
  for (std::string line; std::getline(in, line) && !found;) {
    std::vector<std::string> f;
    std::string body = line.substr(2, line.size() - 4);
    for (size_t at = 0;;) {
      const size_t bar = body.find('|', at);
      f.push_back(body.substr(at, bar - at));
      if (bar == std::string::npos) break;
      at = bar + 1;
    }
    found = f.size() == 4 && std::set<std::string>(f.begin() + 1, f.end()) == answers;
  }
  EXPECT_TRUE(found) << *answers.begin();
  Screenshot("quiz-question.png");
  EXPECT_TRUE(errors->boxes().empty()) << errors->firstText();
}

}  // namespace
