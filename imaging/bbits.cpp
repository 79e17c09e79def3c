// Packed DIBs in global memory: made, read from and saved to .bmp files, converted from bitmaps,
// and addressed through row tables.
#include "imaging/bbits.h"

#include <cstdio>
#include <cstring>

#include "app/errors.h"
#include "app/program.h"
#include "imaging/kernels.h"

// Keeps each picture as one packed block: header, optional colour masks, colour table, then padded
// pixel rows. Loading runs in two stages: ReadDibHeader checks and normalises the header and
// leaves the file at the pixels, then LoadDibFile grows the block and reads them in. The stride
// and head-size helpers fix where the rows lie, and the row-table builder, the bitmap conversions
// and the drawing code work from that layout. Blocks are mostly movable, so a pointer into one,
// row tables included, holds only while the handle stays locked. Operations that address single
// rows first turn away run-length and top-down pictures.
int DisplayDepth = -1;
int IsVfw110 = 0;

namespace {

// The largest picture a file may describe: far beyond any the program shows, small enough that
// no size computation overflows.
constexpr uint64_t kMaxImageBytes = 256u << 20;

// Windows maps no string into the lowest 64 KB of addresses, so a value below 65536 cannot be a
// real name pointer.
bool IsFileHandle(LPCSTR nameOrHandle) { return reinterpret_cast<uintptr_t>(nameOrHandle) < 65536; }

HFILE AsFileHandle(LPCSTR nameOrHandle) { return static_cast<HFILE>(reinterpret_cast<uintptr_t>(nameOrHandle)); }

// Rounds the row's bits up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31) /
// 32 = 4 words, 16 bytes. The product is taken in 64 bits so that a large width cannot wrap it.
uint32_t Stride(int bitCount, int width) {
  return static_cast<uint32_t>(((static_cast<uint64_t>(bitCount) * static_cast<uint32_t>(width) + 31) / 32) * 4);
}

// 1, 4 and 8 bits give 2, 16 and 256 colours; deeper pixels carry their colour themselves and need
// no table.
int ColoursFor(int bitCount) { return bitCount <= 8 ? 1 << bitCount : 0; }

// The 16 standard VGA colours that NewDib fills colour tables from.
constexpr RGBQUAD kVgaColours[16] = {
    {0, 0, 0, 0},     {0, 0, 128, 0},   {0, 128, 0, 0},   {0, 128, 128, 0}, {128, 0, 0, 0},   {128, 0, 128, 0},
    {128, 128, 0, 0}, {192, 192, 192, 0}, {128, 128, 128, 0}, {0, 0, 255, 0}, {0, 255, 0, 0},   {0, 255, 255, 0},
    {255, 0, 0, 0},   {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0},
};

// What in a header read from a file keeps the picture from being held safely, or null when it can
// be: every field that sizes the block is checked before it is used. Run-length, bit-field and
// top-down pictures are held as the file has them; the platform draws them.
const char* HeaderFault(const BITMAPINFOHEADER& h, char* text, size_t size) {
  // Widened before the sign is changed, because the most negative 32-bit height has no positive
  // counterpart in 32 bits.
  const int64_t rows = h.biHeight < 0 ? -int64_t(h.biHeight) : h.biHeight;
  // The 32767 limit on both sides also lets ReadDibHeader negate the height in plain LONG
  // arithmetic afterwards.
  if (h.biWidth <= 0 || h.biWidth > 32767 || h.biHeight == 0 || rows > 32767) {
    std::snprintf(text, size, "its size (%ld x %ld) is out of range", static_cast<long>(h.biWidth), static_cast<long>(h.biHeight));
    return text;
  }
  switch (h.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default:
      std::snprintf(text, size, "its depth (%d bits) is not one of 1, 4, 8, 16, 24 and 32", h.biBitCount);
      return text;
  }
  // Uncompressed pixels go with every depth accepted above, while each compression is tied to its
  // own: RLE8 to 8 bits, RLE4 to 4, bit fields to 16 or 32.
  const bool fits = h.biCompression == BI_RGB || (h.biCompression == BI_RLE8 && h.biBitCount == 8) ||
                    (h.biCompression == BI_RLE4 && h.biBitCount == 4) ||
                    (h.biCompression == BI_BITFIELDS && (h.biBitCount == 16 || h.biBitCount == 32));
  if (!fits) {
    std::snprintf(text, size, "its compression (%lu) is not one that %d-bit pictures can have",
                  static_cast<unsigned long>(h.biCompression), h.biBitCount);
    return text;
  }
  // This bounds the colour table to 1024 bytes before ReadDibHeader allocates and reads it.
  if (h.biClrUsed > 256) {
    std::snprintf(text, size, "its colour count (%lu) is over 256", static_cast<unsigned long>(h.biClrUsed));
    return text;
  }
  // 10000 x 10000 at 24 bits needs 300,000,000 bytes and is refused, the limit being 268,435,456;
  // at 16 bits it needs 200,000,000 and passes.
  if (static_cast<uint64_t>(Stride(h.biBitCount, h.biWidth)) * static_cast<uint32_t>(rows) > kMaxImageBytes) {
    std::snprintf(text, size, "its pixels (%ld x %ld at %d bits) are too many", static_cast<long>(h.biWidth),
                  static_cast<long>(rows), h.biBitCount);
    return text;
  }
  return nullptr;
}

// Such rows differ in length, so no stride leads from one to the next, and the size of the pixels
// must come from biSizeImage.
bool RunLength(const BITMAPINFOHEADER* h) { return h->biCompression == BI_RLE8 || h->biCompression == BI_RLE4; }

// The three colour masks of a bit-field picture sit between its 40-byte header and its colours.
size_t MaskBytes(const BITMAPINFOHEADER* h) { return h->biCompression == BI_BITFIELDS ? 12 : 0; }

// Closes the file on every way out of a function, but only when that function opened it; a handle
// the caller passed in stays open.
struct OpenedFile {
  HFILE file = HFILE_ERROR;
  bool ours = false;
  ~OpenedFile() {
    if (ours && file != HFILE_ERROR) _lclose(file);
  }
};

}  // namespace

