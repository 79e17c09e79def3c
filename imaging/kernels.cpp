// Row-table kernels: outlines of the pixels of one colour or a set of colours traced into another
// picture, rectangle copies and row flips.
#include "imaging/kernels.h"

#include <cstring>

namespace {

// Works on pictures given as tables of row pointers. Each outline function wraps its colour or
// member list in a test for Trace, which has ScanRow list the outline columns of a row and
// ApplyList paint them one row later. The set tracers share the membership table, refilled by
// MarkMembers at the start of each call, so two set traces must not run at the same time. The
// other functions copy rectangles, swap rows in place and reverse byte order.
constexpr uint16_t kEndOfList = 0xFFFF;

// Set tracing's members, program-wide as the tracers share it.
uint8_t membership[256];

// Whether a pixel belongs to what is traced: one colour, or the members of the set.
struct ColourTest {
  int colour;
  bool operator()(uint8_t v) const { return v == colour; }
};
struct SetTest {
  bool operator()(uint8_t v) const { return membership[v] != 0; }
};

// Collects the outline pixels of row r into list. Single colour: the pixel has the colour and a
// neighbour differs (the inner rim). Set: the pixel is not a member and a neighbour is one (the
// ring just outside).
template <typename Test, bool kOutside>
void ScanRow(Test in, int r, int width, int height, uint8_t* const* source, uint16_t* list) {
  // Rows beyond the picture are null and take no part, so the border alone never makes an outline
  // pixel.
  const uint8_t* above = r > 0 ? source[r - 1] : nullptr;
  const uint8_t* row = source[r];
  const uint8_t* below = r < height - 1 ? source[r + 1] : nullptr;
  int n = 0;
  for (int x = 0; x < width; ++x) {
    bool self = in(row[x]);
    // Single colour keeps the matching pixels, a set the others. With three equal rows 7 5 5 5 7,
    // tracing colour 5 lists columns 1 and 3 of the middle row; tracing the set {5} lists columns
    // 0 and 4.
    if (self == kOutside) continue;
    bool hit = false;
    int x0 = x > 0 ? x - 1 : x, x1 = x < width - 1 ? x + 1 : x;
    for (int nx = x0; nx <= x1 && !hit; ++nx) {
      if (above && in(above[nx]) != self) hit = true;
      if (below && in(below[nx]) != self) hit = true;
      if (nx != x && in(row[nx]) != self) hit = true;
    }
    if (hit) list[n++] = static_cast<uint16_t>(x);
  }
  // A row has at most 65535 pixels, so its last column, 65534, cannot be mistaken for the end
  // mark. The mark is why a list needs width + 1 entries.
  list[n] = kEndOfList;
}

void ApplyList(const uint16_t* list, int r, int bytesPerPixel, uint8_t* const* target, uint8_t value, POINT* minCorner,
               POINT* maxCorner) {
  // An empty list has no first column to start lo and hi from, and must leave the corners as they
  // are.
  if (list[0] == kEndOfList) return;
  uint8_t* row = target[r];
  int lo = list[0], hi = list[0];
  for (const uint16_t* p = list; *p != kEndOfList; ++p) {
    // All bytes of a pixel get the same value, so an outline in a 24-bit picture is a shade of
    // grey.
    std::memset(row + *p * bytesPerPixel, value, bytesPerPixel);
    if (*p < lo) lo = *p;
    if (*p > hi) hi = *p;
  }
  if (r < minCorner->y) minCorner->y = r;
  if (r > maxCorner->y) maxCorner->y = r;
  if (lo < minCorner->x) minCorner->x = lo;
  if (hi > maxCorner->x) maxCorner->x = hi;
}

// Rows go from the last to the first; a row's outline is written only after the row above has
// been scanned, so every scan reads unchanged pixels even when source and target are one picture.
template <typename Test, bool kOutside>
void Trace(Test in, int width, int height, uint16_t* buffer, uint8_t* const* source, uint8_t* const* target,
           int bytesPerPixel, uint8_t value, POINT* minCorner, POINT* maxCorner) {
  // Two lists are enough because neighbouring rows differ in their lowest bit: row 7 uses the
  // second list, row 6 the first, and row 5 takes the second again once row 7 has been painted.
  uint16_t* lists[2] = {buffer, buffer + width + 1};
  int pending = -1;
  for (int r = height - 1; r >= 0; --r) {
    uint16_t* list = lists[r & 1];
    ScanRow<Test, kOutside>(in, r, width, height, source, list);
    if (pending >= 0) ApplyList(lists[pending & 1], pending, bytesPerPixel, target, value, minCorner, maxCorner);
    pending = r;
  }
  // No further scan follows row 0, so its list is painted here.
  if (pending >= 0) ApplyList(lists[pending & 1], pending, bytesPerPixel, target, value, minCorner, maxCorner);

  if (in(source[0][0])) *minCorner = {0, 0};
  if (in(source[height - 1][width - 1])) *maxCorner = {width - 1, height - 1};
}

void MarkMembers(const uint8_t* members) {
  std::memset(membership, 0, sizeof membership);
  // Zero ends the list, so index 0 can never be a member; repeated indices do no harm.
  for (const uint8_t* m = members; *m; ++m) membership[*m] = 1;
}

}  // namespace

