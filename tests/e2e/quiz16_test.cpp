// The quiz game of the 16-bit build at the edge of its free memory, played in the whole program on
// the headless layer and a copy of the test installation, with $ORBEL_FREE_MEMORY standing in for
// the host's free memory. One byte short of 5 MB the game warns once, owned by the main window,
// and then asks only its text questions, in this game and in the next one; at 5 MB it gives no
// warning and asks its picture questions too. Each run is a child process (a death test) that
// reports what it found wrong on its error stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/errors.h"
#include "app/program.h"
#include "game/game.h"
#include "media/mcimovie.h"
#include "mainwin/orbelwin.h"
#include "platform/kernel.h"
#include "platform/layer.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/mainwin_fixture.h"
#include "support/quiz_play.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;
using orbel::test::Later;

// ---- what the child finds ---------------------------------------------------------------------------

using orbel::test::Check;
using orbel::test::EndChild;

// ---- the games, played from the timer ---------------------------------------------------------------

constexpr const char* kWarning =
    "Warning|The game will operate with a reduced set of questions\nPlease increase free Windows memory to play to "
    "the full...|owned";

// One game of one player, who keeps the proposed name and always answers right, to its end; then
// the environmental globe from the Contents menu.
struct Play {
  enum Phase { kIntro, kNames, kRounds, kEnd, kLeave, kDone } phase = kIntro;
  uint64_t chosen = 0;
  int namesGiven = 0;
  int answered = -1;
  HWND warningBox = nullptr;
  std::vector<std::string> warnings;  // caption|text|owned, as each warning showed
  std::vector<std::vector<int>> kinds;  // the kind of every question asked, game by game
};
Play& ThePlay() {
  static Play play;
  return play;
}

void Tick() {
  Play& p = ThePlay();
  if (pt::Now() - p.chosen > 30 * 60 * 1000) {
    Check(false, "the game is not over after 30 minutes on the clock");
    EndChild(0);
  }
  // The warning, whenever it shows: a box over the main window, answered with Enter.
  if (HWND box = pt::OpenDialog()) {
    if (pt::Caption(box) == "Warning" && box != p.warningBox) {
      p.warningBox = box;
      p.warnings.push_back(pt::Caption(box) + "|" + pt::BoxText(box) + "|" +
                           (GetWindow(box, GW_OWNER) == MainWindowHandle ? "owned" : "not owned"));
      Later([] { pt::PressKey(VK_RETURN); });
      return;
    }
  }
  GameObject* g = MainWindowObject ? MainWindowObject->game : nullptr;
  if (!g || p.phase == Play::kDone || (g->gameMovie && g->gameMovie->IsPlaying())) return;
  switch (p.phase) {
    case Play::kIntro:
      if (g->gameState != WAIT_PLAYERS_STATE) return;
      orbel::test::ClickGameButton(g, 0);  // a new one-player game
      p.phase = Play::kNames;
      return;
    case Play::kNames:
      if (orbel::test::AnswerNameDialog(&p.namesGiven, nullptr)) return;
      if (g->gameState >= START_TURN_STATE && g->numPlayers == 1) p.phase = Play::kRounds;
      return;
    case Play::kRounds:
      if (g->gameState == GAME_OVER_STATE) {
        p.phase = Play::kEnd;
        return;
      }
      if (!orbel::test::NewQuestion(g, &p.answered)) return;
      p.kinds.back().push_back(g->questionType);
      orbel::test::ClickGameButton(g, g->correctAnswer);
      return;
    case Play::kEnd:
      if (g->gameState != WAIT_PLAYERS_STATE) return;
      Later([] { pt::PressKey('C', false, false, true); });
      p.phase = Play::kLeave;
      return;
    case Play::kLeave:
      if (pt::OpenMenuLevels() < 1) return;
      Later([at = orbel::test::ContentsPosition(kModeEnvironmental)] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, at); });
      orbel::test::StopQuizPlay();
      p.phase = Play::kDone;
      return;
    case Play::kDone:
      return;
  }
}

