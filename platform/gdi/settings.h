// Display settings the GDI answers with: Large Fonts (120 dots per inch, a 20-pixel system
// font) or small fonts (96 dots per inch, 16 pixels). ORBEL_LARGE_FONTS=1 chooses large fonts.
#pragma once

namespace plat::gdi {

bool LargeFonts();
// Tests and the layer's settings may change it; stock fonts made afterwards follow it.
void SetLargeFonts(bool large);
inline int LogPixels() { return LargeFonts() ? 120 : 96; }

}  // namespace plat::gdi
