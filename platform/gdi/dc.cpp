// Device contexts: their table, what is selected into them, SaveDC/RestoreDC, the mapping
// modes and extents, and the clip every output passes through.
#include "platform/gdi/dc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "platform/gdi/colour.h"
#include "platform/gdi/device.h"
#include "platform/gdi/screen.h"
#include "platform/gdi/screen_surface.h"
#include "platform/gdi/settings.h"
#include "platform/print/printer.h"

namespace plat::gdi {

// Finds the device context behind a handle and reads or changes its selected objects, attributes,
// mapping and clip. ToDevice takes logical points to device points, and adding org_x and org_y
// gives surface points. Two derived values need renewing: UpdateScaled must follow a change of
// extents, and InvalidateClip a change of surface, device origin, visible region or program clip.
// SaveDC copies the whole DCState; RestoreDC puts it back, but sends a memory DC's bitmap through
// SelectBitmapInto, because a bitmap also records which DC holds it.
struct DeviceCaps {
  std::vector<std::pair<int, int>> caps;
};

namespace {

// Used by NewDC when it is given no surface, so dc.surf can be read without a null check. Its 0 by
// 0 bounds leave nothing to draw on.
std::shared_ptr<Surface> g_empty_surface = std::make_shared<Surface>(0, 0, PixFmt::Rgb32);

// Each handle is paired with a shared pointer to its object, which keeps the object's data alive
// while it is selected. Code that changes one must change the other.
void SetDefaults(DCObj& dc) {
  dc.st.pen = static_cast<HPEN>(Stock(BLACK_PEN));
  dc.st.brush = static_cast<HBRUSH>(Stock(WHITE_BRUSH));
  dc.st.font = static_cast<HFONT>(Stock(SYSTEM_FONT));
  dc.st.palette = static_cast<HPALETTE>(Stock(DEFAULT_PALETTE));
  dc.st.pen_obj = Find<PenObj>(dc.st.pen, OBJ_PEN);
  dc.st.brush_obj = Find<BrushObj>(dc.st.brush, OBJ_BRUSH);
  dc.st.font_obj = Find<FontObj>(dc.st.font, OBJ_FONT);
  dc.st.palette_obj = Find<PaletteObj>(dc.st.palette, OBJ_PAL);
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
long Round(double v) { return std::lround(v); }

}  // namespace

DCObj* PeekDC(HDC dc) { return Peek<DCObj>(dc, OBJ_DC); }
DCObj* DC(HDC dc) {
  DCObj* d = PeekDC(dc);
  if (!d) SetError(ERROR_INVALID_HANDLE);
  return d;
}
std::shared_ptr<DCObj> FindDC(HDC dc) { return Find<DCObj>(dc, OBJ_DC); }

HDC NewDC(DCType type, std::shared_ptr<Surface> surf) {
  auto dc = std::make_shared<DCObj>();
  dc->type = type;
  dc->surf = surf ? std::move(surf) : g_empty_surface;
  SetDefaults(*dc);
  return static_cast<HDC>(AddObject(dc));
}

const Region& Clip(DCObj& dc) {
  // The reference returned is to the DC's own cache, so its contents change at the next rebuild.
  if (dc.eff_valid) return dc.eff;
  Region r = Region::FromRect(0, 0, dc.surf->w, dc.surf->h);
  if (dc.vis) r = Region::Combine(r, *dc.vis, RGN_AND);
  if (dc.st.clip) {
    Region c = *dc.st.clip;
    // The program clip is kept in device coordinates, so a copy is shifted to the surface.
    // Shifting the stored one would move it again at each rebuild.
    c.Offset(dc.org_x, dc.org_y);
    r = Region::Combine(r, c, RGN_AND);
  }
  dc.eff = std::move(r);
  dc.eff_valid = true;
  return dc.eff;
}

void UpdateScaled(DCObj& dc) {
  const DCState& s = dc.st;
  // Only equality matters, not size: a 100 by 100 window on a 100 by 100 viewport maps one to one,
  // and the mapping functions can then stay in integers.
  dc.scaled = !(s.wnd_ext.cx == s.vp_ext.cx && s.wnd_ext.cy == s.vp_ext.cy);
}

POINT ToDevice(const DCObj& dc, int x, int y) {
  const DCState& s = dc.st;
  if (!dc.scaled) return POINT{x - s.wnd_org.x + s.vp_org.x, y - s.wnd_org.y + s.vp_org.y};
  // Doubles keep the product from overflowing 32 bits. With window extent 254 and viewport extent
  // 96, logical 254 gives 254 * 96 / 254 = 96.
  double dx = (double(x) - s.wnd_org.x) * s.vp_ext.cx / s.wnd_ext.cx + s.vp_org.x;
  double dy = (double(y) - s.wnd_org.y) * s.vp_ext.cy / s.wnd_ext.cy + s.vp_org.y;
  return POINT{static_cast<LONG>(Round(dx)), static_cast<LONG>(Round(dy))};
}

// Swaps the extents and origins of ToDevice. Rounding can lose the round trip: at 254 units to 96
// pixels, logical 1 becomes device 0, which comes back as 0.
POINT ToLogical(const DCObj& dc, int x, int y) {
  const DCState& s = dc.st;
  if (!dc.scaled) return POINT{x - s.vp_org.x + s.wnd_org.x, y - s.vp_org.y + s.wnd_org.y};
  double lx = (double(x) - s.vp_org.x) * s.wnd_ext.cx / s.vp_ext.cx + s.wnd_org.x;
  double ly = (double(y) - s.vp_org.y) * s.wnd_ext.cy / s.vp_ext.cy + s.wnd_org.y;
  return POINT{static_cast<LONG>(Round(lx)), static_cast<LONG>(Round(ly))};
}

// Scales a distance, so the origins take no part. The sign of the extents is kept, and callers
// that need a size must allow for a negative result.
int ScaleX(const DCObj& dc, int dx) {
  if (!dc.scaled) return dx;
  return static_cast<int>(Round(double(dx) * dc.st.vp_ext.cx / dc.st.wnd_ext.cx));
}

int ScaleY(const DCObj& dc, int dy) {
  if (!dc.scaled) return dy;
  return static_cast<int>(Round(double(dy) * dc.st.vp_ext.cy / dc.st.wnd_ext.cy));
}

RECT ToSurfaceRect(const DCObj& dc, int left, int top, int right, int bottom) {
  POINT a = ToDevice(dc, left, top), b = ToDevice(dc, right, bottom);
  // Extents of opposite sign flip an axis, so the mapped corners are sorted before use.
  RECT r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  r.left += dc.org_x;
  r.right += dc.org_x;
  r.top += dc.org_y;
  r.bottom += dc.org_y;
  return r;
}

bool SelectBitmapInto(DCObj& dc, HDC handle, HBITMAP bitmap) {
  BitmapObj* bm = PeekBitmap(bitmap);
  if (!bm || dc.type != DCType::Memory) return false;
  // A bitmap that is not stock can be held by one DC at a time. Selecting it again into its
  // present holder is allowed.
  if (!bm->stock && bm->selected_in && bm->selected_in != handle) return false;
  // The former bitmap is released only if this DC is its recorded holder. The test against bm
  // keeps a reselection from clearing its own mark.
  if (BitmapObj* old = PeekBitmap(dc.st.bitmap); old && old != bm && old->selected_in == handle) {
    old->selected_in = nullptr;
  }
  if (!bm->stock) bm->selected_in = handle;
  dc.st.bitmap = bitmap;
  dc.surf = bm->surf;
  // The cached clip includes the surface bounds, and the new bitmap may differ in size.
  InvalidateClip(dc);
  return true;
}

HDC CreateDeviceDC(std::shared_ptr<Surface> surf, std::vector<std::pair<int, int>> caps) {
  HDC h = NewDC(DCType::Info, std::move(surf));
  // GetDeviceCaps looks in these pairs before it answers for the screen, and FixedExtents takes
  // its resolution from them.
  PeekDC(h)->caps = std::make_shared<DeviceCaps>(DeviceCaps{std::move(caps)});
  return h;
}

std::shared_ptr<Surface> SurfaceOfDC(HDC dc) {
  DCObj* d = PeekDC(dc);
  return d ? d->surf : nullptr;
}

void AttachDevice(HDC dc, std::shared_ptr<DeviceLink> link, bool printer) {
  if (DCObj* d = PeekDC(dc)) {
    d->device = std::move(link);
    d->printer = printer;
  }
}

std::shared_ptr<DeviceLink> DeviceOf(HDC dc) {
  DCObj* d = PeekDC(dc);
  return d ? d->device : nullptr;
}

}  // namespace plat::gdi

using namespace plat::gdi;

// ---- creation ------------------------------------------------------------------------------------

HDC WINAPI CreateCompatibleDC(HDC dc) {
  // A null handle is accepted. A given DC is only checked for existence; nothing is copied from
  // it, and the new DC starts on the stock bitmap.
  if (dc && !DC(dc)) return nullptr;
  HDC h = NewDC(DCType::Memory, nullptr);
  DCObj* d = PeekDC(h);
  SelectBitmapInto(*d, h, StockBitmap());
  return h;
}

HDC WINAPI CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init_data) {
  // The device name counts only when the driver is null, and case is ignored. Any other
  // combination goes to the printer side.
  bool display = (driver && strcasecmp(driver, "DISPLAY") == 0) || (!driver && device && strcasecmp(device, "DISPLAY") == 0);
  if (!display) return plat::print::CreatePrinterDC(driver, device, output, static_cast<const DEVMODE*>(init_data), false);
  auto s = ScreenSurfacePtr();
  if (!s) {
    SetError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return NewDC(DCType::Display, s);
}

HDC WINAPI CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init_data) {
  bool display = (driver && strcasecmp(driver, "DISPLAY") == 0) || (!driver && device && strcasecmp(device, "DISPLAY") == 0);
  if (!display) return plat::print::CreatePrinterDC(driver, device, output, static_cast<const DEVMODE*>(init_data), true);
  // For the screen, an information context is an ordinary display DC.
  return CreateDC(driver, device, output, init_data);
}

