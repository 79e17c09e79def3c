// The quiz game in the whole program, played as two people play it on the headless layer and a
// copy of the test installation: the quiz chosen in the Contents menu, the intro movie, the start
// screen with its table and four choices, two players named in the name dialog, five rounds of
// questions answered on the game's buttons with the turn movies between them, the travel over the
// globe, the victory movie and the winner entered in the table; then the environmental globe
// again, which takes the game's menu and buttons away and writes "orbelhi.ini", and File, Exit.
// The program runs in a child process (a death test) that reports what it found wrong on its
// error stream and exits 0 only when all was right.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/errors.h"
#include "app/program.h"
#include "game/game.h"
#include "game/gamebutton.h"
#include "game/gameres.h"
#include "game/hiscore.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "media/mcimovie.h"
#include "platform/layer.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/mainwin_fixture.h"
#include "support/quiz_play.h"
#include "support/road_content.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;
using orbel::test::GameMenuThere;
using orbel::test::Later;

// ---- what the child finds ------------------------------------------------------------------------

using orbel::test::Check;
using orbel::test::EndChild;

POINT OnScreen(int x, int y) {
  POINT p{x, y};
  ClientToScreen(MainWindowHandle, &p);
  return p;
}

// Every frame of a movie of the installation as 0x00RRGGBB pixels, top row first, through the
// layer's frame reader and the frames' own colour tables.
std::vector<std::vector<uint32_t>> MovieFrames(const std::string& name, int* width, int* height) {
  std::vector<std::vector<uint32_t>> frames;
  char path[260];
  FileName(name.c_str(), path);
  PAVISTREAM stream = nullptr;
  if (AVIStreamOpenFromFile(&stream, path, streamtypeVIDEO, 0, OF_READ, nullptr) != 0) return frames;
  if (PGETFRAME getter = AVIStreamGetFrameOpen(stream, nullptr)) {
    for (LONG n = 0; n < AVIStreamLength(stream); ++n) {
      const auto* dib = static_cast<const BITMAPINFOHEADER*>(AVIStreamGetFrame(getter, n));
      if (!dib || dib->biBitCount != 8) break;
      *width = dib->biWidth;
      *height = std::abs(dib->biHeight);
      const auto* colours = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(dib) + dib->biSize);
      const uint8_t* bits = reinterpret_cast<const uint8_t*>(colours + (dib->biClrUsed ? dib->biClrUsed : 256));
      const size_t stride = (size_t(*width) + 3) & ~size_t(3);
      std::vector<uint32_t>& f = frames.emplace_back();
      for (int y = 0; y < *height; ++y) {
        const uint8_t* row = bits + size_t(dib->biHeight > 0 ? *height - 1 - y : y) * stride;
        for (int x = 0; x < *width; ++x) {
          const RGBQUAD& c = colours[row[x]];
          f.push_back(uint32_t(c.rgbRed) << 16 | uint32_t(c.rgbGreen) << 8 | c.rgbBlue);
        }
      }
    }
    AVIStreamGetFrameClose(getter);
  }
  AVIStreamRelease(stream);
  return frames;
}

// The game's movies as the player saw them: a movie counts as shown once the screen at the game's
// movie place holds one of its frames exactly.
class MovieWatch {
 public:
  void Look(const std::string& name) {
    if (shown_.count(name)) return;
    Movie& m = movies_[name];
    if (m.frames.empty()) m.frames = MovieFrames("game\\movies\\" + name, &m.width, &m.height);
    if (m.frames.empty()) return;
    const int shift = SmallScreen ? CaptionMenuHeight : 0;
    const POINT at = OnScreen(320 - m.width / 2, 80 - shift);
    std::vector<uint32_t> screen = pt::ReadRegion(at.x, at.y, m.width, m.height);
    for (uint32_t& p : screen) p &= 0xFFFFFF;
    for (const std::vector<uint32_t>& f : m.frames)
      if (f == screen) {
        shown_.insert(name);
        return;
      }
  }
  bool Shown(const std::string& name) const { return shown_.count(name) != 0; }