// A stated count wins at any depth: a 24-bit picture with biClrUsed 16 has 64 bytes of colours
// ahead of its pixels, and they must be skipped.
int DibColourCount(const BITMAPINFOHEADER* h) {
  if (h->biClrUsed != 0) return static_cast<int>(h->biClrUsed);
  return ColoursFor(h->biBitCount);
}

uint32_t DibStride(const BITMAPINFOHEADER* h) { return Stride(h->biBitCount, h->biWidth); }

// An 8-bit picture with 256 colours gives 40 + 0 + 1024 = 1064; a 16-bit bit-field picture without
// colours gives 40 + 12 + 0 = 52. The masks are added separately, which fits a header whose biSize
// is 40, as ReadDibHeader leaves it.
size_t DibHeadBytes(const BITMAPINFOHEADER* h) {
  return h->biSize + MaskBytes(h) + static_cast<size_t>(DibColourCount(h)) * sizeof(RGBQUAD);
}

uint8_t* DibBits(BITMAPINFOHEADER* h) { return reinterpret_cast<uint8_t*>(h) + DibHeadBytes(h); }

// Tests the compression and the sign of the height only; the depth is left to the caller.
int DibRowsAddressable(const BITMAPINFOHEADER* dib, const char* caller) {
  if (RunLength(dib)) {
    ReportError(6, 1, "%s - the DIB's rows are run-length compressed, so they cannot be addressed one by one.", caller);
    return 0;
  }
  if (dib->biHeight < 0) {
    ReportError(6, 1, "%s - the DIB's rows are stored from the top down, which this operation does not read.", caller);
    return 0;
  }
  return 1;
}

// Returns an unlocked handle that the caller must free, or NULL when memory runs out. The pixels
// are not cleared, so they hold stray bytes until the caller draws them. An 8-bit picture of 5 x 3
// takes 40 + 1024 + 8 * 3 = 1088 bytes.
HGLOBAL NewDib(int bitCount, int width, int height) {
  int colours = ColoursFor(bitCount);
  uint32_t stride = Stride(bitCount, width);
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD) +
                                                  static_cast<SIZE_T>(stride) * static_cast<uint32_t>(height));
  if (!handle) return NULL;
  auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(handle));
  *h = {};
  h->biSize = sizeof(BITMAPINFOHEADER);
  h->biWidth = width;
  h->biHeight = height;
  h->biPlanes = 1;
  h->biBitCount = static_cast<WORD>(bitCount);
  h->biSizeImage = stride * static_cast<uint32_t>(height);
  h->biClrUsed = static_cast<DWORD>(colours);
  auto* table = reinterpret_cast<RGBQUAD*>(h + 1);
  // With two colours the plain fill would give black and dark red, so the first and last entries,
  // black and white, are picked instead.
  if (bitCount == 1) {
    table[0] = kVgaColours[0];
    table[1] = kVgaColours[15];
  } else {
    // A 256-colour table repeats the sixteen colours: entry 17 gets the same colour as entry 1.
    for (int i = 0; i < colours; ++i) table[i] = kVgaColours[i % 16];
  }
  GlobalUnlock(handle);
  return handle;
}

