// The main window's remaining message handlers: the picon timer's tick.
#include "app/program.h"
#include "features/prefs.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"

int ApplicationActive = 1;

namespace {
constexpr UINT_PTR kPiconTimer = 1;
}  // namespace

// The next context picon, unless the user is busy with the globe or the picon itself, or the
// program is in the background.
LRESULT OrbelWin::Process_TIMER(UINT, WPARAM wParam, LPARAM) {
  if (wParam != kPiconTimer || !IsMainGlobeMode(mode)) return 0;
  const int shift = SmallScreen ? CaptionMenuHeight : 0;
  const bool onPicon = mouseX >= kPiconAreaX && mouseX < kPiconAreaX + kPiconAreaWidth &&
                       mouseY >= kPiconAreaY - shift && mouseY < kPiconAreaY + kPiconAreaHeight - shift;
  if (modeParameters.piconFlag && !buttonHeld && !onPicon && ApplicationActive && PiconDelay != 0) {
    CycleContextPicon(mode);
    if (!PiconTimerRunning) StartPiconTimer();
  }
  return 0;
}
