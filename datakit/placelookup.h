// Cities of the installation's own place tables, read back by record number, so that a movie
// about a city shows it where the program's records put it.
#pragma once

#include <string>

#include "datakit/kit.h"

namespace datakit {

struct CityRecord {
  std::string name;  // as the table holds it (Macintosh Roman)
  double latitude = 0, longitude = 0;
  long population = 0;
};

// Record `number` (from 1) of the city tables the kit has written into its resources folder.
bool ReadCityRecord(const Kit& kit, int number, CityRecord* city, std::string* error);

}  // namespace datakit
