// Colours on each kind of surface, and the system palette of the 8-bit screen.
#pragma once

#include <array>
#include <cstdint>

#include "platform/gdi/dc.h"

namespace plat::gdi {

enum class SlotState : uint8_t { Static, Free, Used, Reserved };

struct SystemPalette {
  std::array<PALETTEENTRY, 256> e{};
  std::array<SlotState, 256> state{};
  UINT use = SYSPAL_STATIC;
  uint64_t epoch = 1;              // changes whenever an entry changes
  HPALETTE foreground = nullptr;   // the palette last realised in the foreground
};

SystemPalette& SysPal();
void ResetSystemPalette();
// The 20 colours the platform reserves: 0-9 and 246-255.
const PALETTEENTRY& StaticColour(int i);  // i in 0..19
inline bool IsStaticSlot(int i) { return i < 10 || i >= 246; }

inline uint32_t Xrgb(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
inline COLORREF FromXrgb(uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }
inline uint32_t Xrgb(const PALETTEENTRY& e) { return (uint32_t(e.peRed) << 16) | (uint32_t(e.peGreen) << 8) | e.peBlue; }

// The colours a true-colour screen of 15 (5-5-5), 16 (5-6-5) or 24 and 32 bits shows: each
// channel cut to its bits, as a 16-bit display answers GetPixel (white reads RGB(248, 252, 248)).
// A 4-bit screen shows the nearest of its 16 fixed colours (the static colours but the four in
// the middle of the 20).
void SetTrueColourBits(int bits);
int TrueColourBits();
uint32_t NearestOfSixteenColours(uint32_t xrgb);
inline uint32_t QuantizeXrgb(uint32_t x, int bits) {
  if (bits == 16) return x & 0xF8FCF8;
  if (bits == 15) return x & 0xF8F8F8;
  if (bits == 4) return NearestOfSixteenColours(x);
  return x;
}

// Nearest system-palette index: among the static slots only, or among every slot in use.
uint8_t NearestSystemIndex(uint32_t xrgb, bool statics_only);
int NearestEntry(const std::vector<PALETTEENTRY>& entries, uint32_t xrgb);

// The palette selected into a DC, mapped to the system palette when the screen has one.
const std::vector<uint8_t>& PaletteMap(PaletteObj& pal);
PaletteObj& DCPalette(DCObj& dc);

// A COLORREF (RGB, PALETTEINDEX or PALETTERGB) as a pixel of the DC's surface.
uint32_t DevicePixel(DCObj& dc, COLORREF c);
// A COLORREF as the colour it would show (0x00RRGGBB), before matching to a mono surface.
uint32_t ResolveRgb(DCObj& dc, COLORREF c);
// A pixel of the DC's surface as a COLORREF.
COLORREF PixelColour(const DCObj& dc, uint32_t px);
// A pixel of a surface format as 0x00RRGGBB (mono: black or white).
uint32_t PixelXrgb(PixFmt fmt, uint32_t px);
uint32_t MonoFromXrgb(uint32_t xrgb);

// Called when system-palette entries change: the screen shows new colours and windows hear of it.
void SystemPaletteChanged(HWND realizer);

}  // namespace plat::gdi
