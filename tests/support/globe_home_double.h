// A stand-in for the main window's home location and mini icons in tests of the globe code.
// Deliverables link the main window and the mini icon strip instead.
#pragma once

#include <cstdint>

#include "globe/camera.h"

namespace globe_home_double {
void SetHome(BinaryAngle latitude, BinaryAngle longitude, const char* name, int32_t iconId);
}  // namespace globe_home_double
