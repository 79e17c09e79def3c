// Colours: a COLORREF resolved to a pixel of each kind of surface, the 8-bit screen's system
// palette and its nearest entries, and pixels read back as colours.
#include "platform/gdi/colour.h"

#include <climits>

#include "platform/gdi/screen_surface.h"

namespace plat::gdi {

namespace {

// Turns a COLORREF into a pixel of a 32-bit, mono or 8-bit surface, and a pixel back into a
// colour. On 8-bit surfaces both directions use one shared system palette, and its epoch tells the
// map cached in a palette object when to rebuild. DevicePixel chooses its route by the surface
// format, then by the COLORREF's top byte, and matches colours by squared distance. The table here
// fills the reserved slots of the system palette and supplies the 16 colours of a 4-bit screen.
const PALETTEENTRY kStatic[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

// No square root is taken because callers only compare distances. The largest result is 3 * 255 *
// 255 = 195075, so INT_MAX works as the starting worst in a search.
int Dist(uint32_t a, uint32_t b) {
  int dr = int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF);
  int dg = int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF);
  int db = int(a & 0xFF) - int(b & 0xFF);
  return dr * dr + dg * dg + db * db;
}

}  // namespace

const PALETTEENTRY& StaticColour(int i) { return kStatic[i]; }

SystemPalette& SysPal() {
  static auto& p = *new SystemPalette();  // never destroyed: see platform/layer.h
  return p;
}

void ResetSystemPalette() {
  SystemPalette& p = SysPal();
  p.use = SYSPAL_STATIC;
  p.foreground = nullptr;
  for (int i = 0; i < 256; ++i) {
    if (IsStaticSlot(i)) {
      // Slots 246 to 255 take table entries 10 to 19: slot 246 reads entry 10, slot 255 entry 19.
      p.e[i] = kStatic[i < 10 ? i : i - 236];
      p.state[i] = SlotState::Static;
    } else {
      p.e[i] = PALETTEENTRY{0, 0, 0, 0};
      p.state[i] = SlotState::Free;
    }
  }
  // Makes maps built by PaletteMap stale, since they were matched against the former entries.
  ++p.epoch;
}

uint8_t NearestSystemIndex(uint32_t xrgb, bool statics_only) {
  SystemPalette& p = SysPal();
  int best = 0, best_d = INT_MAX;
  for (int i = 0; i < 256; ++i) {
    // A free slot holds only filler, and its black would otherwise win matches for dark colours.
    if (statics_only ? !IsStaticSlot(i) : p.state[i] == SlotState::Free) continue;
    int d = Dist(xrgb, Xrgb(p.e[i]));
    // The strict comparison gives a tie to the lowest slot.
    if (d < best_d) {
      best_d = d;
      best = i;
      if (d == 0) break;
    }
  }
  return static_cast<uint8_t>(best);
}

int NearestEntry(const std::vector<PALETTEENTRY>& entries, uint32_t xrgb) {
  int best = 0, best_d = INT_MAX;
  for (size_t i = 0; i < entries.size(); ++i) {
    int d = Dist(xrgb, Xrgb(entries[i]));
    if (d < best_d) {
      best_d = d;
      best = static_cast<int>(i);
      if (d == 0) break;
    }
  }
  return best;
}

const std::vector<uint8_t>& PaletteMap(PaletteObj& pal) {
  SystemPalette& sp = SysPal();
  // Rebuilds on a new system epoch or a new entry count. A colour edited in place changes neither.
  if (pal.map_epoch == sp.epoch && pal.map.size() == pal.entries.size()) return pal.map;
  pal.map.resize(pal.entries.size());
  if (pal.stock) {
    // The default palette is the static colours themselves.
    for (size_t i = 0; i < pal.entries.size(); ++i) pal.map[i] = static_cast<uint8_t>(i < 10 ? i : i + 236);
  } else {
    for (size_t i = 0; i < pal.entries.size(); ++i) {
      const PALETTEENTRY& e = pal.entries[i];
      // An explicit entry names a system slot, not a colour. Red is the low byte of the number and
      // green the high one, and the cast keeps the low byte, so red 5 gives slot 5.
      pal.map[i] = (e.peFlags & PC_EXPLICIT) ? static_cast<uint8_t>(e.peRed | (e.peGreen << 8))
                                             : NearestSystemIndex(Xrgb(e), false);
    }
  }
  pal.map_epoch = sp.epoch;
  return pal.map;
}

