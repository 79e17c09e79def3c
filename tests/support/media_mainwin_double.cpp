// The main window's alignment service as the media tests need it, for as long as the main window
// itself is not linked into them: moves the window so that its client point x lands on a screen
// x divisible by four.
#include "app/pumps.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"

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
