// The mode movies of 320 x 240 that the movie window plays: four fly-overs along mountain ranges
// with a spoken narration in the sound track, and nine biome tours that visit three or four
// well-known regions of each biome, captioned with their July and December means.
#pragma once

#include <string>
#include <vector>

#include "datakit/earth.h"
#include "datakit/kit.h"
#include "datakit/palette.h"

namespace datakit {

struct TourStop {
  const char* name;
  double latitude, longitude;
};

struct FlyOver {
  const char* file;
  const char* title;
  std::vector<TourStop> route;  // flown in order
  double distance, exaggeration;  // km from the camera to the ground ahead; heights x
  const char* narration;
};
const std::vector<FlyOver>& FlyOvers();

struct BiomeTour {
  const char* file;
  const char* title;
  std::vector<TourStop> regions;
};
const std::vector<BiomeTour>& BiomeTours();

bool WriteTourMovies(const Kit& kit, const Earth& earth, const ColourIndexer& indexer,
                     const std::vector<uint32_t>& palette, std::string* error);

}  // namespace datakit
