/*
 * Builds a full set of places and countries in memory, encodes it into resource files and
 * registers them as a module. StandardPlaces makes the set, which a test may alter before passing
 * it on. PlaceTablesScript writes each table to its own file and gathers the script entries that
 * name the files. Tables runs that step in a temporary folder of its own and takes away both
 * module and folder at the end.
 */
#include "support/globe_places_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "support/rc_support.h"

namespace fs = std::filesystem;
using placewriter::Place;

namespace globe_places_fixture {
namespace {

// A count of 0 leaves the kind empty, and PlaceTablesScript then writes no tables for it.
constexpr int kCounts[11] = {0, kCityCount, 0, 0, 0, 0, kMountainCount, kOceanDepthCount, kRiverCount, kSeaLakeCount,
                             kVolcanoCount};
constexpr int16_t kCodes[11] = {0, kCodeCity, 0, 0, 0, 0, kCodeMountain, kCodeOceanDepth, kCodeRiver, kCodeSeaLake,
                                kCodeVolcano};
constexpr int16_t kIcons[11] = {0, 0, 0, 0, 0, 0, 3, 4, 5, 13, 6};
const char* const kKindNames[11] = {"", "City", "", "", "", "", "Mountain", "Depth", "River", "Sea", "Volcano"};

BinaryAngle Deg(double d) { return DegreesToBinaryAngle(d); }

}  // namespace

PlaceSet StandardPlaces() {
  PlaceSet s;
  for (int kind = 1; kind <= 10; ++kind) {
    for (int n = 1; n <= kCounts[kind]; ++n) {
      Place p;
      p.name = std::string(kKindNames[kind]) + " " + std::to_string(n);
      // Spread over the globe deterministically.
      p.latitude = Deg(((n * 37) % 160) - 80.0);
      // Place 2 of a kind, for example, lies at 74 - 80 = -6 degrees latitude and 194 - 180 = 14
      // degrees longitude.
      p.longitude = Deg(((n * 97) % 360) - 180.0);
      p.value = n * 10;
      p.code = kCodes[kind];
      // Cities cycle through 1, 2 and 0 by number; each other kind has one fixed value.
      p.mapPinField = kind == 1 ? static_cast<int16_t>(n % 3) : kIcons[kind];
      s.kinds[kind].push_back(p);
    }
  }
  // Place numbers start at 1 and vector positions at 0, hence the - 1. Planted places replace
  // fillers, so the loop above must run first and the counts stay full.
  Place& london = s.kinds[1][1666 - 1];
  london.name = "London (England)";
  london.latitude = 614418932;
  london.longitude = -1988809;
  london.value = 7677719;
  london.mapPinField = 1;
  Place& cairo = s.kinds[1][463 - 1];
  cairo.name = "Cairo, Egypt";
  cairo.latitude = Deg(30.05);
  cairo.longitude = Deg(31.25);
  cairo.value = 6800000;
  cairo.mapPinField = 1;
  s.kinds[10][40 - 1].name = "Pinatubo";
  s.kinds[6][150 - 1].name = "Sheep";
  s.kinds[9][6 - 1].name = "Aral Sea";

  // Countries: names for every non-empty record, in CountryID order.
  for (int id = 1; id <= kCountryRecordCount; ++id) {
    placewriter::Country c;
    c.id = static_cast<CountryID>(id);
    c.parent = c.id;
    if (id >= 309 && id <= 319) {
      // Index 0 means no name, as real name indexes start at 1. The record is still stored, so
      // that country `id` stays at position id - 1.
      c.nameIndex = 0;
      s.countries.push_back(c);
      continue;
    }
    std::string name = "Country " + std::to_string(id);
    if (id <= 50) {
      name = "State " + std::to_string(id);
      c.parent = 320;
    }
    if (id == 54) {
      name = "East Germany";
      c.parent = 322;
    }
    if (id == 100) name = "Small Island";
    if (id == 256) name = "American Samoa";
    if (id == 320) name = "United States";
    if (id == 326) name = "European Union";
    if (id == 331) name = "Africa";
    s.countryNames.push_back(name);
    // Read after the push, so the index starts at 1. The unnamed ids 309 to 319 take no index: id
    // 308 has 308 and id 320 has 309.
    c.nameIndex = static_cast<int16_t>(s.countryNames.size());
    if (id != 125) {
      c.latitude = Deg(((id * 13) % 140) - 70.0);
      c.longitude = Deg(((id * 71) % 360) - 180.0);
    }
    s.countries.push_back(c);
  }
  // Territory boxes: American Samoa first, the rest small boxes in the far south Pacific.
  s.territories.push_back({Deg(-14.6), Deg(-14.1), Deg(-171.1), Deg(-169.4)});
  // Box 1 runs from 59.5 to 59.3 degrees south and box 2 starts at 59.0, so these boxes never
  // overlap.
  for (int i = 1; i < kTerritoryBoxCount; ++i)
    s.territories.push_back({Deg(-60.0 + i * 0.5), Deg(-59.8 + i * 0.5), Deg(-130.0), Deg(-129.8)});

  // One slot per id up to and including kLastCountryID. The size is fixed here because `group`
  // hands out references into the vector.
  s.groups.resize(kLastCountryID - kFirstGroup + 1);
  auto group = [&](int id) -> std::vector<int16_t>& { return s.groups[id - kFirstGroup]; };
  for (int i = 1; i <= 50; ++i) group(320).push_back(static_cast<int16_t>(i));
  group(321) = {200, 201, 202, 203};
  group(322) = {54, 55};
  group(326) = {321, 322, 60, 61};
  group(330) = {331, 332, 333, 334, 335, 336, 387};
  group(331) = {337, 338, 339, 340, 341};
  // Three consecutive countries each: 337 gets 140 to 142, and 341 gets 152 to 154.
  for (int g = 337; g <= 341; ++g)
    for (int k = 0; k < 3; ++k) group(g).push_back(static_cast<int16_t>(140 + (g - 337) * 3 + k));
  // A plain recursive expansion of this pair would never end, so code that walks groups has to
  // notice a repeat.
  group(380) = {1, 381};
  group(381) = {2, 380};
  // Runs after the planted groups and gives each one still empty a single member; 323 gets 150 +
  // 23 = 173.
  for (int id = 320; id <= kLastCountryID; ++id)
    if (group(id).empty()) group(id) = {static_cast<int16_t>(150 + id % 50)};

  s.clickExceptions = {{54, 322}, {103, 322}, {80, 329}, {128, 342}, {244, 342}, {144, 344}, {201, 327}};
  for (int id = 51; id <= 308; ++id)
    if (id != 125) s.countryOrder.push_back(static_cast<int16_t>(id));
  s.groupOrder = {320, 321, 322, 326, 330};
  s.continentOrder = {331, 332, 333, 334, 335, 336, 387};
  return s;
}

std::string PlaceTablesScript(const PlaceSet& set, const std::string& dir) {
  std::string script;
  // The file is named after the resource id, so an id repeated in `extra` would share a path with
  // the earlier one.
  auto add = [&](int id, const std::vector<uint8_t>& bytes) {
    std::string path = dir + "/r" + std::to_string(id) + ".bin";
    EXPECT_TRUE(placewriter::WriteResourceFile(path, bytes)) << path;
    script += placewriter::RcDataLine(id, path);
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
  return script;
}

Tables::Tables(const PlaceSet& set) {
  static std::atomic<int> serial{0};
  dir_ = (fs::temp_directory_path() /
          ("orbel-places-" + std::to_string(::getpid()) + "-" + std::to_string(serial++)))
             .string();
  fs::create_directories(dir_);
  module_ = orbel::test::RegisterRcScript(PlaceTablesScript(set, dir_));
}

Tables::~Tables() {
  FreePlaceNameCache();
  if (module_) plat::UnregisterResourceArchive(module_);
  // Removal reports a failure through `ec` instead of throwing, which would end the program from a
  // destructor.
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

}  // namespace globe_places_fixture