// Returns a block that ends after the colour table, with biSizeImage telling how many pixel bytes
// must still be added, and leaves the file where those bytes start. On failure it returns NULL and
// leaves the file position wherever reading stopped.
HGLOBAL ReadDibHeader(HFILE file) {
  // The picture may begin in the middle of an open file, and the offset to the pixels counts from
  // this point, not from the start of the file.
  LONG start = _llseek(file, 0, FILE_CURRENT);
  BITMAPFILEHEADER fileHeader;
  if (_lread(file, &fileHeader, sizeof fileHeader) != sizeof fileHeader) return NULL;
  DWORD bitsOffset = fileHeader.bfOffBits;
  if (fileHeader.bfType != 0x4D42) {
    // A bare DIB: no file header, the pixels right after the colour table.
    bitsOffset = 0;
    _llseek(file, start, FILE_BEGIN);
  }
  BITMAPINFOHEADER h;
  if (_lread(file, &h, sizeof h) != sizeof h) return NULL;

  // The old core header has 12 bytes with 16-bit sizes and three-byte colours. It is rewritten
  // below as an info header so that the code after it deals with one form.
  bool core = h.biSize == sizeof(BITMAPCOREHEADER);
  DWORD masks[3] = {0, 0, 0};
  bool masksRead = false;
  if (core) {
    BITMAPCOREHEADER c;
    // Copied out first, because h is cleared and refilled from it.
    std::memcpy(&c, &h, sizeof c);
    int colours = ColoursFor(c.bcBitCount > 8 ? 9 : c.bcBitCount);
    h = {};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = c.bcWidth;
    h.biHeight = c.bcHeight;
    h.biPlanes = c.bcPlanes;
    h.biBitCount = c.bcBitCount;
    h.biClrUsed = h.biClrImportant = static_cast<DWORD>(colours);
    // 40 bytes were read but the core header has 12, so the file goes back 28 bytes to the first
    // colour.
    _llseek(file, -28, FILE_CURRENT);
  } else if (h.biSize < sizeof(BITMAPINFOHEADER)) {
    return NULL;
  } else if (h.biSize > sizeof(BITMAPINFOHEADER)) {
    // Later headers begin with the info header, with the colour masks right after it; their
    // colour table follows the whole header.
    DWORD rest = h.biSize - sizeof(BITMAPINFOHEADER);
    // With a 108-byte header, rest is 68: the three masks take 12, and the remaining 56 are
    // skipped to reach the colour table.
    if (h.biCompression == BI_BITFIELDS && rest >= sizeof masks) {
      if (_lread(file, masks, sizeof masks) != sizeof masks) return NULL;
      masksRead = true;
      rest -= sizeof masks;
    }
    _llseek(file, static_cast<LONG>(rest), FILE_CURRENT);
    // The extra header fields are not kept, so the size must say 40, or later code would look for
    // the masks and colours too far into the block.
    h.biSize = sizeof(BITMAPINFOHEADER);
  }
  char fault[128];
  // Must come before the sizes below are worked out, since they rely on the ranges it enforces.
  if (HeaderFault(h, fault, sizeof fault)) {
    ReportError(6, 1, "ReadDibHeader - the bitmap cannot be read: %s.", fault);
    return NULL;
  }
  // The count is written out because SaveDibFile and BuildDibRowTable read biClrUsed directly.
  if (h.biClrUsed == 0) h.biClrUsed = static_cast<DWORD>(ColoursFor(h.biBitCount));
  const LONG rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  uint32_t image = DibStride(&h) * static_cast<uint32_t>(rows);
  if (RunLength(&h)) {
    // The stated size of the compressed rows; LoadDibFile holds it to what the file has.
    if (h.biSizeImage > kMaxImageBytes) h.biSizeImage = static_cast<DWORD>(kMaxImageBytes);
  } else if (h.biSizeImage < image || h.biSizeImage > kMaxImageBytes) {
    // A stated size smaller than the rows would leave rows outside the block.
    h.biSizeImage = image;
  }
  int colours = static_cast<int>(h.biClrUsed);

  // Only the head is allocated here; LoadDibFile enlarges the block once it knows how much the
  // file holds.
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, sizeof h + MaskBytes(&h) + colours * sizeof(RGBQUAD));
  if (!handle) return NULL;
  auto* block = static_cast<BITMAPINFOHEADER*>(GlobalLock(handle));
  *block = h;
  auto* after = reinterpret_cast<uint8_t*>(block + 1);
  if (MaskBytes(&h)) {
    // A 40-byte header is followed by its masks in the file; a later header held them itself.
    if (!masksRead && _lread(file, masks, sizeof masks) != sizeof masks) {
      GlobalUnlock(handle);
      GlobalFree(handle);
      return NULL;
    }
    std::memcpy(after, masks, sizeof masks);
    after += sizeof masks;
  }
  auto* table = reinterpret_cast<RGBQUAD*>(after);
  UINT want = static_cast<UINT>(colours * (core ? 3 : 4));
  // A table cut short makes the whole read fail, unlike missing pixels, which LoadDibFile fills
  // in.
  if (_lread(file, table, want) != want) {
    GlobalUnlock(handle);
    GlobalFree(handle);
    return NULL;
  }
  if (core) {
    auto* triples = reinterpret_cast<uint8_t*>(table);
    // The triples are widened to four bytes in place, from the last to the first. Entry 2 moves
    // from bytes 6-8 to bytes 8-11 and leaves the earlier triples alone; going upwards, entry 0
    // would write byte 3 and spoil the triple of entry 1.
    for (int i = colours - 1; i >= 0; --i) table[i] = {triples[i * 3], triples[i * 3 + 1], triples[i * 3 + 2], 0};
  }
  GlobalUnlock(handle);
  // A file may leave a gap between its colours and its pixels, so the stated offset decides; when
  // it is 0 the pixels follow directly.
  if (bitsOffset != 0) _llseek(file, start + static_cast<LONG>(bitsOffset), FILE_BEGIN);
  return handle;
}

