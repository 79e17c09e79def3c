// What the window manager needs of the GDI: the screen image and device contexts that draw
// into it through a window's visible region.
#pragma once

#include <string>

#include "platform/types.h"

namespace plat::gdi {

// Creates the screen image (bpp 8 emulates a palette device with the system palette; 32 is true
// colour). Called once by StartLayer before any window exists.
bool InitScreen(int width, int height, int bpp);
void ShutdownScreen();
int ScreenWidth();
int ScreenHeight();
int ScreenBitsPixel();   // 8, 16, 24 or 32, as GetDeviceCaps(BITSPIXEL) says
int ScreenColourBits();  // the same, but 15 for a 5-5-5 screen

// A DC that draws on the screen for a window: device point (0,0) sits at screen point
// (origin_x, origin_y), and output is clipped to vis_rgn (a region in screen coordinates; the DC
// keeps its own copy). The program's own clip region combines with it as on the platform.
HDC CreateWindowDC(HWND owner, int origin_x, int origin_y, HRGN vis_rgn);
// Moves a window DC and changes its visible region (the window moved, or windows above it did).
void SetWindowDCVisible(HDC dc, int origin_x, int origin_y, HRGN vis_rgn);
HWND WindowOfDC(HDC dc);  // NULL for a DC that is not a window DC
BOOL DeleteWindowDC(HDC dc);

// Presents what was drawn on the screen since the last flush (the window manager calls this before
// it waits for input, and tests call it before a screenshot).
void FlushScreen();
// The screen as 0x00RRGGBB pixels (width * height, top row first), for screenshots.
void ReadScreen(uint32_t* out);
// Presents what was drawn and saves the screen as a PNG; false when there is no screen or the
// file cannot be written.
bool SaveScreenPng(const std::string& path);

// The system palette changed because `realizer` realised a foreground palette; the window
// manager sets this hook and sends WM_PALETTECHANGED to the top-level windows.
using PaletteChangedHook = void (*)(HWND realizer);
void SetPaletteChangedHook(PaletteChangedHook hook);

}  // namespace plat::gdi
