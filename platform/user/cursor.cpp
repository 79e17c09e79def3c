// Cursors: the standard shapes drawn here, cursors loaded from the program's resources, and the
// current cursor handed to the backend (which shows it over the screen).
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/resource.h"
#include "platform/user/deps.h"
#include "platform/user/internal.h"

namespace plat::user {
namespace {

// One cursor picture, with argb holding w * h pixels row by row from the top, where 0 is
// transparent. LoadCursor finds an image again by standard_id for a system shape, or by instance
// and name together for a loaded one.
struct CursorImage {
  int w = 0, h = 0, hot_x = 0, hot_y = 0;
  std::vector<uint32_t> argb;
  int standard_id = 0;  // IDC_* number; 0 for a loaded cursor
  HINSTANCE instance = nullptr;
  std::string name;  // the resource name or "#id" of a loaded cursor
};

// The cursors made or loaded, the one shown and the ShowCursor count. ResetCursors starts afresh.
struct CursorState {
  std::deque<CursorImage> cursors;  // stable addresses: a cursor handle points at its image
  // Null, or a handle that Lookup knew when SetCursor stored it.
  HCURSOR current = nullptr;
  // The cursor is visible while this is 0 or more.
  int show_count = 0;
};

CursorState& Cur() {
  static auto& state = *new CursorState();  // never destroyed: see platform/layer.h
  return state;
}

HCURSOR HandleOf(CursorImage& c) { return reinterpret_cast<HCURSOR>(&c); }

// Compares addresses and never reads through the handle, so a foreign or null handle is simply not
// found.
CursorImage* Lookup(HCURSOR h) {
  for (CursorImage& c : Cur().cursors)
    if (HandleOf(c) == h) return &c;
  return nullptr;
}

// 'X' black, '.' white, anything else transparent.
CursorImage FromArt(const std::vector<std::string>& rows, int hot_x, int hot_y) {
  CursorImage c;
  c.w = 32;
  c.h = 32;
  c.hot_x = hot_x;
  c.hot_y = hot_y;
  // The whole 32 by 32 square starts transparent, so art rows may be short or missing and only the
  // drawn pixels need setting.
  c.argb.assign(32 * 32, 0);
  for (size_t y = 0; y < rows.size() && y < 32; ++y)
    for (size_t x = 0; x < rows[y].size() && x < 32; ++x) {
      char ch = rows[y][x];
      if (ch == 'X') c.argb[y * 32 + x] = 0xFF000000u;
      else if (ch == '.') c.argb[y * 32 + x] = 0xFFFFFFFFu;
    }
  return c;
}

std::vector<std::string> Transpose(const std::vector<std::string>& rows) {
  size_t wmax = 0;
  for (const auto& r : rows) wmax = std::max(wmax, r.size());
  // Short rows leave blanks here, so ragged art still gives a full rectangle. Rows become columns,
  // which is why a hot spot of (7, 3) turns into (3, 7) for the turned shape.
  std::vector<std::string> out(wmax, std::string(rows.size(), ' '));
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) out[x][y] = rows[y][x];
  return out;
}

std::vector<std::string> Diagonal(bool nwse) {
  std::vector<std::string> rows(13, std::string(13, ' '));
  for (int i = 0; i < 13; ++i) {
    int x = nwse ? i : 12 - i;
    rows[i][x] = 'X';
    // A white pixel to the right of each black one keeps the line visible on dark ground; the last
    // column has no room for it.
    if (x + 1 < 13) rows[i][x + 1] = '.';
  }
  // Arrow heads in the two corners.
  for (int i = 0; i < 5; ++i) {
    int a = nwse ? 0 : 12, b = nwse ? 12 : 0;
    // Drawn after the line, so the heads overwrite its white edge: with nwse, column 1 of row 0
    // turns from white to black.
    rows[0][nwse ? i : 12 - i] = 'X';
    rows[i][a] = 'X';
    rows[12][nwse ? 12 - i : i] = 'X';
    rows[12 - i][b] = 'X';
  }
  return rows;
}

CursorImage Standard(int id) {
  static const std::vector<std::string> kArrow = {
      "X",          "XX",          "X.X",         "X..X",        "X...X",       "X....X",      "X.....X",
      "X......X",   "X.......X",   "X........X",  "X.....XXXXX", "X..X..X",     "X.X X..X",    "XX  X..X",
      "X    X..X",  "     X..X",   "      X..X",  "      X..X",  "       XX"};
  static const std::vector<std::string> kIbeam = {
      "XXX XXX", "   X", "   X", "   X", "   X", "   X", "   X", "   X", "   X", "   X", "   X", "   X",
      "   X",     "   X", "   X", "XXX XXX"};
  static const std::vector<std::string> kWait = {
      "XXXXXXXXXXX", "X.........X", " X.......X", " X.......X", "  X.....X", "   X...X", "    X.X",
      "     X",      "    X.X",     "   X...X",   "  X..X..X",  " X..XXX..X", " X.XXXXX.X", "X.XXXXXXX.X",
      "XXXXXXXXXXX"};
  static const std::vector<std::string> kCross = {
      "       X", "       X", "       X", "       X", "       X", "       X", "       X", "XXXXXXXXXXXXXXX",
      "       X", "       X", "       X", "       X", "       X", "       X", "       X"};
  static const std::vector<std::string> kSizeWE = {
      "   X       X",  "  XX       XX",  " X.XXXXXXXXX.X", "X.............X", " X.XXXXXXXXX.X", "  XX       XX",
      "   X       X"};
  static const std::vector<std::string> kNo = {
      "    XXXXX",     "  XX.....XX",   " X..XXXXX..X",  " X.X     X..X", "X.X     X.X.X", "X.X    X.X X.X",
      "X.X   X.X  X.X", "X.X  X.X   X.X", "X.X X.X    X.X", " X.X.X     X.X", " X..X     X.X", "  XX..XXXX..X",
      "    XX.....XX", "      XXXXX"};
  static const std::vector<std::string> kUp = {
      "    X", "   X.X", "  X...X", " X.....X", "XXXX.XXXX", "   X.X", "   X.X", "   X.X", "   X.X",
      "   X.X", "   X.X", "   XXX"};
  switch (id) {
    case 32513: return FromArt(kIbeam, 3, 8);
    case 32514: return FromArt(kWait, 5, 7);
    case 32515: case 32646: return FromArt(kCross, 7, 7);
    case 32516: return FromArt(kUp, 4, 0);
    case 32644: return FromArt(kSizeWE, 7, 3);
    case 32645: return FromArt(Transpose(kSizeWE), 3, 7);
    case 32642: return FromArt(Diagonal(true), 6, 6);
    case 32643: return FromArt(Diagonal(false), 6, 6);
    case 32648: return FromArt(kNo, 7, 7);
    // Ids that IsStandardId accepts but that have no shape of their own, such as 32649, get the
    // arrow. LoadCursor still gives each its own handle, since it looks them up by id.
    default: return FromArt(kArrow, 0, 0);
  }
}

// Must be asked before Standard, which would answer an arrow for any number. Id 0, which
// LoadCursor uses for a string name, fails here.
bool IsStandardId(int id) {
  switch (id) {
    case 32512: case 32513: case 32514: case 32515: case 32516: case 32640: case 32641: case 32642:
    case 32643: case 32644: case 32645: case 32646: case 32648: case 32649: case 32650: case 32651:
      return true;
  }
  return false;
}

uint16_t Rd16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Read byte by byte, so p needs no alignment. The top byte is widened to unsigned first because
// shifting a value of 0x80 or more by 24 would not fit an int.
uint32_t Rd32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

// A cursor resource: hot spot words, then a DIB twice the cursor's height (colour bits, then
// the 1-bit AND mask). Answers false for anything malformed.
bool DecodeCursor(const uint8_t* p, size_t size, CursorImage* out) {
  // The two hot spot words and the smallest header must be there before any field is read.
  if (size < 4 + 40) return false;
  int hot_x = Rd16(p), hot_y = Rd16(p + 2);
  const uint8_t* bih = p + 4;
  uint32_t hdr = Rd32(bih);
  int32_t w = static_cast<int32_t>(Rd32(bih + 4)), h2 = static_cast<int32_t>(Rd32(bih + 8));
  int bpp = Rd16(bih + 14);
  uint32_t compression = Rd32(bih + 16), used = Rd32(bih + 32);
  // These bounds also keep the stride and size sums below small.
  if (hdr < 40 || w <= 0 || w > 256 || h2 <= 0 || h2 > 512 || compression != 0) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
  // The stored height covers both the colour bits and the mask: 64 means a cursor 32 high.
  int h = h2 / 2;
  // A count of 0 means the full palette, so 4 bits per pixel gives 16 colours. Above 8 bits the
  // pixels hold their colour themselves.
  size_t colours = bpp <= 8 ? (used ? used : (1u << bpp)) : 0;
  if (colours > 256) return false;
  size_t table = 4 + hdr;
  size_t bits = table + colours * 4;
  // Rows are padded to whole 32-bit units: 32 pixels at 4 bits take 16 bytes, and their mask row
  // takes 4.
  size_t xor_stride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
  size_t and_stride = ((static_cast<size_t>(w) + 31) / 32) * 4;
  // Every later read relies on this check. A 32 by 32 cursor with 16 colours and a 40-byte header
  // needs 4 + 40 + 64 + 512 + 128 = 748 bytes.
  if (bits + xor_stride * h + and_stride * h > size) return false;
  const uint8_t* xb = p + bits;
  const uint8_t* ab = xb + xor_stride * h;
  // The output is touched only from here on, so a refused resource leaves it as it was.
  out->w = w;
  out->h = h;
  out->hot_x = hot_x;
  out->hot_y = hot_y;
  out->argb.assign(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    // DIB rows run from the bottom up, so the top row of the picture is the last one stored.
    const uint8_t* xr = xb + xor_stride * (h - 1 - y);
    const uint8_t* ar = ab + and_stride * (h - 1 - y);
    for (int x = 0; x < w; ++x) {
      // The leftmost pixel sits in the highest bit: x = 10 is byte 1, shifted right by 5.
      bool transparent = (ar[x / 8] >> (7 - x % 8)) & 1;
      uint32_t rgb = 0;
      if (bpp <= 8) {
        int per = 8 / bpp;
        // Picks the pixel out of a shared byte, leftmost in the high bits. At 4 bits, x = 4 is the
        // upper half of byte 2 and x = 5 the lower half.
        int idx = (xr[x / per] >> ((per - 1 - x % per) * bpp)) & ((1 << bpp) - 1);
        // A palette may be shorter than the bit depth allows; an index past its end falls back to
        // entry 0.
        if (static_cast<size_t>(idx) >= colours) idx = 0;
        const uint8_t* q = p + table + idx * 4;
        rgb = (q[2] << 16) | (q[1] << 8) | q[0];
      } else {
        const uint8_t* q = xr + x * (bpp / 8);
        rgb = (q[2] << 16) | (q[1] << 8) | q[0];
      }
      // A transparent pixel with colour inverts the screen; shown here as black.
      if (transparent && rgb == 0) continue;
      out->argb[static_cast<size_t>(y) * w + x] = 0xFF000000u | (transparent ? 0 : rgb);
    }
  }
  return true;
}

// Works in two steps: the group lists the sizes on offer, and the chosen entry's id names the
// RT_CURSOR resource with the pixels. Nothing is stored unless the decoding succeeds.
HCURSOR LoadFromResource(HINSTANCE instance, LPCSTR name) {
  HRSRC group = FindResource(instance, name, RT_GROUP_CURSOR);
  if (!group) return nullptr;
  HGLOBAL gdata = LoadResource(instance, group);
  const uint8_t* g = static_cast<const uint8_t*>(LockResource(gdata));
  DWORD gsize = SizeofResource(instance, group);
  if (!g || gsize < 6) return nullptr;
  int count = Rd16(g + 4);
  // The entry nearest to the standard cursor size.
  int best_id = -1, best_score = 1 << 30;
  // The count comes from the resource, so the loop also stops where the data ends: 6 bytes of
  // header, then 14 per entry.
  for (int i = 0; i < count && 6 + static_cast<size_t>(i + 1) * 14 <= gsize; ++i) {
    const uint8_t* e = g + 6 + i * 14;
    int width = Rd16(e), id = Rd16(e + 12);
    int score = std::abs(width - 32);
    // On a tie the earlier entry stays: widths 16 and 48 both score 16, and the first listed wins.
    if (score < best_score) {
      best_score = score;
      best_id = id;
    }
  }
  if (best_id < 0) return nullptr;
  HRSRC one = FindResource(instance, MAKEINTRESOURCE(best_id), RT_CURSOR);
  if (!one) return nullptr;
  const uint8_t* d = static_cast<const uint8_t*>(LockResource(LoadResource(instance, one)));
  DWORD dsize = SizeofResource(instance, one);
  CursorImage c;
  if (!d || !DecodeCursor(d, dsize, &c)) return nullptr;
  c.instance = instance;
  // Must be built exactly like the key in LoadCursor, or a later load misses this image and adds
  // another. Resource number 101 becomes "#101".
  c.name = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name)) : std::string(name);
  Cur().cursors.push_back(std::move(c));
  return HandleOf(Cur().cursors.back());
}

