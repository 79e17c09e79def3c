// Stands in for the main window's picon services in tests of the places list, the story places
// and the Group List, for as long as those services are not built: each call is recorded (the
// picons asked for) so a test can see what the main window was asked to do.
#pragma once

#include <cstdint>
#include <vector>

namespace globe_placenav_double {

struct Calls {
  std::vector<int32_t> piconPlaces;        // ShowPiconOfPlace
  std::vector<int> piconGoTos;             // GoToPiconPlace(select)
};
Calls& Recorded();
void Reset();

}  // namespace globe_placenav_double
