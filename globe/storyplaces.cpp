// The featured place of each story mode, and going to it from the mode's picture icon.
#include "globe/storyplaces.h"

#include <cstdio>

#include "app/cursors.h"
#include "mainwin/orbelwin.h"
#include "media/soundmgr.h"

namespace {

const StoryPlace kStoryPlaces[kStoryPlaceCount] = {
    {2204, 150, MOUNTAINS, "Sheep", 530905679, -1294455421, 1420},
    {2402, 6, SEAS_LAKES, "Aral Sea", 536727746, 712535074, 80},
    {2403, 40, VOLCANOES, "Pinatubo", 186711772, 1434041858, 1759},
    {2407, 463, CITIES, "Cairo", 358510452, 372827022, 6052836},
    {2501, 372, CITIES, "Bombay", 226410405, 869134330, 8243405},
    {2502, 1666, CITIES, "London (England)", 614418932, -1988809, 7677719},
    {2503, 1927, CITIES, "Moscow", 665123407, 449778531, 8714000},
    {2504, 2038, CITIES, "New York, NY", 484641728, -882708864, 7322564},
    {2505, 2551, CITIES, "San Francisco, CA", 450354752, -1460444032, 867711},
    {2506, 2958, CITIES, "Tokyo", 425520281, 1667282443, 11906331},
};

}  // namespace

// Without a match the outputs stay untouched, so they may be read only after a 1.
int GetStoryPlace(int32_t mode, int32_t* number, PlaceInfo* info, char* name) {
  for (const StoryPlace& place : kStoryPlaces) {
    if (place.mode != mode) continue;
    std::snprintf(name, kStoryNameSize, "%s", place.name);
    *number = place.number;
    info->type = place.type;
    // The info borrows the caller's buffer, which must outlive it.
    info->name = name;
    info->latitude = place.latitude;
    info->longitude = place.longitude;
    info->value = static_cast<uint32_t>(place.value);
    return 1;
  }
  return 0;
}

void GoToStoryPlace(int32_t mode, OrbelWin* window, PlaceQueue* queue, DistMeasure*, HINSTANCE instance) {
  // Leaving before the cursor and music calls keeps their begin and end pairs balanced.
  if (!window) return;
  BeginBusyCursor();
  theSoundManager.PauseMusic();
  int32_t number = 0;
  PlaceInfo info{};
  char name[kStoryNameSize];
  if (GetStoryPlace(mode, &number, &info, name)) {
    window->deleteDistanceMeasure();
    window->SelectPlace(queue, number, info.type, 1);
    window->SelectPlaceInList(number, info.type);
    DisplayDistance(window->GetHandle(), instance, &info, nullptr, 0.0);
    window->GoToPiconPlace(1);
  } else {
    window->GoToPiconPlace(0);
  }
  theSoundManager.ResumeMusic();
  EndBusyCursor();
}
