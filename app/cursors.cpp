// The wait cursor and mouse capture, both nested, and the globe cursors that show (and set) the
// direction a held button spins the globe.
#include "app/cursors.h"

#include "app/program.h"
#include "globe/tiling.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"

namespace {

// Counts the busy periods now open. EndBusyCursor and SetCursorUnlessBusy both decide by it
// whether a cursor may be shown at once.
int busyCount = 0;
// What the outermost end will show: the cursor replaced at the start, or the last one handed to
// SetCursorUnlessBusy meanwhile. While it is null, an end shows nothing and answers null.
HCURSOR savedCursor = nullptr;
int captureCount = 0;

}  // namespace

void BeginBusyCursor() {
  // The test sees the count before the increment, so a nested begin just counts and cannot save
  // the wait cursor as the one to bring back.
  if (busyCount++ == 0 && !savedCursor) savedCursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
}

HCURSOR EndBusyCursor() {
  // With two periods open, the first end brings the count to 1 and answers null; the second brings
  // it to 0 and goes on to the saved cursor.
  if (--busyCount != 0 || !savedCursor) return nullptr;
  HCURSOR replaced = SetCursor(savedCursor);
  savedCursor = nullptr;
  return replaced;
}

HCURSOR SetCursorUnlessBusy(HCURSOR cursor) {
  if (busyCount == 0) return SetCursor(cursor);
  savedCursor = cursor;
  return nullptr;
}

void CaptureMouseNested() {
  if (!MainWindowObject || !MainWindowObject->GetHandle()) return;
  // A request made without a main window has returned above uncounted, so the count stands for
  // captures really taken.
  if (++captureCount == 1) SetCapture(MainWindowObject->GetHandle());
}

void ReleaseMouseNested() {
  if (captureCount <= 0) return;
  if (--captureCount == 0) ReleaseCapture();
}

int BusyCursorDepth() { return busyCount; }
int MouseCaptureDepth() { return captureCount; }

HCURSOR SpinCursorForPoint(OrbelWin* window, HCURSOR current, int x, int y) {
  const int top = SmallScreen ? 87 - CaptionMenuHeight : 87;
  // The zones form a 3 x 3 grid with a middle cell 104 pixels wide: x = 163 is left, 164 to 267
  // middle, 268 right.
  const int column = x < 164 ? 0 : (x < 268 ? 1 : 2);
  // The bottom band starts one row lower in the middle column: y = T + 208 there is the centre.
  int row = y < top + 104 ? 0 : (y < top + 208 ? 1 : 2);
  if (row == 2 && column == 1 && y == top + 208) row = 1;
  // Directions run clockwise from 1 at the top to 8 at the upper left. With top = 87, the point
  // (200, 100) is in row 0, column 1, giving direction 1 and the cursor at index 0.
  static const int kDirection[3][3] = {{8, 1, 2}, {7, 0, 3}, {6, 5, 4}};
  const int direction = kDirection[row][column];
  if (direction == 0) return current;
  window->spinCursorIndex = direction;
  const HCURSOR* set = window->mode == kModeCityView3D ? window->citySpinCursors : window->spinCursors;
  return set[direction - 1];
}

HCURSOR CursorForGlobeMode(OrbelWin* window, HCURSOR current, int x, int y) {
  window->mouseX = x;
  window->mouseY = y;
  GlobeRecord* globe = theMainGlobe;
  if (globe && IsPointOnGlobe(globe, x, y)) {
    window->spinCursorIndex = 0;
    return window->standardCursor;
  }
  const bool inRect = globe && x >= globe->left && x < globe->right && y >= globe->top && y < globe->bottom;
  // A held button keeps the spin cursor, and so the direction, even after the pointer has left the
  // globe's rectangle.
  if (window->buttonHeld || inRect) return SpinCursorForPoint(window, current, x, y);
  window->spinCursorIndex = 0;
  return window->standardCursor;
}

HCURSOR CursorForCityMode(OrbelWin* window, HCURSOR current, int x, int y) {
  GlobeRecord* globe = theMainGlobe;
  if (globe && x >= globe->left && x < globe->right && y >= globe->top && y < globe->bottom)
    return window->insideCursor;
  return window->standardCursor;
}

HCURSOR DefaultModeCursor(OrbelWin* window, HCURSOR current) { return window->standardCursor; }