// The quiz from the Contents menu, one game played by the timer, and back on the environmental
// globe.
void OneGame(std::vector<std::function<void()>>& steps) {
  steps.push_back([] { Later([] { pt::PressKey('C', false, false, true); }); });
  steps.push_back([] {
    const int at = orbel::test::ContentsPosition(kModeQuizGame);
    Check(at >= 0 && pt::OpenMenuLevels() >= 1, "the Contents menu opens and holds the quiz");
    if (at < 0) return PostQuitMessage(0);
    Play& p = ThePlay();
    p = Play{.chosen = pt::Now(), .warningBox = p.warningBox, .warnings = p.warnings, .kinds = p.kinds};
    p.kinds.emplace_back();
    orbel::test::PlayQuizBy(Tick);
    Later([at] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, at); });
  });
  steps.push_back([] {
    Check(ThePlay().phase == Play::kDone, "the game was played to its end");
    Check(MainWindowObject->modeParameters.mode == kModeEnvironmental && MainWindowObject->game == nullptr,
          "the environmental globe comes back and the game goes");
  });
}

std::string Kinds(const std::vector<int>& kinds) {
  std::string text;
  for (int k : kinds) text += std::to_string(k);
  return text;
}

// `games` games with `freeBytes` of free memory; `warned` whether the first warns, and then only
// the text question is asked.
void TheQuizWithFreeMemory(const char* freeBytes, int games, bool warned) {
  setenv("ORBEL_FREE_MEMORY", freeBytes, 1);
  pt::StartOptions screen;
  screen.width = 640;
  screen.height = 480;
  screen.profile = "win16";
  if (!pt::Start(screen)) EndChild(-1);
  static orbel::test::RoadFolder folder;
  if (!folder.Enter("/tmp/orbel_e2e16_quiz_")) EndChild(-1);
  // The game's folder and the postcards beside the road's, the high-score file in a Windows
  // folder of the run's own.
  std::error_code error;
  for (const char* linked : {"game", "postcard"})
    fs::create_symlink(orbel::test::kRoadInstallation / linked, folder.path() / linked, error);
  fs::create_directories(folder.path() / "windows");
  setenv("ORBEL_WINDOWS_DIR", (folder.path() / "windows").c_str(), 1);
  WritePrivateProfileString("Preferences", "Picon delay", "0", ".\\orbel.ini");
  orbel::test::WriteMissingRoadContent();
  ResetProgramPalette();
  const std::vector<uint8_t>& archive = orbel::test::ProgramArchiveOnTestInstallation();
  plat::UseArchiveForMainModule(plat::RegisterResourceArchive(archive.data(), archive.size()));
  SetErrorBoxFunction(orbel::test::RecordErrorBox);
  SetErrorEndHook(orbel::test::EndedByError);

  std::vector<std::function<void()>> steps;
  for (int game = 0; game < games; ++game) OneGame(steps);
  steps.push_back([warned] {
    const Play& p = ThePlay();
    if (warned) {
      Check(p.warnings.size() == 1 && p.warnings[0] == kWarning,
            "one warning in the run, owned by the main window (" + std::to_string(p.warnings.size()) +
                (p.warnings.empty() ? "" : ": " + p.warnings[0]) + ")");
    } else {
      Check(p.warnings.empty(), "no warning with enough free memory");
    }
    for (size_t game = 0; game < p.kinds.size(); ++game) {
      const std::vector<int>& k = p.kinds[game];
      const auto texts = std::count(k.begin(), k.end(), int(ASK_CUSTOM_TEXT_QUESTION));
      Check(!k.empty() && (warned ? texts == long(k.size()) : texts < long(k.size())),
            "game " + std::to_string(game + 1) + (warned ? " asks only text questions (" : " asks picture questions too (") +
                Kinds(k) + ")");
    }
    Later([] { pt::PressKey('F', false, false, true); });
  });
  steps.push_back([] {
    HMENU file = GetSubMenu(GetMenu(MainWindowHandle), 0);
    Later([file] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, GetMenuItemCount(file) - 1); });
  });
  pt::RunStepsWhenIdle(std::move(steps));
  EndChild(WinMain(plat::kernel::MainModule(), nullptr, const_cast<char*>(""), 1));
}

TEST(Quiz16Road, OneByteShortOfFiveMegabytesWarnsOnceAndAsksOnlyTextQuestionsInEveryGame) {
  GTEST_FLAG_SET(death_test_style, "fast");
  const orbel::test::ChildFolders folders;
  EXPECT_EXIT(TheQuizWithFreeMemory("5242879", 2, true), testing::ExitedWithCode(0), "");
}

TEST(Quiz16Road, FiveMegabytesAreEnoughForTheWholeGame) {
  GTEST_FLAG_SET(death_test_style, "fast");
  const orbel::test::ChildFolders folders;
  EXPECT_EXIT(TheQuizWithFreeMemory("5242880", 1, false), testing::ExitedWithCode(0), "");
}

}  // namespace
