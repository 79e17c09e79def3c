// Logical palettes and their realisation in the 8-bit screen's system palette.
#include <cstring>

#include "platform/gdi/colour.h"
#include "platform/gdi/screen.h"
#include "platform/gdi/screen_surface.h"

using namespace plat::gdi;

namespace {

// Gate for the code that takes, recolours or reports system palette slots: at any other depth
// those calls change no slot and return early.
bool PaletteScreen() { return ScreenBitsPixel() == 8; }

// Marks the slots the current use reserves and frees the rest.
void ApplyStaticUse(SystemPalette& sp) {
  for (int i = 0; i < 256; ++i) {
    // Under SYSPAL_STATIC the IsStaticSlot slots are kept, under SYSPAL_NOSTATIC just 0 and 255,
    // and under any other use none.
    bool fixed = sp.use == SYSPAL_STATIC ? IsStaticSlot(i) : sp.use == SYSPAL_NOSTATIC ? (i == 0 || i == 255) : false;
    // Only the state changes here. The colours in sp.e stay, which lets Realize see that a freed
    // slot already holds the colour it wants.
    sp.state[i] = fixed ? SlotState::Static : SlotState::Free;
  }
}

// Places a logical palette in the system palette. Foreground realisation first frees every
// slot that is not static; both then match what they can and take free slots for the rest.
UINT Realize(PaletteObj& pal, bool foreground, HWND realizer) {
  SystemPalette& sp = SysPal();
  // A background realisation skips this, so it can take only slots that are still free and never
  // displaces those in use.
  if (foreground) ApplyStaticUse(sp);
  bool changed = false;
  UINT placed = 0;
  pal.map.assign(pal.entries.size(), 0);
  // The scan for free slots only moves forward. Nothing in the loop frees a slot, so the ones
  // already passed need no second look.
  int next_free = 0;
  for (size_t i = 0; i < pal.entries.size(); ++i) {
    const PALETTEENTRY& e = pal.entries[i];
    if (e.peFlags & PC_EXPLICIT) {
      // An explicit entry names a system slot instead of a colour, so it takes none: peRed 7 with
      // peGreen 0 maps to slot 7.
      pal.map[i] = static_cast<uint8_t>(e.peRed | (e.peGreen << 8));
      continue;
    }
    uint32_t want = Xrgb(e);
    // Entries that may share look for an equal colour first. Two equal plain entries therefore end
    // on one slot, the second finding the slot the first has just marked Used. Reserved and
    // PC_NOCOLLAPSE entries go straight on to a slot of their own.
    if (!(e.peFlags & (PC_RESERVED | PC_NOCOLLAPSE))) {
      int hit = -1;
      for (int s = 0; s < 256 && hit < 0; ++s) {
        // Reserved slots are left out because AnimatePalette can recolour them, and Free ones
        // because a later entry may still take them.
        if ((sp.state[s] == SlotState::Static || sp.state[s] == SlotState::Used) && Xrgb(sp.e[s]) == want) hit = s;
      }
      if (hit >= 0) {
        pal.map[i] = static_cast<uint8_t>(hit);
        continue;
      }
    }
    while (next_free < 256 && sp.state[next_free] != SlotState::Free) ++next_free;
    if (next_free < 256) {
      // Only a slot that takes a new colour counts: realising a palette that is in place already
      // answers 0, which tells its window that nothing needs painting again.
      if (Xrgb(sp.e[next_free]) != want) {
        changed = true;
        ++placed;
      }
      sp.e[next_free] = PALETTEENTRY{e.peRed, e.peGreen, e.peBlue, 0};
      // The Reserved state is what later lets AnimatePalette write to this slot.
      sp.state[next_free] = (e.peFlags & PC_RESERVED) ? SlotState::Reserved : SlotState::Used;
      pal.map[i] = static_cast<uint8_t>(next_free);
      continue;
    }
    // With no free slot left, the entry borrows the closest colour and owns nothing. It does not
    // add to the returned count.
    pal.map[i] = NearestSystemIndex(want, false);
  }
  if (changed) SystemPaletteChanged(realizer);
  // The epoch is read after SystemPaletteChanged, so the map is stamped with whatever value that
  // call leaves behind.
  pal.map_epoch = sp.epoch;
  return placed;
}

}  // namespace

