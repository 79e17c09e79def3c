// Icons (and the cursors made the same way): a colour image and an AND mask, drawn as
// destination AND mask XOR colour.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/gdi/blit.h"
#include "platform/gdi/colour.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/screen_surface.h"
#include "platform/resource.h"

namespace plat::gdi {
namespace {

// Builds icons and cursors as an XRGB colour surface plus a one-bit mask and registers them in the
// GDI object table under a private kind. An icon comes from a pair of bitmaps, from a module's
// resources or from a few drawn system shapes, and each route ends in AddIcon, which hands out the
// handle. Drawing, inspection and desktop export look the handle up again with PeekIcon and read
// the two surfaces pixel by pixel. Resource icons also remember the largest image of their group,
// which is decoded only when the desktop image is requested.
constexpr int kObjIcon = 100;  // internal kind: icons are not GDI objects to the program

// Both surfaces must have the same size: drawing and export take the bounds from colour and index
// the mask with the same coordinates. Each function here that fills them makes them equal.
struct IconObj : Object {
  IconObj() : Object(kObjIcon) {}
  Surface colour;  // 0x00RRGGBB
  Surface mask;    // Mono: 1 keeps the destination
  bool is_icon = true;
  // Reported only for cursors; GetIconInfo answers the centre when is_icon is set.
  DWORD hot_x = 0, hot_y = 0;
  // The largest image of the resource group it was loaded from, when that is not the one drawn:
  // what the desktop shows for the program's window, decoded only when asked for.
  HINSTANCE large_instance = nullptr;
  // Stays -1 when the drawn image is already the largest or the icon did not come from a resource
  // group; IconDesktopImage then uses the drawn surfaces.
  int large_id = -1;
};

IconObj* PeekIcon(HICON h) { return Peek<IconObj>(h, kObjIcon); }

// Brings a bitmap of whatever format to plain colour values, so that later drawing need not know
// what the icon was made from.
Surface ToXrgb(const Surface& s) {
  Surface out(s.w, s.h, PixFmt::Rgb32);
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) out.Row32(y)[x] = PixelXrgb(s.fmt, s.Get(x, y));
  return out;
}

HICON AddIcon(std::shared_ptr<IconObj> icon) { return static_cast<HICON>(AddObject(std::move(icon))); }

// A plain system icon: a framed white square with a coloured mark, 32 x 32.
HICON SystemIcon(int id) {
  auto ic = std::make_shared<IconObj>();
  ic->colour = Surface(32, 32, PixFmt::Rgb32);
  ic->mask = Surface(32, 32, PixFmt::Mono);
  // Ids 32513, 32515 and 32514/32516 give a red, yellow and blue mark; the other ids get grey.
  uint32_t mark = id == 32513 ? 0xFF0000 : id == 32515 ? 0xFFFF00 : id == 32514 || id == 32516 ? 0x0000FF : 0x808080;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // The frame is two pixels wide (0, 1 and 30, 31) and the mark covers 12 to 19 both ways.
      bool edge = x < 2 || y < 2 || x > 29 || y > 29;
      bool dot = x >= 12 && x < 20 && y >= 12 && y < 20;
      ic->colour.Row32(y)[x] = edge ? 0 : dot ? mark : 0xFFFFFF;
    }
  return AddIcon(ic);
}

