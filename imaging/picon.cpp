// PiconFrames (the image and alpha movies of a picon set), Picon::Build and the highlight of a hit
// picon.
#include "imaging/picon.h"

#include <cstring>

#include "app/errors.h"
#include "imaging/avireader.h"
#include "imaging/palette.h"
#include "imaging/stretch.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"

namespace {

// Opens the first video stream of a movie and its 8-bit frame getter; answers the AVI error code
// of the open (the getter's failure ends the program with its own message).
HRESULT OpenMovie(const char* path, PAVISTREAM* stream, PGETFRAME* getter) {
  // The deny-write share mode lets other readers open the movie while it is held here.
  HRESULT result = AVIStreamOpenFromFile(stream, path, streamtypeVIDEO, 0, OF_READ | OF_SHARE_DENY_WRITE, nullptr);
  // A failed open leaves the stream null, so the release tests in Open and Close see nothing to
  // give back.
  if (result != AVIERR_OK) {
    *stream = nullptr;
    return result;
  }
  *getter = ZRW_AVIStreamOpenFrame(*stream, 8);
  // The result covers the stream only. A null getter still comes back with AVIERR_OK, which is why
  // Open tests the getter as well.
  return AVIERR_OK;
}

// Length in frames, or 0 for a missing stream or one whose info cannot be read. With a length of 0
// the Picon constructor falls back to frame 0.
LONG StreamLength(PAVISTREAM stream) {
  AVISTREAMINFO info;
  std::memset(&info, 0, sizeof info);
  if (!stream || AVIStreamInfo(stream, &info, sizeof info) != AVIERR_OK) return 0;
  return static_cast<LONG>(info.dwLength);
}

}  // namespace

// ---- PiconFrames ------------------------------------------------------------------------------

PiconFrames::PiconFrames() = default;

PiconFrames::PiconFrames(const char* imageName, const char* alphaName) { Open(imageName, alphaName); }

PiconFrames::~PiconFrames() { Close(); }

// Both movies open or neither stays open: any failure takes down what was opened before it.
// Closing first lets one object be opened again for another set.
void PiconFrames::Open(const char* imageName, const char* alphaName) {
  Close();
  // The library must be up before any stream is opened. holdsLibrary_ remembers this one count,
  // which stays held after a failed open until Close gives it back.
  AviFileInitCounted();
  holdsLibrary_ = true;

  char imagePath[260], alphaPath[260];
  FileName(imageName, imagePath);
  HRESULT result = OpenMovie(imagePath, &imageStream, &imageGetter);
  if (result != AVIERR_OK) {
    ReportError(6, 1, "%s - File(%s)", AviErrorText(result), imagePath);
    return;
  }
  if (!imageGetter) {
    AVIStreamRelease(imageStream);
    imageStream = nullptr;
    ReportError(6, 0, "Cannot open picon frame - File(%s)", imagePath);
    return;
  }
  FileName(alphaName, alphaPath);
  result = OpenMovie(alphaPath, &alphaStream, &alphaGetter);
  // An image movie is no use without its alpha movie, so the image half is undone too, the getter
  // before the stream it reads from.
  if (result != AVIERR_OK || !alphaGetter) {
    AVIStreamGetFrameClose(imageGetter);
    AVIStreamRelease(imageStream);
    imageGetter = nullptr;
    imageStream = nullptr;
    if (alphaStream) AVIStreamRelease(alphaStream);
    alphaStream = nullptr;
    if (result != AVIERR_OK)
      ReportError(6, 0, "%s - File(%s)", AviErrorText(result), alphaPath);
    else
      ReportError(6, 0, "Cannot open picon frame - File(%s)", alphaPath);
    return;
  }
  imageLength = StreamLength(imageStream);
  alphaLength = StreamLength(alphaStream);
}

