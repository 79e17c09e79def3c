// Stand-ins for the main window's font and label-clamping helpers in tests of the globe labels,
// and for its Display menu checks (which record what they were asked to show).
// Deliverables link the main window instead.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace globe_mainwin_double {
struct MenuChecks {
  HWND window = nullptr;
  uint32_t flags = 0;
  int calls = 0;
};
// The last call of resetDisplayMenuChecks, and how many there were.
const MenuChecks& LastMenuChecks();
}  // namespace globe_mainwin_double
