// Any bytes as a font file given to AddFontResource: the layer refuses it or adds its faces,
// which are then chosen by name, measured and drawn, and the file is removed again.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win.h"
#include "tests/fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  static std::string path = (fuzz::ScratchFolder("fontfile") / "fuzz.fon").string();
  if (!fuzz::WriteFile(path, data, size)) return 0;
  if (AddFontResource(path.c_str()) <= 0) return 0;
  // The family names the file gives, as a program would know them.
  std::vector<std::string> families;
  static FT_Library library = [] {
    FT_Library l = nullptr;
    FT_Init_FreeType(&l);
    return l;
  }();
  FT_Face face = nullptr;
  if (library && FT_New_Face(library, path.c_str(), 0, &face) == 0) {
    if (face->family_name) families.emplace_back(face->family_name);
    FT_Done_Face(face);
  }
  HDC screen = GetDC(nullptr);
  // The printable characters and the upper half's letters, in two sizes.
  std::string all;
  for (int c = 32; c < 256; c += c < 127 ? 1 : 5) all += char(c);
  for (const std::string& family : families) {
    for (int height : {-8, 13}) {
      HFONT font = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, family.c_str());
      HGDIOBJ old = SelectObject(screen, font);
      TEXTMETRIC tm;
      GetTextMetrics(screen, &tm);
      SIZE extent;
      GetTextExtentPoint32(screen, all.c_str(), int(all.size()), &extent);
      TextOut(screen, 0, 0, all.c_str(), int(all.size()));
      SelectObject(screen, old);
      DeleteObject(font);
    }
  }
  ReleaseDC(nullptr, screen);
  RemoveFontResource(path.c_str());
  return 0;
}
