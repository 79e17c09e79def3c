// The screen image, window DCs on it, and presenting it through the backend.
#include "platform/gdi/screen.h"

#include <vector>

#include "platform/backend/backend.h"
#include "platform/gdi/colour.h"
#include "platform/gdi/screen_surface.h"
#include "platform/png.h"

namespace plat::gdi {

namespace {

// The screen image and how it is presented. ShutdownScreen resets it with one assignment; the
// palette hook is the layer's to set and clear, and stays out of that reset.
struct ScreenState {
  // Null until InitScreen succeeds and again after ShutdownScreen; the functions below test it to
  // learn whether there is a screen.
  std::shared_ptr<Surface> screen;
  std::vector<uint32_t> xrgb;  // the 8-, 15- and 16-bit screens converted for presenting
  int depth = 32;              // 8, 15, 16, 24 or 32
};

ScreenState& Scr() {
  static auto& state = *new ScreenState();  // never destroyed: see platform/layer.h
  return state;
}

PaletteChangedHook& Hook() {
  static PaletteChangedHook hook = nullptr;
  return hook;
}

// `out` is addressed from the screen's origin, not from the rectangle's corner, so it must have
// room for the whole image even when few rows are converted. `pitch` counts pixels, and pixels
// outside the rectangle keep what they held.
void ConvertRows(const Surface& s, uint32_t* out, int x0, int y0, int x1, int y1, int pitch) {
  uint32_t lut[256];
  const SystemPalette& sp = SysPal();
  for (int i = 0; i < 256; ++i) lut[i] = Xrgb(sp.e[i]);
  for (int y = y0; y < y1; ++y) {
    const uint8_t* src = s.Row8(y);
    uint32_t* dst = out + static_cast<size_t>(y) * pitch;
    for (int x = x0; x < x1; ++x) dst[x] = lut[src[x]];
  }
}

}  // namespace

std::shared_ptr<Surface> ScreenSurfacePtr() { return Scr().screen; }

// Index8 is used for the 8-bit screen alone. A 4-, 15- or 16-bit screen is still stored as Rgb32,
// and its colours are reduced only when pixels are presented or read back.
PixFmt DeviceFormat() { return Scr().screen && Scr().screen->fmt == PixFmt::Index8 ? PixFmt::Index8 : PixFmt::Rgb32; }

bool InitScreen(int width, int height, int bpp) {
  bool depth_ok = bpp == 4 || bpp == 8 || bpp == 15 || bpp == 16 || bpp == 24 || bpp == 32;
  // A refused size or depth returns before anything is changed, so a screen that already exists
  // stays as it was.
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || !depth_ok) return false;
  Scr().screen = std::make_shared<Surface>(width, height, bpp == 8 ? PixFmt::Index8 : PixFmt::Rgb32);
  // Has to be set before TouchAll, because Touch records a dirty rectangle only for a surface
  // marked as the screen.
  Scr().screen->is_screen = true;
  Scr().screen->TouchAll();
  ResetSystemPalette();
  Scr().depth = bpp;
  SetTrueColourBits(bpp == 8 ? 32 : bpp);
  // The 8-bit screen and the 4-, 15- and 16-bit ones are converted for presenting.
  bool converted = bpp == 4 || bpp == 8 || bpp == 15 || bpp == 16;
  // FlushScreen takes a non-empty buffer as the sign that an Rgb32 screen needs converting, so it
  // must stay empty for 24 and 32 bits, which are presented straight from the surface.
  Scr().xrgb.assign(converted ? static_cast<size_t>(width) * height : 0, 0);
  return true;
}

void ShutdownScreen() {
  Scr() = ScreenState{};
  SetTrueColourBits(32);
}

int ScreenWidth() { return Scr().screen ? Scr().screen->w : 0; }
int ScreenHeight() { return Scr().screen ? Scr().screen->h : 0; }
// A 5-5-5 screen counts its unused bit, as the platform reports it.
int ScreenBitsPixel() { return !Scr().screen ? 32 : Scr().depth == 15 ? 16 : Scr().depth; }
int ScreenColourBits() { return !Scr().screen ? 32 : Scr().depth; }

HDC CreateWindowDC(HWND owner, int origin_x, int origin_y, HRGN vis_rgn) {
  if (!Scr().screen) return nullptr;
  HDC h = NewDC(DCType::Window, Scr().screen);
  SetWindowDCVisible(h, origin_x, origin_y, vis_rgn);
  PeekDC(h)->owner = owner;
  return h;
}

