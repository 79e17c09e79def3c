// The quiz game played in the whole program as a person plays it. In the quiz the main loop never
// waits for good, so a road's idle steps get no turn while a game runs: a thread timer on the
// program's loop plays instead (it also runs inside the game's movies and boxes), looking at the
// game and answering on its buttons and dialogs as a person would.
#pragma once

#include <functional>
#include <string>

#include "game/game.h"
#include "game/gamebutton.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"

namespace orbel::test {

// Input given from a timer or a step is only queued, for the program's own loop to take.
inline void Later(const std::function<void()>& input) {
  plat::testing::SetAutoRun(false);
  input();
  plat::testing::SetAutoRun(true);
}

// The player's timer: `tick` every 40 ms of the virtual clock until StopQuizPlay.
inline std::function<void()>& QuizTick() {
  static std::function<void()> tick;
  return tick;
}
inline UINT_PTR& QuizTimer() {
  static UINT_PTR timer = 0;
  return timer;
}
inline void PlayQuizBy(std::function<void()> tick) {
  QuizTick() = std::move(tick);
  QuizTimer() = SetTimer(nullptr, 0, 40, [](HWND, UINT, UINT_PTR, DWORD) { QuizTick()(); });
}
// The program may wait again once the timer is gone (the road's steps go on).
inline void StopQuizPlay() {
  KillTimer(nullptr, QuizTimer());
  QuizTimer() = 0;
}

// Game button k shows on the window with its text.
inline bool GameButtonShown(GameObject* g, int k, const char* text) {
  HWND button = g->playerButtonWindows[k];
  return button && IsWindowVisible(button) && g->playerButtons[k] && std::string(g->playerButtons[k]->getText()) == text;
}

// A click on game button k (a choice of the start screen or an answer).
inline void ClickGameButton(GameObject* g, int k) {
  Later([button = g->playerButtonWindows[k]] {
    const POINT c = plat::testing::CenterOf(button);
    plat::testing::Click(c.x, c.y);
  });
}

inline bool GameMenuThere() {
  HMENU bar = GetMenu(MainWindowHandle);
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    char text[32] = "";
    GetMenuString(bar, UINT(i), text, sizeof text, MF_BYPOSITION);
    if (std::string(text) == "&Game") return true;
  }
  return false;
}

// The position of a mode in the Contents menu, -1 when it has none.
inline int ContentsPosition(int mode) {
  HMENU contents = MainWindowObject ? MainWindowObject->runTimeMenus[0] : nullptr;
  for (int i = 0; contents && i < GetMenuItemCount(contents); ++i)
    if (GetMenuItemID(contents, i) == UINT(mode)) return i;
  return -1;
}

// The name dialog, which asks for its players by number: the one for player `*namesGiven` + 1
// gets `name` (n) typed, or keeps its proposed name when that is empty, and Enter. True while a
// dialog is open.
inline bool AnswerNameDialog(int* namesGiven, const std::function<std::string(int)>& name) {
  HWND dialog = plat::testing::OpenDialog();
  if (!dialog) return false;
  const std::string prompt = plat::testing::ControlText(dialog, 1030);
  const int n = prompt.rfind("Player ", 0) == 0 ? std::atoi(prompt.c_str() + 7) : 0;
  if (n == *namesGiven + 1) {
    *namesGiven = n;
    Later([typed = name ? name(n) : std::string()] {
      if (!typed.empty()) plat::testing::TypeText(typed.c_str());
      plat::testing::PressKey(VK_RETURN);
    });
  }
  return true;
}

// True once for each question the game counts down (`*answered` keeps the last one, as
// round * 100 + player * 10 + number).
inline bool NewQuestion(GameObject* g, int* answered) {
  if (g->gameState != COUNTDOWN_STATE) return false;
  const int question = g->roundsPlayed * 100 + g->currentPlayer * 10 + g->questionNumber;
  if (question == *answered) return false;
  *answered = question;
  return true;
}

}  // namespace orbel::test
