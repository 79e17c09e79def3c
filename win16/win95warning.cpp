// The 16-bit build's Windows 95 warning at start-up: the dialog asked under Windows 95 when its
// setting is on, and the end of the program after No.
#include <cstdlib>

#include "app/win95warning.h"
#include "platform/win.h"
#include "win16/win16.h"

bool IsWindowsNinetyFive(DWORD version) { return (version & 0xFF) == 4 || ((version >> 8) & 0xFF) == 95; }

int AskWindowsNinetyFiveWarning() {
  if (!IsWindowsNinetyFive(GetVersion())) return 1;
  if (GetPrivateProfileInt("Windows 95", "WarningDialog", 1, ".\\orbel.ini") != 1) return 1;
  const INT_PTR end = DialogBox(GetModuleHandle(nullptr), MAKEINTRESOURCE(225), GetDesktopWindow(),
                                Windows95WarningDialogProc);
  return end == 7 ? 0 : 1;
}

void WindowsNinetyFiveWarning() {
  if (!AskWindowsNinetyFiveWarning()) std::exit(0);
}
