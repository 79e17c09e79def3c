// Stand-ins for the main window's frame fetch and the preferences in tests of the globe overlays.
// Deliverables link the main window and the preferences module instead.
#pragma once

namespace globe_frames_double {
// How often getModeSpecificAVIFrame was called since the last reset.
int FetchCount();
void ResetFetchCount();
}  // namespace globe_frames_double
