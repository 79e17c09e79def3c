// The mode buttons' bitmap files: map-pin, zoom and ear buttons (27 x 27), the ozone sequences (153 x 50),
// the chart buttons (24 x 24) and Super Play, in the colours of their
// mode group, up, down and disabled; vector shapes drawn by the kit, 8 bits in the program palette.
#pragma once

#include <string>
#include <vector>

#include "datakit/kit.h"
#include "datakit/palette.h"

namespace datakit {

struct ButtonFile {
  std::string name;
  int width, height;
};
// Every button file the kit writes, for the checks.
std::vector<ButtonFile> ButtonFiles();

bool WriteModeButtons(const Kit& kit, const Palette& palette, const ColourIndexer& indexer, std::string* error);

}  // namespace datakit
