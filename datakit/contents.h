// The Contents menu's two picture strips, "contents.bmp" (normal) and "cont_hil.bmp" (selected):
// 164 x 272, one band per menu item, each with a small picture and the item's name, the left
// edge dark so the menu's white check marks show.
#pragma once

#include <string>
#include <vector>

#include "datakit/earth.h"
#include "datakit/kit.h"
#include "datakit/palette.h"

namespace datakit {

struct ContentsBand {
  int y, height;
  const char* name;
};
const std::vector<ContentsBand>& ContentsBands();

bool WriteContentsStrips(const Kit& kit, const Earth& earth, const Palette& palette, const ColourIndexer& indexer,
                         std::string* error);

}  // namespace datakit