// The order matters: getters read from their streams and the streams belong to the AVI library, so
// the library count goes last. Everything is nulled afterwards, so a second call, or one on a set
// never opened, does nothing.
void PiconFrames::Close() {
  if (imageGetter) AVIStreamGetFrameClose(imageGetter);
  if (alphaGetter) AVIStreamGetFrameClose(alphaGetter);
  if (imageStream) AVIStreamRelease(imageStream);
  if (alphaStream) AVIStreamRelease(alphaStream);
  imageGetter = alphaGetter = nullptr;
  imageStream = alphaStream = nullptr;
  imageLength = alphaLength = 0;
  if (holdsLibrary_) AviFileExitCounted();
  holdsLibrary_ = false;
}

HGLOBAL PiconFrames::GetImageFrame(LONG n) { return imageGetter ? CopyFrameToGlobalDib(imageGetter, n) : NULL; }

HGLOBAL PiconFrames::GetAlphaFrame(LONG n) { return alphaGetter ? CopyFrameToGlobalDib(alphaGetter, n) : NULL; }

// The frame that AVIStreamGetFrame returns belongs to the getter and lasts only until the next
// frame or the close, so it is copied into a block of its own. The caller frees the block.
HGLOBAL CopyFrameToGlobalDib(PGETFRAME getter, LONG n) {
  auto* frame = static_cast<BITMAPINFOHEADER*>(AVIStreamGetFrame(getter, n));
  if (!frame) return NULL;
  BITMAPINFOHEADER header = *frame;
  // A negative height marks a top-down DIB; the size calculation needs the plain row count.
  const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  // Uncompressed frames may leave the image size 0. Rows are rounded up to 4 bytes: 160 pixels of
  // 8 bits give (1280 + 31) / 32 * 4 = 160 bytes, times 80 rows = 12800.
  if (header.biSizeImage == 0)
    header.biSizeImage = static_cast<DWORD>((header.biBitCount * header.biWidth + 31) / 32 * 4 * height);
  // A count of 0 means the full table, 256 colours at 8 bits. Writing it out spares later readers
  // the special case.
  if (header.biClrUsed == 0 && header.biBitCount <= 8) header.biClrUsed = 1u << header.biBitCount;
  const size_t colours = header.biBitCount <= 8 ? header.biClrUsed : 0;
  // Header, colour table and pixels lie one after the other: 40 + 256 * 4 + 12800 = 13864 bytes
  // for a full picon frame.
  const size_t size = frame->biSize + colours * 4 + header.biSizeImage;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return NULL;
  auto* out = static_cast<uint8_t*>(GlobalLock(block));
  if (!out) {
    GlobalFree(block);
    return NULL;
  }
  const auto* in = reinterpret_cast<const uint8_t*>(frame);
  // The header may be longer than BITMAPINFOHEADER, so all biSize bytes are copied first; the
  // completed fields then overwrite its beginning.
  std::memcpy(out, in, frame->biSize);
  std::memcpy(out, &header, sizeof header);
  std::memcpy(out + frame->biSize, in + frame->biSize, colours * 4 + header.biSizeImage);
  GlobalUnlock(block);
  return block;
}

// ---- Picon ------------------------------------------------------------------------------------

Picon::Picon(const PiconRecord* source, PiconFrames* frames, OrbelWin* owner, POINT position, int width, int height)
    : rect{position.x, position.y, position.x + width, position.y + height},
      owner(owner),
      target(0),
      frames(frames) {
  std::memset(&record, 0, sizeof record);
  if (!assignPiconStructs(&record, source) || !source) {
    ReportError(6, 0, "Picon::Picon - failed to assignPiconStructs.");
    // The four pictures stay NULL and target stays 0. Blend refuses NULL pictures, so a later
    // Build only reports an error.
    return;
  }
  target = record.targetMode == kPostcardMode ? record.placeId : record.targetMode;
  if (!frames) return;
  LONG d = record.frame;
  // A frame number outside the movie falls back to the first picture: with 40 frames, both -1 and
  // 40 become 0.
  if (d < 0 || d >= frames->ImageFrameCount()) d = 0;
  normalImage = frames->GetImageFrame(d);
  normalAlpha = frames->GetAlphaFrame(d);
  highlightImage = frames->GetImageFrame(d + 1);
  highlightAlpha = frames->GetAlphaFrame(d + 1);
}

