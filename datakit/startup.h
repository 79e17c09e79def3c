// The start-up window's pictures ("qj.bmp", "vxqsplsh.bmp", "zrw.bmp", 320 x 240), its tiled
// star background ("stars.bmp") and the short start-up movie ("startup.avi"): the globe seen
// by day, by its relief and by night, and a turning globe.
#pragma once

#include <string>

#include "datakit/kit.h"
#include "datakit/palette.h"

namespace datakit {

struct Earth;

bool WriteStartupPictures(const Kit& kit, const Earth& earth, const Palette& palette, const ColourIndexer& indexer,
                          std::string* error);

}  // namespace datakit
