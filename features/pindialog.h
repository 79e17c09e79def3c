// The pin information dialog (dialog 187): a pin's text beside its framed picture. A user pin's
// text can be typed, a picture dropped on the dialog or taken away with Delete, and OK saves what
// changed (mappinsfiles.h says where); an app pin's dialog only shows. A click on the picture
// grows it over the dialog and a second click shrinks it back.
#pragma once

#include "features/mappinsfiles.h"
#include "platform/win.h"

constexpr int kPinInfoDialog = 187;
constexpr int kPinInfoText = 1001;

// The display states of the dialog.
enum : int { kPinPictureNormal = 0, kPinPictureEnlarged = 1, kPinPictureMoving = 2 };

INT_PTR CALLBACK PinInfoDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Runs dialog 187 modally over the owner with the values SetupPinInfoDialog gave; IDOK or IDCANCEL.
// After OK, GetTextFile and GetImageFile give the pin's new file names; after Cancel, the old ones.
INT_PTR RunPinInfoDialog(HWND owner);

// A pin's picture as a device bitmap: none for a null name (said), "nullpinfilename" or a name that
// is no picture name; an app pin's bare name is found beside its pin file.
HBITMAP LoadUpImage(const char* name);
// Moves rect so that it is centred in box; 0 (said, and rect left as it was) when it does not fit.
int centreRect(RECT* rect, const RECT* box);
// Grows (from normal) or shrinks (from enlarged) the picture; answers the new state. While it
// moves, the state is kPinPictureMoving and a further toggle answers that.
int toggleDialogDisplay(int state);

// What the open dialog shows, for the program's callers and tests.
int GetPinInfoDisplayState();
RECT GetPinInfoPictureRect();
int PinInfoHasPicture();