BOOL WINAPI DeleteDC(HDC dc) {
  DCObj* d = DC(dc);
  if (!d || d->type == DCType::Window) return FALSE;
  // The copied shared pointer keeps the link alive during the call, even if the DC that held it
  // goes away.
  if (auto link = d->device; link && !link->BeforeDelete(dc)) return TRUE;  // the device deletes it later
  // BeforeDelete may have removed the DC, which would leave the earlier pointer dangling, so the
  // handle is looked up again. A DC already gone counts as success.
  d = PeekDC(dc);
  if (!d) return TRUE;
  if (BitmapObj* bm = PeekBitmap(d->st.bitmap); bm && bm->selected_in == dc) bm->selected_in = nullptr;
  // Saved levels can name other bitmaps than the current one. The holder test leaves alone those
  // that now belong to another DC.
  for (DCState& s : d->saves) {
    if (BitmapObj* bm = PeekBitmap(s.bitmap); bm && bm->selected_in == dc) bm->selected_in = nullptr;
  }
  RemoveObject(dc);
  return TRUE;
}

int WINAPI SaveDC(HDC dc) {
  DCObj* d = DC(dc);
  if (!d) return 0;
  d->saves.push_back(d->st);
  // The size after the push is the level RestoreDC accepts, counted from 1. Zero is left to mean
  // failure.
  return static_cast<int>(d->saves.size());
}