HPALETTE WINAPI CreatePalette(const LOGPALETTE* lp) {
  if (!lp || lp->palVersion != 0x300 || lp->palNumEntries == 0 || lp->palNumEntries > 1024) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto p = std::make_shared<PaletteObj>();
  // The entries are copied, so the caller keeps ownership of the LOGPALETTE and may free it after
  // the call.
  p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
  return static_cast<HPALETTE>(AddObject(p));
}

HPALETTE WINAPI SelectPalette(HDC dc, HPALETTE palette, BOOL force_background) {
  DCObj* d = PeekDC(dc);
  auto p = Find<PaletteObj>(palette, OBJ_PAL);
  if (!d || !p) {
    SetError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  HPALETTE old = d->st.palette;
  d->st.palette = palette;
  // The DC shares ownership of the object as well as noting its handle. Selecting changes no slot;
  // that waits for RealizePalette.
  d->st.palette_obj = std::move(p);
  d->st.palette_background = force_background != FALSE;
  return old;
}

UINT WINAPI RealizePalette(HDC dc) {
  DCObj* d = PeekDC(dc);
  if (!d) {
    SetError(ERROR_INVALID_HANDLE);
    return GDI_ERROR;
  }
  PaletteObj& pal = DCPalette(*d);
  // A stock palette is never placed in the system palette, so there are no changed slots to count.
  if (!PaletteScreen() || pal.stock) return 0;
  bool on_screen = d->type == DCType::Window || d->type == DCType::Display;
  if (!on_screen) {
    // Off-screen DCs take no system slots and never become the foreground palette.
    PaletteMap(pal);
    return 0;
  }
  UINT n = Realize(pal, !d->st.palette_background, WindowOfDC(dc));
  if (!d->st.palette_background) SysPal().foreground = d->st.palette;
  return n;
}

BOOL WINAPI AnimatePalette(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
  PaletteObj* p = PeekPalette(palette);
  if (!p || !entries) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  SystemPalette& sp = SysPal();
  // The map may be indexed only if it was built against the current system palette and covers
  // every entry. Otherwise just the logical colours change, and a later realisation picks them up.
  bool mapped = PaletteScreen() && p->map_epoch == sp.epoch && p->map.size() == p->entries.size();
  bool shown = false;
  for (UINT k = 0; k < count && start + k < p->entries.size(); ++k) {
    PALETTEENTRY& e = p->entries[start + k];
    if (!(e.peFlags & PC_RESERVED)) continue;  // only reserved entries animate
    // The entry's own flags are kept and those passed in are ignored, so it stays reserved and can
    // be animated again.
    e = PALETTEENTRY{entries[k].peRed, entries[k].peGreen, entries[k].peBlue, e.peFlags};
    if (mapped) {
      int s = p->map[start + k];
      // A reserved entry that found no free slot was mapped to a nearest match. If that slot is
      // Static or Used, other entries may rely on its colour, so it is not touched.
      if (sp.state[s] == SlotState::Reserved) {
        sp.e[s] = PALETTEENTRY{e.peRed, e.peGreen, e.peBlue, 0};
        shown = true;
      }
    }
  }
  // The surface is touched once after the loop, and only when some slot really took a new colour.
  if (shown) {
    if (auto scr = plat::gdi::ScreenSurfacePtr()) scr->TouchAll();
  }
  return TRUE;
}

UINT WINAPI GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY out) {
  PaletteObj* p = PeekPalette(palette);
  if (!p) {
    SetError(ERROR_INVALID_HANDLE);
    return 0;
  }
  UINT n = static_cast<UINT>(p->entries.size());
  // A null buffer asks for the number of entries, whatever start and count are.
  if (!out) return n;
  if (start >= n) return 0;
  // start is below n here, so the subtraction can't wrap. With n 16, start 10 and count 20, k is
  // 6.
  UINT k = count < n - start ? count : n - start;
  std::memcpy(out, p->entries.data() + start, k * sizeof(PALETTEENTRY));
  return k;
}

UINT WINAPI SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
  PaletteObj* p = PeekPalette(palette);
  if (!p || p->stock || !entries) {
    SetError(ERROR_INVALID_HANDLE);
    return 0;
  }
  UINT n = static_cast<UINT>(p->entries.size());
  if (start >= n) return 0;
  UINT k = count < n - start ? count : n - start;
  std::memcpy(p->entries.data() + start, entries, k * sizeof(PALETTEENTRY));
  // The map was worked out from the old colours, so its stamp goes back to the initial 0 to mark
  // it stale.
  p->map_epoch = 0;
  return k;
}