// Returns an unlocked handle that the caller must free, or NULL. A passed file handle is read from
// its current position, so a picture inside a larger file can be loaded.
HGLOBAL LoadDibFile(LPCSTR nameOrHandle) {
  OpenedFile f;
  if (IsFileHandle(nameOrHandle)) {
    f.file = AsFileHandle(nameOrHandle);
  } else {
    f.file = _lopen(nameOrHandle, OF_READ);
    f.ours = true;
    if (f.file == HFILE_ERROR) return NULL;
  }
  HGLOBAL handle = ReadDibHeader(f.file);
  if (!handle) return NULL;
  // What the file holds from the pixels on.
  LONG at = _llseek(f.file, 0, FILE_CURRENT);
  // Going to the end and back measures the file; the position must be restored before the pixels
  // are read.
  LONG end = _llseek(f.file, 0, FILE_END);
  _llseek(f.file, at, FILE_BEGIN);
  auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(handle));
  if (at < 0 || end <= at) {
    GlobalUnlock(handle);
    GlobalFree(handle);
    ReportError(6, 1, "LoadDibFile - the bitmap cannot be read: its pixels would start past the end of the file.");
    return NULL;
  }
  // Compressed rows are as long as their codes: what the file holds of them is the picture.
  if (RunLength(h) && (h->biSizeImage == 0 || h->biSizeImage > static_cast<DWORD>(end - at)))
    h->biSizeImage = static_cast<DWORD>(end - at);
  // Both sizes are taken while the block is locked, since the reallocation below may move it and
  // make h invalid.
  SIZE_T head = DibHeadBytes(h);
  SIZE_T image = h->biSizeImage;
  GlobalUnlock(handle);
  HGLOBAL grown = GlobalReAlloc(handle, head + image, GMEM_MOVEABLE);
  // A failed reallocation leaves the old block alive, so it has to be freed here.
  if (!grown) {
    GlobalFree(handle);
    return NULL;
  }
  auto* bytes = static_cast<uint8_t*>(GlobalLock(grown));
  // A read error gives a negative count, which is then treated as nothing read, so the picture
  // comes back with all its pixels zero.
  LONG got = _hread(f.file, bytes + head, static_cast<LONG>(image));
  // A file cut short keeps what it had; the missing rows are black rather than stray memory.
  if (got < 0) got = 0;
  if (static_cast<SIZE_T>(got) < image) std::memset(bytes + head + got, 0, image - static_cast<SIZE_T>(got));
  GlobalUnlock(grown);
  return grown;
}

// The block is already laid out as the file needs it, so a file header and one write of the whole
// block are enough. The handle stays the caller's. A null DIB or a file that cannot be opened
// gives 0.
int SaveDibFile(LPCSTR nameOrHandle, HGLOBAL dib) {
  if (!dib) return 0;
  OpenedFile f;
  if (IsFileHandle(nameOrHandle)) {
    f.file = AsFileHandle(nameOrHandle);
  } else {
    f.file = _lcreat(nameOrHandle, 0);
    f.ours = true;
    if (f.file == HFILE_ERROR) return 0;
  }
  auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  if (!h) return 0;
  const int64_t rows = h->biHeight < 0 ? -int64_t(h->biHeight) : h->biHeight;
  // Uncompressed pictures may leave biSizeImage at 0; the size then follows from the stride and
  // the number of rows, whatever the sign of the height.
  DWORD image = h->biSizeImage ? h->biSizeImage : DibStride(h) * static_cast<uint32_t>(rows);
  DWORD head = h->biSize + static_cast<DWORD>(MaskBytes(h)) + h->biClrUsed * sizeof(RGBQUAD);
  // For an 8-bit picture with 256 colours the pixels start at 14 + 1064 = 1078, which goes into
  // the last field.
  BITMAPFILEHEADER fileHeader = {0x4D42, static_cast<DWORD>(sizeof fileHeader) + head + image, 0, 0,
                                 static_cast<DWORD>(sizeof fileHeader) + head};
  _lwrite(f.file, reinterpret_cast<LPCSTR>(&fileHeader), sizeof fileHeader);
  _hwrite(f.file, reinterpret_cast<LPCSTR>(h), static_cast<LONG>(head + image));
  GlobalUnlock(dib);
  return 1;
}