 private:
  struct Movie {
    int width = 0, height = 0;
    std::vector<std::vector<uint32_t>> frames;
  };
  std::map<std::string, Movie> movies_;
  std::set<std::string> shown_;
};

// The movie a turn of `miles` shows, by the program's own list.
std::string TurnMovie(long miles) {
  char name[14] = "";
  LoadScoreIndexedString(name, sizeof name - 1, kTurnMoviesResource, kTurnStrings, miles, kQuestionsPerTurn,
                         kMilesPerQuestion);
  return name;
}

// ---- the game, driven from a timer -----------------------------------------------------------------

// The player of support/quiz_play.h, looking at the screen as well.
struct Play {
  enum Phase { kIntro, kNames, kRounds, kEnd, kLeave, kDone } phase = kIntro;
  uint64_t chosen = 0;  // the virtual time the quiz was chosen
  int namesGiven = 0;
  int answered = -1;  // the question last answered, as round * 100 + player * 10 + number
  bool wrongChecked = false;
  int rounds = 0;  // the rounds played when the game was over
  std::vector<uint32_t> firstTable;
  RECT table{};
  MovieWatch movies;
  std::set<std::string> turnMovies;
};
Play& ThePlay() {
  static Play play;
  return play;
}

std::vector<uint32_t> TablePixels(const RECT& r) {
  const POINT at = OnScreen(r.left, r.top);
  return pt::ReadRegion(at.x, at.y, r.right - r.left, r.bottom - r.top);
}

bool ButtonShown(GameObject* g, int k, const char* text) { return orbel::test::GameButtonShown(g, k, text); }

std::string Screenshot(const char* name) {
  const char* folder = std::getenv("ORBEL_ROAD_SCREENSHOTS");
  const fs::path dir = folder && *folder ? fs::path(folder) : fs::path(ORBEL_BINARY_DIR) / "road-screenshots";
  fs::create_directories(dir);
  return (dir / name).string();
}