// One image of an icon resource (RT_ICON): a DIB whose height counts the XOR image and the AND
// mask below it.
bool DecodeIconImage(HINSTANCE instance, int id, IconObj* ic) {
  // Fills only colour and mask, leaving the other fields to the caller. On failure it returns
  // false before either surface is assigned, so the object keeps what it had.
  HRSRC img = FindResource(instance, MAKEINTRESOURCE(id), RT_ICON);
  const uint8_t* p = img ? static_cast<const uint8_t*>(LockResource(LoadResource(instance, img))) : nullptr;
  DWORD size = img ? SizeofResource(instance, img) : 0;
  DibInfo dib;
  // A height below 2 would leave no rows once halved.
  if (!p || !ParseDibHeader(p, size, DIB_RGB_COLORS, &dib) || dib.height < 2) {
    SetError(ERROR_INVALID_DATA);
    return false;
  }
  int h = dib.height / 2;
  // The copy carries the halved height, so that DecodeDib sees just the colour image and not the
  // mask rows after it.
  DibInfo xor_part = dib;
  xor_part.height = h;
  // Mask rows are one bit per pixel padded to four bytes: 32 pixels take 4 bytes, 33 take 8.
  size_t mask_stride = ((static_cast<size_t>(dib.width) + 31) / 32) * 4;
  // A 32 x 32 image of 4 bits with a 40-byte header and 16 colours needs 104 + 16 * 32 + 4 * 32 =
  // 744 bytes. This must be checked before the pixels are decoded, as the mask loop below reads
  // without further bounds tests.
  size_t need = dib.header_bytes + xor_part.stride * h + mask_stride * h;
  if (need > size) {
    SetError(ERROR_INVALID_DATA);
    return false;
  }
  Surface decoded;
  if (!DecodeDib(xor_part, p + dib.header_bytes, size - dib.header_bytes, 0, h, &decoded)) return false;
  ic->colour = Surface(dib.width, h, PixFmt::Rgb32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < dib.width; ++x)
      ic->colour.Row32(y)[x] = dib.bpp <= 8 ? dib.colours[decoded.Row8(y)[x]] : decoded.Row32(y)[x];
  ic->mask = Surface(dib.width, h, PixFmt::Mono);
  const uint8_t* m = p + dib.header_bytes + xor_part.stride * h;
  // Mask rows are stored bottom first, so row 0 lands on y = h - 1. The leftmost pixel is the high
  // bit: x = 10 is in byte 1, shifted right by 5.
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < dib.width; ++x) ic->mask.Put(x, h - 1 - r, (m[mask_stride * r + x / 8] >> (7 - x % 8)) & 1);
  return true;
}

}  // namespace

bool IconDesktopImage(HICON icon, std::vector<uint32_t>* argb, int* w, int* h) {
  const IconObj* ic = PeekIcon(icon);
  if (!ic || !argb || !w || !h) return false;
  IconObj large;
  // The large image is decoded into a local object and the icon itself is not changed. If decoding
  // fails, ic still points at the drawn image, which is exported instead.
  if (ic->large_id >= 0 && DecodeIconImage(ic->large_instance, ic->large_id, &large)) ic = &large;
  *w = ic->colour.w;
  *h = ic->colour.h;
  // Starts out fully transparent; the loop then writes just the pixels whose mask bit is clear,
  // with alpha 255.
  argb->assign(static_cast<size_t>(*w) * *h, 0);
  for (int y = 0; y < *h; ++y)
    for (int x = 0; x < *w; ++x)
      if (!ic->mask.Get(x, y)) (*argb)[static_cast<size_t>(y) * *w + x] = 0xFF000000u | (ic->colour.Row32(y)[x] & 0xFFFFFFu);
  return true;
}

}  // namespace plat::gdi

using namespace plat::gdi;

