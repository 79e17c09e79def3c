// Stands in for the main window's painting, picon, search-edit and list-filling services in tests
// of the places list, the story places and the Group List: each call is recorded (the globe
// frames drawn, the kinds listed, the picons asked for) so a test can see what the main window was
// asked to do. Deliverables link the main window instead.
#pragma once

#include <cstdint>
#include <vector>

namespace globe_placenav_double {

struct Calls {
  std::vector<int32_t> globeFramesDrawn;  // the main window's frame at each DrawGlobe
  int smallGlobeDraws = 0;
  std::vector<int> featureListFlags;       // flags of each updateGlobeFeatureList
  std::vector<int32_t> kindsListed;        // ListPlacesOfType
  int pinFilesListed = 0;
  std::vector<int32_t> piconPlaces;        // ShowPiconOfPlace
  std::vector<int> piconGoTos;             // GoToPiconPlace(select)
  int searchEditClears = 0;
  int searchEditFocuses = 0;
  int pinInfoDialogs = 0;
  int validations = 0;
};
Calls& Recorded();
void Reset();
// Rows ListPlacesOfType puts in the list: place numbers 1..count, named "<kind>:<n>".
void SetListedRowCount(int count);

}  // namespace globe_placenav_double
