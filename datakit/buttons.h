// The mode buttons' bitmap files: map-pin and zoom buttons (27 x 27) in the colours of their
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
