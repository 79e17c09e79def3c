/*
 * Keeps map pins in a vector in the order they were added and answers lookups by scanning it. Ids
 * count up from 1 and start again only after Reset. The record, name and id pointers handed out
 * point into the vectors here, so adding a pin or asking for the id list again can invalidate
 * earlier ones.
 */
#include "support/features_mappins_double.h"

#include <string>
#include <vector>

namespace {
struct Pin {
  PlaceRecord record;
  std::string name;
};
std::vector<Pin> pins;
std::vector<int16_t> ids;
int lastId = 0;
std::string pinFile;
bool hasPinFile = false;

Pin* Find(int id) {
  for (Pin& p : pins)
    if (p.record.code == id) return &p;
  return nullptr;
}
}  // namespace

namespace features_mappins_double {
void Reset() {
  pins.clear();
  ids.clear();
  lastId = 0;
  hasPinFile = false;
}
void SetCurrentPinFile(const char* path) {
  hasPinFile = path != nullptr;
  pinFile = path ? path : "";
}
}  // namespace features_mappins_double

PlaceRecord* GetMapPinRecord(int id) {
  Pin* p = Find(id);
  return p ? &p->record : nullptr;
}
// Drops bit 15 and keeps the rest: 0x8005 gives 5.
int GetPinIconID(int iconWord) { return iconWord & 0x7FFF; }
const char* GetMapPinName(int id) {
  Pin* p = Find(id);
  return p ? p->name.c_str() : nullptr;
}
int GetMapPinCount() { return static_cast<int>(pins.size()); }
const int16_t* GetMapPinIDList() {
  // Null until a pin is added; after that the ids end with a 0, so two pins give 1, 2, 0.
  if (lastId == 0) return nullptr;
  ids.clear();
  for (const Pin& p : pins) ids.push_back(p.record.code);
  ids.push_back(0);
  return ids.data();
}
int32_t FindMapPinAt(BinaryAngle latitude, BinaryAngle longitude) {
  for (const Pin& p : pins)
    if (p.record.latitude == latitude && p.record.longitude == longitude) return p.record.code;
  // No match is 65535 in the wide return type, not -1.
  return 0xFFFF;
}
int32_t AddMapPin(BinaryAngle latitude, BinaryAngle longitude, char* name, int iconWord, const char*, const char*) {
  Pin p{};
  p.record.latitude = latitude;
  p.record.longitude = longitude;
  p.record.code = static_cast<int16_t>(++lastId);
  p.record.nameIndex = static_cast<int16_t>(pins.size() + 1);
  p.record.mapPinField = static_cast<int16_t>(iconWord);
  p.name = name ? name : "";
  pins.push_back(p);
  return lastId;
}
int GetMapPinIndexInListbox(HWND, int) { return -1; }
const char* GetCurrentPinFileName() { return hasPinFile ? pinFile.c_str() : nullptr; }