BOOL WINAPI RestoreDC(HDC dc, int saved) {
  DCObj* d = DC(dc);
  if (!d) return FALSE;
  int n = static_cast<int>(d->saves.size());
  // A negative number counts back from the latest save: with three saved, -1 gives level 3 and -3
  // gives level 1. Zero stays zero and is refused below.
  int level = saved < 0 ? n + saved + 1 : saved;
  if (level < 1 || level > n) return FALSE;
  // Copied out first, because the resize that follows destroys this level along with those above
  // it.
  DCState st = d->saves[level - 1];
  d->saves.resize(level - 1);
  HBITMAP bm = st.bitmap;
  if (d->type == DCType::Memory && bm != d->st.bitmap) {
    // The bitmap may have been deleted since the save; the stock one then takes its place.
    if (!PeekBitmap(bm)) bm = StockBitmap();
    SelectBitmapInto(*d, dc, bm);
  }
  // Selection can be refused, for instance when another DC now holds the bitmap. Taking the handle
  // actually selected keeps it paired with dc.surf.
  st.bitmap = d->st.bitmap;
  d->st = std::move(st);
  // The scaled flag and the cached clip lie outside DCState, so both must be worked out again from
  // the restored values.
  UpdateScaled(*d);
  InvalidateClip(*d);
  return TRUE;
}