// The four DIBs are this picon's own copies; frames and owner are only borrowed.
Picon::~Picon() {
  for (HGLOBAL dib : {normalImage, normalAlpha, highlightImage, highlightAlpha})
    if (dib) GlobalFree(dib);
}

void Picon::Build(int toScreen, int which) {
  HGLOBAL image = which ? highlightImage : normalImage;
  HGLOBAL alpha = which ? highlightAlpha : normalAlpha;
  HWND window = owner->GetHandle();
  // Blending comes before the back buffer is selected below, because a bitmap can be in only one
  // device context at a time and Blend selects it into its own.
  if (!Blend(image, alpha, window, TheProgramPalette.handle, owner->backgroundBitmap, owner->piconBackground)) {
    ReportError(6, 1, "Picon::Build failed. Blend() failed.");
    return;
  }
  highlighted = which;

  HDC windowDC = GetDC(window);
  if (!windowDC) {
    ReportError(6, 1, "Picon::Build failed at : GetDC");
    return;
  }
  HDC memoryDC = CreateCompatibleDC(windowDC);
  if (!memoryDC) {
    ReleaseDC(window, windowDC);
    ReportError(6, 1, "Picon::Build failed at : CreateCompatibleDC");
    return;
  }
  // The back buffer now holds the finished blend and becomes the source of the copy to the window.
  HGDIOBJ old = SelectObject(memoryDC, owner->backgroundBitmap);
  if (!old) {
    DeleteDC(memoryDC);
    ReleaseDC(window, windowDC);
    ReportError(6, 1, "Picon::Build failed at : SelectObject(backBitmap)");
    return;
  }
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (toScreen) {
    if (!ZRW_StretchBlt(windowDC, rect.left, rect.top, w, h, memoryDC, rect.left, rect.top, w, h, SRCCOPY,
                        TheProgramPalette.handle)) {
      // The old bitmap goes back first, so that the back buffer is free for other device contexts
      // again.
      SelectObject(memoryDC, old);
      DeleteDC(memoryDC);
      ReleaseDC(window, windowDC);
      ReportError(6, 1, "Picon::Build failed. StretchBlt failed.");
      return;
    }
  } else {
    InvalidateRect(window, &rect, FALSE);
  }
  if (!SelectObject(memoryDC, old)) {
    ReportError(6, 1, "Picon::Build failed. SelectObject(oldMemoryB) failed.");
    return;
  }
  if (!DeleteDC(memoryDC)) {
    ReportError(6, 1, "Picon::Build failed. DeleteDC() failed.");
    return;
  }
  if (!ReleaseDC(window, windowDC)) {
    ReportError(6, 1, "Picon::Build failed. ReleaseDC() failed.");
    return;
  }
  shown = 1;
}

// Answers 1 only when a normal, shown picon is hit. Once highlighted it answers 0, so further
// movement inside it draws nothing.
int Picon::HighlightIfHit(POINT point) {
  if (!shown || highlighted || !PtInRect(&rect, point)) return 0;
  Build(1, 1);
  return 1;
}

void ErasePicon(Picon* picon) {
  if (!picon) return;
  // Cleared before any drawing, so the picon no longer reacts to hits even if a device context
  // cannot be had.
  picon->shown = 0;
  OrbelWin* owner = picon->owner;
  HWND window = owner->GetHandle();
  HDC windowDC = GetDC(window);
  if (!windowDC) return;
  HDC from = CreateCompatibleDC(windowDC), to = CreateCompatibleDC(windowDC);
  if (from && to && owner->piconBackground && owner->backgroundBitmap) {
    HGDIOBJ oldFrom = SelectObject(from, owner->piconBackground), oldTo = SelectObject(to, owner->backgroundBitmap);
    // The background bitmap holds just the picon place, hence the source origin 0, 0. Only the
    // back buffer is restored here; the window follows when it repaints the invalidated rectangle.
    BitBlt(to, picon->rect.left, picon->rect.top, kPiconWidth, kPiconHeight, from, 0, 0, SRCCOPY);
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
  }
  if (from) DeleteDC(from);
  if (to) DeleteDC(to);
  ReleaseDC(window, windowDC);
  InvalidateRect(window, &picon->rect, FALSE);
}
