// The program's own pictures among the binary resources: the grid's two hidden photographs
// (BITMAP 152, 240 x 179, the Atlantic by day; BITMAP "AN_ICON", 240 x 180 and run-length
// compressed, Europe's lights by night), both seen through the globe camera, and the picture
// cache's fallback texture (DIB "DIB_PTEXTURE", a packed 128 x 128 tile of shaded relief). All
// 8-bit in the program palette.
#pragma once

#include <string>

#include "datakit/kit.h"
#include "datakit/palette.h"

namespace datakit {

struct Earth;

// Writes the three files into the installation's resources and their lines into `rc`.
bool WriteHiddenPictures(const Kit& kit, const Earth& earth, const Palette& palette, const ColourIndexer& indexer,
                         std::string* rc, std::string* error);

}  // namespace datakit