void SetWindowDCVisible(HDC dc, int origin_x, int origin_y, HRGN vis_rgn) {
  DCObj* d = PeekDC(dc);
  if (!d || d->type != DCType::Window) return;
  d->org_x = origin_x;
  d->org_y = origin_y;
  if (RegionObj* r = PeekRegion(vis_rgn)) {
    d->vis = r->rgn;
  } else {
    d->vis.reset();  // no region given: the whole screen
  }
  // Done last, once the origin and the visible region are both in place, so that clipping worked
  // out for the old ones is not used again.
  InvalidateClip(*d);
}

HWND WindowOfDC(HDC dc) {
  DCObj* d = PeekDC(dc);
  return d && d->type == DCType::Window ? d->owner : nullptr;
}

BOOL DeleteWindowDC(HDC dc) {
  DCObj* d = PeekDC(dc);
  // Only window DCs are removed here; a handle of another type is left alone and reported as
  // FALSE.
  if (!d || d->type != DCType::Window) return FALSE;
  RemoveObject(dc);
  return TRUE;
}

void FlushScreen() {
  if (!Scr().screen) return;
  Surface& s = *Scr().screen;
  RECT r = s.dirty;
  if (r.left >= r.right || r.top >= r.bottom) return;
  // Cleared before the pixels go out, so a later drawing starts a new rectangle. With no present
  // function in the backend the change is dropped all the same.
  s.dirty = RECT{0, 0, 0, 0};
  const uint32_t* pixels = nullptr;
  int pitch = s.w;  // in pixels
  if (s.fmt == PixFmt::Index8) {
    // Only the dirty part is converted; the rest of the buffer still holds the result of earlier
    // flushes.
    ConvertRows(s, Scr().xrgb.data(), r.left, r.top, r.right, r.bottom, s.w);
    pixels = Scr().xrgb.data();
  } else if (!Scr().xrgb.empty()) {
    for (int y = r.top; y < r.bottom; ++y) {
      const uint32_t* src = s.Row32(y);
      uint32_t* dst = Scr().xrgb.data() + static_cast<size_t>(y) * s.w;
      for (int x = r.left; x < r.right; ++x) dst[x] = QuantizeXrgb(src[x] & 0xFFFFFF, Scr().depth);
    }
    pixels = Scr().xrgb.data();
  } else {
    pixels = s.Row32(0);
    // Rows are padded to 64 bytes, so the pitch can exceed the width: 100 pixels take 400 bytes,
    // the stride is 448, and the pitch is 112 pixels.
    pitch = static_cast<int>(s.Stride() / 4);
  }
  const auto& be = plat::backend::Current();
  if (be.present) be.present(pixels, pitch, s.w, s.h, r.left, r.top, r.right, r.bottom);
}

// Reads the surface itself rather than the presenting buffer, so it neither needs a flush first
// nor clears the dirty rectangle. `out` must hold width * height pixels without row padding.
void ReadScreen(uint32_t* out) {
  if (!Scr().screen || !out) return;
  const Surface& s = *Scr().screen;
  if (s.fmt == PixFmt::Index8) {
    ConvertRows(s, out, 0, 0, s.w, s.h, s.w);
    return;
  }
  for (int y = 0; y < s.h; ++y) {
    const uint32_t* row = s.Row32(y);
    for (int x = 0; x < s.w; ++x) out[static_cast<size_t>(y) * s.w + x] = QuantizeXrgb(row[x] & 0xFFFFFF, Scr().depth);
  }
}

void SetPaletteChangedHook(PaletteChangedHook hook) { Hook() = hook; }

void SystemPaletteChanged(HWND realizer) {
  ++SysPal().epoch;
  // The stored indexes are unchanged but now stand for other colours, so the whole screen has to
  // be converted again, not just what was drawn since the last flush.
  if (Scr().screen) Scr().screen->TouchAll();
  if (Hook()) Hook()(realizer);
}

bool SaveScreenPng(const std::string& path) {
  FlushScreen();
  const int w = ScreenWidth(), h = ScreenHeight();
  if (w <= 0 || h <= 0) return false;
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  ReadScreen(pixels.data());
  return plat::backend::WritePng(path, pixels.data(), w, w, h);
}

}  // namespace plat::gdi
