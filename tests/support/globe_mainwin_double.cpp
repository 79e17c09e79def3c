#include "support/globe_mainwin_double.h"

#include <cstring>

#include "mainwin/orbelwin.h"
#include "platform/win.h"

HFONT GetOrbel10Font() { return static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT)); }

// As the main window does it: size an empty rectangle to the text plus 2, then move it inside
// the 312 x 312 globe area at (60, 87).
void ClampLabelRectToGlobe(HDC dc, const char* text, RECT* r) {
  if (r->left == r->right) {
    SIZE s{};
    GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &s);
    r->right = r->left + s.cx + 2;
    r->bottom = r->top + s.cy + 2;
  }
  int w = r->right - r->left, h = r->bottom - r->top;
  if (r->right > 372) r->left = 372 - w;
  if (r->top + h > 87 + 312) r->top = 87 + 312 - h;
  if (r->left < 60) r->left = 60;
  if (r->top < 87) r->top = 87;
  r->right = r->left + w;
  r->bottom = r->top + h;
}

