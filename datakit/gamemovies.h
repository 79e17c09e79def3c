// The quiz game's movies in game\movies\: the intro (320 x 240, 6 s: the Earth turning under the
// game's title, with a tune), the victory (240 x 180, 4 s: fireworks over home) and the twenty
// turn movies (240 x 180, 3 s each), little cartoons of travellers on odd vehicles, one for each
// comment of the turn. Frames are drawn in full colour and put into the program palette; the
// music is plucked notes synthesised by sox (run with -R, so the same notes give the same bytes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datakit/earth.h"
#include "datakit/kit.h"
#include "datakit/palette.h"

namespace datakit {

struct GameMovie {
  const char* file;  // in game\movies\, as the game's resources name it
  int width, height;
  int seconds;
};

constexpr int kGameMovieFps = 15;

// The intro, the victory, then the turn movies in the order of the turn's miles.
const std::vector<GameMovie>& GameMovies();

bool WriteGameMovies(const Kit& kit, const Earth& earth, const ColourIndexer& indexer,
                     const std::vector<uint32_t>& palette, std::string* error);

}  // namespace datakit
