// The kit's pictures written as the program writes them: a packed DIB in global memory handed
// to SaveDibFile (imaging/bbits.h), under a temporary name that is renamed when complete.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "datakit/drawing.h"
#include "datakit/palette.h"

namespace datakit {

// 8 bits a pixel in `palette`; indices top row first. compression 1 (BI_RLE8) stores runs.
bool SaveBmp8(const std::filesystem::path& path, const std::vector<uint8_t>& indices, int width, int height,
              const Palette& palette, std::string* error, bool rle = false);
// 24 bits a pixel.
bool SaveBmp24(const std::filesystem::path& path, const Drawing& picture, std::string* error);

// The same pictures as packed DIBs (the file without its 14-byte header), for DIB resources.
bool PackedDib8(const std::vector<uint8_t>& indices, int width, int height, const Palette& palette,
                std::vector<uint8_t>* dib, std::string* error);
bool PackedDib24(const Drawing& picture, std::vector<uint8_t>* dib, std::string* error);

// Moves a finished temporary file to its name; false and a message when it cannot.
bool CommitFile(const std::filesystem::path& temporary, const std::filesystem::path& path, std::string* error);

}  // namespace datakit