// ---- selection -----------------------------------------------------------------------------------

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ obj) {
  DCObj* d = DC(dc);
  if (!d) return nullptr;
  // The shared pointer found here is what gets stored in the state, so handle and object come from
  // the same lookup.
  auto o = FindObject(obj);
  if (!o) {
    SetError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  DCState& s = d->st;
  switch (o->kind) {
    case OBJ_PEN: {
      HGDIOBJ old = s.pen;
      s.pen = static_cast<HPEN>(obj);
      // The kind was just checked by the switch, so the static cast needs no test of its own.
      s.pen_obj = std::static_pointer_cast<PenObj>(o);
      return old;
    }
    case OBJ_BRUSH: {
      HGDIOBJ old = s.brush;
      s.brush = static_cast<HBRUSH>(obj);
      s.brush_obj = std::static_pointer_cast<BrushObj>(o);
      return old;
    }
    case OBJ_FONT: {
      HGDIOBJ old = s.font;
      s.font = static_cast<HFONT>(obj);
      s.font_obj = std::static_pointer_cast<FontObj>(o);
      return old;
    }
    case OBJ_BITMAP: {
      // Read before the call, which overwrites s.bitmap on success.
      HGDIOBJ old = s.bitmap;
      if (!SelectBitmapInto(*d, dc, static_cast<HBITMAP>(obj))) return nullptr;
      return old;
    }
    case OBJ_REGION: {
      // Regions are not held as selected objects. The result is the clip's kind cast to a handle
      // type, so it must not be used as a handle.
      int kind = SelectClipRgn(dc, static_cast<HRGN>(obj));
      return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(kind));
    }
  }
  // Kinds without a case end here, palettes among them.
  SetError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type) {
  DCObj* d = DC(dc);
  if (!d) return nullptr;
  switch (type) {
    case OBJ_PEN: return d->st.pen;
    case OBJ_BRUSH: return d->st.brush;
    case OBJ_FONT: return d->st.font;
    case OBJ_PAL: return d->st.palette;
    // Only memory DCs report a bitmap; other types draw on a surface with no bitmap handle here.
    case OBJ_BITMAP: return d->type == DCType::Memory ? d->st.bitmap : nullptr;
  }
  return nullptr;
}

// ---- attributes ----------------------------------------------------------------------------------

#define DC_SETTER(Name, Type, field, fail)  \
  Type WINAPI Set##Name(HDC dc, Type v) {   \
    DCObj* d = DC(dc);                       \
    if (!d) return fail;                     \
    Type old = d->st.field;                  \
    d->st.field = v;                         \
    return old;                              \
  }                                          \
  Type WINAPI Get##Name(HDC dc) {            \
    DCObj* d = DC(dc);                       \
    return d ? d->st.field : fail;           \
  }

// These setters store any value unchecked. The last argument is what both Set and Get return for
// an unknown handle; character spacing uses the lowest int because 0 is its normal default.
DC_SETTER(TextColor, COLORREF, text, CLR_INVALID)
DC_SETTER(BkColor, COLORREF, bk, CLR_INVALID)
DC_SETTER(TextAlign, UINT, text_align, GDI_ERROR)
DC_SETTER(TextCharacterExtra, int, char_extra, static_cast<int>(0x80000000))
#undef DC_SETTER

#define DC_MODE(Name, field, lo, hi)                 \
  int WINAPI Set##Name(HDC dc, int v) {              \
    DCObj* d = DC(dc);                                \
    if (!d) return 0;                                 \
    if (v < (lo) || v > (hi)) {                       \
      SetError(ERROR_INVALID_PARAMETER);                 \
      return 0;                                       \
    }                                                 \
    int old = d->st.field;                            \
    d->st.field = v;                                  \
    return old;                                       \
  }                                                   \
  int WINAPI Get##Name(HDC dc) {                      \
    DCObj* d = DC(dc);                                \
    return d ? d->st.field : 0;                       \
  }

DC_MODE(BkMode, bk_mode, TRANSPARENT, OPAQUE)
DC_MODE(ROP2, rop2, R2_BLACK, R2_WHITE)
DC_MODE(StretchBltMode, stretch_mode, BLACKONWHITE, HALFTONE)
DC_MODE(PolyFillMode, poly_fill, ALTERNATE, WINDING)
#undef DC_MODE

BOOL WINAPI SetBrushOrgEx(HDC dc, int x, int y, LPPOINT old) {
  DCObj* d = DC(dc);
  if (!d) return FALSE;
  if (old) *old = d->st.brush_org;
  d->st.brush_org = POINT{x, y};
  return TRUE;
}

