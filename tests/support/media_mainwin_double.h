// The picon timer's resume as the media and start-up tests see it, for as long as the picon timer
// is not built; the count shows how often it was asked for.
#pragma once

namespace media_mainwin_double {
int PiconTimerResumes();
void ResetCounts();
}  // namespace media_mainwin_double
