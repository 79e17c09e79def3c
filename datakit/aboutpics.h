// The About box's pictures, "about.bmp" and (with Shift held) "ptelvex.bmp": 400 x 300, 8 bits
// in the program palette, the Earth and the program's name above a dark panel under the window
// where the credits scroll, (31, 106)-(368, 272).
#pragma once

#include <string>

#include "datakit/earth.h"
#include "datakit/kit.h"
#include "datakit/palette.h"

namespace datakit {

bool WriteAboutPictures(const Kit& kit, const Earth& earth, const Palette& palette, const ColourIndexer& indexer,
                        std::string* error);

}  // namespace datakit
