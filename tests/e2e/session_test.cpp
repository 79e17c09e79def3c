// A session with the whole program as a person has it, on the headless layer and a copy of the test
// installation: a round of the quiz for two named players answered by clicks, then the
// environmental globe again (the high-score table stays at ten entries); the help by F1; About
// with its scrolling credits, Get Info by Ctrl+I and Preferences with one change, each opened and
// closed; a new map pin; and File, Exit, which asks whether to save the map pins and, on No, ends
// with the home location and the changed preference in the settings file. The program runs in a
// child process (a death test) that reports what it found wrong on its error stream and exits 0
// only when all was right.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/errors.h"
#include "app/program.h"
#include "features/mappindialog.h"
#include "features/mappins.h"
#include "features/pininfo.h"
#include "features/prefs.h"
#include "game/game.h"
#include "game/gamebutton.h"
#include "game/gameres.h"
#include "game/hiscore.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "media/mcimovie.h"
#include "platform/layer.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/user/menu_track.h"
#include "platform/win.h"
#include "resources/orbelids.h"
#include "support/mainwin_fixture.h"
#include "support/quiz_play.h"
#include "support/road_content.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;
using orbel::test::Check;
using orbel::test::EndChild;
using orbel::test::Later;

constexpr int kPrefsMetricButton = 1016;

// ---- looking and clicking as a person does ------------------------------------------------------------

// The visible top-level windows but the main window and `expected`: each is a problem, named by
// its caption.
void NoOtherWindow(const std::string& step, HWND expected = nullptr) {
  struct Found {
    HWND expected;
    std::vector<std::string> others;
  } found{expected, {}};
  EnumWindows(
      [](HWND w, LPARAM data) -> BOOL {
        auto* f = reinterpret_cast<Found*>(data);
        if (IsWindowVisible(w) && w != MainWindowHandle && w != f->expected) f->others.push_back(pt::Caption(w));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  for (const std::string& caption : found.others)
    Check(false, step + ": a window \"" + caption + "\" shows that the step did not open");
}

// The menu bar's item that opens `command` (directly or in its popup), -1 when none does; `at`
// gets the command's position in that popup.
int MenuBarItemOf(UINT command, int* at) {
  HMENU bar = GetMenu(MainWindowHandle);
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    HMENU popup = GetSubMenu(bar, i);
    for (int k = 0; popup && k < GetMenuItemCount(popup); ++k)
      if (GetMenuItemID(popup, k) == command) {
        *at = k;
        return i;
      }
  }
  return -1;
}

// A click on the menu bar's item `index`.
void ClickMenuBar(int index) {
  HWND window = MainWindowHandle;
  const RECT bar = plat::user::menu::BarRectOf(window);
  int height = 0;
  const std::vector<RECT> items =
      plat::user::menu::LayoutBar(window, GetMenu(window), POINT{bar.left, bar.top}, bar.right - bar.left, &height);
  RECT frame;
  GetWindowRect(window, &frame);
  Check(index >= 0 && index < int(items.size()), "the menu bar has an item " + std::to_string(index));
  if (index < 0 || index >= int(items.size())) return;
  const RECT& r = items[size_t(index)];
  pt::Click(frame.left + (r.left + r.right) / 2, frame.top + (r.top + r.bottom) / 2);
}

orbel::test::IdleSteps& Steps() {
  static orbel::test::IdleSteps steps;
  return steps;
}
void Step(std::function<void()> step) { Steps().Add(std::move(step)); }

// The menu bar's item holding `command` clicked, then the command's item, each in a step; `then`
// runs after the second click.
void MenuCommand(UINT command, std::function<void()> then = nullptr) {
  Step([command] {
    int at = -1;
    const int item = MenuBarItemOf(command, &at);
    Check(item >= 0, "a menu holds command " + std::to_string(command));
    Later([item] { ClickMenuBar(item); });
  });
  Step([command, then] {
    int at = -1;
    MenuBarItemOf(command, &at);
    Check(pt::OpenMenuLevels() >= 1, "the click opens the menu of command " + std::to_string(command));
    Later([at] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, at); });
    if (then) then();
  });
}

