// The video card test: once per run, at the first paint of the main window, the program decides
// whether its own stretch routine draws instead of the display's, remembers the decision in the
// settings file (section "Others") and tests again every hundredth run. RunVideoCardTest and
// TestGdiStretchBlt are declared with the preferences.
#pragma once

#include "features/prefs.h"
#include "platform/win.h"

enum : int {
  kVideoCardTestTemplate = 173,
  kVideoCardTestWidth = 400,
  kVideoCardTestHeight = 300,
  kHighestRunCount = 99,  // the run after it counts from 0 and tests again
};

// Lets the next RunVideoCardTest decide again, as in a new run (tests).
void ResetVideoCardTest();
// 1 when the pictures are the same size and every pixel has the same colour, whatever the depth.
int DibsEqual(BITMAPINFOHEADER* first, BITMAPINFOHEADER* second);
// Dialog 173 on the main window with the two results side by side: 1 for "Standard" (the system's
// stretch), 0 for "Alternate", a closed dialog or one that could not be shown.
int AskVideoCardChoice(HBITMAP systemResult, HBITMAP ownResult);
INT_PTR CALLBACK VideoCardTestDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
