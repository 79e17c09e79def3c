// One player of the quiz game: miles, where it is and where it flies, its travel line on the
// globe, its name and its colours.
#pragma once

#include <cstdint>

#include "globe/camera.h"
#include "platform/types.h"

struct LatLongLine;

constexpr int kPlayerNameField = 22;  // up to 17 characters are typed in, and a NUL
constexpr int kPlayerNameTyped = 17;

struct PlayerRecord {
  uint32_t totalMiles;
  int32_t milesThisRound;
  BinaryAngle latitude, longitude;
  BinaryAngle destinationLatitude, destinationLongitude;
  // A heap block: a 16-bit point count and that many latitude and longitude pairs.
  LatLongLine* travelLine;
  char name[kPlayerNameField];
  uint8_t lineColour;  // palette index
  COLORREF textColour;
};
