// PAVI: a movie's video stream opened with its frame getter, frames decoded and their row tables
// built, and DrawDib set to the palette.
#include "imaging/avireader.h"

#include <cstdlib>
#include <cstring>

#include "app/errors.h"
#include "imaging/kernels.h"

namespace {

// Blocks of a composed view never reach past this many columns or rows of a frame.
constexpr int kComposeLimit = 484;
// A composed view is cut to the globe area when asked.
constexpr int kGlobeSide = 312;

LONG FrameWidth(const BITMAPINFOHEADER* frame) { return frame ? frame->biWidth : 0; }
LONG FrameHeight(const BITMAPINFOHEADER* frame) { return frame ? (frame->biHeight < 0 ? -frame->biHeight : frame->biHeight) : 0; }

// The pixel row of picture row y (0 = top) of the record's current frame, or null when the row
// table does not cover it.
uint8_t* RowOfPictureLine(PAVI* record, int y) {
  if (!record->rowTable || y < 0 || y >= record->tableHeight) return nullptr;
  return record->rowTable[record->tableHeight - 1 - y];
}

}  // namespace

PGETFRAME ZRW_AVIStreamOpenFrame(PAVISTREAM stream, int bitCount) {
  InitDisplayCaps();
  if (bitCount == -1) bitCount = DisplayDepth > 8 ? 24 : 8;
  BITMAPINFOHEADER wanted;
  std::memset(&wanted, 0, sizeof wanted);
  wanted.biSize = sizeof(BITMAPINFOHEADER);
  wanted.biWidth = 0;
  wanted.biHeight = 0;
  wanted.biPlanes = 1;
  wanted.biBitCount = static_cast<WORD>(bitCount);
  wanted.biCompression = BI_RGB;
  PGETFRAME getter = AVIStreamGetFrameOpen(stream, &wanted);
  if (!getter) ReportError(6, 0, "ZRW_AVIStreamOpenFrame - failed in AVIStreamGetFrameOpen.");
  return getter;
}

HDRAWDIB DrawDibOpenAndSetPalette(HPALETTE palette) {
  HDRAWDIB context = DrawDibOpen();
  if (!context) {
    ReportError(6, 0, "DrawDibOpenAndSetPalette returned NULL - AVI support missing");
    return NULL;
  }
  InitDisplayCaps();
  if (DisplayDepth == 8) DrawDibSetPalette(context, palette);
  return context;
}

void PAVIInit(PAVI* record, PGETFRAME getter, PAVISTREAM stream) {
  if (!record) return;
  record->stale = 1;
  record->currentFrameNumber = -1;
  record->stream = stream;
  record->frameCount = getIndexOfFinalFrame(stream);
  record->currentFrame = nullptr;
  record->getter = getter;
  record->rowTable = nullptr;
  record->tableWidth = -1;
  record->tableHeight = -1;
}

PAVI* PAVICreate(PGETFRAME getter, PAVISTREAM stream) {
  auto* record = static_cast<PAVI*>(std::malloc(sizeof(PAVI)));
  if (!record) return nullptr;
  PAVIInit(record, getter, stream);
  return record;
}

void PAVIFree(PAVI* record) {
  if (!record) return;
  std::free(record->rowTable);
  std::free(record);
}

void PAVIReset(PAVI* record) {
  if (!record) return;
  std::free(record->rowTable);
  *record = PAVI{};
  record->currentFrameNumber = -1;
  record->stale = 1;
  record->tableWidth = -1;
  record->tableHeight = -1;
}

void PAVICloseMovie(PAVIFILE* file, PAVISTREAM* stream, PAVI* reader) {
  if (reader && reader->getter) AVIStreamGetFrameClose(reader->getter);
  if (*stream) AVIStreamRelease(*stream);
  if (*file) AVIFileRelease(*file);
  PAVIReset(reader);
  *stream = nullptr;
  *file = nullptr;
}

LONG getIndexOfFinalFrame(PAVISTREAM stream) {
  AVISTREAMINFO info;
  std::memset(&info, 0, sizeof info);
  HRESULT result = AVIStreamInfo(stream, &info, sizeof info);
  if (result != 0) {
    ReportError(6, 0, "getIndexOfFinalFrame - AVIStreamInfo returned %li", static_cast<long>(result));
    return 0;
  }
  return static_cast<LONG>(info.dwLength);
}

