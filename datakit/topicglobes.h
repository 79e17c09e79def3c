// The globes of the Earth-science modes and the story globes: the Atmosphere's days, the
// Biosphere's seasons and the Continental Drift's ages (globes with a run of time steps per
// view), and the single-frame-per-view topic globes of table 16101.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datakit/canvas.h"
#include "datakit/earth.h"
#include "datakit/kit.h"
#include "datakit/palette.h"
#include "datakit/tiles.h"

namespace datakit {

// A view of a table whose views each hold `perView` time steps: its centre and its first frame
// (frame = first + (row x cols + col) x perView + step).
struct TimedView {
  BinaryAngle latitude, longitude;
  int firstFrame;
};
std::vector<TimedView> TimedViews(const TileTableSpec& table, int perView);

// The view of a table's camera at a cell centre, `size` pixels square.
View TableView(const TileTableSpec& table, BinaryAngle latitude, BinaryAngle longitude, int size);

// The radius in pixels of the Earth's disc in a view.
double DiscRadius(const View& view);

// A short note set in a corner beside the Earth's disc, its words wrapped so that no line
// meets the disc: corner 0 top left, 1 top right, 2 bottom left, 3 bottom right.
void CornerNote(Canvas& canvas, double discRadius, int corner, const std::string& text, int size = 9);

// The test profile's stand-in for a globe movie: every frame the Earth's disc in one flat colour
// with its frame number coded in the top row (run-length coded, so a few bytes a frame).
// Key frames of the coded stand-ins: one in 50, the frames between them a few bytes each.
constexpr int kCodedKeyInterval = 50;

bool WriteCodedDiscMovie(const Kit& kit, const std::string& name, const View& view, int frames, Rgb colour,
                         const ColourIndexer& indexer, const std::vector<uint32_t>& palette, std::string* error);

// The Biosphere's 26 dates (month, day) in frame order, and the month of the held imagery
// (January, March, May, July or August) nearest to a date, round the turn of the year.
std::vector<std::pair<int, int>> BiosphereDates();
int NearestHeldMonth(int month, int day);

bool WriteTopicGlobes(const Kit& kit, const Earth& earth, const ColourIndexer& indexer,
                      const std::vector<uint32_t>& palette, std::string* error);

}  // namespace datakit
