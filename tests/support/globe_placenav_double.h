// Stands in for the main window's picon and list-filling services in tests of the places list,
// the story places and the Group List, for as long as those services are not built: each call is
// recorded (the kinds listed, the picons asked for) so a test can see what the main window was
// asked to do.
#pragma once

#include <cstdint>
#include <vector>

namespace globe_placenav_double {

struct Calls {
  std::vector<int32_t> kindsListed;        // ListPlacesOfType
  int pinFilesListed = 0;
  std::vector<int32_t> piconPlaces;        // ShowPiconOfPlace
  std::vector<int> piconGoTos;             // GoToPiconPlace(select)
  int pinInfoDialogs = 0;
};
Calls& Recorded();
void Reset();
// Rows ListPlacesOfType puts in the list: place numbers 1..count, named "<kind>:<n>".
void SetListedRowCount(int count);

}  // namespace globe_placenav_double
