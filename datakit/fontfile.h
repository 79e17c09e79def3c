// The program's font file "orbelft.fon": a Windows bitmap-font file (a resource-only module in
// the 16-bit executable format holding FNT 2.0 raster fonts), its faces rasterised with FreeType
// from an openly licensed TrueType font, without anti-aliasing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datakit {

struct BitmapFaceSpec {
  std::string face;         // the face name the program asks for
  std::filesystem::path ttf;
  int charHeight;           // em height in pixels (the program's negative font height)
  int weight;               // 400, 700, 800
};

// One FNT 2.0 font resource for characters 32-255 of the Windows ANSI code page.
bool RasteriseFace(const BitmapFaceSpec& spec, std::vector<uint8_t>* fnt, std::string* error);

// The module around the fonts: MZ stub, NE header, resource table with FONTDIR and FONT entries.
std::vector<uint8_t> BuildFontFile(const std::vector<std::vector<uint8_t>>& fonts, const std::string& description);

}  // namespace datakit
