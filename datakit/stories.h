// The eleven environmental stories ("stacidra.avi" to "stwateru.avi", 320 x 240): a title card,
// charts drawn from real series where the kit has them (temperature and carbon, carbon dioxide,
// population, the largest cities, the Aral Sea's shorelines), then the globe turning to the
// places of the story, each with its year on a time line; a spoken narration in the sound track.
#pragma once

#include <string>
#include <vector>

#include "datakit/earth.h"
#include "datakit/kit.h"
#include "datakit/palette.h"

namespace datakit {

struct StoryPlace {
  int year;  // 0: no year of its own
  const char* name;
  double latitude, longitude;
};

enum class StoryChart { None, Warming, Population, Aral };

struct Story {
  const char* file;
  const char* title;
  int leadsTo;  // the mode the story's go-to action changes to
  StoryChart chart;
  std::vector<StoryPlace> places;
  std::string narration;  // filled from the data where it quotes figures
};

// The stories with their narrations; the figures the population story speaks come from the
// data it charts, given here.
std::vector<Story> Stories(double population1960, double populationLast, int lastYear, double tokyoMillions,
                           int tokyoYear);

bool WriteStoryMovies(const Kit& kit, const Earth& earth, const ColourIndexer& indexer,
                      const std::vector<uint32_t>& palette, std::string* error);

}  // namespace datakit
