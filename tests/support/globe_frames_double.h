// A stand-in for the main window's frame fetch in tests of the globe overlays. Deliverables link
// the main window instead.
#pragma once

namespace globe_frames_double {
// How often getModeSpecificAVIFrame was called since the last reset.
int FetchCount();
void ResetFetchCount();
}  // namespace globe_frames_double
