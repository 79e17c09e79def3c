// Stands in for the pin information dialog of the main window's Edit commands in tests of the
// places list, for as long as that command is not built: each call is counted.
#pragma once

namespace globe_placenav_double {

struct Calls {
  int pinInfoDialogs = 0;
};
Calls& Recorded();
void Reset();

}  // namespace globe_placenav_double
