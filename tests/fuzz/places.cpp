// Any bytes as the place resources of one kind (chosen by the first byte): its records, its
// names, and the lists (group members, the click table and the territory boxes) made of the
// same bytes. Every place of the kind, and a few beyond it, is looked up with its name and
// position, every group is expanded, and pixels and points are turned into countries.
#include <cstdint>
#include <vector>

#include "app/program.h"
#include "globe/labels.h"
#include "globe/places.h"
#include "tests/fuzz/support/fuzz_support.h"

namespace {

constexpr PlaceType kKinds[] = {CITIES, COUNTRIES, MOUNTAINS, OCEAN_DEPTHS, RIVERS, SEAS_LAKES, VOLCANOES, GROUPS};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  if (size < 2) return 0;
  const PlaceType kind = kKinds[data[0] % (sizeof kKinds / sizeof kKinds[0])];
  auto [records, rest] = fuzz::SplitInput(data + 1, size - 1);
  auto [names, lists] = fuzz::SplitInput(rest.data(), rest.size());
  std::vector<fuzz::Resource> resources = {
      {10, uint16_t(getkRecordDataFromType(kind)), {}, records},
      {10, uint16_t(getkNamesResouceValue(kind)), {}, names},
      {10, uint16_t(kClickTableId), {}, lists},
      {10, uint16_t(kTerritoryBoxesId), {}, records},
  };
  // Group member lists: each group's list is a slice of the list bytes.
  for (int g = 0; g < 8; ++g) {
    size_t from = lists.size() * size_t(g) / 8, to = lists.size() * size_t(g + 1) / 8;
    resources.push_back({10, uint16_t(kFirstGroup + g), {}, std::vector<uint8_t>(lists.begin() + long(from), lists.begin() + long(to))});
  }
  fuzz::Module module(resources);
  HINSTANCE m = module.handle();
  AppInstance = m;
  try {
    const int count = GetPlaceCount(kind);
    for (int n = 0; n <= count + 2 && n < 400; ++n) {
      getPlaceRecordFromPlaceID(m, n, kind);
      BinaryAngle lat, lon;
      GetRecordLocation(m, n, &lat, &lon, kind);
      GetPlaceLatLong(m, n, kind, &lat, &lon);
      volatile size_t length = 0;
      if (const char* name = GetPlaceName(m, n, kind)) length = std::strlen(name);
      (void)length;
      GetPlaceIconID(m, n, kind);
    }
    CountryID list[kGroupListCapacity];
    for (int g = 0; g < 10; ++g) {
      ExpandFeatureID(m, CountryID(kFirstGroup + g), list);
      ExpandGroupKeepingComposites(m, CountryID(kFirstGroup + g), list);
    }
    for (int pixel : {0, 1, 54, 100, 255, 256}) ClickValueToFeatureID(m, nullptr, 0, 0, pixel, kind);
    FindTerritoryBox(m, DegreesToBinaryAngle(10), DegreesToBinaryAngle(20));
  } catch (const fuzz::ProgramEnded&) {
  }
  FreePlaceNameCache();
  AppInstance = nullptr;
  return 0;
}
