// The picon timer's resume as the media and start-up tests see it, for as long as the picon timer
// is not built: each call is counted.
#include "support/media_mainwin_double.h"

#include "mainwin/orbelwin.h"

namespace {
int resumes = 0;
}  // namespace

namespace media_mainwin_double {
int PiconTimerResumes() { return resumes; }
void ResetCounts() { resumes = 0; }
}  // namespace media_mainwin_double

void OrbelWin::ResumePiconTimer(HWND) { ++resumes; }
