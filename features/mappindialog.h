// The Map Pins dialog as the main window sees it: whether it is open, closing it from outside,
// and the drag of its pin on the globe while the main window's draw action is the map pin's.
#pragma once

#include "globe/camera.h"
#include "platform/types.h"

// Dialog 157 and its controls.
constexpr int kMapPinDialog = 157;
constexpr int kPinIconChooser = 1001;
constexpr int kPinNameField = 1003;
constexpr int kPinLongitudeField = 1004;
constexpr int kPinLatitudeField = 1005;

// The values the next dialog opens with: the pin's name, position (latitude, longitude), icon id,
// whether it is a new pin, the id of the pin it edits, and its two file names. Ignored while a
// dialog is open.
void SetupMapPinDialog(const char* name, const BinaryAngle position[2], int iconId, int newPin, int pinId,
                       const char* textFile, const char* imageFile);
// The dialog procedure of the modeless dialog 157, owned by the main window.
INT_PTR CALLBACK MapPinDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Creates dialog 157 with the values set up; the dialog, or 0 when it did not open (one is open
// already, or a new pin was asked for with the list full).
HWND CreateMapPinDialog(HWND owner);

// The dialog window, 0 when none is open.
HWND GetMapPinDialog();
// 0 when no dialog is open; else closes it (the temporary pin goes) and answers 1.
int CloseMapPinDialog();
// The cross-hairs to the screen point; nonzero with the latitude and longitude there in position.
int MovePinCrossHairs(POINT point, BinaryAngle position[2]);
void ShowPinDialogPosition(const BinaryAngle position[2]);
void RedrawPinCrossHairs(int refresh);
// On button-up: the dragged pin becomes a user pin at the working position.
void CommitDraggedMapPin();
// The cross-hairs (the whole meridian and parallel of the position, colour 47 of the program
// palette) into the main globe's frame; with refresh on a fresh frame with the labels, and blitted.
void DrawPinCrossHairs(BinaryAngle latitude, BinaryAngle longitude, int refresh);
// The globe redrawn while the dialog is open, with or without the cross-hairs.
void RedrawPinGlobe(int crossHairs);

// What the dialog works on: its name ("Untitled" when idle), position and temporary pin.
const char* GetMapPinDialogName();
void GetMapPinDialogPosition(BinaryAngle position[2]);
int GetMapPinDialogPinId();