void Tick() {
  Play& p = ThePlay();
  OrbelWin* w = MainWindowObject;
  GameObject* g = w ? w->game : nullptr;
  if (pt::Now() - p.chosen > 30 * 60 * 1000) {
    Check(false, "the game is not over after 30 minutes on the clock (state " +
                      std::to_string(g ? g->gameState : -1) + ")");
    EndChild(-1);
  }
  if (!g || p.phase == Play::kDone) return;
  // A movie plays inside one step of the game; the timer still runs on its loop.
  if (g->gameMovie && g->gameMovie->IsPlaying()) {
    if (g->gameState == INTRO_STATE) p.movies.Look("intro.avi");
    if (g->gameState == GAME_OVER_STATE) p.movies.Look("victory.avi");
    if (g->gameState == END_OF_TURN_STATE) {
      const std::string turn = TurnMovie(g->players[g->currentPlayer].milesThisRound);
      p.turnMovies.insert(turn);
      p.movies.Look(turn);
    }
    return;
  }
  switch (p.phase) {
    case Play::kIntro:
      if (g->gameState != WAIT_PLAYERS_STATE) return;
      Check(pt::Now() - p.chosen >= 6000, "the intro takes its six seconds before the start screen");
      Check(p.movies.Shown("intro.avi"), "the intro movie shows at its place");
      Check(GameMenuThere(), "the Game menu is there");
      Check(ButtonShown(g, 0, "New 1-Player\rGame") && ButtonShown(g, 1, "New 2-Player\rGame") &&
                 ButtonShown(g, 2, "New 3-Player\rGame") && ButtonShown(g, 3, "New 4-Player\rGame"),
             "the start screen shows the four choices");
      p.table = g->hiScore->tableRect();
      p.firstTable = TablePixels(p.table);
      pt::SaveScreen(Screenshot("quiz-road-start.png"));
      orbel::test::ClickGameButton(g, 1);
      p.phase = Play::kNames;
      return;
    case Play::kNames: {
      // The first name dialog keeps the proposed name, the second types one.
      if (orbel::test::AnswerNameDialog(&p.namesGiven, [](int n) { return n == 2 ? "Ann" : ""; })) return;
      if (g->gameState >= START_TURN_STATE && g->numPlayers == 2) {
        Check(std::string(g->players[0].name) == "Player 1" && std::string(g->players[1].name) == "Ann",
               "the players are \"Player 1\" and \"Ann\" (" + std::string(g->players[0].name) + ", " +
                   g->players[1].name + ")");
        p.phase = Play::kRounds;
      }
      return;
    }
    case Play::kRounds: {
      if (g->gameState == GAME_OVER_STATE) {
        p.rounds = g->roundsPlayed;
        p.phase = Play::kEnd;
        return;
      }
      if (!orbel::test::NewQuestion(g, &p.answered)) return;
      // Player 1 always picks a wrong answer, Ann the right one at once.
      const int choice = g->currentPlayer == 0 ? (g->correctAnswer + 1) % 3 : g->correctAnswer;
      if (g->currentPlayer == 0 && !p.wrongChecked) {
        p.wrongChecked = true;
        int count = 0;
        TextStruct* set = g->getTextStruct(6, &count);
        const std::string said = set ? set[0].text : "";
        std::free(set);
        Check(said == std::string("Wrong. The correct answer is ") + g->answerTexts[g->correctAnswer] + ".",
               "a wrong answer is told the right one (\"" + said + "\")");
      }
      orbel::test::ClickGameButton(g, choice);
      return;
    }
    case Play::kEnd: {
      if (g->gameState != WAIT_PLAYERS_STATE) return;
      Check(p.rounds == 5, "Ann is home after five rounds (" + std::to_string(p.rounds) + ")");
      Check(g->players[1].totalMiles > kHomeMiles && g->players[0].totalMiles == 0,
             "Ann flew " + std::to_string(g->players[1].totalMiles) + " miles and Player 1 " +
                 std::to_string(g->players[0].totalMiles));
      Check(p.movies.Shown("victory.avi"), "the victory movie shows at its place");
      Check(p.turnMovies == std::set<std::string>{"train.avi", "roketman.avi"},
             "a turn of no miles shows train.avi and one of 5000 miles roketman.avi");
      Check(p.movies.Shown("train.avi") && p.movies.Shown("roketman.avi"), "the turn movies show at their place");
      const HiScore::Entry& top = g->hiScore->entry(0);
      Check(std::string(top.name) == "Ann" && top.score == 1000,
             "Ann heads the table with 1000 (" + std::string(top.name) + " " + std::to_string(top.score) + ")");
      bool playerOneEntered = false;
      for (int i = 0; i < g->hiScore->count(); ++i)
        playerOneEntered = playerOneEntered || std::string(g->hiScore->entry(i).name) == "Player 1";
      Check(!playerOneEntered, "a rating of nothing is not entered");
      Check(TablePixels(p.table) != p.firstTable, "the start screen's table shows the new entry");
      pt::SaveScreen(Screenshot("quiz-road-end.png"));
      Later([] { pt::PressKey('C', false, false, true); });
      p.phase = Play::kLeave;
      return;
    }
    case Play::kLeave: {
      if (pt::OpenMenuLevels() < 1) return;
      Later([at = orbel::test::ContentsPosition(kModeEnvironmental)] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, at); });
      orbel::test::StopQuizPlay();
      p.phase = Play::kDone;
      return;
    }
    case Play::kDone:
      return;
  }
}

// ---- the program's idle steps --------------------------------------------------------------------

orbel::test::IdleSteps& Steps() {
  static orbel::test::IdleSteps steps;
  return steps;
}
bool NextStep() { return Steps().Next(); }