// Asks GetDIBits twice: first without a buffer to learn the size of the pixels, then again into a
// block grown to that size. The bitmap must not be selected into a device context meanwhile. The
// caller keeps the bitmap and frees the returned handle.
HGLOBAL DibFromBitmapHandle(HBITMAP bitmap, DWORD compression, WORD bitCount, HPALETTE palette, UINT colourUsage) {
  if (!bitmap) return NULL;
  BITMAP bm;
  if (!GetObject(bitmap, sizeof bm, &bm)) return NULL;
  // Depth 0 asks for the bitmap's own depth.
  if (bitCount == 0) bitCount = static_cast<WORD>(bm.bmPlanes * bm.bmBitsPixel);
  if (!palette) palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));

  BITMAPINFOHEADER h = {};
  h.biSize = sizeof h;
  h.biWidth = bm.bmWidth;
  h.biHeight = bm.bmHeight;
  h.biPlanes = 1;
  h.biBitCount = bitCount;
  h.biCompression = compression;
  int colours = ColoursFor(bitCount);

  HDC dc = CreateCompatibleDC(NULL);
  HPALETTE oldPalette = NULL;
  // The palette matters only on an 8-bit display, where pixel values are palette indices.
  if (GetDisplayBitsPerPixel() == 8) {
    oldPalette = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, sizeof h + colours * sizeof(RGBQUAD));
  HGLOBAL result = NULL;
  if (handle) {
    auto* block = static_cast<BITMAPINFOHEADER*>(GlobalLock(handle));
    *block = h;
    // The null buffer makes this a query; the header it fills in is copied to h before the block
    // is unlocked.
    GetDIBits(dc, bitmap, 0, static_cast<UINT>(h.biHeight), NULL, reinterpret_cast<BITMAPINFO*>(block), colourUsage);
    h = *block;
    GlobalUnlock(handle);
    if (h.biSizeImage == 0) {
      h.biSizeImage = DibStride(&h) * static_cast<uint32_t>(h.biHeight);
      // The compressed size is unknown when the driver gives none, so half as much again as the
      // plain rows is set aside: 1000 bytes become 1500.
      if (compression != 0) h.biSizeImage = h.biSizeImage * 3 / 2;
    }
    HGLOBAL grown = GlobalReAlloc(handle, sizeof h + colours * sizeof(RGBQUAD) + h.biSizeImage, GMEM_MOVEABLE);
    if (!grown) {
      GlobalFree(handle);
    } else {
      auto* block2 = static_cast<BITMAPINFOHEADER*>(GlobalLock(grown));
      if (block2->biClrUsed == 0) block2->biClrUsed = static_cast<DWORD>(colours);
      if (block2->biSizeImage == 0) block2->biSizeImage = h.biSizeImage;
      GetDIBits(dc, bitmap, 0, static_cast<UINT>(h.biHeight), reinterpret_cast<uint8_t*>(block2 + 1) + colours * sizeof(RGBQUAD),
                reinterpret_cast<BITMAPINFO*>(block2), colourUsage);
      GlobalUnlock(grown);
      result = grown;
    }
  }
  // The old palette goes back before the context is deleted, so the caller's palette is no longer
  // selected anywhere here.
  if (oldPalette) SelectPalette(dc, oldPalette, FALSE);
  DeleteDC(dc);
  return result;
}

