// Reads one record of a place table of the installation back by its kind and number.
#include "datakit/placelookup.h"

#include <cstring>
#include <vector>

#include "globe/camera.h"
#include "globe/places.h"

namespace datakit {

bool ReadPlaceRecord(const Kit& kit, const std::string& kind, int number, PlaceFact* place, std::string* error) {
  std::vector<uint8_t> records, names;
  const auto recordFile = kit.Resources() / (kind + "recs.bin");
  if (!ReadFile(recordFile, &records, error) || !ReadFile(kit.Resources() / (kind + "names.bin"), &names, error))
    return false;
  // Records count from 1, and the product is the end of the wanted record, so the copy below stays
  // inside the buffer. A failure leaves *place untouched.
  if (number < 1 || size_t(number) * sizeof(PlaceRecord) > records.size()) {
    *error = recordFile.string() + ": no record " + std::to_string(number);
    return false;
  }
  PlaceRecord r;
  std::memcpy(&r, &records[size_t(number - 1) * sizeof(PlaceRecord)], sizeof r);
  place->latitude = BinaryAngleToDegrees(r.latitude);
  place->longitude = BinaryAngleToDegrees(r.longitude);
  place->value = r.value;
  place->name.clear();
  int index = 1;
  // Names end in a zero byte and count from 1: for nameIndex 2 in Ab, 0, Cd, 0 the first zero
  // raises index to 2, Cd is appended and the next zero ends the loop. Index 0 or one past the
  // last name gives an empty name, still with success.
  for (size_t i = 0; i < names.size() && index <= r.nameIndex; ++i) {
    if (names[i] == 0)
      ++index;
    else if (index == r.nameIndex)
      place->name += char(names[i]);
  }
  return true;
}

}  // namespace datakit
