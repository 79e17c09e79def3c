// The mini icons: one strip bitmap "minicons.bmp" of 16 x 16 icons, 25 to a row, and the id
// table RCDATA 27302 whose position k names icon k: place symbols, the map-pin icons, the
// statistics categories and a small flag per country.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datakit/kit.h"
#include "datakit/palette.h"
#include "datakit/places.h"

namespace datakit {

// The 429 ids in strip order.
std::vector<int16_t> MiniIconIds();

// An 8-bit BMP file with the given colour table around bits already in the file's order
// (bottom-up rows, or BI_RLE8 runs when compression is 1).
std::vector<uint8_t> EncodeBmpFile(int width, int height, uint32_t compression, const Palette& palette,
                                   const std::vector<uint8_t>& bits);
// An 8-bit bottom-up BMP file with the given colour table.
std::vector<uint8_t> EncodeBmp(const std::vector<uint8_t>& topDown, int width, int height, const Palette& palette);

bool WriteMiniIcons(const Kit& kit, const std::vector<CountryPlace>& places, const Palette& palette,
                    const ColourIndexer& indexer, std::string* rc, std::string* error);

}  // namespace datakit