// Makes a bitmap for the screen, without the picture's first rows if asked. The caller keeps the
// DIB and must delete the bitmap; NULL comes back for a null DIB or when no rows remain.
HBITMAP BitmapHandleFromDib(BITMAPINFOHEADER* dib, HPALETTE palette, UINT colourUsage, int rowsLeftOutAtTop) {
  if (!dib) return NULL;
  HDC dc = GetDC(NULL);
  HPALETTE oldPalette = NULL;
  if (GetDisplayBitsPerPixel() == 8 && palette) {
    oldPalette = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
  // Bottom-up rows: fewer rows from the same start drop the picture's top rows. Top-down rows
  // (a negative height) start that many rows further on instead.
  const LONG height = dib->biHeight;
  const uint8_t* bits = DibBits(dib);
  LONG shown = height;
  if (height < 0) {
    const int64_t rows = -int64_t(height);
    // Held between 0 and the row count, so that the start of the rows cannot move outside the
    // pixels.
    const int64_t left = rowsLeftOutAtTop <= 0 ? 0 : rowsLeftOutAtTop < rows ? rowsLeftOutAtTop : rows;
    bits += static_cast<size_t>(DibStride(dib)) * static_cast<size_t>(left);
    // With height -100 and 10 rows left out, the start moves 10 strides on and the height becomes
    // -90. With height 100 the start stays and the height becomes 90.
    shown = static_cast<LONG>(height + left);
  } else {
    shown = height - rowsLeftOutAtTop;
  }
  // The header is the caller's, and a resource's is read-only: it is touched only while rows are
  // left out.
  const bool changed = shown != height;
  if (changed) dib->biHeight = shown;
  HBITMAP bitmap =
      shown != 0 ? CreateDIBitmap(dc, dib, CBM_INIT, bits, reinterpret_cast<BITMAPINFO*>(dib), colourUsage) : NULL;
  // The real height must be put back before returning, because the same header goes on describing
  // the caller's whole picture.
  if (changed) dib->biHeight = height;
  if (oldPalette) SelectPalette(dc, oldPalette, FALSE);
  ReleaseDC(NULL, dc);
  return bitmap;
}

// The block stays locked throughout the conversion, since the bits are read through a pointer into
// it.
HBITMAP BitmapHandleFromDibHandle(HGLOBAL dib, HPALETTE palette, UINT colourUsage, int rowsLeftOutAtTop) {
  if (!dib) return NULL;
  auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  HBITMAP bitmap = BitmapHandleFromDib(h, palette, colourUsage, rowsLeftOutAtTop);
  GlobalUnlock(dib);
  return bitmap;
}

HBITMAP BitmapHandleFromDibResource(HGLOBAL resource, HPALETTE palette, UINT colourUsage, int rowsLeftOutAtTop) {
  if (!resource) return NULL;
  return BitmapHandleFromDib(static_cast<BITMAPINFOHEADER*>(LockResource(resource)), palette, colourUsage,
                             rowsLeftOutAtTop);
}

// Cuts out a rectangle by building row tables for source and copy and copying row by row, so the
// copy is bottom-up like its source. Right and bottom are exclusive. The caller frees the result;
// NULL means an empty or refused rectangle or a lack of memory.
BITMAPINFOHEADER* CreatePartDIBCopy(BITMAPINFOHEADER* dib, int left, int top, int right, int bottom) {
  if (!dib) {
    ReportError(6, 0, "MakePartDIBCopy - passed a NULL lpbi.");
    return nullptr;
  }
  int w = right - left, h = bottom - top;
  // An entirely empty rectangle is answered quietly, before the position test that would show an
  // error.
  if (w == 0 && h == 0) return nullptr;
  // Columns 10 to 15 give a width of 5, which becomes 8, so the copy takes in three more columns
  // on the right. A multiple of 4 needs no row padding, which is why w * h is the full pixel size.
  w = (w + 3) & ~3;
  // Only the top-left corner has to lie on the source; a rectangle reaching past the right or
  // bottom edge is cut below.
  if (left < 0 || top < 0 || left >= dib->biWidth || top >= dib->biHeight) {
    ReportError(6, 0, "CreatePartDIBCopy - required rect (left,top) not on source DIB.");
    return nullptr;
  }
  if (w <= 0 || h <= 0) return nullptr;
  if (!DibRowsAddressable(dib, "CreatePartDIBCopy")) return nullptr;
  auto* copy = static_cast<BITMAPINFOHEADER*>(
      GlobalAlloc(GPTR, dib->biSize + static_cast<SIZE_T>(w) * static_cast<SIZE_T>(h) + 1024));
  if (!copy) {
    ReportError(2, 0);
    return nullptr;
  }
  copy->biSize = dib->biSize;
  copy->biWidth = w;
  copy->biHeight = h;
  copy->biPlanes = 1;
  copy->biBitCount = 8;
  copy->biSizeImage = static_cast<DWORD>(w * h);
  copy->biClrUsed = copy->biClrImportant = 256;
  std::memcpy(reinterpret_cast<uint8_t*>(copy) + copy->biSize, reinterpret_cast<uint8_t*>(dib) + dib->biSize, 1024);

  auto** sourceRows = static_cast<uint8_t**>(GlobalAlloc(GPTR, sizeof(uint8_t*) * static_cast<SIZE_T>(dib->biHeight)));
  auto** copyRows = static_cast<uint8_t**>(GlobalAlloc(GPTR, sizeof(uint8_t*) * static_cast<SIZE_T>(h)));
  if (!sourceRows || !copyRows) {
    ReportError(2, 0);
    // Either allocation may have succeeded alone, so each is tested before it is freed.
    if (sourceRows) GlobalFree(sourceRows);
    if (copyRows) GlobalFree(copyRows);
    GlobalFree(copy);
    return nullptr;
  }
  BuildDibRowTable(dib, sourceRows);
  BuildDibRowTable(copy, copyRows);
  // Rows below the source's last one are left zero; the caller keeps bottom within the picture.
  int rows = top + h <= dib->biHeight ? h : dib->biHeight - top;
  // Keeps the copy inside the source row: with a stride of 104, left 96 and w 12, only 8 bytes are
  // taken and the other 4 stay zero.
  int bytes = left + w <= static_cast<int>(DibStride(dib)) ? w : static_cast<int>(DibStride(dib)) - left;
  CopyRowRect(copyRows, sourceRows, left, top, bytes, rows, 0, 0);
  GlobalFree(sourceRows);
  GlobalFree(copyRows);
  return copy;
}

BITMAPINFOHEADER* DIBRectLineStartsFromDibFile(LPCSTR name, int left, int top, int right, int bottom) {
  HGLOBAL dib = LoadDibFile(name);
  if (!dib) {
    ReportError(6, 0, "DIBRectLineStartsFromDibFile failed to open : %s", name);
    return nullptr;
  }
  auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  BITMAPINFOHEADER* copy = CreatePartDIBCopy(h, left, top, right, bottom);
  GlobalUnlock(dib);
  GlobalFree(dib);  // the copy is all the caller gets, so the whole picture goes
  return copy;
}

// Also takes the pointer from CreatePartDIBCopy, because fixed global memory has its pointer as
// its handle.
void FreeGlobalHandle(HGLOBAL handle) {
  if (handle) GlobalFree(handle);
}

// The table needs biHeight entries, supplied by the caller. They point into the DIB's own block,
// so they go stale once it is unlocked, moved or freed.
int BuildDibRowTable(BITMAPINFOHEADER* dib, DibRowTable table) {
  if (!DibRowsAddressable(dib, "BuildDibRowTable")) return 0;
  int bytesPerPixel;
  int colours = static_cast<int>(dib->biClrUsed);
  switch (dib->biBitCount) {
    case 8:
      bytesPerPixel = 1;
      // At 8 bits a count of 0 means a full table of 256; at 16 and 24 bits it means there is
      // none.
      if (colours == 0) colours = 256;
      break;
    case 16:
      bytesPerPixel = 2;
      break;
    case 24:
      bytesPerPixel = 3;
      break;
    default:
      ReportError(6, 1, "Unexpected DIB depth in bbits.c (%d), pretend it was 8?", dib->biBitCount);
      dib->biBitCount = 8;
      bytesPerPixel = 1;
      break;
  }
  uint8_t* bits = reinterpret_cast<uint8_t*>(dib) + sizeof(BITMAPINFOHEADER) + MaskBytes(dib) + static_cast<size_t>(colours) * 4;
  // Gives the same result as DibStride: 5 pixels at 24 bits are 15 bytes, rounded up to 16.
  size_t step = (static_cast<size_t>(dib->biWidth) * bytesPerPixel + 3) & ~size_t(3);
  // Memory starts with the bottom row, so the order is reversed: with height 3, the first row in
  // memory goes to entry 2 and the last to entry 0.
  for (LONG r = 0; r < dib->biHeight; ++r) table[dib->biHeight - 1 - r] = bits + step * static_cast<size_t>(r);
  return 1;
}

// Rows that BuildDibRowTable refused have no table: such a DIB gives 0 and takes nothing.
DWORD GetDibPixel(BITMAPINFOHEADER* dib, DibRowTable rows, int x, int row) {
  if (RunLength(dib) || dib->biHeight < 0) return 0;
  // Neither x nor row is checked here, so the caller must keep both inside the picture.
  const uint8_t* p = rows[row];
  switch (dib->biBitCount) {
    case 24:
      p += x * 3;
      // DIB pixels store blue first, so the bytes 10, 20, 30 come back as 0x1E140A, with blue
      // lowest.
      return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16;
    case 16:
      p += x * 2;
      return DWORD(p[0]) | DWORD(p[1]) << 8;
    default:
      return p[x];
  }
}

// The counterpart of GetDibPixel, taking values in the form that one returns. Bits beyond the
// depth are dropped: 0x123456 put into an 8-bit picture stores 0x56.
void PutDibPixel(BITMAPINFOHEADER* dib, DibRowTable rows, int x, int row, DWORD value) {
  if (RunLength(dib) || dib->biHeight < 0) return;
  uint8_t* p = rows[row];
  switch (dib->biBitCount) {
    case 24:
      p += x * 3;
      p[0] = BYTE(value);
      p[1] = BYTE(value >> 8);
      p[2] = BYTE(value >> 16);
      return;
    case 16:
      p += x * 2;
      p[0] = BYTE(value);
      p[1] = BYTE(value >> 8);
      return;
    default:
      p[x] = BYTE(value);
  }
}

void InitDisplayCaps() {
  // Only the first call measures; a later change of display mode does not alter the noted depth.
  if (DisplayDepth != -1) return;
  HDC dc = GetDC(NULL);
  // Planar displays spread a pixel over planes: 4 planes of 1 bit make a depth of 4.
  DisplayDepth = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
  ReleaseDC(NULL, dc);
  IsVfw110 = HIWORD(VideoForWindowsVersion()) == 0x010A;
}

// Builds a logical palette from the colour table, which the caller must delete. A picture without
// a table gives NULL.
HPALETTE PaletteFromDib(BITMAPINFOHEADER* dib) {
  int colours = DibColourCount(dib);
  if (colours == 0) return NULL;
  if (colours > 256) colours = 256;
  // Room for 256 entries on the stack, aligned explicitly because a plain byte array need not suit
  // a LOGPALETTE.
  alignas(LOGPALETTE) uint8_t storage[sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY)];
  auto* lp = reinterpret_cast<LOGPALETTE*>(storage);
  lp->palVersion = 0x300;
  lp->palNumEntries = static_cast<WORD>(colours);
  const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<uint8_t*>(dib) + dib->biSize);
  // Palette entries put red first while table entries put blue first, so the fields are matched by
  // name.
  for (int i = 0; i < colours; ++i) lp->palPalEntry[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
  return CreatePalette(lp);
}