BOOL WINAPI ResizePalette(HPALETTE palette, UINT count) {
  PaletteObj* p = PeekPalette(palette);
  if (!p || p->stock || count == 0 || count > 1024) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Growing adds black entries without flags; shrinking drops entries from the end.
  p->entries.resize(count, PALETTEENTRY{0, 0, 0, 0});
  p->map_epoch = 0;
  return TRUE;
}

UINT WINAPI GetNearestPaletteIndex(HPALETTE palette, COLORREF colour) {
  PaletteObj* p = PeekPalette(palette);
  if (!p || p->entries.empty()) {
    SetError(ERROR_INVALID_HANDLE);
    return CLR_INVALID;
  }
  // A high byte of 1 marks a palette index rather than a colour: 0x01000005 asks for entry 5, and
  // gives CLR_INVALID if the palette has five entries or fewer.
  if ((colour >> 24) == 1) {
    UINT i = colour & 0xFFFF;
    return i < p->entries.size() ? i : CLR_INVALID;
  }
  return static_cast<UINT>(NearestEntry(p->entries, Xrgb(colour & 0xFFFFFF)));
}

COLORREF WINAPI GetNearestColor(HDC dc, COLORREF colour) {
  DCObj* d = PeekDC(dc);
  if (!d) {
    SetError(ERROR_INVALID_HANDLE);
    return CLR_INVALID;
  }
  // The answer is found by a round trip: the colour becomes the pixel this DC would draw, and that
  // pixel is read back as a colour.
  return PixelColour(*d, DevicePixel(*d, colour));
}

UINT WINAPI GetSystemPaletteEntries(HDC dc, UINT start, UINT count, LPPALETTEENTRY out) {
  if (!PeekDC(dc)) {
    SetError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (!PaletteScreen()) return 0;
  if (!out) return 256;
  if (start >= 256) return 0;
  UINT k = count < 256 - start ? count : 256 - start;
  const SystemPalette& sp = SysPal();
  for (UINT i = 0; i < k; ++i) out[i] = PALETTEENTRY{sp.e[start + i].peRed, sp.e[start + i].peGreen, sp.e[start + i].peBlue, 0};
  return k;
}

UINT WINAPI SetSystemPaletteUse(HDC dc, UINT use) {
  if (!PeekDC(dc)) {
    SetError(ERROR_INVALID_HANDLE);
    return SYSPAL_ERROR;
  }
  if (!PaletteScreen() || use < SYSPAL_STATIC || use > SYSPAL_NOSTATIC256) return SYSPAL_ERROR;
  SystemPalette& sp = SysPal();
  UINT old = sp.use;
  // Setting the same use again must not disturb the slot states.
  if (old == use) return old;
  sp.use = use;
  bool changed = false;
  if (use == SYSPAL_STATIC) {
    // The static colours come back.
    for (int i = 0; i < 256; ++i) {
      if (!IsStaticSlot(i)) continue;
      // The static colours sit at both ends of the palette but in one table: slots 0 to 9 use
      // entries 0 to 9, and slot 246 uses entry 10.
      const PALETTEENTRY& s = StaticColour(i < 10 ? i : i - 236);
      // Compared before the overwrite, so that windows are told only if a colour really differs.
      if (Xrgb(sp.e[i]) != Xrgb(s)) changed = true;
      sp.e[i] = s;
    }
  }
  // Free slots keep their colours until the next foreground realisation takes them.
  for (int i = 0; i < 256; ++i) {
    bool fixed = use == SYSPAL_STATIC ? IsStaticSlot(i) : use == SYSPAL_NOSTATIC ? (i == 0 || i == 255) : false;
    if (fixed) sp.state[i] = SlotState::Static;
    else if (sp.state[i] == SlotState::Static) sp.state[i] = SlotState::Free;
  }
  if (changed) SystemPaletteChanged(nullptr);
  return old;
}

UINT WINAPI GetSystemPaletteUse(HDC dc) {
  if (!PeekDC(dc)) return SYSPAL_ERROR;
  return PaletteScreen() ? SysPal().use : SYSPAL_ERROR;
}

UINT WINAPI GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* out) {
  // No DC here holds a DIB section, so there is never a colour table to give.
  SetError(ERROR_INVALID_PARAMETER);
  return 0;
}
