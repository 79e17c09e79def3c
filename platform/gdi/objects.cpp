// GDI objects: the handle table, the stock objects, and the calls that create, inspect and
// delete pens, brushes, bitmaps and the rest.
#include "platform/gdi/objects.h"

#include <cstdlib>
#include <cstring>

#include "platform/gdi/colour.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/screen.h"
#include "platform/gdi/settings.h"
#include "platform/kernel.h"
#include "platform/kernel/handles.h"


namespace plat::gdi {

namespace {

// Objects are shared: a DC keeps what it has selected alive after DeleteObject.
using ObjectTable = plat::HandleTable<Object, plat::HandleKind::Gdi, std::shared_ptr<Object>>;

// Built on first use, so it is ready even for a call made during static initialisation.
ObjectTable& T() {
  static auto& table = *new ObjectTable();  // never destroyed: see platform/layer.h
  return table;
}

// -1 until the setting is first read or set, then 0 or 1.
int g_large_fonts = -1;

}  // namespace

void SetError(DWORD code) {
  ::SetLastError(code);
}

// The environment is read once, and not at all if SetLargeFonts came first. Only the first
// character counts: "1" turns it on, "true" does not.
bool LargeFonts() {
  if (g_large_fonts < 0) {
    const char* v = std::getenv("ORBEL_LARGE_FONTS");
    g_large_fonts = v && v[0] == '1' ? 1 : 0;
  }
  return g_large_fonts == 1;
}

// Takes effect on the system fonts the next time Stock is asked for one; handles already given out
// keep their size.
void SetLargeFonts(bool large) { g_large_fonts = large ? 1 : 0; }

// The table takes a share in the object. On failure the error is already set, so callers can pass
// the null handle straight on.
HGDIOBJ AddObject(std::shared_ptr<Object> obj) {
  HGDIOBJ h = static_cast<HGDIOBJ>(T().Add(std::move(obj)));
  if (!h) SetError(ERROR_NOT_ENOUGH_MEMORY);  // every slot is taken
  return h;
}

// Gives the caller a share of its own, which keeps the object alive after the handle is removed.
// PeekObject gives a bare pointer, good only while the table or another owner holds the object.
std::shared_ptr<Object> FindObject(HGDIOBJ h) {
  const std::shared_ptr<Object>* owner = T().FindOwner(h);
  return owner ? *owner : nullptr;
}

Object* PeekObject(HGDIOBJ h) { return T().Find(h); }

// Drops just the table's share: the handle goes, but an object that a DC still holds lives on.
void RemoveObject(HGDIOBJ h) { T().Remove(h); }

HBITMAP NewBitmap(int width, int height, PixFmt fmt) {
  auto b = std::make_shared<BitmapObj>();
  b->surf = std::make_shared<Surface>(width, height, fmt);
  // This is the depth reported to the program, not the storage layout. An Rgb32 surface reports
  // the screen's depth, except on an 8-bit screen, where it reports 32.
  b->bits_pixel = fmt == PixFmt::Mono ? 1 : fmt == PixFmt::Index8 ? 8 : (ScreenBitsPixel() == 8 ? 32 : ScreenBitsPixel());
  return static_cast<HBITMAP>(AddObject(b));
}

namespace {

HGDIOBJ MakeStockPen(int style, COLORREF c) {
  auto p = std::make_shared<PenObj>();
  p->lp = LOGPEN{static_cast<UINT>(style), {0, 0}, c};
  // The stock mark makes DeleteObject answer TRUE without removing the object, so the handle
  // cached in Stock stays valid.
  p->stock = true;
  return AddObject(p);
}

HGDIOBJ MakeStockBrush(int style, COLORREF c) {
  auto b = std::make_shared<BrushObj>();
  b->lb = LOGBRUSH{static_cast<UINT>(style), c, 0};
  b->stock = true;
  return AddObject(b);
}

// A positive height is a cell height and a negative one a character height, as in LOGFONT.
HGDIOBJ MakeStockFont(const char* face, int height, int weight, BYTE pitch, BYTE charset) {
  auto f = std::make_shared<FontObj>();
  f->lf.lfHeight = height;
  f->lf.lfWeight = weight;
  f->lf.lfCharSet = charset;
  f->lf.lfPitchAndFamily = pitch;
  // strncpy fills the rest of the field with zeros for a short name, so the names used in Stock
  // end up terminated.
  std::strncpy(f->lf.lfFaceName, face, LF_FACESIZE - 1);
  f->stock = true;
  return AddObject(f);
}

// Holds the 20 static colours in index order.
HGDIOBJ MakeDefaultPalette() {
  auto p = std::make_shared<PaletteObj>();
  for (int i = 0; i < 20; ++i) p->entries.push_back(StaticColour(i));
  p->stock = true;
  return AddObject(p);
}

}  // namespace

// Objects are made on first request and cached by number, so repeated calls answer the same
// handle. Numbers outside 0 to 19, and 9, give null.
HGDIOBJ Stock(int which) {
  static HGDIOBJ stock[20] = {};
  if (which < 0 || which >= 20 || which == 9) return nullptr;
  bool fonts = which == SYSTEM_FONT || which == DEVICE_DEFAULT_FONT || which == SYSTEM_FIXED_FONT;
  static int made_large = -1;
  // made_large is one flag for three fonts, so all three entries must be cleared together. If only
  // the requested one were, the flag would then match and the other two would stay at the old
  // size. The old fonts stay in the table, so handles the program holds still work.
  if (fonts && made_large >= 0 && made_large != (LargeFonts() ? 1 : 0)) {
    // Large Fonts changed since the system fonts were made: make them again.
    for (int f : {SYSTEM_FONT, DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT}) stock[f] = nullptr;
  }
  if (stock[which]) return stock[which];
  bool large = LargeFonts();
  HGDIOBJ h = nullptr;
  switch (which) {
    case WHITE_BRUSH: h = MakeStockBrush(BS_SOLID, RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: h = MakeStockBrush(BS_SOLID, RGB(192, 192, 192)); break;
    case GRAY_BRUSH: h = MakeStockBrush(BS_SOLID, RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: h = MakeStockBrush(BS_SOLID, RGB(64, 64, 64)); break;
    case BLACK_BRUSH: h = MakeStockBrush(BS_SOLID, RGB(0, 0, 0)); break;
    case NULL_BRUSH: h = MakeStockBrush(BS_NULL, 0); break;
    case DC_BRUSH: h = MakeStockBrush(BS_SOLID, RGB(255, 255, 255)); break;
    case WHITE_PEN: h = MakeStockPen(PS_SOLID, RGB(255, 255, 255)); break;
    case BLACK_PEN: h = MakeStockPen(PS_SOLID, RGB(0, 0, 0)); break;
    case NULL_PEN: h = MakeStockPen(PS_NULL, 0); break;
    case DC_PEN: h = MakeStockPen(PS_SOLID, RGB(0, 0, 0)); break;
    case OEM_FIXED_FONT: h = MakeStockFont("Terminal", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN, OEM_CHARSET); break;
    case ANSI_FIXED_FONT: h = MakeStockFont("Courier", 13, FW_NORMAL, FIXED_PITCH | FF_MODERN, ANSI_CHARSET); break;
    case ANSI_VAR_FONT: h = MakeStockFont("MS Sans Serif", 12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET); break;
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
      h = MakeStockFont("System", large ? 20 : 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET);
      break;
    case SYSTEM_FIXED_FONT:
      h = MakeStockFont("Fixedsys", large ? 20 : 15, FW_NORMAL, FIXED_PITCH | FF_MODERN, ANSI_CHARSET);
      break;
    case DEFAULT_GUI_FONT: h = MakeStockFont("MS Sans Serif", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET); break;
    case DEFAULT_PALETTE: h = MakeDefaultPalette(); break;
    default: return nullptr;
  }
  // Recorded only for the three fonts that depend on the setting; another stock object must not
  // mark them as up to date.
  if (fonts) made_large = large ? 1 : 0;
  // If the table was full this stores null, and the next request tries again.
  stock[which] = h;
  return h;
}

// One shared 1 x 1 mono bitmap, marked as stock so that DeleteObject leaves it in place.
HBITMAP StockBitmap() {
  static HBITMAP bm = nullptr;
  if (!bm) {
    bm = NewBitmap(1, 1, PixFmt::Mono);
    PeekBitmap(bm)->stock = true;
  }
  return bm;
}

}  // namespace plat::gdi

using namespace plat::gdi;

HGDIOBJ WINAPI GetStockObject(int which) { return Stock(which); }

BOOL WINAPI IsGDIObject(HGDIOBJ obj) { return PeekObject(obj) != nullptr; }

DWORD WINAPI GetObjectType(HGDIOBJ obj) {
  Object* o = PeekObject(obj);
  if (!o) {
    SetError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // Every DC is stored under the one kind OBJ_DC; a memory DC is told apart by its type field.
  if (o->kind == OBJ_DC) return static_cast<DCObj*>(o)->type == DCType::Memory ? OBJ_MEMDC : OBJ_DC;
  return o->kind;
}

BOOL WINAPI DeleteObject(HGDIOBJ obj) {
  Object* o = PeekObject(obj);
  // DCs are refused here, as deleting them is not this call's job.
  if (!o || o->kind == OBJ_DC) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Tested before selected_in, so deleting the stock bitmap succeeds even while a DC has it
  // selected.
  if (o->stock) return TRUE;
  if (o->kind == OBJ_BITMAP && static_cast<BitmapObj*>(o)->selected_in) {
    SetError(ERROR_BUSY);  // a DC draws into it until the bitmap is selected out
    return FALSE;
  }
  // A pen, brush, font or palette still selected stays in use by that DC until deselected.
  RemoveObject(obj);
  return TRUE;
}

// Each kind builds or points at its record and leaves the size rules to give.
int WINAPI GetObject(HGDIOBJ obj, int size, LPVOID out) {
  Object* o = PeekObject(obj);
  if (!o) {
    SetError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // A null out asks for the full size. Otherwise at most size bytes are copied and counted: 10
  // bytes asked of a longer LOGPEN gives its first 10 and returns 10. A size of zero or less is an
  // error.
  auto give = [&](const void* data, int n) -> int {
    if (!out) return n;
    int k = size < n ? size : n;
    if (k <= 0) {
      SetError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    std::memcpy(out, data, k);
    return k;
  };
  switch (o->kind) {
    case OBJ_PEN: return give(&static_cast<PenObj*>(o)->lp, sizeof(LOGPEN));
    case OBJ_BRUSH: return give(&static_cast<BrushObj*>(o)->lb, sizeof(LOGBRUSH));
    case OBJ_FONT: return give(&static_cast<FontObj*>(o)->lf, sizeof(LOGFONT));
    case OBJ_PAL: {
      // A palette answers only its number of entries, as one WORD.
      WORD n = static_cast<WORD>(static_cast<PaletteObj*>(o)->entries.size());
      return give(&n, sizeof(WORD));
    }
    case OBJ_BITMAP: {
      auto* b = static_cast<BitmapObj*>(o);
      BITMAP bm{};
      bm.bmType = 0;
      bm.bmWidth = b->surf->w;
      bm.bmHeight = b->surf->h;
      bm.bmPlanes = 1;
      bm.bmBitsPixel = static_cast<WORD>(b->bits_pixel);
      // Rows are counted in whole 16-bit words, unlike the four-byte rows of a DIB: 33 mono pixels
      // give (33 + 15) / 16 = 3 words, so 6 bytes.
      bm.bmWidthBytes = ((b->surf->w * b->bits_pixel + 15) / 16) * 2;
      bm.bmBits = nullptr;
      return give(&bm, sizeof(BITMAP));
    }
  }
  SetError(ERROR_INVALID_HANDLE);
  return 0;
}

// A brush is accepted but nothing is changed; only a palette has state to reset.
BOOL WINAPI UnrealizeObject(HGDIOBJ obj) {
  Object* o = PeekObject(obj);
  if (!o || (o->kind != OBJ_BRUSH && o->kind != OBJ_PAL)) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (o->kind == OBJ_PAL) {
    // The next realisation maps the palette afresh.
    auto* p = static_cast<PaletteObj*>(o);
    // Clears the mapping and its epoch together, as the two describe the same realisation.
    p->map.clear();
    p->map_epoch = 0;
  }
  return TRUE;
}

// ---- pens and brushes ----------------------------------------------------------------------------

HPEN WINAPI CreatePenIndirect(const LOGPEN* lp) {
  if (!lp) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Only the style bits are checked here; the stored record keeps the caller's other bits.
  UINT style = lp->lopnStyle & PS_STYLE_MASK;
  if (style > PS_INSIDEFRAME) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto p = std::make_shared<PenObj>();
  p->lp = *lp;
  // Styled pens wider than one pixel draw solid, as on the platform.
  if (p->lp.lopnWidth.x > 1 && style >= PS_DASH && style <= PS_DASHDOTDOT) p->lp.lopnStyle = PS_SOLID;
  // A negative width becomes 0, which GDI takes as the thinnest pen.
  if (p->lp.lopnWidth.x < 0) p->lp.lopnWidth.x = 0;
  // Only x carries the width of a LOGPEN, so y is cleared and GetObject reports the same value for
  // every pen made here.
  p->lp.lopnWidth.y = 0;
  return static_cast<HPEN>(AddObject(p));
}

// Goes through CreatePenIndirect so that both calls share the same style and width rules.
HPEN WINAPI CreatePen(int style, int width, COLORREF colour) {
  LOGPEN lp{static_cast<UINT>(style), {width, 0}, colour};
  return CreatePenIndirect(&lp);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF colour) {
  auto b = std::make_shared<BrushObj>();
  b->lb = LOGBRUSH{BS_SOLID, colour, 0};
  return static_cast<HBRUSH>(AddObject(b));
}

HBRUSH WINAPI CreateHatchBrush(int hatch, COLORREF colour) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto b = std::make_shared<BrushObj>();
  b->lb = LOGBRUSH{BS_HATCHED, colour, static_cast<ULONG_PTR>(hatch)};
  return static_cast<HBRUSH>(AddObject(b));
}

// The brush paints from its own copy of the surface, taken now, so the bitmap can be deleted
// afterwards. The handle in lb is kept only as a value, and it may no longer name a bitmap later.
HBRUSH WINAPI CreatePatternBrush(HBITMAP bitmap) {
  BitmapObj* bm = PeekBitmap(bitmap);
  if (!bm) {
    SetError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto b = std::make_shared<BrushObj>();
  b->lb = LOGBRUSH{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(bitmap)};
  b->pattern = std::make_shared<Surface>(*bm->surf);
  // The source may be marked as the screen, but the copy is an ordinary surface and must not carry
  // that mark.
  b->pattern->is_screen = false;
  return static_cast<HBRUSH>(AddObject(b));
}

// lbHatch changes meaning with the style: a hatch number, a bitmap handle or a pointer to a packed
// DIB. Styles not listed are refused.
HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    // Made here because no separate call creates a null brush; the caller's colour and hatch are
    // dropped.
    case BS_NULL: {
      auto b = std::make_shared<BrushObj>();
      b->lb = LOGBRUSH{BS_NULL, 0, 0};
      return static_cast<HBRUSH>(AddObject(b));
    }
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    case BS_DIBPATTERNPT:
      // For a DIB pattern the low word of lbColor is not a colour but says how the DIB's colour
      // table is to be read.
      return CreateDIBPatternBrushPt(reinterpret_cast<const void*>(lb->lbHatch), LOWORD(lb->lbColor));
  }
  SetError(ERROR_INVALID_PARAMETER);
  return nullptr;
}
