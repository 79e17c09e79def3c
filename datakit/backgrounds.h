// The modes' background pictures (640 x 480, 8 bits in the program palette): dimmed imagery of
// the Earth behind the mode's title, with every rectangle the program draws into kept clear
// (filled plain: black under the globe, the small globe and the info line, the mode's panel
// colour under the lists). The physical globe's colour key, and the Geosphere's and
// Hydrosphere's classes, labelled in feet, sit at the top left of their backgrounds;
// "scalephy.bmp", "scalegeo.bmp" and "scalehyd.bmp" are the same pieces labelled in metres.
#pragma once

#include <string>
#include <vector>

#include "datakit/drawing.h"
#include "datakit/earth.h"
#include "datakit/kit.h"
#include "datakit/palette.h"

namespace datakit {

constexpr int kScreenWidth = 640, kScreenHeight = 480;

// The mode's list panel colours.
constexpr Rgb kPanelTan = {176, 160, 123}, kPanelBlueGrey = {141, 158, 176}, kPanelBrown = {183, 137, 113};

struct BackgroundLayout {
  int modeIndex;
  std::string file;           // "bgenv.bmp"
  std::string title;          // the mode's name as the menus give it
  Area title_box;             // where the title's ink may lie
  std::vector<Area> kept;     // rectangles the program draws into or over
  std::vector<Area> blank;    // of those, the ones filled black
};

// Every background the kit makes, with its title placed.
std::vector<BackgroundLayout> BackgroundLayouts();

// The colour-key pieces laid over a background's top-left corner when metric units are on.
struct ScaleLayout {
  int modeId;
  std::string file;        // "scalephy.bmp"
  int backgroundIndex;     // the background it belongs to
  Area piece;              // its size (at the top left)
  Area labels;             // the only part that differs from the background
};
std::vector<ScaleLayout> ScaleLayouts();

bool WriteBackgrounds(const Kit& kit, const Earth& earth, const Palette& palette, const ColourIndexer& indexer,
                      std::string* error);

}  // namespace datakit