// Pixels are converted into the icon's own surfaces, so it holds no reference to the caller's
// bitmaps. A null info ends in the same error as a bad mask handle.
HICON WINAPI CreateIconIndirect(PICONINFO info) {
  BitmapObj* mask = info ? PeekBitmap(info->hbmMask) : nullptr;
  if (!mask) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto ic = std::make_shared<IconObj>();
  ic->is_icon = info->fIcon != FALSE;
  ic->hot_x = info->xHotspot;
  ic->hot_y = info->yHotspot;
  const Surface& m = *mask->surf;
  if (BitmapObj* colour = PeekBitmap(info->hbmColor)) {
    ic->colour = ToXrgb(*colour->surf);
    ic->mask = Surface(ic->colour.w, ic->colour.h, PixFmt::Mono);
    // The icon takes the colour bitmap's size; the smaller of the two sizes bounds the loop, as
    // the mask bitmap may differ.
    for (int y = 0; y < std::min(m.h, ic->mask.h); ++y)
      for (int x = 0; x < std::min(m.w, ic->mask.w); ++x) ic->mask.Put(x, y, MonoFromXrgb(PixelXrgb(m.fmt, m.Get(x, y))));
  } else {
    // A monochrome icon: the mask bitmap holds the AND mask over the XOR image.
    int h = m.h / 2;
    // A 32 x 64 bitmap gives a 32 x 32 icon: row 5 supplies the mask and row 37 the colour of icon
    // row 5.
    ic->mask = Surface(m.w, h, PixFmt::Mono);
    ic->colour = Surface(m.w, h, PixFmt::Rgb32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < m.w; ++x) {
        ic->mask.Put(x, y, MonoFromXrgb(PixelXrgb(m.fmt, m.Get(x, y))));
        ic->colour.Row32(y)[x] = PixelXrgb(m.fmt, m.Get(x, y + h));
      }
  }
  return AddIcon(ic);
}

// Makes two new bitmaps on each call, which the caller owns and must delete.
BOOL WINAPI GetIconInfo(HICON icon, PICONINFO out) {
  IconObj* ic = PeekIcon(icon);
  if (!ic || !out) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  out->fIcon = ic->is_icon;
  out->xHotspot = ic->is_icon ? static_cast<DWORD>(ic->colour.w / 2) : ic->hot_x;
  out->yHotspot = ic->is_icon ? static_cast<DWORD>(ic->colour.h / 2) : ic->hot_y;
  out->hbmMask = NewBitmap(ic->mask.w, ic->mask.h, PixFmt::Mono);
  // The pixel store can be taken whole because both surfaces are Mono and of equal size.
  PeekBitmap(out->hbmMask)->surf->px = ic->mask.px;
  PixFmt fmt = DeviceFormat();
  out->hbmColor = NewBitmap(ic->colour.w, ic->colour.h, fmt);
  Surface& c = *PeekBitmap(out->hbmColor)->surf;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      uint32_t v = ic->colour.Row32(y)[x];
      // On a device format other than Rgb32 the bitmap holds palette indices, so each colour is
      // mapped to the nearest system one.
      c.Put(x, y, fmt == PixFmt::Rgb32 ? v : NearestSystemIndex(v, false));
    }
  return TRUE;
}

BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon) {
  DCObj* d = PeekDC(dc);
  IconObj* ic = PeekIcon(icon);
  if (!d || !ic) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  POINT p = ToDevice(*d, x, y);
  // The DC's origin is added after the logical mapping to get coordinates on the surface, which is
  // what the clip box and pixel access below use.
  int ox = p.x + d->org_x, oy = p.y + d->org_y;
  Surface& s = *d->surf;
  uint32_t all = FmtMask(s.fmt);
  // Remembers the index found for each colour during this call, so a repeated colour is searched
  // for once. Rgb32 and Mono surfaces don't need it.
  std::unordered_map<uint32_t, uint32_t> cache;
  auto device = [&](uint32_t xrgb) -> uint32_t {
    if (s.fmt == PixFmt::Rgb32) return xrgb;
    if (s.fmt == PixFmt::Mono) return MonoFromXrgb(xrgb);
    auto it = cache.find(xrgb);
    if (it == cache.end()) it = cache.emplace(xrgb, NearestSystemIndex(xrgb, false)).first;
    return it->second;
  };
  RECT box{ox, oy, ox + ic->colour.w, oy + ic->colour.h};
  Clip(*d).ForEachRect(box, [&](int x0, int y0, int x1, int y1) {
    for (int yy = y0; yy < y1; ++yy)
      for (int xx = x0; xx < x1; ++xx) {
        int u = xx - ox, v = yy - oy;
        // A kept pixel with a non-black colour is XORed into the destination; a cleared one starts
        // from 0 and so becomes the colour itself. Black over a kept pixel is handled apart
        // because the index nearest to black need not be 0, and XOR with it would alter the
        // destination.
        uint32_t keep = ic->mask.Get(u, v) ? all : 0;
        uint32_t c = ic->colour.Row32(v)[u];
        // A black XOR pixel over a kept one leaves the destination; over a cleared one draws black.
        s.Put(xx, yy, ((s.Get(xx, yy) & keep) ^ (keep && c == 0 ? 0 : device(c))) & all);
      }
    s.Touch(x0, y0, x1, y1);
  });
  return TRUE;
}

