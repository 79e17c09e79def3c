// The Windows 95 warning (dialog 225): the 16-bit build shows it at start-up when it finds itself
// under Windows 95; the 32-bit build carries the dialog and its procedure but never shows it.
#pragma once

#include "platform/types.h"

// Yes (or command 6) ends the dialog with 6, No, Escape (command 2) or command 7 with 7; each
// click on box 1053 writes its new state at once to [Windows 95] "WarningDialog" of ".\orbel.ini".
INT_PTR CALLBACK Windows95WarningDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