void TheQuiz(const std::string& prefix) {
  pt::StartOptions screen;
  screen.width = 640;
  screen.height = 480;
  if (!pt::Start(screen)) EndChild(-1);
  static orbel::test::RoadFolder folder;
  if (!folder.Enter(prefix)) EndChild(-1);
  // The game's folder and the postcards beside the road's, the high-score file in a Windows
  // folder of the run's own, and the quiz's sounds (music) on.
  std::error_code error;
  for (const char* linked : {"game", "postcard"})
    fs::create_symlink(orbel::test::kRoadInstallation / linked, folder.path() / linked, error);
  fs::create_directories(folder.path() / "windows");
  setenv("ORBEL_WINDOWS_DIR", (folder.path() / "windows").c_str(), 1);
  WritePrivateProfileString("Sounds", "Music", "1", ".\\orbel.ini");
  WritePrivateProfileString("Preferences", "Picon delay", "0", ".\\orbel.ini");
  orbel::test::WriteMissingRoadContent();
  ResetProgramPalette();
  const std::vector<uint8_t>& archive = orbel::test::ProgramArchiveOnTestInstallation();
  HINSTANCE module = plat::RegisterResourceArchive(archive.data(), archive.size());
  SetErrorBoxFunction(orbel::test::RecordErrorBox);
  SetErrorEndHook(orbel::test::EndedByError);

  // On the environmental globe: the quiz from the Contents menu, as a person opens it.
  Steps().Add([] { Later([] { pt::PressKey('C', false, false, true); }); });
  Steps().Add([] {
    const int index = orbel::test::ContentsPosition(kModeQuizGame);
    Check(index >= 0 && pt::OpenMenuLevels() >= 1, "the Contents menu opens and holds the quiz");
    if (index < 0) {
      PostQuitMessage(0);
      return;
    }
    ThePlay().chosen = pt::Now();
    orbel::test::PlayQuizBy(Tick);
    Later([index] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, index); });
  });
  // Back on the environmental globe once the game has handed over.
  Steps().Add([] {
    OrbelWin* w = MainWindowObject;
    Check(ThePlay().phase == Play::kDone, "the game was played to its end");
    Check(w->modeParameters.mode == kModeEnvironmental && w->game == nullptr,
           "the environmental globe comes back and the game goes (mode " + std::to_string(w->modeParameters.mode) +
               ")");
    Check(!GameMenuThere(), "leaving the quiz removes the Game menu");
    bool buttons = false;
    for (int id = 30; id <= 33; ++id) buttons = buttons || GetDlgItem(MainWindowHandle, id) != nullptr;
    Check(!buttons, "leaving the quiz removes the game's buttons");
    Later([] { pt::PressKey('F', false, false, true); });
  });
  Steps().Add([] {
    HMENU file = GetSubMenu(GetMenu(MainWindowHandle), 0);
    Later([file] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, GetMenuItemCount(file) - 1); });
  });

  pt::SetIdleHook(NextStep);
  const int answer = WinMain(module, nullptr, const_cast<char*>(""), 1);
  // The table went to the file when the game ended, in the Windows folder.
  const fs::path table = folder.path() / "windows" / "orbelhi.ini";
  Check(fs::exists(table), "orbelhi.ini is written in the Windows folder");
  char name[32] = "";
  GetPrivateProfileString("Names", "Player(1)", "", name, sizeof name, "orbelhi.ini");
  Check(std::string(name) == "Ann", std::string("orbelhi.ini holds Ann first (") + name + ")");
  Check(GetPrivateProfileInt("Scores", "Player(1)", 0, "orbelhi.ini") == 1000, "orbelhi.ini holds her 1000");
  EndChild(answer);
}

TEST(QuizRoad, TheQuizFromTheContentsMenuIsPlayedToItsEndAndEntersTheWinner) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child ends with _Exit, so its folder is removed here. The child runs as a program of its
  // own, so it takes the folder's name from the parent's number, which it inherits.
  if (!std::getenv("ORBEL_QUIZ_ROAD_PARENT")) setenv("ORBEL_QUIZ_ROAD_PARENT", std::to_string(getpid()).c_str(), 1);
  const std::string prefix = std::string("/tmp/orbel_e2e_quiz_") + std::getenv("ORBEL_QUIZ_ROAD_PARENT") + "_";
  EXPECT_EXIT(TheQuiz(prefix), testing::ExitedWithCode(0), "");
  for (const auto& entry : fs::directory_iterator("/tmp"))
    if (entry.path().string().rfind(prefix, 0) == 0) fs::remove_all(entry.path());
}

}  // namespace