PAVI* getAVIFrame(PAVI* record, LONG n) {
  InitDisplayCaps();
  if (record->currentFrame && !record->stale && n == record->currentFrameNumber) return record;

  // Frames are numbered 0 to count - 1: an out-of-range request shows the last frame (a request
  // before the first shows the first).
  const LONG last = record->frameCount - 1;
  if (n > last || n < 0) {
    ReportError(6, 1, "getAVIFrame - Requested frame out-of-range. (Request %li, Max %li)", static_cast<long>(n),
                static_cast<long>(last));
    n = n < 0 ? 0 : last;
  }

  if (n == record->currentFrameNumber && !IsVfw110) {
    // A decompressor that remembers its last position hands back its last decode of n; fetching
    // a neighbour first makes it decode n from the file. (The 1.10 getters decode every request
    // from the file, so nothing needs forgetting there.)
    LONG other = (n % 2 == 0) ? 1 : 0;
    if (other <= last && !AVIStreamGetFrame(record->getter, other)) {
      ReportError(6, 0, "FATAL ERROR : getAVIFrame failed to retrieve frame no. : %li", static_cast<long>(n));
      return record;
    }
  }

  record->currentFrameNumber = n;
  record->stale = 0;
  record->currentFrame = static_cast<BITMAPINFOHEADER*>(AVIStreamGetFrame(record->getter, n));
  if (!record->currentFrame) {
    ReportError(6, 0, "FATAL ERROR : getAVIFrame failed to retrieve frame no. : %li", static_cast<long>(n));
    record->currentFrameNumber = -1;
    return record;
  }
  BuildPAVIRowTable(record);
  return record;
}

void BuildPAVIRowTable(PAVI* record) {
  InitDisplayCaps();
  BITMAPINFOHEADER* frame = record->currentFrame;
  if (!frame) return;
  const LONG width = FrameWidth(frame), height = FrameHeight(frame);
  if (record->rowTable && (width != record->tableWidth || height != record->tableHeight)) {
    std::free(record->rowTable);
    record->rowTable = nullptr;
  }
  if (!record->rowTable) {
    record->rowTable = static_cast<uint8_t**>(std::malloc(sizeof(uint8_t*) * static_cast<size_t>(height > 0 ? height : 1)));
    if (!record->rowTable) {
      record->tableWidth = record->tableHeight = -1;
      ReportError(2, 0);
      return;
    }
  }
  record->tableWidth = width;
  record->tableHeight = height;
  const int bits = frame->biBitCount;
  int colours = 0;
  if (bits <= 8) colours = frame->biClrUsed ? static_cast<int>(frame->biClrUsed) : 1 << bits;
  uint8_t* pixels = reinterpret_cast<uint8_t*>(frame) + frame->biSize + static_cast<size_t>(colours) * 4;
  const size_t stride = (static_cast<size_t>(width) * (bits / 8) + 3) & ~size_t{3};
  for (LONG r = 0; r < height; ++r) record->rowTable[r] = pixels + stride * static_cast<size_t>(r);
}

void ReverseRowTable(int rowCount, uint8_t** rows) {
  for (int i = 0; i < rowCount / 2; ++i) {
    uint8_t* swap = rows[i];
    rows[i] = rows[rowCount - 1 - i];
    rows[rowCount - 1 - i] = swap;
  }
}

PAVI* PAVIMarkStale(PAVI* record) {
  record->stale = 1;
  return record;
}

void PAVIPutPixel(PAVI* record, int x, int y, DWORD value) {
  if (x < 0 || x >= record->tableWidth || y < 0 || y >= record->tableHeight || !record->currentFrame) return;
  uint8_t* row = RowOfPictureLine(record, y);
  if (record->currentFrame->biBitCount == 8) {
    row[x] = static_cast<uint8_t>(value);
    return;
  }
  uint8_t* pixel = row + x * (record->currentFrame->biBitCount / 8);
  pixel[0] = static_cast<uint8_t>(value >> 16);  // blue
  pixel[1] = static_cast<uint8_t>(value >> 8);   // green
  pixel[2] = static_cast<uint8_t>(value);        // red
}

DWORD PAVIGetPixel(PAVI* record, int x, int y) {
  if (!record->rowTable) BuildPAVIRowTable(record);
  // Callers stay inside the frame; a pixel outside it reads as 0 rather than past the rows.
  if (x < 0 || x >= record->tableWidth || !record->currentFrame) return 0;
  const uint8_t* row = RowOfPictureLine(record, y);
  if (!row) return 0;
  if (record->currentFrame->biBitCount == 8) return row[x];
  const uint8_t* pixel = row + x * (record->currentFrame->biBitCount / 8);
  return pixel[0] | static_cast<DWORD>(pixel[1]) << 8 | static_cast<DWORD>(pixel[2]) << 16;
}

void CopyPAVIOntoDIB(PAVI* record, BITMAPINFOHEADER* dib, int x, int y) {
  if (!record) {
    ReportError(6, 0, "CopyPAVIOntoDIB - passed NULL pavi.");
    return;
  }
  if (!dib) {
    ReportError(6, 0, "CopyPAVIOntoDIB - passed NULL lpbi.");
    return;
  }
  if (x < 0 || y < 0 || x > dib->biWidth || y > dib->biHeight) {
    ReportError(6, 0, "CopyPAVIOntoDIB - passed POINT off the destn DIB.");
    return;
  }
  if (dib->biBitCount != 8 || (record->currentFrame && record->currentFrame->biBitCount != 8)) {
    ReportError(6, 0, "CopyPAVIOntoDIB - passed PAVI or DIB not of 8 bits.");
    return;
  }
  const LONG width = FrameWidth(record->currentFrame), height = FrameHeight(record->currentFrame);
  if (width == 0 || height == 0) {
    ReportError(6, 1, "CopyPAVIOntoDIB - passed PAVI with width or height == 0.");
    return;
  }
  if (x + width > dib->biWidth || y + height > dib->biHeight) {
    ReportError(6, 0, "CopyPAVIOntoDIB - passed PAVI of pt. and width and height s.t. does not fit on DIB.");
    return;
  }
  auto* rows = static_cast<uint8_t**>(std::malloc(sizeof(uint8_t*) * static_cast<size_t>(dib->biHeight)));
  if (!rows) {
    ReportError(2, 0);
    return;
  }
  if (!BuildDibRowTable(dib, rows)) {
    std::free(rows);
    return;
  }
  if (!record->rowTable || record->tableHeight != height) BuildPAVIRowTable(record);
  // The copy runs in picture order; the table then goes back to memory order, so that drawing
  // into the frame and a second copy still find the right rows.
  ReverseRowTable(record->tableHeight, record->rowTable);
  CopyRowRect(rows, record->rowTable, 0, 0, width, height, x, y);
  ReverseRowTable(record->tableHeight, record->rowTable);
  std::free(rows);
}