int TraceColourOutline8(int colour, uint16_t width, uint16_t height, uint16_t* listBuffer, uint8_t* const* source,
                        uint8_t* const* target, uint8_t outlineValue, POINT* minCorner, POINT* maxCorner) {
  Trace<ColourTest, false>({colour}, width, height, listBuffer, source, target, 1, outlineValue, minCorner, maxCorner);
  return colour;
}

// Only the target has three bytes per pixel; the source is still an index picture read one byte
// per column.
int TraceColourOutline24(int colour, uint16_t width, uint16_t height, uint16_t* listBuffer, uint8_t* const* source,
                         uint8_t* const* target, uint8_t outlineValue, POINT* minCorner, POINT* maxCorner) {
  Trace<ColourTest, false>({colour}, width, height, listBuffer, source, target, 3, outlineValue, minCorner, maxCorner);
  return colour;
}

void TraceColourSetOutline8(const uint8_t* members, uint16_t width, uint16_t height, uint16_t* listBuffer,
                            uint8_t* const* source, uint8_t* const* target, uint8_t outlineValue, POINT* minCorner,
                            POINT* maxCorner) {
  MarkMembers(members);
  Trace<SetTest, true>({}, width, height, listBuffer, source, target, 1, outlineValue, minCorner, maxCorner);
}

void TraceColourSetOutline24(const uint8_t* members, uint16_t width, uint16_t height, uint16_t* listBuffer,
                             uint8_t* const* source, uint8_t* const* target, uint8_t outlineValue, POINT* minCorner,
                             POINT* maxCorner) {
  MarkMembers(members);
  Trace<SetTest, true>({}, width, height, listBuffer, source, target, 3, outlineValue, minCorner, maxCorner);
}

int TraceOutlineAtPoint8(int x, int y, uint16_t width, uint16_t height, uint16_t* listBuffer, uint8_t* const* source,
                         uint8_t* const* target, uint8_t outlineValue, POINT* minCorner, POINT* maxCorner) {
  // The casts let one comparison catch small negative values as well: -1 becomes 65535, which is
  // not below a 16-bit width.
  if (static_cast<uint16_t>(x) >= width || static_cast<uint16_t>(y) >= height) return -1;
  return TraceColourOutline8(source[static_cast<uint16_t>(y)][static_cast<uint16_t>(x)], width, height, listBuffer,
                             source, target, outlineValue, minCorner, maxCorner);
}

int TraceOutlineAtPoint24(int x, int y, uint16_t width, uint16_t height, uint16_t* listBuffer, uint8_t* const* source,
                          uint8_t* const* target, uint8_t outlineValue, POINT* minCorner, POINT* maxCorner) {
  if (static_cast<uint16_t>(x) >= width || static_cast<uint16_t>(y) >= height) return -1;
  return TraceColourOutline24(source[static_cast<uint16_t>(y)][static_cast<uint16_t>(x)], width, height, listBuffer,
                              source, target, outlineValue, minCorner, maxCorner);
}

// sourceX, targetX and bytesPerRow count bytes, not pixels, so for 24-bit rows the caller
// multiplies columns by three.
void CopyRowRect(uint8_t* const* target, uint8_t* const* source, int sourceX, int sourceFirstRow, int bytesPerRow,
                 int rowCount, int targetX, int targetFirstRow) {
  if (bytesPerRow <= 0) return;
  // Going from the last row down lets a rectangle move onto higher rows of the same picture, as
  // from rows 0-2 to 1-3, without reading a row already overwritten; memmove covers sideways
  // overlap.
  for (int r = rowCount - 1; r >= 0; --r)
    std::memmove(target[targetFirstRow + r] + targetX, source[sourceFirstRow + r] + sourceX,
                 static_cast<size_t>(bytesPerRow));
}

void FlipRows(int rowLength, int rowCount, uint8_t* const* rows) {
  // rowLength is in bytes and is rounded up to a multiple of four: 10 becomes 12.
  size_t bytes = static_cast<size_t>((rowLength + 3) / 4) * 4;
  uint8_t chunk[256];
  // Pairs are swapped from the outside in: of 5 rows, 0 and 4 then 1 and 3 trade places, and row 2
  // stays.
  for (int i = 0; i < rowCount / 2; ++i) {
    uint8_t* a = rows[i];
    uint8_t* b = rows[rowCount - 1 - i];
    for (size_t off = 0; off < bytes; off += sizeof chunk) {
      size_t n = bytes - off < sizeof chunk ? bytes - off : sizeof chunk;
      std::memcpy(chunk, a + off, n);
      std::memcpy(a + off, b + off, n);
      std::memcpy(b + off, chunk, n);
    }
  }
}

uint32_t SwapBytes32(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}

// The shift works on an int, so 0x1234 first gives 0x123412; the cast cuts it to 0x3412.
uint16_t SwapBytes16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }
