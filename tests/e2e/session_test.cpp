// A session with the whole program as a person has it (support/e2e_fixture.h): a round of the quiz
// for two named players answered by clicks, then the environmental globe again, and the
// high-score table still holds at most ten entries; the help by F1; About with its scrolling
// credits, Get Info by Ctrl+I and Preferences with one change, each opened and closed; a new map
// pin; and File, Exit, which asks whether to save the map pins and, on No, ends the program with
// the home location and the changed preference in its settings file and no settings file
// anywhere else.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/program.h"
#include "features/mappindialog.h"
#include "features/mappins.h"
#include "features/pininfo.h"
#include "features/prefs.h"
#include "game/game.h"
#include "game/gamebutton.h"
#include "game/gameres.h"
#include "game/hiscore.h"
#include "mainwin/orbelwin.h"
#include "media/mcimovie.h"
#include "platform/kernel/userfiles.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/e2e_fixture.h"
#include "support/files.h"
#include "support/mainwin_fixture.h"
#include "support/quiz_play.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;
namespace e2e = orbel::e2e;
using e2e::Check;
using e2e::ClickMenuBar;
using orbel::test::FileBytes;

constexpr int kPrefsMetricButton = 1016;

std::string Picture(const std::string& name) { return std::string(ORBEL_SOURCE_DIR) + "/tests/e2e/pictures/" + name; }

// A window's pixels against a reference picture (tolerance 0; the actual one is saved on a
// difference, ORBEL_UPDATE_PICTURES=1 writes it).
void CheckPictureOf(HWND window, const std::string& name) {
  RECT r{};
  GetWindowRect(window, &r);
  const pt::Comparison same = pt::CompareRegion(Picture(name), r.left, r.top, r.right - r.left, r.bottom - r.top);
  Check(same.same, name + " is its reference picture: " + same.message);
}

// ---- the quiz: one round, then another mode ---------------------------------------------------------

struct Quiz {
  enum Phase { kStart, kNames, kRound, kLeave, kDone } phase = kStart;
  int namesGiven = 0;
  int answered = -1;
  int answers = 0;
};
Quiz& TheQuiz() {
  static Quiz quiz;
  return quiz;
}

// The player's tick (see support/quiz_play.h; the game keeps the program busy, so its play runs
// from a timer): the start screen's two-player choice, the names "Ann" and "Bob" typed, the first
// round's questions answered on the game's buttons (Ann right, Bob wrong), then the environmental
// globe chosen from the Contents menu by the mouse.
void QuizTick() {
  Quiz& q = TheQuiz();
  OrbelWin* w = MainWindowObject;
  GameObject* g = w ? w->game : nullptr;
  if (!g || q.phase == Quiz::kDone) return;
  if (g->gameMovie && g->gameMovie->IsPlaying()) return;
  switch (q.phase) {
    case Quiz::kStart:
      if (g->gameState != WAIT_PLAYERS_STATE) return;
      orbel::test::ClickGameButton(g, 1);
      q.phase = Quiz::kNames;
      return;
    case Quiz::kNames:
      if (orbel::test::AnswerNameDialog(&q.namesGiven, [](int n) { return n == 1 ? "Ann" : "Bob"; })) return;
      if (g->gameState >= START_TURN_STATE && g->numPlayers == 2) {
        Check(std::string(g->players[0].name) == "Ann" && std::string(g->players[1].name) == "Bob",
              "the players are Ann and Bob (" + std::string(g->players[0].name) + ", " + g->players[1].name + ")");
        q.phase = Quiz::kRound;
      }
      return;
    case Quiz::kRound:
      if (g->roundsPlayed >= 1) {
        Check(q.answers == 2 * kQuestionsPerTurn,
              "one round is " + std::to_string(2 * kQuestionsPerTurn) + " questions (" + std::to_string(q.answers) + ")");
        Check(g->players[0].totalMiles > 0 && g->players[1].totalMiles == 0,
              "Ann's right answers fly her and Bob's wrong ones do not (" + std::to_string(g->players[0].totalMiles) +
                  ", " + std::to_string(g->players[1].totalMiles) + ")");
        ClickMenuBar("&Contents");
        q.phase = Quiz::kLeave;
        return;
      }
      if (!orbel::test::NewQuestion(g, &q.answered)) return;
      ++q.answers;
      orbel::test::ClickGameButton(g, g->currentPlayer == 0 ? g->correctAnswer : (g->correctAnswer + 1) % 3);
      return;
    case Quiz::kLeave:
      if (pt::OpenMenuLevels() < 1) return;
      Check(e2e::ClickOpenMenuItem(kModeEnvironmental), "the Contents menu holds the environmental globe");
      orbel::test::StopQuizPlay();
      q.phase = Quiz::kDone;
      return;
    case Quiz::kDone:
      return;
  }
}

