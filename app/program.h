// The program-wide values every subsystem reads (set once by start-up), the display checks and the
// main window's layout, the start-up mouse pump and the main loop.
#pragma once

#include <cstdint>
#include <fstream>

#include "app/window.h"
#include "platform/types.h"

class OrbelWin;

extern HINSTANCE AppInstance;
extern int32_t DisplayBitsPerPixel;  // 8 means a palette display
extern int32_t ScreenWidth;
extern int32_t ScreenHeight;
extern int32_t CaptionMenuHeight;    // SM_CYCAPTION + SM_CYMENU
extern int SmallScreen;              // the screen has 480 lines or fewer
extern Rect MainWindowRect;
extern HBRUSH WhiteBrush;
extern HACCEL AppAccelerators;
extern HICON AppIcon;
extern OrbelWin* MainWindowObject;   // null before it is made and after it is deleted
extern HWND MainWindowHandle;
// A file stream attached to no file: start-up binds the standard streams to it, so diagnostic
// lines are discarded.
extern std::ofstream DiagnosticSink;

HINSTANCE GetAppInstance();
int32_t GetDisplayBitsPerPixel();
HWND GetMainWindowHandle();

// Binds cout, cerr and clog to DiagnosticSink (start-up does this).
void BindStandardStreamsToDiagnosticSink();

// False below 8 bits per pixel, or at exactly 8 with 16 or fewer colours.
bool HasEnoughColours();
// Fills CaptionMenuHeight, DisplayBitsPerPixel, the screen size, MainWindowRect and SmallScreen.
void LayoutMainWindow();
// The stock system font is 18 pixels high or more.
bool UsesLargeFonts();
// Removes and dispatches the waiting mouse messages only; answers 1 when none is left.
int PumpStartupMouseMessages();
// The main loop: the main window's loop function before every look at the queue, accelerators
// translated against the main window, and a wait for the next message when there is nothing to do
// (none while the left button is held on the main window; in the quiz game a wait of at most 10 ms
// between passes). Answers the quit message's wParam.
WPARAM RunMainLoop(OrbelWin* mainWindow);