BOOL WINAPI GetBrushOrgEx(HDC dc, LPPOINT out) {
  DCObj* d = DC(dc);
  if (!d || !out) return FALSE;
  *out = d->st.brush_org;
  return TRUE;
}

BOOL WINAPI GetDCOrgEx(HDC dc, LPPOINT out) {
  DCObj* d = DC(dc);
  if (!d || !out) return FALSE;
  *out = POINT{d->org_x, d->org_y};
  return TRUE;
}

BOOL WINAPI GdiFlush() {
  FlushDibSections();
  return TRUE;
}

// ---- mapping -------------------------------------------------------------------------------------

namespace {

// The fixed modes' extents: logical units per inch against device pixels per inch.
void FixedExtents(DCObj& d, int units_per_inch) {
  int dpi_x = LogPixels(), dpi_y = LogPixels();
  // A DC with its own capability pairs measures the inch by its own resolution, and either axis
  // missing from them keeps the screen's.
  if (d.caps) {
    for (auto& [k, v] : d.caps->caps) {
      if (k == LOGPIXELSX) dpi_x = v;
      if (k == LOGPIXELSY) dpi_y = v;
    }
  }
  d.st.wnd_ext = SIZE{units_per_inch, units_per_inch};
  // The negative height makes logical y grow upwards. With 100 units per inch at 96 dpi and both
  // origins at zero, logical (100, 100) maps to device (96, -96).
  d.st.vp_ext = SIZE{dpi_x, -dpi_y};
}

// Makes both axes scale alike by shrinking the viewport on the axis with the larger scale. The
// window extents are left as they are, and a zero one ends the work early because it would be
// divided by.
void FixIsotropic(DCState& s) {
  if (s.map_mode != MM_ISOTROPIC || s.wnd_ext.cx == 0 || s.wnd_ext.cy == 0) return;
  double xs = std::fabs(double(s.vp_ext.cx) / s.wnd_ext.cx);
  double ys = std::fabs(double(s.vp_ext.cy) / s.wnd_ext.cy);
  // Signs are kept so that a flipped axis stays flipped. Window 100 by 100 with viewport 200 by 50
  // has scales 2 and 0.5; the second branch cuts the width to 0.5 * 100 = 50.
  if (xs < ys) {
    long v = std::lround(xs * std::abs(s.wnd_ext.cy));
    s.vp_ext.cy = s.vp_ext.cy < 0 ? -v : v;
  } else if (ys < xs) {
    long v = std::lround(ys * std::abs(s.wnd_ext.cx));
    s.vp_ext.cx = s.vp_ext.cx < 0 ? -v : v;
  }
  // Rounding can bring a small extent down to 0, which ToLogical would then divide by.
  if (s.vp_ext.cx == 0) s.vp_ext.cx = 1;
  if (s.vp_ext.cy == 0) s.vp_ext.cy = 1;
}

}  // namespace

int WINAPI SetMapMode(HDC dc, int mode) {
  DCObj* d = DC(dc);
  if (!d) return 0;
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int old = d->st.map_mode;
  d->st.map_mode = mode;
  switch (mode) {
    case MM_TEXT:
      // Only the extents are reset; the window and viewport origins survive a change of mode.
      d->st.wnd_ext = d->st.vp_ext = SIZE{1, 1};
      break;
    case MM_LOMETRIC: FixedExtents(*d, 254); break;
    case MM_HIMETRIC: FixedExtents(*d, 2540); break;
    case MM_LOENGLISH: FixedExtents(*d, 100); break;
    case MM_HIENGLISH: FixedExtents(*d, 1000); break;
    case MM_TWIPS: FixedExtents(*d, 1440); break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
      // Both begin with the extents of MM_LOMETRIC, as on the platform.
      if (old != MM_ISOTROPIC && old != MM_ANISOTROPIC) FixedExtents(*d, 254);
      // Moving between these two modes keeps the extents, though entering MM_ISOTROPIC may still
      // shrink the viewport. For MM_ANISOTROPIC the call does nothing.
      FixIsotropic(d->st);
      break;
  }
  UpdateScaled(*d);
  return old;
}

int WINAPI GetMapMode(HDC dc) {
  DCObj* d = DC(dc);
  return d ? d->st.map_mode : 0;
}