void CopyRowRectClipped(uint8_t* const* target, uint8_t* const* source, int sourceX, int sourceFirstRow,
                        int bytesPerRow, int rowCount, int targetX, int targetFirstRow, int clipColumns, int clipRows) {
  if (bytesPerRow <= 0 || rowCount <= 0) return;
  if (sourceX + bytesPerRow > kComposeLimit || sourceFirstRow + rowCount > kComposeLimit ||
      targetX + bytesPerRow > kComposeLimit || targetFirstRow + rowCount > kComposeLimit)
    return;
  if (clipColumns && targetX + bytesPerRow > kGlobeSide) bytesPerRow = kGlobeSide - targetX;
  if (clipRows && targetFirstRow + rowCount > kGlobeSide) rowCount = kGlobeSide - targetFirstRow;
  if (bytesPerRow <= 0 || rowCount <= 0) return;
  CopyRowRect(target, source, sourceX, sourceFirstRow, bytesPerRow, rowCount, targetX, targetFirstRow);
}

namespace {

// Decodes frame n afresh and puts its row table into picture order; false when the decoded frame
// is not an 8-bit frame of the given size (its blocks would not fit the view).
bool DecodeNeighbour(PAVI* record, LONG n, LONG width, LONG height) {
  PAVIMarkStale(record);
  getAVIFrame(record, n);
  BITMAPINFOHEADER* frame = record->currentFrame;
  if (!frame || frame->biBitCount != 8 || FrameWidth(frame) != width || FrameHeight(frame) != height ||
      !record->rowTable)
    return false;
  ReverseRowTable(record->tableHeight, record->rowTable);
  return true;
}

}  // namespace

void PAVIComposeFromFourFrames(PAVI* record, LONG right, LONG lower, LONG diagonal, int x, int y, int clipColumns,
                               int clipRows) {
  BITMAPINFOHEADER* frame = record->currentFrame;
  if (!frame || !record->rowTable || frame->biBitCount != 8) return;
  const LONG W = FrameWidth(frame), H = FrameHeight(frame);
  if (x == W && y == H) return;
  if (x <= 0 || x > W || y <= 0 || y > H) return;  // the corner must lie on the current frame

  const size_t stride = (static_cast<size_t>(W) + 3) & ~size_t{3};
  auto* work = static_cast<uint8_t*>(std::calloc(stride * static_cast<size_t>(H), 1));
  auto* workRows = static_cast<uint8_t**>(std::malloc(sizeof(uint8_t*) * static_cast<size_t>(H)));
  if (!work || !workRows) {
    std::free(work);
    std::free(workRows);
    return;
  }
  for (LONG r = 0; r < H; ++r) workRows[r] = work + stride * static_cast<size_t>(r);

  ReverseRowTable(record->tableHeight, record->rowTable);
  CopyRowRectClipped(workRows, record->rowTable, W - x, H - y, x, y, 0, 0, clipColumns, clipRows);
  bool lastFits = true;  // the frame decoded last has W x H 8-bit rows in picture order
  if (x < W && (lastFits = DecodeNeighbour(record, right, W, H)))
    CopyRowRectClipped(workRows, record->rowTable, 0, H - y, W - x, y, x, 0, clipColumns, clipRows);
  if (y < H) {
    if ((lastFits = DecodeNeighbour(record, lower, W, H)))
      CopyRowRectClipped(workRows, record->rowTable, W - x, 0, x, H - y, 0, y, clipColumns, clipRows);
    if (x < W && (lastFits = DecodeNeighbour(record, diagonal, W, H)))
      CopyRowRectClipped(workRows, record->rowTable, 0, 0, W - x, H - y, x, y, clipColumns, clipRows);
  }

  // The view replaces the frame decoded last. Its table then goes back to memory order, so that
  // what is drawn into the view afterwards lands on the right rows.
  if (lastFits) {
    for (LONG r = 0; r < H; ++r) std::memcpy(record->rowTable[r], workRows[r], static_cast<size_t>(W));
    ReverseRowTable(record->tableHeight, record->rowTable);
  }
  PAVIMarkStale(record);
  std::free(work);
  std::free(workRows);
}
