// The three mini flags of a flag question: their frames copied from the movie onto the game's
// background, where each stands, and drawing them plain, selected or flashing.
#include "game/miniflags.h"

#include <cstdlib>
#include <cstring>

#include "app/errors.h"
#include "app/program.h"
#include "app/pumps.h"
#include "imaging/avireader.h"
#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "imaging/regioncopy.h"
#include "imaging/shading.h"
#include "imaging/translate.h"
#include "platform/win.h"

// Keeps a recoloured copy of each of three flag pictures and redraws it straight onto the window,
// plain, darkened or flashing. makeFlagCopy has to fill a slot before selectFlag, deselectFlag or
// flashFlag can use it. The three globals are set by the code that lays the question out, and
// flagPlace and the drawing methods read them. Flags are numbered 1 to 3, while the slots and
// MiniFlagWidths count from 0, hence the many "which - 1".
POINT GameLayoutPairs[4] = {{100, 0}, {0, 0}, {0, 0}, {0, 0}};
int MiniFlagWidths[3] = {0, 0, 0};
RECT MiniFlagsGroupRect = {0, 0, 0, 0};

size_t PackedDibBytes(const BITMAPINFOHEADER* dib) {
  const int32_t height = dib->biHeight < 0 ? -dib->biHeight : dib->biHeight;
  // A negative biHeight marks top-down rows, so the magnitude counts. With a 40-byte header, 256
  // colours of 4 bytes and 120 by 80 pixels of 8 bits this gives 1064 + 9600 = 10664.
  return DibHeadBytes(dib) + static_cast<size_t>(DibStride(dib)) * static_cast<size_t>(height);
}

MiniFlagsQuObject::MiniFlagsQuObject(HWND w) : window(w) {}

MiniFlagsQuObject::~MiniFlagsQuObject() {
  for (BITMAPINFOHEADER*& p : pictures) {
    std::free(p);
    p = nullptr;
  }
}

int MiniFlagsQuObject::checkWhichFlag(int which) {
  if (which >= 1 && which <= 3) return 1;
  ReportError(kErrorOwnText, 0, "MiniFlagsQuObject::checkWhichFlag found whichFlag to be invalid.");
  return 0;
}

// The group's rectangle is kept in normal-layout coordinates and the shift for the small screen is
// taken off here. With the group at (164, 69) and pair 1 at (1, 141), flag 1 stands at (165, 210).
POINT MiniFlagsQuObject::flagPlace(int which) {
  const int shift = SmallScreen ? CaptionMenuHeight : 0;
  return POINT{MiniFlagsGroupRect.left + GameLayoutPairs[which].x,
               MiniFlagsGroupRect.top + GameLayoutPairs[which].y - shift};
}

// The copy is needed because the reader's current frame changes with the next one fetched. Every
// failure returns before the slot is touched, so an earlier picture stays in place.
void MiniFlagsQuObject::makeFlagCopy(PAVI* pavi, int which, BITMAPINFOHEADER* backgroundPiece) {
  if (!pavi) {
    ReportError(kErrorOwnText, 0, "MiniFlagsQuObject::makeFlagCopy - passed NULL PAVI.");
    return;
  }
  BITMAPINFOHEADER* frame = pavi->currentFrame;
  if (!frame) {
    ReportError(kErrorOwnText, 0, "MiniFlagsQuObject::makeFlagCopy - found NULL lpbi in PAVI.");
    return;
  }
  if (!checkWhichFlag(which)) return;
  const size_t bytes = PackedDibBytes(frame);
  if (bytes > static_cast<size_t>(kMiniFlagBytes)) {
    ReportError(kErrorOwnText, 0, "MiniFlagsQuObject::makeFlagCopy - attempting to malloc space greater than : %d",
                static_cast<int>(kMiniFlagBytes));
    return;
  }
  auto* copy = static_cast<BITMAPINFOHEADER*>(std::calloc(1, bytes));
  if (!copy) {
    ReportError(kErrorOwnText, 0, "MiniFlagsQuObject::makeFlagCopy - failed to create space size : %d",
                static_cast<int>(bytes));
    return;
  }
  // Just the header and colour table come from the frame here; the rows stay zeroed until
  // CopyPAVIOntoDIB fills them.
  std::memcpy(copy, frame, DibHeadBytes(frame));
  if (copy->biHeight < 0) copy->biHeight = -copy->biHeight;  // the copy's rows run bottom-up
  CopyPAVIOntoDIB(pavi, copy, 0, 0);
  if (backgroundPiece) ConvertDIBColors(backgroundPiece, copy);
  BITMAPINFOHEADER*& slot = pictures[which - 1];
  // The slot owns its picture, so an earlier one is reported and freed before the new one replaces
  // it.
  if (slot) {
    ReportError(kErrorOwnText, 1, "MiniFlagsQuObject::makeFlagCopy - copying lpbi into already defined slot, index : %d",
                which - 1);
    std::free(slot);
  }
  slot = copy;
}

