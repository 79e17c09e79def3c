// The grid drawn into the main globe's current frame: parallels and meridians every 10 degrees in
// view, the equator, the tropics, the polar circles and the prime meridian in colours of their own.
#pragma once

#include <cstdint>

struct PAVI;

// Where the circles lie (degrees of latitude).
constexpr double kTropicLatitude = 23.44;
constexpr double kPolarCircleLatitude = 66.56;

// The pin file that, current while the grid is drawn with the mountains and ocean depths shown and
// Shift and Ctrl held, shows a photograph in place of the grid.
constexpr const char* kHiddenPictureTrigger = "c:\\windows\\tavolmik.pin";

// 1 when it drew; 0 with the grid bit 0x1000 off or the grid switch 0.
int GlobeGridOverlay(PAVI* frame, uint32_t displayFlags, int gridSwitch);
// 1 when it drew the hidden picture instead of the grid.
int DrawHiddenPicture(PAVI* frame, uint32_t displayFlags);
