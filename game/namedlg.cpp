// The player name dialog: the prompt and the default name set at its start, the typed name taken
// on OK and an empty one refused.
#include "game/namedlg.h"

#include <cstring>

#include "app/errors.h"
#include "platform/crt.h"
#include "platform/win.h"

// Runs one player's name entry, from filling the controls to storing the result in the caller's
// PlayerRecord. ProcessInitDialog fetches the control handles that ProcessOK relies on later. The
// record is written just before the dialog ends with 1; Cancel ends it with 2 and leaves the
// record alone.
ClassDescriptor PlayerNameDialog::classDescriptor("PlayerNameDialog");

PlayerNameDialog::PlayerNameDialog(WindowHandle parent, PlayerRecord* record, int playerNumber, HINSTANCE instance,
                                   HFONT dialogFont)
    : DlgBox(parent, instance, MAKEINTRESOURCE(kPlayerNameDialog)), player(record), number(playerNumber),
      font(dialogFont) {
  if (!player) ReportError(kErrorOwnText, 0, "PlayerNameDialog::PlayerNameDialog passed a NULL Player");
}

const ClassDescriptor& PlayerNameDialog::isA() const { return classDescriptor; }

LRESULT PlayerNameDialog::ProcessInitDialog(UINT, WPARAM, LPARAM) {
  dialog = GetHandle();
  prompt = GetDlgItem(dialog, kPlayerNamePrompt);
  edit = GetDlgItem(dialog, kPlayerNameEdit);
  okButton = GetDlgItem(dialog, IDOK);
  HWND cancelButton = GetDlgItem(dialog, IDCANCEL);
  for (HWND window : {prompt, edit, dialog, okButton, cancelButton})
    if (window) SendMessage(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // The longest prompt takes 7 + 11 + 27 characters and a NUL, 46 in all.
  char text[64];
  sprintf(text, "%s%i%s", "Player ", number, ": please type in your name.");
  SetWindowText(prompt, text);
  sprintf(text, "%s%i", "Player ", number);
  SetWindowText(edit, text);
  // Selects the whole default name, so that typing replaces it.
  SendMessage(edit, EM_SETSEL, 0, -1);
  SetFocus(edit);
  // For WM_INITDIALOG, 0 means that the focus has been set already.
  return 0;
}

LRESULT PlayerNameDialog::ProcessOK(UINT, WPARAM, LPARAM) {
  // The length counts the NUL, so 1 means an empty field.
  const int length = GetWindowTextLength(edit) + 1;
  if (length == 1) {
    MessageBox(dialog, "Please enter a name", "No name entered", MB_OK | MB_SYSTEMMODAL);
    return 1;
  }
  char name[kPlayerNameTyped + 1] = "";
  // GetWindowText cuts a longer entry to 17 characters and a NUL, which fits the record's 22.
  GetWindowText(edit, name, kPlayerNameTyped + 1);
  sprintf(player->name, "%s", name);
  End(1);
  return 1;
}

LRESULT PlayerNameDialog::ProcessCancel(UINT, WPARAM, LPARAM) {
  End(2);
  return 1;
}
