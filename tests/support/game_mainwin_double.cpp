// Stand-ins for the main window's operations that the quiz game's tests reach before the main
// window has them: the globe movie opened and drawn, and the game's background file named. They
// do the real work in the plainest way; each goes when the main window builds its own.
#include "imaging/avireader.h"
#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "platform/win.h"

int OrbelWin::OpenGlobeAvi(const char* path, int, int depth) {
  if (globePAVI) {
    if (globePAVI->getter) AVIStreamGetFrameClose(globePAVI->getter);
    PAVIFree(globePAVI);
    globePAVI = nullptr;
  }
  if (globeStream) AVIStreamRelease(globeStream);
  if (globeFile) AVIFileRelease(globeFile);
  globeStream = nullptr;
  globeFile = nullptr;
  if (AVIFileOpen(&globeFile, path, OF_READ, nullptr) != AVIERR_OK) {
    globeFile = nullptr;
    return 0;
  }
  if (AVIFileGetStream(globeFile, &globeStream, streamtypeVIDEO, 0) != AVIERR_OK) {
    globeStream = nullptr;
    return 0;
  }
  globePAVI = PAVICreate(ZRW_AVIStreamOpenFrame(globeStream, depth), globeStream);
  if (!globeDrawDib) globeDrawDib = DrawDibOpen();
  return globePAVI != nullptr;
}

void OrbelWin::BlitAviFrame(HDC dc, HDRAWDIB drawDib, PAVI* reader, int x, int y, int) {
  if (!reader || !reader->currentFrame) return;
  BITMAPINFOHEADER* frame = reader->currentFrame;
  const int height = frame->biHeight < 0 ? -frame->biHeight : frame->biHeight;
  DrawDibDraw(drawDib, dc, x, y, frame->biWidth, height, frame, DibBits(frame), 0, 0, frame->biWidth, height, 0);
}

char* GetBackgoundFileName(int32_t modeIndex, char* path) {
  if (modeIndex != 58) return nullptr;
  return FileName("game.bmp", path);
}
