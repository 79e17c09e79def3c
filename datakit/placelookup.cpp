#include "datakit/placelookup.h"

#include <cstring>
#include <vector>

#include "globe/camera.h"
#include "globe/places.h"

namespace datakit {

bool ReadCityRecord(const Kit& kit, int number, CityRecord* city, std::string* error) {
  std::vector<uint8_t> records, names;
  const auto recordFile = kit.Resources() / "cityrecs.bin";
  if (!ReadFile(recordFile, &records, error) || !ReadFile(kit.Resources() / "citynames.bin", &names, error))
    return false;
  if (number < 1 || size_t(number) * sizeof(PlaceRecord) > records.size()) {
    *error = recordFile.string() + ": no city record " + std::to_string(number);
    return false;
  }
  PlaceRecord r;
  std::memcpy(&r, &records[size_t(number - 1) * sizeof(PlaceRecord)], sizeof r);
  city->latitude = BinaryAngleToDegrees(r.latitude);
  city->longitude = BinaryAngleToDegrees(r.longitude);
  city->population = r.value;
  city->name.clear();
  int index = 1;
  for (size_t i = 0; i < names.size(); ++i) {
    if (index == r.nameIndex && names[i]) city->name += char(names[i]);
    if (names[i] == 0 && ++index > r.nameIndex) break;
  }
  return true;
}

}  // namespace datakit
