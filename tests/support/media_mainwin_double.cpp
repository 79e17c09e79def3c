// The main window services the media and start-up tests need, for as long as the main window
// itself is not linked into them: window alignment to four pixels, the file-name extensions, the
// whole-window redraw and the picon timer's resume (counted).
#include "support/media_mainwin_double.h"

#include <cstring>

#include "app/pumps.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"

namespace {
int resumes = 0;
int redraws = 0;

// Replaces the text after the last dot of the file part (or appends one) by `extension`.
void SetExtension(char* fileName, const char* extension) {
  if (!fileName) return;
  char* slash = std::strrchr(fileName, '\\');
  char* dot = std::strrchr(fileName, '.');
  if (!dot || (slash && dot < slash)) dot = fileName + std::strlen(fileName);
  if (dot - fileName + 1 + std::strlen(extension) >= 260) return;
  *dot = '.';
  std::strcpy(dot + 1, extension);
}
}  // namespace

namespace media_mainwin_double {
int PiconTimerResumes() { return resumes; }
int WholeWindowRedraws() { return redraws; }
void ResetCounts() { resumes = redraws = 0; }
}  // namespace media_mainwin_double

void AlignWindowToFourPixels(HWND window, int x, int y, int flush) {
  if (!IsWindow(window)) return;
  POINT p{x, y};
  ClientToScreen(window, &p);
  const int shift = (4 - (p.x & 3)) & 3;
  if (shift) {
    RECT r;
    GetWindowRect(window, &r);
    SetWindowPos(window, nullptr, r.left + shift, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (flush) FlushUserInput();
}

void SetExtensionJpg(char* fileName) { SetExtension(fileName, "jpg"); }
void SetExtensionBmp(char* fileName) { SetExtension(fileName, "bmp"); }

void RedrawWholeWindow(HWND mainWindow) {
  ++redraws;
  if (IsWindow(mainWindow)) RedrawWindow(mainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
}

void OrbelWin::ResumePiconTimer(HWND window) { ++resumes; }