PaletteObj& DCPalette(DCObj& dc) { return *dc.st.palette_obj; }

uint32_t MonoFromXrgb(uint32_t x) {
  int r = (x >> 16) & 0xFF, g = (x >> 8) & 0xFF, b = x & 0xFF;
  // The weights add up to 100, so the result stays in 0 to 255. Pure green gives 150 and turns
  // white; pure red gives 76 and turns black.
  return (r * 30 + g * 59 + b * 11) / 100 >= 128 ? 1u : 0u;
}

uint32_t ResolveRgb(DCObj& dc, COLORREF c) {
  // A top byte of 1 marks PALETTEINDEX, with the index in the low word. An index past the end
  // falls back to entry 0.
  if ((c >> 24) == 1) {
    const auto& e = DCPalette(dc).entries;
    size_t i = c & 0xFFFF;
    return e.empty() ? 0 : Xrgb(e[i < e.size() ? i : 0]);
  }
  return Xrgb(c & 0xFFFFFF);
}

uint32_t DevicePixel(DCObj& dc, COLORREF c) {
  switch (dc.surf->fmt) {
    case PixFmt::Rgb32: return ResolveRgb(dc, c);
    case PixFmt::Mono: return MonoFromXrgb(ResolveRgb(dc, c));
    case PixFmt::Index8: break;
  }
  PaletteObj& pal = DCPalette(dc);
  unsigned flags = c >> 24;
  if (flags == 1) {
    const auto& map = PaletteMap(pal);
    size_t i = c & 0xFFFF;
    return map.empty() ? 0 : map[i < map.size() ? i : 0];
  }
  // PALETTERGB is matched within the DC's own palette first and then mapped, so the pixel stands
  // for a colour that palette holds. With the stock palette the static search below does the job.
  if (flags == 2 && !pal.stock) {
    const auto& map = PaletteMap(pal);
    return map[NearestEntry(pal.entries, Xrgb(c & 0xFFFFFF))];
  }
  // Plain RGB looks at static slots alone, so its pixel does not depend on what palettes have put
  // in the other slots.
  return NearestSystemIndex(Xrgb(c & 0xFFFFFF), true);
}

namespace {
int g_true_colour_bits = 32;
}

void SetTrueColourBits(int bits) { g_true_colour_bits = bits; }
int TrueColourBits() { return g_true_colour_bits; }

uint32_t NearestOfSixteenColours(uint32_t xrgb) {
  // Built once, on the first call. Positions shift after the gap: static colour 12 sits at index
  // 8.
  static const std::vector<PALETTEENTRY> sixteen = [] {
    std::vector<PALETTEENTRY> colours;
    for (int i = 0; i < 20; ++i)
      if (i < 8 || i >= 12) colours.push_back(StaticColour(i));
    return colours;
  }();
  return Xrgb(sixteen[static_cast<size_t>(NearestEntry(sixteen, xrgb))]);
}

// True-colour surfaces keep 8 bits a channel; what is read from them (GetPixel, GetDIBits, what
// the screen shows) is what a display of the screen's depth would hold.
uint32_t PixelXrgb(PixFmt fmt, uint32_t px) {
  switch (fmt) {
    case PixFmt::Rgb32: return QuantizeXrgb(px & 0xFFFFFF, g_true_colour_bits);
    case PixFmt::Index8: return Xrgb(SysPal().e[px & 0xFF]);
    case PixFmt::Mono: return px ? 0xFFFFFF : 0;
  }
  return 0;
}

COLORREF PixelColour(const DCObj& dc, uint32_t px) { return FromXrgb(PixelXrgb(dc.surf->fmt, px)); }

}  // namespace plat::gdi
