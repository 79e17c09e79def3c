// Stands in for the main window's mode in tests of code that asks GetModeAndSubmode (the tiling
// tables' frames per view, for one). Deliverables link the real main window instead.
#pragma once

namespace globe_mode_double {
// The answer of GetModeAndSubmode: (mode << 16) | submode, or -1 for "no main window" (the default).
void SetModeAndSubmode(int value);
}  // namespace globe_mode_double