// The entries orbelhi.ini holds: the count it says and the Player(n) keys of its names and
// scores, read from the file as it is.
struct HighScoreFile {
  int count = -1;
  int names = 0, scores = 0;
};
HighScoreFile ReadHighScoreFile(const fs::path& file) {
  HighScoreFile found;
  std::ifstream in(file);
  std::string line, section;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      section = line;
      continue;
    }
    if (section == "[NumNames]" && line.rfind("number_of_names=", 0) == 0) found.count = std::atoi(line.c_str() + 16);
    if (line.rfind("Player(", 0) == 0) (section == "[Names]" ? found.names : found.scores) += 1;
  }
  return found;
}

// ---- About: looked at from the clock --------------------------------------------------------------

int& AboutLooks() {
  static int looks = 0;
  return looks;
}

// The box's picture half a second apart: the credits have moved. The first look is compared with
// its reference picture; after the second a click in the box closes it. (The box's scrolling keeps
// its loop busy, so it never waits for the next step.)
void LookAtTheAboutBox() {
  static std::vector<uint32_t> first;
  HWND box = pt::OpenDialog();
  if (!box) return (void)Check(false, "About opens its box");
  RECT r{};
  GetClientRect(box, &r);
  POINT origin{0, 0};
  ClientToScreen(box, &origin);
  const std::vector<uint32_t> now = pt::ReadRegion(origin.x, origin.y, r.right, r.bottom);
  if (++AboutLooks() == 1) {
    first = now;
    CheckPictureOf(box, "session-about.png");
    orbel::test::After(500, LookAtTheAboutBox);
    return;
  }
  Check(now != first, "the About box's credits scroll");
  e2e::Queue([at = pt::CenterOf(box)] { pt::Click(at.x, at.y); });
}

// ---- the session ----------------------------------------------------------------------------------

// The user's folder, drive C: (the run's fresh home's), and the Windows folder in it.
fs::path UserFolder() { return plat::kernel::UserRoot(); }
fs::path WindowsFolder() { return UserFolder() / "windows"; }