// The menu bar's item whose text is `text`, -1 when none is.
int MenuBarIndex(const char* text) {
  HMENU bar = GetMenu(MainWindowHandle);
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    char item[32] = "";
    GetMenuString(bar, UINT(i), item, sizeof item, MF_BYPOSITION);
    if (std::string(item) == text) return i;
  }
  return -1;
}

std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Picture(const std::string& name) { return std::string(ORBEL_SOURCE_DIR) + "/tests/e2e/pictures/" + name; }

// A window's pixels against a reference picture (tolerance 0).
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

// The player's tick (see support/quiz_play.h): the start screen's two-player choice, the names
// "Ann" and "Bob" typed, the first round's questions answered on the game's buttons (Ann right,
// Bob wrong), then the environmental globe chosen from the Contents menu by the mouse.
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
        Later([] { ClickMenuBar(MenuBarIndex("&Contents")); });
        q.phase = Quiz::kLeave;
        return;
      }
      if (!orbel::test::NewQuestion(g, &q.answered)) return;
      ++q.answers;
      orbel::test::ClickGameButton(g, g->currentPlayer == 0 ? g->correctAnswer : (g->correctAnswer + 1) % 3);
      return;
    case Quiz::kLeave:
      if (pt::OpenMenuLevels() < 1) return;
      Later([at = orbel::test::ContentsPosition(kModeEnvironmental)] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, at); });
      orbel::test::StopQuizPlay();
      q.phase = Quiz::kDone;
      return;
    case Quiz::kDone:
      return;
  }
}

// The names and scores orbelhi.ini holds: the count it says and the Player(n) keys of each
// section, read from the file as it is.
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
// its reference picture; after the second a click in the box closes it.
void LookAtTheAboutBox() {
  static std::vector<uint32_t> first;
  HWND box = pt::OpenDialog();
  if (!box) return Check(false, "About opens its box");
  RECT r{};
  GetClientRect(box, &r);
  POINT origin{0, 0};
  ClientToScreen(box, &origin);
  const std::vector<uint32_t> now = pt::ReadRegion(origin.x, origin.y, r.right, r.bottom);
  if (++AboutLooks() == 1) {
    NoOtherWindow("About", box);
    first = now;
    CheckPictureOf(box, "session-about.png");
    orbel::test::After(500, LookAtTheAboutBox);
    return;
  }
  Check(now != first, "the About box's credits scroll");
  Later([at = pt::CenterOf(box)] { pt::Click(at.x, at.y); });
}

// ---- the session, in the child ------------------------------------------------------------------------

fs::path& WindowsFolder() {
  static fs::path folder;
  return folder;
}

// A start that has the program stuck for over 100 seconds of wall time: the child says what was
// open and ends, so that the test fails instead of waiting for ever.
void GuardAgainstAHang() {
  std::thread([] {
    std::this_thread::sleep_for(std::chrono::seconds(100));
    const std::string shot = (fs::current_path() / "hang.png").string();
    pt::SaveScreen(shot);
    HWND dialog = pt::OpenDialog();
    std::fprintf(stderr, "the session hung (screen %s, open dialog \"%s\")\n", shot.c_str(),
                 dialog ? pt::Caption(dialog).c_str() : "");
    std::fflush(stderr);
    std::_Exit(3);
  }).detach();
}