BOOL WINAPI DestroyIcon(HICON icon) {
  if (!PeekIcon(icon)) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  RemoveObject(icon);
  return TRUE;
}

// The copy has its own handle and also carries the large image reference, so it yields the same
// desktop picture and outlives the destruction of the first.
HICON WINAPI CopyIcon(HICON icon) {
  IconObj* ic = PeekIcon(icon);
  if (!ic) {
    SetError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return AddIcon(std::make_shared<IconObj>(*ic));
}

// With no instance the name must be a system icon number, and repeated calls share one handle.
// With an instance each successful call makes a new icon.
HICON WINAPI LoadIcon(HINSTANCE instance, LPCSTR name) {
  if (!instance) {
    if (!IS_INTRESOURCE(name)) {
      SetError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    static auto& shared = *new std::unordered_map<int, HICON>();  // never destroyed: see platform/layer.h
    int id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
    if (id < 32512 || id > 32517) {
      SetError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    HICON& h = shared[id];
    // Covers both the first request and a shared icon that was destroyed meanwhile: either way it
    // is drawn again.
    if (!PeekIcon(h)) h = SystemIcon(id);
    return h;
  }
  // The group directory names the images; draw the one nearest 32 x 32 and note the largest.
  HRSRC grp = FindResource(instance, name, RT_GROUP_ICON);
  const uint8_t* dir = grp ? static_cast<const uint8_t*>(LockResource(LoadResource(instance, grp))) : nullptr;
  DWORD dir_size = grp ? SizeofResource(instance, grp) : 0;
  if (!dir || dir_size < 6) return nullptr;
  int count = dir[4] | (dir[5] << 8);
  int best = -1, best_score = 1 << 30;
  int largest = -1, largest_w = 0, largest_bits = 0;
  // The directory is a 6-byte header and 14 bytes an entry. The second test ends the loop at the
  // last whole entry if the count promises more than the resource holds.
  for (int i = 0; i < count && 6 + 14 * (i + 1) <= static_cast<int>(dir_size); ++i) {
    const uint8_t* e = dir + 6 + 14 * i;
    // A width byte of 0 stands for 256.
    int w = e[0] ? e[0] : 256;
    int bits = e[6] | (e[7] << 8);
    int id = e[12] | (e[13] << 8);
    // Lower is better: width outweighs depth. A 32-pixel 4-bit image scores -4, a 16-pixel 32-bit
    // one 1568 and a 48-pixel 8-bit one 1592. On a tie the earlier entry stays.
    int score = std::abs(w - 32) * 100 - bits;
    if (score < best_score) {
      best_score = score;
      best = id;
    }
    if (w > largest_w || (w == largest_w && bits > largest_bits)) {
      largest_w = w;
      largest_bits = bits;
      largest = id;
    }
  }
  if (best < 0) return nullptr;
  auto ic = std::make_shared<IconObj>();
  if (!DecodeIconImage(instance, best, ic.get())) return nullptr;
  if (largest != best) {
    ic->large_instance = instance;
    ic->large_id = largest;
  }
  return AddIcon(ic);
}