namespace {

// The member pointer lets the window and viewport calls share one body. Origins affect neither the
// scaled flag nor the clip, which is stored in device coordinates, so nothing is renewed here.
BOOL SetPoint(HDC dc, POINT DCState::*field, int x, int y, LPPOINT old, bool offset) {
  DCObj* d = DC(dc);
  if (!d) return FALSE;
  POINT& p = d->st.*field;
  if (old) *old = p;
  p = offset ? POINT{p.x + x, p.y + y} : POINT{x, y};
  return TRUE;
}

BOOL GetPoint(HDC dc, POINT DCState::*field, LPPOINT out) {
  DCObj* d = DC(dc);
  if (!d || !out) return FALSE;
  *out = d->st.*field;
  return TRUE;
}

BOOL SetExtent(HDC dc, SIZE DCState::*field, int x, int y, LPSIZE old) {
  DCObj* d = DC(dc);
  if (!d) return FALSE;
  SIZE& s = d->st.*field;
  if (old) *old = s;
  // In the other modes the extents are fixed: the call reports success, hands back the current
  // values and changes nothing.
  if (d->st.map_mode != MM_ISOTROPIC && d->st.map_mode != MM_ANISOTROPIC) return TRUE;
  // A zero extent would become a divisor in the mapping. The old value has already been written by
  // this point.
  if (x == 0 || y == 0) return FALSE;
  s = SIZE{x, y};
  // In MM_ISOTROPIC the order of calls matters, since each one may shrink the viewport. From the
  // starting 254 by 254 window, setting window 400 by 100 and then viewport 400 by 100 keeps 400
  // by 100; the other order ends with 100 by 25.
  FixIsotropic(d->st);
  UpdateScaled(*d);
  return TRUE;
}

BOOL GetExtent(HDC dc, SIZE DCState::*field, LPSIZE out) {
  DCObj* d = DC(dc);
  if (!d || !out) return FALSE;
  *out = d->st.*field;
  return TRUE;
}

}  // namespace

BOOL WINAPI SetWindowOrgEx(HDC dc, int x, int y, LPPOINT old) { return SetPoint(dc, &DCState::wnd_org, x, y, old, false); }
BOOL WINAPI OffsetWindowOrgEx(HDC dc, int x, int y, LPPOINT old) { return SetPoint(dc, &DCState::wnd_org, x, y, old, true); }
BOOL WINAPI GetWindowOrgEx(HDC dc, LPPOINT out) { return GetPoint(dc, &DCState::wnd_org, out); }
BOOL WINAPI SetViewportOrgEx(HDC dc, int x, int y, LPPOINT old) { return SetPoint(dc, &DCState::vp_org, x, y, old, false); }
BOOL WINAPI OffsetViewportOrgEx(HDC dc, int x, int y, LPPOINT old) { return SetPoint(dc, &DCState::vp_org, x, y, old, true); }
BOOL WINAPI GetViewportOrgEx(HDC dc, LPPOINT out) { return GetPoint(dc, &DCState::vp_org, out); }

DWORD WINAPI GetWindowOrg(HDC dc) {
  POINT p;
  if (!GetWindowOrgEx(dc, &p)) return 0;
  // Each coordinate is cut to 16 bits, with x in the low word. A result of 0 can mean an origin of
  // (0, 0) as well as failure.
  return static_cast<DWORD>(MAKELONG(p.x, p.y));
}

DWORD WINAPI GetViewportOrg(HDC dc) {
  POINT p;
  if (!GetViewportOrgEx(dc, &p)) return 0;
  return static_cast<DWORD>(MAKELONG(p.x, p.y));
}
BOOL WINAPI SetWindowExtEx(HDC dc, int x, int y, LPSIZE old) { return SetExtent(dc, &DCState::wnd_ext, x, y, old); }
BOOL WINAPI GetWindowExtEx(HDC dc, LPSIZE out) { return GetExtent(dc, &DCState::wnd_ext, out); }
BOOL WINAPI SetViewportExtEx(HDC dc, int x, int y, LPSIZE old) { return SetExtent(dc, &DCState::vp_ext, x, y, old); }
BOOL WINAPI GetViewportExtEx(HDC dc, LPSIZE out) { return GetExtent(dc, &DCState::vp_ext, out); }