void TheSession(const std::string& prefix) {
  GuardAgainstAHang();
  pt::StartOptions screen;
  screen.width = 640;
  screen.height = 480;
  if (!pt::Start(screen)) EndChild(-1);
  static orbel::test::RoadFolder folder;
  if (!folder.Enter(prefix)) EndChild(-1);
  std::error_code error;
  for (const char* linked : {"game", "postcard", "credits", "help"})
    fs::create_symlink(orbel::test::kRoadInstallation / linked, folder.path() / linked, error);
  WindowsFolder() = folder.path() / "windows";
  fs::create_directories(WindowsFolder());
  setenv("ORBEL_WINDOWS_DIR", WindowsFolder().c_str(), 1);
  WritePrivateProfileString("Preferences", "Picon delay", "0", ".\\orbel.ini");
  orbel::test::WriteMissingRoadContent();
  ResetProgramPalette();
  const std::vector<uint8_t>& archive = orbel::test::ProgramArchiveOnTestInstallation();
  HINSTANCE module = plat::RegisterResourceArchive(archive.data(), archive.size());
  SetErrorBoxFunction(orbel::test::RecordErrorBox);
  SetErrorEndHook(orbel::test::EndedByError);

  // The quiz from the Contents menu, opened by a click on the menu bar.
  Step([] {
    NoOtherWindow("the start");
    Check(MetricMeasurementUnits == 0, "the installation's settings measure in imperial units");
    Later([] { ClickMenuBar(MenuBarIndex("&Contents")); });
  });
  Step([] {
    const int index = orbel::test::ContentsPosition(kModeQuizGame);
    Check(index >= 0 && pt::OpenMenuLevels() >= 1, "a click on Contents opens the menu, which holds the quiz");
    if (index < 0) return PostQuitMessage(0);
    orbel::test::PlayQuizBy(QuizTick);
    Later([index] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, index); });
  });
  // Back on the environmental globe: the game wrote its table, which still holds ten entries.
  Step([] {
    OrbelWin* w = MainWindowObject;
    Check(TheQuiz().phase == Quiz::kDone, "the quiz's round was played and the quiz left");
    Check(w->modeParameters.mode == kModeEnvironmental && w->game == nullptr,
          "the environmental globe comes back and the game goes (mode " + std::to_string(w->modeParameters.mode) + ")");
    NoOtherWindow("back from the quiz");
    const HighScoreFile table = ReadHighScoreFile(WindowsFolder() / HiScore::kFileName);
    Check(table.count >= 1 && table.count <= HiScore::kEntries && table.names == table.count &&
              table.scores == table.count,
          "orbelhi.ini holds at most ten entries (count " + std::to_string(table.count) + ", " +
              std::to_string(table.names) + " names, " + std::to_string(table.scores) + " scores)");
    Later([] { pt::PressKey(VK_F1); });
  });
  // F1: the installed help's index page, once.
  Step([] {
    const std::vector<std::string> urls = pt::OpenedUrls();
    Check(urls.size() == 1, "F1 opens one page (" + std::to_string(urls.size()) + ")");
    NoOtherWindow("after F1");
    if (urls.size() != 1) return;
    const std::string& url = urls[0];
    const std::string scheme = "file://";
    const fs::path page = url.rfind(scheme, 0) == 0 ? fs::path(url.substr(scheme.size())) : fs::path();
    // The road's folder holds a copy of the installation's help.
    const fs::path installed = orbel::test::kRoadInstallation / "help" / "3dorbel" / "index.html";
    Check(page.filename() == "index.html" && page.parent_path().filename() == "3dorbel" &&
              FileBytes(page) == FileBytes(installed) && !FileBytes(page).empty(),
          "F1 opens the installed help's index.html (" + url + ")");
  });
  // Help, About: the credits scroll while the box is open (its scrolling keeps its loop busy, so
  // the box is looked at from the clock), and a click in it closes it.
  MenuCommand(IDM_ABOUT, [] { orbel::test::After(500, LookAtTheAboutBox); });
  Step([] {
    Check(AboutLooks() == 2, "the About box was looked at twice (" + std::to_string(AboutLooks()) + ")");
    Check(pt::OpenDialog() == nullptr, "a click closes About");
    NoOtherWindow("after About");
  });
  // Ctrl+I: Get Info, closed by its button.
  Step([] { Later([] { pt::PressKey('I', false, true); }); });
  Step([] {
    HWND dialog = pt::OpenDialog();
    Check(dialog != nullptr, "Ctrl+I opens Get Info");
    if (!dialog) return;
    NoOtherWindow("Get Info", dialog);
    const std::vector<int> buttons = pt::ButtonIds(dialog);
    Check(!buttons.empty(), "Get Info has a button to close it");
    if (!buttons.empty()) Later([dialog, id = buttons[0]] { pt::PressButton(dialog, id); });
  });
  Step([] {
    Check(pt::OpenDialog() == nullptr, "Get Info closes");
    NoOtherWindow("after Get Info");
  });
  // Preferences: metric units, OK.
  MenuCommand(IDM_PREFERENCES);
  Step([] {
    HWND dialog = pt::OpenDialog();
    Check(dialog && pt::Caption(dialog) == "Preferences", "Preferences opens (" + pt::Caption(dialog) + ")");
    if (!dialog) return;
    NoOtherWindow("Preferences", dialog);
    Later([dialog] { pt::PressButton(dialog, kPrefsMetricButton); });
  });
  Step([] {
    HWND dialog = pt::OpenDialog();
    if (!dialog) return Check(false, "Preferences stays open after a choice");
    Check(IsDlgButtonChecked(dialog, kPrefsMetricButton) == BST_CHECKED, "a click chooses metric units");
    CheckPictureOf(dialog, "session-preferences.png");
    Later([dialog] { pt::PressButton(dialog, IDOK); });
  });
  Step([] {
    Check(pt::OpenDialog() == nullptr, "Preferences closes with OK");
    Check(MetricMeasurementUnits == 1, "OK takes the metric units");
    NoOtherWindow("after Preferences");
  });
  // A new map pin, named and placed with OK.
  MenuCommand(IDM_NEWMAPPIN);
  Step([] {
    HWND dialog = GetMapPinDialog();
    Check(dialog != nullptr, "New Map Pin opens the Map Pins dialog");
    if (!dialog) return;
    NoOtherWindow("the Map Pins dialog", dialog);
    Later([dialog] {
      pt::TypeInto(dialog, kPinNameField, "Camp");
      pt::PressButton(dialog, IDOK);
    });
  });
  Step([] {
    Check(GetMapPinDialog() == nullptr, "the Map Pins dialog closes with OK");
    Check(GetMapPinCount() == 1, "the list holds the new pin (" + std::to_string(GetMapPinCount()) + ")");
    NoOtherWindow("after the new pin");
  });
  // File, Exit: the question about the pins, No.
  MenuCommand(IDM_EXIT);
  static bool asked = false;
  Step([] {
    asked = true;
    HWND box = pt::OpenDialog();
    Check(box && pt::Caption(box) == "You have made changes to the map pins." &&
              pt::BoxText(box) == "Do you want to save the map pin file?",
          "Exit asks whether to save the map pins (" + pt::Caption(box) + ": " + pt::BoxText(box) + ")");
    if (!box) return;
    NoOtherWindow("the pins question", box);
    CheckPictureOf(box, "session-exit-question.png");
    Later([box] { pt::PressButton(box, IDNO); });
  });

  pt::SetIdleHook([] { return Steps().Next(); });
  const int answer = WinMain(module, nullptr, const_cast<char*>(""), 1);
  Check(asked, "the program ended before Exit asked about the pins");
  // The settings file as the end left it: the home location and the metric units, and no
  // settings file anywhere else.
  std::ifstream in(folder.path() / "orbel.ini");
  std::stringstream settings;
  settings << in.rdbuf();
  for (const char* line : {"Home Location Latitude=", "Home Location Longitude=", "Home Location Name=",
                           "Metric measurement units=1"})
    Check(settings.str().find(line) != std::string::npos, std::string("orbel.ini holds \"") + line + "\"");
  for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
    if (entry.path().filename() == "orbel.ini" && entry.path().parent_path() != folder.path())
      Check(false, "a settings file is written at " + entry.path().string());
  Check(GetMapPinFileAltered() == 0 || !fs::exists(folder.path() / "3dorbel"), "No saves no pin file");
  EndChild(answer);
}

TEST(Session, AQuizRoundTheHelpAboutGetInfoPreferencesAndAnExitThatAsksAboutThePins) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child ends with _Exit, so its folder is removed here.
  orbel::test::ChildFolders children("/tmp/orbel_e2e_session_");
  ASSERT_FALSE(children.path().empty());
  EXPECT_EXIT(TheSession("/tmp/orbel_e2e_session_"), testing::ExitedWithCode(0), "");
}

}  // namespace
