// The quiz game of mode 2004 as the main window drives it: made for the main window when the
// mode is set up, run one step of its state machine on every pass of the main loop, and handed
// the mode's paint, mouse, key and command messages.
#pragma once

#include "platform/types.h"

class OrbelWin;

// Set while the game has opened a globe of its own; the main window's end of the mode asks it.
extern int IsGameGlobeLoaded;

class GameObject {
 public:
  explicit GameObject(OrbelWin* theOrbl);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  void setGameState(int state);
  // One pass of the state machine.
  void gameLoopFunction();
  void gameCommand(WPARAM id, LPARAM lParam);
  void gameKeyUp(UINT message, WPARAM key, LPARAM lParam);
  void game_lbdown(WPARAM wParam, LPARAM lParam);
  void game_lbup(WPARAM wParam, LPARAM lParam);
  void gameMouseMove(WPARAM wParam, LPARAM lParam);
  LRESULT gameNCHITTEST(LRESULT hitTest);
  void gamePaint();
  void ProcessGameMenuCommands(WPARAM id, LPARAM lParam);
};

// The game's states that the main window sets.
enum : int { IDLE_STATE = 0, INTRO_STATE = 1 };
