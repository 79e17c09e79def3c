// The start-up window: a full-screen starry window with a sequence of three pictures in a
// 320 x 240 frame at its centre and four credit lines, shown while the program loads. WinMain
// makes it first, lets the pictures advance between its start-up steps and ends it with the
// start-up movie before the main window shows.
#pragma once

#include "platform/types.h"

// Makes and shows the window; 1 (every failure ends the program through the fatal error box).
int startupWindow(HINSTANCE instance);
// Advances the picture sequence when the current picture has shown for 500 ms: 1 while the
// sequence goes on (also when it is too early), 0 once the last picture has been shown.
int checkOnFirstImage();
// Shows the rest of the sequence, plays "startup.avi" in the picture frame, shows the main window
// and destroys the start-up window; answers DestroyWindow's result.
BOOL endStartupWindow(HWND startup);
// A picture in the program palette from its JPEG (preferred) or bitmap file; null after an error.
HBITMAP startupLoadImage(const char* name);
// Copies (left, top)-(right, bottom) of the target from the bitmap at (sourceX, sourceY).
void startupBltOntoDC(HDC target, int left, int top, int right, int bottom, HBITMAP bitmap, int sourceX,
                      int sourceY);

// The window, its picture frame and the picture count, for WinMain and tests.
HWND GetStartupWindow();
RECT GetStartupPictureRect();
RECT GetStartupCreditRect();
int GetStartupPictureCount();
