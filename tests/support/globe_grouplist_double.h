// A resource module for tests of the Group List dialog: the program's own resource script (the
// dialog template 219 with its buttons and the list pattern "editBack") compiled together with
// the test place tables, since the dialog reads its template and the places from one module.
#pragma once

#include <string>

#include "platform/types.h"
#include "support/globe_places_fixture.h"

namespace globe_grouplist_double {

class ProgramWithPlaces {
 public:
  explicit ProgramWithPlaces(const globe_places_fixture::PlaceSet& set);
  ~ProgramWithPlaces();
  ProgramWithPlaces(const ProgramWithPlaces&) = delete;
  ProgramWithPlaces& operator=(const ProgramWithPlaces&) = delete;
  HINSTANCE module() const { return module_; }

 private:
  HINSTANCE module_ = nullptr;
  std::string dir_;
};

}  // namespace globe_grouplist_double
