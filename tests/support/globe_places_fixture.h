// Place tables for tests: every place resource with the program's full counts (filler places
// where a test does not care), written through the place writer, compiled with a resource
// script and registered as a module. A test edits the places before Register() to plant its own.
#pragma once

#include <string>
#include <vector>

#include "globe/placewriter.h"
#include "platform/types.h"

namespace globe_places_fixture {

struct PlaceSet {
  // Index = place type; only the city and feature kinds are used.
  std::vector<placewriter::Place> kinds[11];
  std::vector<std::string> countryNames;        // name index = position + 1
  std::vector<placewriter::Country> countries;  // CountryID 1-387
  std::vector<TerritoryBox> territories;        // 53
  std::vector<std::vector<int16_t>> groups;     // index = group id - 320, members (no 0)
  std::vector<std::pair<int, CountryID>> clickExceptions;
  std::vector<int16_t> countryOrder, groupOrder, continentOrder;
  // Extra RCDATA resources: id and bytes.
  std::vector<std::pair<int, std::vector<uint8_t>>> extra;
};

// Filler places everywhere, with these planted: London (city 1666), Cairo (city 463), Pinatubo
// (volcano 40), "Sheep" (mountain 150), the Aral Sea (sea 6); the US states 1-50 (parent 320),
// East Germany 54 (parent 322), Small Island 100, the record without position 125, American Samoa
// (territory 256, its box round 14.3 S 170.7 W), the empty records 309-319 and groups 320-387
// (326 the European Union holding 321 and 322; 331 Africa of five regional groups 337-341; 330 the
// world of the continents; 380 and 381 holding each other).
PlaceSet StandardPlaces();

// Writes the tables of `set` as files in `dir` and answers the resource-script lines that name
// them (a failed write fails the test).
std::string PlaceTablesScript(const PlaceSet& set, const std::string& dir);

class Tables {
 public:
  explicit Tables(const PlaceSet& set);
  ~Tables();
  Tables(const Tables&) = delete;
  Tables& operator=(const Tables&) = delete;
  HINSTANCE module() const { return module_; }

 private:
  HINSTANCE module_ = nullptr;
  std::string dir_;
};

}  // namespace globe_places_fixture
