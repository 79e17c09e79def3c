// The main window services the media and start-up tests need, for as long as the main window
// itself is not linked into them; the counts show which were called.
#pragma once

namespace media_mainwin_double {
int PiconTimerResumes();
int WholeWindowRedraws();
void ResetCounts();
}  // namespace media_mainwin_double