// The caller owns the result and releases it with free().
BITMAPINFOHEADER* MiniFlagsQuObject::makeDIBCopy(BITMAPINFOHEADER* dib) {
  const size_t bytes = PackedDibBytes(dib);
  if (bytes > static_cast<size_t>(kMiniFlagBytes)) {
    ReportError(kErrorOwnText, 0, "MiniFlagsQuObject::makeDIBCopy - attempting to malloc space greater than : %ld",
                static_cast<long>(kMiniFlagBytes));
    return nullptr;
  }
  auto* copy = static_cast<BITMAPINFOHEADER*>(std::malloc(bytes));
  if (!copy) {
    ReportError(kErrorOwnText, 0, "MiniFlagsQuObject::makeDIBCopy - failed to create space size : %ld",
                static_cast<long>(bytes));
    return nullptr;
  }
  std::memcpy(copy, dib, bytes);
  return copy;
}

void MiniFlagsQuObject::deselectFlag(int which) {
  if (!checkWhichFlag(which)) return;
  BITMAPINFOHEADER* plain = pictures[which - 1];
  if (!plain) {
    ReportError(kErrorOwnText, 0, "MiniFlagsQuObject::deselectFlag - found lpbi set to NULL.");
    return;
  }
  const POINT at = flagPlace(which);
  copyDIBOntoWindow(at.x, at.y, window, plain, MiniFlagWidths[which - 1]);
  // Just the held flag has a highlight state. A caller that drops the selection must therefore
  // call this before it sets selectedFlag to 0.
  if (which == selectedFlag) highlighted = 0;
}

void MiniFlagsQuObject::selectFlag(int which) {
  if (!checkWhichFlag(which)) return;
  BITMAPINFOHEADER* plain = pictures[which - 1];
  if (!plain) {
    ReportError(kErrorOwnText, 0, "MiniFlagsQuObject::selectFlag - found lpbi set to NULL.");
    return;
  }
  BITMAPINFOHEADER* darker = makeDIBCopy(plain);
  if (!darker) return;
  // The stippling changes pixels in place, so it is done on a copy; deselectFlag needs the stored
  // picture unchanged to draw the flag plain again.
  StippleDib(darker, -1);
  const POINT at = flagPlace(which);
  copyDIBOntoWindow(at.x, at.y, window, darker, MiniFlagWidths[which - 1]);
  std::free(darker);
  if (which == selectedFlag) highlighted = 1;
}

void MiniFlagsQuObject::flashFlag(int which, int count, DWORD wait) {
  if (!checkWhichFlag(which)) return;
  BITMAPINFOHEADER* brighter = pictures[which - 1];
  if (!brighter) {
    ReportError(kErrorOwnText, 0, "MiniFlagsQuObject::flashFlag - found brighter set to NULL.");
    return;
  }
  BITMAPINFOHEADER* darker = makeDIBCopy(brighter);
  if (!darker) return;
  StippleDib(darker, -1);
  // Here the slot's own picture is stippled; the darker one is the temporary copy, and it has to
  // be taken before this step.
  StippleDib(brighter, 1);
  const POINT at = flagPlace(which);
  const int width = MiniFlagWidths[which - 1];
  // A count of 3 makes six drawings and six waits and leaves the brighter picture on the window; a
  // count of 0 draws nothing.
  for (int i = 0; i < count; ++i) {
    copyDIBOntoWindow(at.x, at.y, window, darker, width);
    BusyWait(wait);
    copyDIBOntoWindow(at.x, at.y, window, brighter, width);
    BusyWait(wait);
  }
  std::free(darker);
}

void MiniFlagsQuObject::copyDIBOntoWindow(int x, int y, HWND target, BITMAPINFOHEADER* dib, int width) {
  HDC screen = GetDC(target);
  if (!screen) {
    ReportError(kErrorOwnText, 0, "MiniFlagsQuObject::copyDIBOntoWindow - failed to get screen dc.");
    return;
  }
  HDC memory = CreateCompatibleDC(screen);
  if (!memory) {
    ReleaseDC(target, screen);
    ReportError(kErrorOwnText, 0, "MiniFlagsQuObject::copyDIBOntoWindow - failed to get mem dc.");
    return;
  }
  const int height = dib->biHeight < 0 ? -dib->biHeight : dib->biHeight;
  HBITMAP bitmap = CreateCompatibleBitmap(screen, dib->biWidth, height);
  if (!bitmap) {
    DeleteDC(memory);
    ReleaseDC(target, screen);
    ReportError(kErrorOwnText, 0, "MiniFlagsQuObject::copyDIBOntoWindow - failed to create bmp bitmap.");
    return;
  }
  HGDIOBJ old = SelectObject(memory, bitmap);
  CopyDIBOntoDC(0, 0, memory, TheProgramPalette.handle, dib);
  // The bitmap holds the whole DIB, but a movie frame may be wider than its flag, so just the
  // first width columns reach the window.
  BitBlt(screen, x, y, width, height, memory, 0, 0, SRCCOPY);
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(target, screen);
}
