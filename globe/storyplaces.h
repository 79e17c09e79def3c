// The featured place of the modes that are about one place (a mountain's fly-over, the time-lapse
// movies of the Aral Sea, Pinatubo and Cairo, the city modes): leaving such a mode for the globe
// through its picture icon goes to the place, marks it and shows its facts in the info line.
#pragma once

#include <cstdint>

#include "globe/infoline.h"
#include "globe/places.h"
#include "platform/types.h"

class OrbelWin;
class DistMeasure;
struct PlaceQueue;

struct StoryPlace {
  int32_t mode;
  int32_t number;
  PlaceType type;
  const char* name;
  BinaryAngle latitude, longitude;
  int32_t value;
};

constexpr int kStoryPlaceCount = 10;
constexpr int kStoryNameSize = 40;

// 1 when the mode has a featured place: its number, and the info pointing at the name copied
// into `name` (kStoryNameSize characters); else 0.
int GetStoryPlace(int32_t mode, int32_t* number, PlaceInfo* info, char* name);
void GoToStoryPlace(int32_t mode, OrbelWin* window, PlaceQueue* queue, DistMeasure* measure, HINSTANCE instance);
