// Fonts: faces loaded with FreeType (the program's .fon file, TrueType files, system fonts
// found through fontconfig), matched to a LOGFONT and sized for a DC, with mono glyphs.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/dc.h"

namespace plat::gdi {

struct Glyph {
  int advance = 0;
  int left = 0, top = 0;  // bitmap offset from the pen point: right, and up from the baseline
  int w = 0, h = 0;
  std::vector<uint8_t> bits;  // w * h, 1 where ink
};

struct FontFace {
  TEXTMETRIC tm{};
  std::string face_name;  // what GetTextFace answers
  int device_height = 0;  // the size it was made for
  bool for_printer = false;  // matched for a printer DC
  bool underline = false, strike = false;
  int underline_pos = 1, strike_pos = 0, line_thickness = 1;
  virtual ~FontFace() = default;
  virtual const Glyph& GlyphOf(uint8_t ansi) = 0;
};

// The face for the font selected into a DC, at the DC's scale.
FontFace& FaceOf(DCObj& dc);
// Windows-1252 to Unicode.
uint32_t AnsiToUnicode(uint8_t c);

}  // namespace plat::gdi
