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
    ADD_FAILURE() << "the program's resource script is missing";
    return;
  }
  std::stringstream script;
  script << in.rdbuf() << "\n";
  auto add = [&](int id, const std::vector<uint8_t>& bytes) {
    const std::string path = dir_ + "/r" + std::to_string(id) + ".bin";
    ASSERT_TRUE(placewriter::WriteResourceFile(path, bytes));
    script << placewriter::RcDataLine(id, path);
  };
  for (int kind = 1; kind <= 10; ++kind) {
    if (set.kinds[kind].empty()) continue;
    const PlaceType type = static_cast<PlaceType>(kind);
    placewriter::KindTables t = placewriter::EncodeFeatureKind(set.kinds[kind]);
    add(getkNamesResouceValue(type), t.names);
    add(getkRecordDataFromType(type), t.records);
    add(getkPlaceLBList(type), t.listBox);
    add(getkQuantResouceValue(type), t.quant);
    add(getkLatList(type), t.byLatitude);
    add(getkLongList(type), t.byLongitude);
  }
  add(16005, placewriter::EncodeNames(set.countryNames));
  add(16006, placewriter::EncodeCountryRecords(set.countries));
  add(16007, placewriter::EncodeIdList(set.countryOrder, true));
  add(16039, placewriter::EncodeIdList(set.groupOrder, true));
  add(16040, placewriter::EncodeIdList(set.continentOrder, true));
  add(kClickTableId, placewriter::EncodeClickTable(set.clickExceptions));
  add(kTerritoryBoxesId, placewriter::EncodeTerritoryBoxes(set.territories));
  for (size_t g = 0; g < set.groups.size(); ++g)
    add(kFirstGroup + static_cast<int>(g), placewriter::EncodeIdList(set.groups[g], true));
  for (const auto& [id, bytes] : set.extra) add(id, bytes);
  module_ = orbel::test::RegisterRcScript(script.str(), resources);
}

ProgramWithPlaces::~ProgramWithPlaces() {
  FreePlaceNameCache();
  if (module_) plat::UnregisterResourceArchive(module_);
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

}  // namespace globe_grouplist_double
