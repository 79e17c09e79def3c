// GDI objects and the handle table. Every handle the GDI gives out is an entry here, looked up
// and type-checked on every call; stale handles are never reused, so they fail cleanly.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/kernel.h"  // the ERROR_ codes SetError takes

namespace plat::gdi {

struct Object {
  explicit Object(int k) : kind(k) {}
  virtual ~Object() = default;
  int kind;            // OBJ_* value
  bool stock = false;  // stock objects survive DeleteObject
};

struct PenObj : Object {
  PenObj() : Object(OBJ_PEN) {}
  LOGPEN lp{};
};

struct BrushObj : Object {
  BrushObj() : Object(OBJ_BRUSH) {}
  LOGBRUSH lb{};
  // BS_PATTERN / BS_DIBPATTERN: the pattern's pixels, copied when the brush is made. A mono
  // pattern takes the DC's text and background colours; a DIB pattern holds 0x00RRGGBB.
  std::shared_ptr<Surface> pattern;
  int sys_colour = -1;  // a system colour brush (GetSysColorBrush): COLOR_* index
};

struct BitmapObj : Object {
  BitmapObj() : Object(OBJ_BITMAP) {}
  std::shared_ptr<Surface> surf;
  HDC selected_in = nullptr;
  SIZE dimension{0, 0};
  int bits_pixel = 1;  // as GetObject reports it
};

struct RegionObj : Object {
  RegionObj() : Object(OBJ_REGION) {}
  Region rgn;
};

struct PaletteObj : Object {
  PaletteObj() : Object(OBJ_PAL) {}
  std::vector<PALETTEENTRY> entries;
  // Logical index -> system-palette index, valid while map_epoch matches the system palette.
  std::vector<uint8_t> map;
  uint64_t map_epoch = 0;
};

struct FontFace;  // a loaded face at a size (font.cpp)

struct FontObj : Object {
  FontObj() : Object(OBJ_FONT) {}
  LOGFONT lf{};
  std::shared_ptr<FontFace> face;  // resolved on first use
};

// The handle table.
HGDIOBJ AddObject(std::shared_ptr<Object> obj);
std::shared_ptr<Object> FindObject(HGDIOBJ h);
Object* PeekObject(HGDIOBJ h);
void RemoveObject(HGDIOBJ h);

template <typename T>
T* Peek(HGDIOBJ h, int kind) {
  Object* o = PeekObject(h);
  return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}
template <typename T>
std::shared_ptr<T> Find(HGDIOBJ h, int kind) {
  auto o = FindObject(h);
  return o && o->kind == kind ? std::static_pointer_cast<T>(o) : nullptr;
}

inline BitmapObj* PeekBitmap(HGDIOBJ h) { return Peek<BitmapObj>(h, OBJ_BITMAP); }
inline RegionObj* PeekRegion(HGDIOBJ h) { return Peek<RegionObj>(h, OBJ_REGION); }
inline PaletteObj* PeekPalette(HGDIOBJ h) { return Peek<PaletteObj>(h, OBJ_PAL); }

// Stock objects, made on first use.
HGDIOBJ Stock(int which);
HBITMAP StockBitmap();  // the 1 x 1 monochrome bitmap of a fresh memory DC

// Sets the kernel's last error.
void SetError(DWORD code);

// Builds a bitmap object of a given format.
HBITMAP NewBitmap(int width, int height, PixFmt fmt);

}  // namespace plat::gdi
