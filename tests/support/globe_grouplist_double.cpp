/*
 * Joins the program's resource script and the generated place tables into one text and registers
 * it as a single module, which lasts as long as the object. The table files go into a temporary
 * folder named by process id and a counter, so parallel tests keep apart.
 */
#include "support/globe_grouplist_double.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "globe/placewriter.h"
#include "globe/places.h"
#include "platform/resource.h"
#include "support/rc_support.h"

namespace fs = std::filesystem;

namespace globe_grouplist_double {

ProgramWithPlaces::ProgramWithPlaces(const globe_places_fixture::PlaceSet& set) {
  static std::atomic<int> serial{0};
  dir_ = (fs::temp_directory_path() /
          ("orbel-grouplist-" + std::to_string(::getpid()) + "-" + std::to_string(serial++)))
             .string();
  fs::create_directories(dir_);
  const std::string resources = std::string(ORBEL_RC_SOURCE_DIR) + "/resources";
  std::ifstream in(resources + "/orbel.rc");
  if (!in) {
    // A constructor has no result to return, so the test is marked failed and module() stays null.
    ADD_FAILURE() << "the program's resource script is missing";
    return;
  }
  std::stringstream script;
  script << in.rdbuf() << "\n";
  script << globe_places_fixture::PlaceTablesScript(set, dir_);
  module_ = orbel::test::RegisterRcScript(script.str(), resources);
}

ProgramWithPlaces::~ProgramWithPlaces() {
  FreePlaceNameCache();
  if (module_) plat::UnregisterResourceArchive(module_);
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

}  // namespace globe_grouplist_double
