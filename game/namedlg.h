// The dialog in which each player of a new game types a name (dialog 167): a prompt with the
// player's number, a field holding "Player n" to start with, OK and Cancel.
#pragma once

#include "app/framewin.h"
#include "game/player.h"

constexpr int kPlayerNameDialog = 167;
enum : int { kPlayerNameEdit = 1028, kPlayerNamePrompt = 1030 };

class PlayerNameDialog : public DlgBox {
 public:
  PlayerNameDialog(WindowHandle parent, PlayerRecord* player, int number, HINSTANCE instance, HFONT font);

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  LRESULT ProcessInitDialog(UINT message, WPARAM wParam, LPARAM lParam) override;
  // An empty field keeps the dialog open with a message; else the name (at most 17 characters)
  // goes into the player's record and the dialog ends with 1.
  LRESULT ProcessOK(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessCancel(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  PlayerRecord* player;
  int number;
  HFONT font;
  HWND prompt = nullptr;
  HWND edit = nullptr;
  HWND okButton = nullptr;
  HWND dialog = nullptr;
};
