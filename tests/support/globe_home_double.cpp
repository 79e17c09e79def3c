/*
 * Keeps one home location in file-level variables: SetHome fills them, and the getters answer them
 * until the next call.
 */
#include "support/globe_home_double.h"

#include <cstring>

#include "mainwin/orbelwin.h"

namespace {
BinaryAngle homeLatitude = 0, homeLongitude = 0;
char homeName[40] = "";
int32_t homeIcon = 0;
}  // namespace

void globe_home_double::SetHome(BinaryAngle latitude, BinaryAngle longitude, const char* name, int32_t iconId) {
  homeLatitude = latitude;
  homeLongitude = longitude;
  std::strncpy(homeName, name ? name : "", sizeof homeName - 1);
  homeName[sizeof homeName - 1] = '\0';
  homeIcon = iconId;
}

uint64_t GetHomeLatLong() {
  // Latitude fills the low half; its cast to uint32_t keeps a negative value's sign bits out of
  // the longitude.
  return static_cast<uint32_t>(homeLatitude) | (static_cast<uint64_t>(static_cast<uint32_t>(homeLongitude)) << 32);
}
const char* GetHomeLocationName() { return homeName; }
int32_t GetHomeIconId() { return homeIcon; }
