// The places list beside the main globe and the subject list above it: choosing a subject fills
// the list with that kind of place; choosing an entry turns (or flies) the globe to the place and
// marks it, or highlights the chosen country or group; a double click opens the group list, a
// country's picture icon or a map pin's information. The work is done by the main window's
// methods declared with OrbelWin; this header holds what the rest of the globe code also calls.
#pragma once

#include <cstdint>

#include "globe/places.h"
#include "platform/types.h"

constexpr int kPlacesListId = 2;
constexpr int kSubjectListId = 1;
// The place used when the list cannot say which place is chosen (the United States group).
constexpr int32_t kFallbackPlace = 320;

// The place number of the selected entry of the main places list (the second entry's when none
// is selected; 320 after a report when the list or its entry cannot be read).
int32_t GetSelectedPlaceID(HINSTANCE instance, int ignored, int ignored2);
// The kind of list a subject-list index shows: 0-9 the ten kinds from cities to volcanoes; 0 for
// index 10 and above, whose kind is the subject entry's item data.
PlaceType SubjectIndexToPlaceType(int32_t index);
