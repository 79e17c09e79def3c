// A stand-in for the map-pin list in tests of the globe code: a plain list of pins that a test
// fills, answering the map-pin calls of features/pininfo.h. Deliverables link the real list.
#pragma once

#include "features/pininfo.h"

namespace features_mappins_double {
// Empties the list and the current pin file; the next pin gets id 1.
void Reset();
void SetCurrentPinFile(const char* path);  // null: none
}  // namespace features_mappins_double
