// Stands in for the main window module's counted hold on the AVI library in tests of code that
// takes it (the picon movies). Deliverables link the main window's own.
#pragma once

namespace imaging_avicount_double {
// How many holds are taken and not yet given back.
int Holds();
}  // namespace imaging_avicount_double