// Rewrites the colour table in place and leaves the pixels alone: either as palette indices or as
// the colours the palette holds.
int DibToPaletteIndices(HGLOBAL dib, HPALETTE palette, UINT colourUsage) {
  if (!dib) return 0;
  auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  int n = DibColourCount(h);
  uint8_t* table = reinterpret_cast<uint8_t*>(h) + h->biSize;
  if (colourUsage == DIB_PAL_COLORS) {
    auto* indices = reinterpret_cast<uint16_t*>(table);
    // Each pixel value i now means palette entry i. These entries take two bytes instead of four,
    // but the table keeps its room, so the pixels stay where DibBits finds them.
    for (int i = 0; i < n; ++i) indices[i] = static_cast<uint16_t>(i);
  } else {
    if (!palette) palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    PALETTEENTRY entries[256];
    int count = n < 256 ? n : 256;
    UINT got = GetPaletteEntries(palette, 0, static_cast<UINT>(count), entries);
    auto* quads = reinterpret_cast<RGBQUAD*>(table);
    // A palette shorter than the table, such as the 20-entry default one, replaces only the first
    // entries; the rest keep their colours.
    for (UINT i = 0; i < got; ++i) quads[i] = {entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
  }
  GlobalUnlock(dib);
  return 1;
}

// Draws all or part of a picture at any scale and returns the number of lines drawn, or 0 on
// failure. Without a picture it fills the target with the current brush through the raster
// operation.
int BlitDibStretched(HDC dc, int x, int y, int width, int height, HGLOBAL dib, HPALETTE palette, int srcX, int srcY,
                     int srcWidth, int srcHeight, DWORD rop, UINT colourUsage) {
  if (!dib) return PatBlt(dc, x, y, width, height, rop);
  HPALETTE oldPalette = NULL;
  if (palette) {
    oldPalette = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
  auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  // A source size of -1 by -1 stands for the whole picture. This is settled first because the
  // scaling below multiplies by the source size.
  if (srcWidth == -1 && srcHeight == -1) {
    srcX = srcY = 0;
    srcWidth = h->biWidth;
    srcHeight = h->biHeight;
  }
  // A negative size is a magnification: -2 with a source width of 100 draws 200 wide.
  if (width < 0) width = -width * srcWidth;
  if (height < 0) height = -height * srcHeight;
  int lines = StretchDIBits(dc, x, y, width, height, srcX, srcY, srcWidth, srcHeight, DibBits(h),
                            reinterpret_cast<BITMAPINFO*>(h), colourUsage, rop);
  GlobalUnlock(dib);
  if (oldPalette) SelectPalette(dc, oldPalette, FALSE);
  // StretchDIBits can report an error as a negative number, which callers see as 0.
  return lines > 0 ? lines : 0;
}

// Hands rows to FlipRows in pairs from the outside in, padding included. With 5 rows it pairs 0
// with 4 and 1 with 3, and the middle row is left out. The height test also turns away top-down
// pictures, whose height is negative.
void FlipDib8(BITMAPINFOHEADER* dib) {
  if (dib->biBitCount != 8 || dib->biHeight < 2 || RunLength(dib)) return;
  uint8_t* rows[2];
  uint8_t* bits = DibBits(dib);
  uint32_t stride = DibStride(dib);
  for (LONG i = 0; i < dib->biHeight / 2; ++i) {
    rows[0] = bits + stride * static_cast<uint32_t>(i);
    rows[1] = bits + stride * static_cast<uint32_t>(dib->biHeight - 1 - i);
    FlipRows(static_cast<int>(stride), 2, rows);
  }
}

// Maps every pixel byte through greyMap, which needs an entry for each value that occurs, into a
// new 24-bit picture. The source is unchanged, and the caller frees the unlocked handle returned.
HGLOBAL MakeGreyDib24(BITMAPINFOHEADER* dib, const uint8_t* greyMap) {
  if (!DibRowsAddressable(dib, "MakeGreyDib24")) return NULL;
  uint32_t stride = Stride(24, dib->biWidth);
  // Zero-filled memory leaves the row padding clear and the header fields not set below at 0,
  // which means uncompressed and no colour table.
  HGLOBAL handle = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + static_cast<SIZE_T>(stride) * static_cast<uint32_t>(dib->biHeight));
  if (!handle) {
    ReportError(6, 1, "Can't make 24 bit grey equivalent DIB");
    return NULL;
  }
  auto* grey = static_cast<BITMAPINFOHEADER*>(GlobalLock(handle));
  grey->biSize = sizeof(BITMAPINFOHEADER);
  grey->biWidth = dib->biWidth;
  grey->biHeight = dib->biHeight;
  grey->biPlanes = 1;
  grey->biBitCount = 24;
  grey->biSizeImage = static_cast<DWORD>(3 * dib->biWidth * dib->biHeight);
  const uint8_t* src = DibBits(dib);
  uint32_t srcStride = DibStride(dib);
  auto* dst = reinterpret_cast<uint8_t*>(grey + 1);
  // Both pictures are bottom-up, so row r matches row r. A pixel of 7 with greyMap[7] = 90 becomes
  // the bytes 90, 90, 90, equal parts of blue, green and red.
  for (LONG r = 0; r < dib->biHeight; ++r)
    for (LONG x = 0; x < dib->biWidth; ++x)
      std::memset(dst + stride * r + x * 3, greyMap[src[srcStride * r + x]], 3);
  GlobalUnlock(handle);
  return handle;
}
