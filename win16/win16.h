// What the 16-bit build does in functions of its own: the Windows 95 warning before start-up and
// the quiz game's free-memory test. The code of the shared folders calls these only under
// ORBEL_WIN16.
#pragma once

#include <cstdint>

#include "platform/types.h"

// True when the platform's version number is Windows 95's: a major version (low byte) of 4, or a
// minor version (high byte of the low word) of 95, as Windows 95 reports itself to 16-bit programs.
bool IsWindowsNinetyFive(DWORD version);

// Under Windows 95, with [Windows 95] "WarningDialog" of ".\orbel.ini" at 1 (its default), shows
// dialog 225 owned by the desktop; answers 0 when the user chose No (or Escape), else 1.
int AskWindowsNinetyFiveWarning();
// The entry function's first call: ends the program at once with exit code 0 after No.
void WindowsNinetyFiveWarning();

// The quiz game's picture questions need this much free global memory; exactly this much is enough.
constexpr DWORD kGameFreeMemoryNeeded = 5 * 1024 * 1024;
// 1 once the short-memory warning has been shown; it stays 1 for the run.
extern int16_t GameShortMemoryWarned;
// True while the platform reports less free global memory than the picture questions need.
bool GameMemoryShort();
// On every pass of the game: while memory is short, the warning box (owned by the game's main
// window) the first time in the run.
void WarnOnceOfShortGameMemory(HWND owner);
