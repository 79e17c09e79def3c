// What the 16-bit build does in functions of its own: the Windows 95 warning before start-up,
// the quiz game's free-memory test and the print jobs. The code of the shared folders calls these
// only under ORBEL_WIN16.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win.h"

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

// ---- printing ----------------------------------------------------------------------------------------
// A procedure made callable for the program's module (MakeProcInstance), in its own type, and
// its release.
template <typename F>
F MakeCallableInstance(F procedure) {
  // Through the generic function pointer, as the platform hands procedures in and out.
  FARPROC made =
      MakeProcInstance(reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(procedure)), GetModuleHandle(nullptr));
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(made));
}
template <typename F>
void ReleaseCallableInstance(F procedure) {
  if (procedure) FreeProcInstance(reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(procedure)));
}

// "&Print...": the main window's client area (632 x 472, less the caption and menu on the small
// screen) as a 24-bit DIB in the program palette, printed by the band printer in the picture box
// of the page, without banding. A failed print says what failed. 0 when no copy was made (or a
// print is under way already), else 1.
int PrintMainWindowDib(HWND mainWindow, HPALETTE palette);

// How a chart's job ends its page: the line chart and the shaded globe with the NEWFRAME escape,
// the ranking chart, whose pages each begin and end themselves, without.
enum class ChartPageEnd { NewFrame, OwnPages };
// A chart print in a job of its own on the band printer's steps: its abort procedure and Cancel
// box (callable instances made for the job and released after it), the document opened with
// escapes, the chart drawn by `draw` (0: nothing was drawn, the page is not ended), and the
// document ended in any case. With `spoolFirst` the abort procedure runs once before the drawing.
// 0 when the job could not be opened (the user is told), or nothing was drawn; else 1.
int RunChartPrintJob(HDC printer, ChartPageEnd pageEnd, bool spoolFirst, const std::function<int(HDC)>& draw);
