// Places of the installation's own place tables, read back by record number, so that a movie
// about a city or a volcano shows it where the program's records put it.
#pragma once

#include <string>

#include "datakit/kit.h"

namespace datakit {

struct PlaceFact {
  std::string name;  // as the table holds it (Macintosh Roman)
  double latitude = 0, longitude = 0;
  long value = 0;    // a city's population, a volcano's height
};

// Record `number` (from 1) of the tables of a kind ("city", "volc", ...) that the kit has
// written into its resources folder.
bool ReadPlaceRecord(const Kit& kit, const std::string& kind, int number, PlaceFact* place, std::string* error);

}  // namespace datakit
