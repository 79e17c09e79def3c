// Draws each places list strip's paper texture and writes it in 8 and 24 bits.
#include "datakit/strips.h"

#include <cmath>

#include "datakit/backgrounds.h"
#include "datakit/dibfile.h"

namespace datakit {

bool WriteListStrips(const Kit& kit, const Palette& palette, const ColourIndexer& indexer, std::string* error) {
  constexpr int kWidth = 192, kHeight = 18;
  struct Strip {
    const char* stem;
    Rgb panel;
  } strips[] = {{"envstr", kPanelTan}, {"phystr", kPanelBlueGrey}, {"polstr", kPanelBrown}, {"othstr", {160, 164, 172}}};
  for (const Strip& s : strips) {
    const Rgb paper = MixRgb(s.panel, {255, 255, 255}, 0.62);
    Drawing c(kWidth, kHeight, paper);
    // A faint woven grain: two slow waves across and a fine ripple, so the strip tiles seamlessly
    // (whole periods across 192 and 18 pixels).
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const double g = 0.035 * std::sin(2 * M_PI * (x / 48.0 + y / 18.0)) + 0.02 * std::sin(2 * M_PI * x / 6.0) *
                                                                                   std::cos(2 * M_PI * y / 9.0);
        c.Set(x, y, ScaleRgb(paper, 1 + g));
      }
    const auto dibs = kit.Folder("dibs");
    if (!SaveBmp24(dibs / (std::string(s.stem) + "24.bmp"), c, error)) return false;
    if (!SaveBmp8(dibs / (std::string(s.stem) + "8.bmp"), c.Indexed(indexer), kWidth, kHeight, palette, error))
      return false;
  }
  return true;
}

}  // namespace datakit