void TheSession(e2e::Program& p) {
  // The quiz from the Contents menu, opened by a click on the menu bar; the player's timer starts
  // with the click on the quiz (a running timer leaves the program no wait for a step).
  p.Step("the menu bar's Contents", [] {
    Check(MetricMeasurementUnits == 0, "the installation's settings measure in imperial units");
    ClickMenuBar("&Contents");
  });
  p.Step("the quiz from the Contents menu, one round, then the environmental globe", [] {
    if (!Check(pt::OpenMenuLevels() >= 1, "a click on Contents opens its menu")) return;
    orbel::test::PlayQuizBy(QuizTick);
    Check(e2e::ClickOpenMenuItem(kModeQuizGame), "the Contents menu holds the quiz");
  });
  // Back on the environmental globe: the game wrote its table, which holds at most ten entries.
  p.Step("F1 on the environmental globe", [] {
    OrbelWin* w = MainWindowObject;
    Check(TheQuiz().phase == Quiz::kDone, "the quiz's round was played and the quiz left");
    Check(w->modeParameters.mode == kModeEnvironmental && w->game == nullptr,
          "the environmental globe comes back and the game goes (mode " + std::to_string(w->modeParameters.mode) + ")");
    const HighScoreFile table = ReadHighScoreFile(WindowsFolder() / HiScore::kFileName);
    Check(table.count >= 1 && table.count <= HiScore::kEntries && table.names == table.count &&
              table.scores == table.count,
          "orbelhi.ini holds at most ten entries (count " + std::to_string(table.count) + ", " +
              std::to_string(table.names) + " names, " + std::to_string(table.scores) + " scores)");
    e2e::Key(VK_F1);
  });
  // F1: the installed help's index page, once.
  p.Step("the help page", [] {
    const std::vector<std::string> urls = pt::OpenedUrls();
    if (!Check(urls.size() == 1, "F1 opens one page (" + std::to_string(urls.size()) + ")")) return;
    const std::string& url = urls[0];
    const std::string scheme = "file://";
    const fs::path page = url.rfind(scheme, 0) == 0 ? fs::path(url.substr(scheme.size())) : fs::path();
    // The help the installation on D: holds (the staged installation's bytes are the kit's).
    const fs::path installed = orbel::test::kRoadInstallation / "help" / "3dorbel" / "index.html";
    Check(page.filename() == "index.html" && page.parent_path().filename() == "3dorbel" &&
              !FileBytes(page).empty() && FileBytes(page) == FileBytes(installed),
          "F1 opens the installed help's index.html (" + url + ")");
    ClickMenuBar("&Help");
  });
  p.StepOpening("3D Orbel", "Help, About", [] {
    if (!Check(pt::OpenMenuLevels() >= 1, "a click on Help opens its menu")) return;
    Check(e2e::ClickOpenMenuItem("&About..."), "the Help menu holds About");
    orbel::test::After(500, LookAtTheAboutBox);
  });
  p.StepOpening("3D Orbel Info", "Ctrl+I", [] {
    Check(AboutLooks() == 2, "the About box was looked at twice (" + std::to_string(AboutLooks()) + ")");
    Check(pt::OpenDialog() == nullptr, "a click closes About");
    e2e::Key('I', false, true);
  });
  p.Step("Get Info's button", [] {
    HWND dialog = pt::OpenDialog();
    if (!Check(dialog && pt::Caption(dialog) == "3D Orbel Info", "Ctrl+I opens Get Info (" + pt::Caption(dialog) + ")"))
      return;
    const std::vector<int> buttons = pt::ButtonIds(dialog);
    if (Check(!buttons.empty(), "Get Info has a button to close it"))
      e2e::Queue([dialog, id = buttons[0]] { pt::PressButton(dialog, id); });
  });
  p.Step("after Get Info", [] { Check(pt::OpenDialog() == nullptr, "Get Info closes"); });
  // Preferences: metric units, OK.
  p.Menu({"&Edit", "P&references..."}, "Preferences");
  p.StepOpening("Preferences", "Preferences' Metric", [] {
    HWND dialog = pt::OpenDialog();
    if (!Check(dialog && pt::Caption(dialog) == "Preferences", "Preferences opens (" + pt::Caption(dialog) + ")")) return;
    e2e::Queue([dialog] { pt::PressButton(dialog, kPrefsMetricButton); });
  });
  p.StepOpening("Preferences", "Preferences' OK", [] {
    HWND dialog = pt::OpenDialog();
    if (!Check(dialog != nullptr, "Preferences stays open after a choice")) return;
    Check(IsDlgButtonChecked(dialog, kPrefsMetricButton) == BST_CHECKED, "a click chooses metric units");
    CheckPictureOf(dialog, "session-preferences.png");
    e2e::Queue([dialog] { pt::PressButton(dialog, IDOK); });
  });
  p.Step("after Preferences", [] {
    Check(pt::OpenDialog() == nullptr, "Preferences closes with OK");
    Check(MetricMeasurementUnits == 1, "OK takes the metric units");
  });
  // A new map pin, named and placed with OK.
  p.Menu({"&Edit", "&New Map Pin..."}, "Map Pins");
  p.StepOpening("Map Pins", "the pin's name and OK", [] {
    HWND dialog = GetMapPinDialog();
    if (!Check(dialog != nullptr, "New Map Pin opens the Map Pins dialog")) return;
    e2e::Queue([dialog] {
      pt::TypeInto(dialog, kPinNameField, "Camp");
      pt::PressButton(dialog, IDOK);
    });
  });
  p.Step("after the new pin", [] {
    Check(GetMapPinDialog() == nullptr, "the Map Pins dialog closes with OK");
    Check(GetMapPinCount() == 1, "the list holds the new pin (" + std::to_string(GetMapPinCount()) + ")");
  });
  // File, Exit: the question about the pins, No.
  p.Menu({"&File", "E&xit"}, "You have made changes to the map pins.");
  p.Step("No to saving the pins", [] {
    HWND box = pt::OpenDialog();
    if (!Check(box && pt::Caption(box) == "You have made changes to the map pins." &&
                   pt::BoxText(box) == "Do you want to save the map pin file?",
               "Exit asks whether to save the map pins (" + pt::Caption(box) + ": " + pt::BoxText(box) + ")"))
      return;
    CheckPictureOf(box, "session-exit-question.png");
    e2e::Queue([box] { pt::PressButton(box, IDNO); });
  });
}

// The settings file as the end left it: the home location and the metric units; no settings file
// anywhere else in the user's folder, and no pin file saved.
void TheEnd() {
  const fs::path folder = UserFolder();
  const std::string settings = FileBytes(folder / "orbel.ini");
  for (const char* line : {"Home Location Latitude=", "Home Location Longitude=", "Home Location Name=",
                           "Metric measurement units=1"})
    Check(settings.find(line) != std::string::npos, std::string("orbel.ini holds \"") + line + "\"");
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error))
    if (it->path().filename() == "orbel.ini" && it->path() != folder / "orbel.ini")
      Check(false, "a settings file is written at " + it->path().string());
    else if (it->path().extension() == ".pin" && !it->is_symlink())
      Check(false, "No saves no pin file, but there is " + it->path().string());
}

TEST(Session, AQuizRoundTheHelpAboutGetInfoPreferencesAndAnExitThatAsksAboutThePins) {
  e2e::Options options;
  options.atEnd = TheEnd;
  e2e::Run(TheSession, options);
}

}  // namespace
