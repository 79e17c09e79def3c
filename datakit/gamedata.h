// The quiz's and the pins' small data files made by the program's own writers: the game mix
// file of the main globe and the text a pin without one shows.
#pragma once

#include <string>

#include "datakit/kit.h"
#include "datakit/tiles.h"

namespace datakit {

// "gamemix.sts" through the quiz's writer, from the main globe's record at zoom level 0 of
// `mainTable` (TILE 16100).
bool WriteGameMix(const Kit& kit, const TileTableSpec& mainTable, std::string* error);

// The sentence of "emptypin.sts" and the file (Windows-1252, CR LF, as the pin texts).
extern const char* const kEmptyPinText;
bool WriteEmptyPinText(const Kit& kit, std::string* error);

}  // namespace datakit
