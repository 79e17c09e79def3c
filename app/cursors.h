// The mouse pointer services: the nested wait cursor of long operations, nested mouse capture
// for the main window, and the globe cursors that show in which direction a held button spins
// the globe (and set that direction for the main window's loop).
#pragma once

#include "platform/types.h"

class OrbelWin;

// Begins a busy period; the outermost one shows the wait cursor and keeps the cursor it replaced.
void BeginBusyCursor();
// Ends a busy period; the outermost end shows the kept cursor again and answers the wait cursor
// it replaced, else null.
HCURSOR EndBusyCursor();
// Shows the cursor now outside a busy period (answering the previous one); during one, keeps it
// to be shown when the period ends and answers null.
HCURSOR SetCursorUnlessBusy(HCURSOR cursor);
// Nested capture of the mouse for the main window; the first capture sets it, the last release
// releases it. Nothing happens before the main window exists.
void CaptureMouseNested();
void ReleaseMouseNested();

// The cursor over the main window in the globe modes, for the point (x, y) in its client area.
HCURSOR CursorForGlobeMode(OrbelWin* window, HCURSOR current, int x, int y);
// The spin cursor of the point's zone of the globe area; the centre keeps the current cursor.
HCURSOR SpinCursorForPoint(OrbelWin* window, HCURSOR current, int x, int y);
HCURSOR CursorForCityMode(OrbelWin* window, HCURSOR current, int x, int y);
HCURSOR DefaultModeCursor(OrbelWin* window, HCURSOR current);

// What tests look at: the nesting depths.
int BusyCursorDepth();
int MouseCaptureDepth();