void ShowCurrent() {
  const auto& be = plat::backend::Current();
  if (!be.set_cursor) return;
  // A negative count and a missing current cursor both end as a null image, which hides the
  // cursor.
  CursorImage* c = Cur().show_count >= 0 ? Lookup(Cur().current) : nullptr;
  if (!c) {
    be.set_cursor(nullptr, 0, 0, 0, 0);
    return;
  }
  be.set_cursor(c->argb.data(), c->w, c->h, c->hot_x, c->hot_y);
}

}  // namespace

// Frees the images too, so handles given out earlier must not be used afterwards.
void ResetCursors() { Cur() = CursorState{}; }

}  // namespace plat::user

using namespace plat::user;

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (!name) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!instance) {
    // The system's cursors: one shared handle per shape.
    int id = IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<uintptr_t>(name)) : 0;
    if (!IsStandardId(id)) {
      SetError(ERROR_RESOURCE_TYPE_NOT_FOUND);  // ERROR_RESOURCE_TYPE_NOT_FOUND stands for "no such system cursor"
      return nullptr;
    }
    // Shapes are drawn on first use and then shared, so loading the same id again answers the same
    // handle.
    for (CursorImage& c : Cur().cursors)
      if (c.standard_id == id) return HandleOf(c);
    CursorImage c = Standard(id);
    c.standard_id = id;
    Cur().cursors.push_back(std::move(c));
    return HandleOf(Cur().cursors.back());
  }
  std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name)) : std::string(name);
  for (CursorImage& c : Cur().cursors)
    if (c.instance == instance && c.name == key) return HandleOf(c);
  HCURSOR h = LoadFromResource(instance, name);
  if (!h) SetError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return h;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = Cur().current;
  if (cursor && !Lookup(cursor)) cursor = nullptr;  // an unknown handle hides the cursor
  // An unchanged cursor costs no backend call.
  if (cursor == old) return old;
  // Recorded even while the ShowCursor count hides it, so the new cursor appears once the count is
  // back at 0.
  Cur().current = cursor;
  ShowCurrent();
  return old;
}

HCURSOR GetCursor() { return Cur().current; }

// Lookup separates the two kinds of handle: those of this store stay in it, and others, null
// included, go on to DestroyIcon.
BOOL WINAPI DestroyCursor(HCURSOR cursor) {
  // Cursors from LoadCursor are shared, as on the platform: destroying one leaves it usable.
  if (Lookup(cursor)) return TRUE;
  // Anything else is a cursor the GDI made (CreateIconIndirect with fIcon FALSE).
  return DestroyIcon(cursor);
}

int ShowCursor(BOOL show) {
  Cur().show_count += show ? 1 : -1;
  // The backend is told only when visibility changes, at -1 to 0 and 0 to -1. After two hides the
  // count is -2, so the first show changes nothing on screen and the second brings the cursor
  // back.
  if ((show && Cur().show_count == 0) || (!show && Cur().show_count == -1)) ShowCurrent();
  return Cur().show_count;
}
