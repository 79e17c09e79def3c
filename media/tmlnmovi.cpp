// TimeLineMovie: the frames of a time-line movie drawn for the bar's positions, and its narration.
#include "media/tmlnmovi.h"

#include <cstdio>
#include <cstdlib>

#include "app/errors.h"
#include "imaging/avireader.h"
#include "imaging/palette.h"
#include "imaging/picon.h"
#include "media/soundmgr.h"

bool OpenTimeLineFrames(const char* path, const char* shownName, PAVISTREAM* stream, PGETFRAME* getter,
                        HDRAWDIB* drawDib, int32_t* rate, int32_t* length) {
  const HRESULT opened = AVIStreamOpenFromFile(stream, path, streamtypeVIDEO, 0, OF_READ | OF_SHARE_DENY_WRITE, nullptr);
  // A success code with a null stream counts as a failure too. The stream is nulled because
  // CloseTimeLineFrames takes any non-null handle as open.
  if (opened != AVIERR_OK || !*stream) {
    *stream = nullptr;
    ReportError(kErrorOwnText, 1, "%s on file %s", AviErrorText(opened), shownName);
    return false;
  }
  AVISTREAMINFO info{};
  // The rate is in whole frames a second, rounded down: a dwRate of 2997 over a dwScale of 100
  // gives 29. A zero scale gives 0 instead of a division by zero.
  AVIStreamInfo(*stream, &info, sizeof(info));
  *rate = info.dwScale ? static_cast<int32_t>(info.dwRate / info.dwScale) : 0;
  *length = AVIStreamLength(*stream);
  *getter = ZRW_AVIStreamOpenFrame(*stream, 8);
  if (!*getter) {
    // The stream is already open at this point, so it is released and nulled here; a later
    // CloseTimeLineFrames then does not release it again.
    AVIStreamRelease(*stream);
    *stream = nullptr;
    ReportError(kErrorOwnText, 0, "Cannot open time line movie");
    return false;
  }
  *drawDib = DrawDibOpenAndSetPalette(TheProgramPalette.handle);
  return true;
}

// The getter was opened on the stream, so it is closed before the stream is released. Because all
// three end up null, a second call does nothing.
void CloseTimeLineFrames(PAVISTREAM* stream, PGETFRAME* getter, HDRAWDIB* drawDib) {
  if (*drawDib) DrawDibClose(*drawDib);
  if (*getter) AVIStreamGetFrameClose(*getter);
  if (*stream) AVIStreamRelease(*stream);
  *drawDib = nullptr;
  *getter = nullptr;
  *stream = nullptr;
}

// After a null window or a failed open the object still exists, with a null getter that DrawFrame
// tests for and narrating at 0.
TimeLineMovie::TimeLineMovie(const char* moviePath, const char* narrationPath, POINT position, HWND window_,
                             int zoom_) {
  x = position.x;
  y = position.y;
  window = window_;
  zoom = zoom_;
  std::snprintf(narrationFile, sizeof(narrationFile), "%s", narrationPath ? narrationPath : "");
  narrating = 0;
  if (!window) {
    ReportError(kErrorOwnText, 0, "Invalid window handle passed to TimeLineMovie constructor.");
    return;
  }
  const char* path = moviePath ? moviePath : "";
  if (!OpenTimeLineFrames(path, path, &stream, &getter, &drawDib, &rate, &length)) return;
  // The narration counts as playing from the start, so the first toggle stops it.
  narrating = 1;
}

TimeLineMovie::~TimeLineMovie() {
  theSoundManager.Stop();
  CloseTimeLineFrames(&stream, &getter, &drawDib);
}

void TimeLineMovie::DrawFrame(int32_t n, const RECT* clip) {
  if (!getter || !window) {
    ReportError(kErrorInternal, 0, "TMLNMOVI", 151);
    return;
  }
  // The frame is one packed block (header, colour table, pixels) that belongs to the getter, so it
  // is not freed here.
  auto* frame = static_cast<BITMAPINFOHEADER*>(AVIStreamGetFrame(getter, n));
  if (!frame) {
    ReportError(kErrorOwnText, 1, "Cannot load Time Line Movie frame");
    return;
  }
  HDC dc = GetDC(window);
  if (!dc) return;
  if (clip) IntersectClipRect(dc, clip->left, clip->top, clip->right, clip->bottom);
  // At 8 bits or fewer, a biClrUsed of 0 means a full table of 256 entries: with a 40-byte header
  // the pixels start at 40 + 256 * 4 = 1064. Deeper frames are taken to have no table.
  const int colours = frame->biBitCount <= 8 ? (frame->biClrUsed ? static_cast<int>(frame->biClrUsed) : 256) : 0;
  void* bits = reinterpret_cast<uint8_t*>(frame) + frame->biSize + colours * sizeof(RGBQUAD);
  // A negative biHeight marks a top-down image, so only its size counts here.
  const int w = frame->biWidth, h = std::abs(frame->biHeight);
  DrawDibDraw(drawDib, dc, x, y, w * zoom, h * zoom, frame, bits, 0, 0, w, h, 0);
  ReleaseDC(window, dc);
}

// The flag records the last request; the result of Play is not looked at.
void TimeLineMovie::ToggleNarration() {
  if (narrating) {
    narrating = 0;
    theSoundManager.Stop();
    return;
  }
  narrating = 1;
  theSoundManager.Play(narrationFile, 0, 0, kSoundNarration);
}