BOOL WINAPI LPtoDP(HDC dc, LPPOINT points, int count) {
  DCObj* d = DC(dc);
  // A null array passes only when there are no points to convert.
  if (!d || (!points && count > 0)) return FALSE;
  // Results are relative to the DC's origin, not to the surface; org_x and org_y are not added.
  for (int i = 0; i < count; ++i) points[i] = ToDevice(*d, points[i].x, points[i].y);
  return TRUE;
}

BOOL WINAPI DPtoLP(HDC dc, LPPOINT points, int count) {
  DCObj* d = DC(dc);
  if (!d || (!points && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = ToLogical(*d, points[i].x, points[i].y);
  return TRUE;
}

// ---- clipping ------------------------------------------------------------------------------------

namespace {

// The whole device in device coordinates, standing in for "no clip region".
Region DeviceRegion(DCObj& d) {
  // A DC placed at (30, 40) on a 640 by 480 surface gives (-30, -40) to (610, 440), so the region
  // covers the surface once Clip shifts it back.
  return Region::FromRect(-d.org_x, -d.org_y, d.surf->w - d.org_x, d.surf->h - d.org_y);
}

// Closes each clip change by rebuilding at once. The kind returned describes the effective clip,
// after surface bounds and visible region, not just the program's part.
int ClipResult(DCObj& d) {
  InvalidateClip(d);
  return Clip(d).Kind();
}

// Unlike ToSurfaceRect it leaves out the DC's origin, because the program clip is stored in device
// coordinates.
RECT DeviceRect(DCObj& d, int l, int t, int r, int b) {
  POINT a = ToDevice(d, l, t), c = ToDevice(d, r, b);
  return RECT{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

}  // namespace

int WINAPI ExtSelectClipRgn(HDC dc, HRGN rgn, int mode) {
  DCObj* d = DC(dc);
  if (!d) return ERROR;
  RegionObj* r = PeekRegion(rgn);
  if (!r) {
    // Without a region, RGN_COPY removes the program clip. The other modes need a second operand
    // and fail.
    if (mode != RGN_COPY) {
      SetError(ERROR_INVALID_PARAMETER);
      return ERROR;
    }
    d->st.clip.reset();
    return ClipResult(*d);
  }
  if (mode == RGN_COPY) {
    // The region is copied by value, so the DC keeps no tie to the handle.
    d->st.clip = r->rgn;
  } else if (mode >= RGN_AND && mode <= RGN_DIFF) {
    // With no clip set, combining starts from the whole device. RGN_DIFF then gives the device
    // minus the region, not an empty result.
    Region cur = d->st.clip ? *d->st.clip : DeviceRegion(*d);
    d->st.clip = Region::Combine(cur, r->rgn, mode);
  } else {
    SetError(ERROR_INVALID_PARAMETER);
    return ERROR;
  }
  return ClipResult(*d);
}

int WINAPI SelectClipRgn(HDC dc, HRGN rgn) { return ExtSelectClipRgn(dc, rgn, RGN_COPY); }

int WINAPI IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  DCObj* d = DC(dc);
  if (!d) return ERROR;
  Region r = Region::FromRect(DeviceRect(*d, left, top, right, bottom));
  // With no clip yet the rectangle alone is enough, because Clip intersects it with the surface
  // bounds anyway.
  d->st.clip = d->st.clip ? Region::Combine(*d->st.clip, r, RGN_AND) : r;
  return ClipResult(*d);
}

int WINAPI ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  DCObj* d = DC(dc);
  if (!d) return ERROR;
  Region r = Region::FromRect(DeviceRect(*d, left, top, right, bottom));
  // Exclusion needs something to cut from, hence the whole device when no clip is set.
  Region cur = d->st.clip ? *d->st.clip : DeviceRegion(*d);
  d->st.clip = Region::Combine(cur, r, RGN_DIFF);
  return ClipResult(*d);
}

int WINAPI OffsetClipRgn(HDC dc, int dx, int dy) {
  DCObj* d = DC(dc);
  if (!d) return ERROR;
  // The distances are logical, so under a flipped y axis a positive dy moves the clip up. With no
  // program clip nothing moves, and the kind is still returned.
  if (d->st.clip) d->st.clip->Offset(ScaleX(*d, dx), ScaleY(*d, dy));
  return ClipResult(*d);
}

int WINAPI GetClipBox(HDC dc, LPRECT out) {
  DCObj* d = DC(dc);
  if (!d || !out) return ERROR;
  const Region& c = Clip(*d);
  RECT b = c.Box();
  // The box is in surface coordinates: taking off the DC's origin gives device ones, and ToLogical
  // does the rest. The corners are sorted afterwards because an axis may be flipped.
  POINT a = ToLogical(*d, b.left - d->org_x, b.top - d->org_y);
  POINT z = ToLogical(*d, b.right - d->org_x, b.bottom - d->org_y);
  *out = RECT{std::min(a.x, z.x), std::min(a.y, z.y), std::max(a.x, z.x), std::max(a.y, z.y)};
  return c.Kind();
}

int WINAPI GetClipRgn(HDC dc, HRGN out) {
  DCObj* d = DC(dc);
  RegionObj* r = PeekRegion(out);
  // Returns -1 for a bad handle, 0 when no program clip is set, leaving the output region as it
  // was, and 1 after a copy. The visible region is not included.
  if (!d || !r) return -1;
  if (!d->st.clip) return 0;
  r->rgn = *d->st.clip;
  return 1;
}

BOOL WINAPI PtVisible(HDC dc, int x, int y) {
  DCObj* d = DC(dc);
  if (!d) return FALSE;
  POINT p = ToDevice(*d, x, y);
  // The effective clip is in surface coordinates, so the DC's origin is added to the point.
  return Clip(*d).Contains(p.x + d->org_x, p.y + d->org_y);
}

BOOL WINAPI RectVisible(HDC dc, const RECT* rect) {
  DCObj* d = DC(dc);
  if (!d || !rect) return FALSE;
  return Clip(*d).Intersects(ToSurfaceRect(*d, rect->left, rect->top, rect->right, rect->bottom));
}

// ---- capabilities --------------------------------------------------------------------------------

int WINAPI GetDeviceCaps(HDC dc, int index) {
  // A null handle is allowed and asks about the screen; an unknown one gives 0.
  DCObj* d = dc ? DC(dc) : nullptr;
  if (dc && !d) return 0;
  if (d && d->caps) {
    // An index not listed in the DC's own pairs falls through to the screen's answers.
    for (auto& [k, v] : d->caps->caps) {
      if (k == index) return v;
    }
  }
  bool pal = ScreenBitsPixel() == 8;
  int bits = ScreenBitsPixel();
  int w = ScreenWidth(), h = ScreenHeight();
  int dpi = LogPixels();
  switch (index) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return DT_RASDISPLAY;
    // Pixels to millimetres at 25.4 to the inch: 640 pixels at 96 dpi give 169.33, returned as
    // 169.
    case HORZSIZE: return static_cast<int>(std::lround(w * 25.4 / dpi));
    case VERTSIZE: return static_cast<int>(std::lround(h * 25.4 / dpi));
    case HORZRES:
    case DESKTOPHORZRES: return w;
    case VERTRES:
    case DESKTOPVERTRES: return h;
    case BITSPIXEL: return bits;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    // The count is 20 on the palette screen and 16 at 4 bits. Other depths answer -1, meaning too
    // many to count.
    case NUMCOLORS: return pal ? 20 : bits == 4 ? 16 : -1;
    case NUMMARKERS:
    case NUMFONTS: return 0;
    case CURVECAPS: return 0xFF;
    case LINECAPS: return 0xFE;
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return 0x7807;
    case CLIPCAPS: return CP_RECTANGLE;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT | RC_STRETCHBLT |
             RC_FLOODFILL | RC_STRETCHDIB | (pal ? RC_PALETTE : 0);
    case ASPECTX:
    case ASPECTY: return 36;
    // The diagonal of the two aspects above: the square root of 36 * 36 + 36 * 36 is about 50.9.
    case ASPECTXY: return 51;
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    case SIZEPALETTE: return pal ? 256 : 0;
    case NUMRESERVED: return pal ? 20 : 0;
    // The 15-bit case is tested first, through ScreenColourBits, so that it is not reported as 16.
    case COLORRES: return pal ? 18 : ScreenColourBits() == 15 ? 15 : bits == 16 ? 16 : 24;
    case PHYSICALWIDTH:
    case PHYSICALHEIGHT:
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY:
    case SCALINGFACTORX:
    case SCALINGFACTORY: return 0;
    case VREFRESH: return 60;
    case BLTALIGNMENT: return 0;
  }
  // An index with no case gives 0 and sets no error.
  return 0;
}
