// The Map Pins dialog as the main window sees it: whether it is open, closing it from outside,
// and the drag of its pin on the globe while the main window's draw action is the map pin's.
#pragma once

#include "globe/camera.h"
#include "platform/types.h"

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
