// The program-wide values set at start-up, the screen's colour checks, and the main window's
// layout.
#include "app/program.h"

#include <cstdlib>
#include <iostream>

#include "platform/win.h"

// Start-up state and display checks. LayoutMainWindow fills the screen values from device
// capabilities and system metrics; until it runs they are zero, so their readers must come later.
// HasEnoughColours and UsesLargeFonts query the system afresh and need no earlier call.
HINSTANCE AppInstance = nullptr;
int32_t DisplayBitsPerPixel = 0;
int32_t ScreenWidth = 0;
int32_t ScreenHeight = 0;
int32_t CaptionMenuHeight = 0;
int SmallScreen = 0;
Rect MainWindowRect;
HBRUSH WhiteBrush = nullptr;
HACCEL AppAccelerators = nullptr;
HICON AppIcon = nullptr;
OrbelWin* MainWindowObject = nullptr;
HWND MainWindowHandle = nullptr;
std::ofstream DiagnosticSink;

HINSTANCE GetAppInstance() { return AppInstance; }
int32_t GetDisplayBitsPerPixel() { return DisplayBitsPerPixel; }
HWND GetMainWindowHandle() { return MainWindowHandle; }

void BindStandardStreamsToDiagnosticSink() {
  std::cout.rdbuf(DiagnosticSink.rdbuf());
  std::cerr.rdbuf(DiagnosticSink.rdbuf());
  std::clog.rdbuf(DiagnosticSink.rdbuf());
}

namespace {
// Reads one device capability of the screen.
int ScreenCaps(int index) {
  // With no screen context the answer is 0, which HasEnoughColours takes as too few colours and
  // LayoutMainWindow as a small screen.
  HDC dc = GetDC(nullptr);
  const int value = dc ? GetDeviceCaps(dc, index) : 0;
  if (dc) ReleaseDC(nullptr, dc);
  return value;
}
}  // namespace

bool HasEnoughColours() {
  const int bits = ScreenCaps(BITSPIXEL);
  if (bits < 8) return false;
  // NUMCOLORS is -1 above 8 bits, so it is compared only at exactly 8.
  if (bits == 8 && ScreenCaps(NUMCOLORS) <= 16) return false;
  return true;
}

void LayoutMainWindow() {
  CaptionMenuHeight = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU);
  DisplayBitsPerPixel = ScreenCaps(BITSPIXEL);
  ScreenWidth = ScreenCaps(HORZRES);
  ScreenHeight = ScreenCaps(VERTRES);
  if (ScreenHeight > 480) {
    const int32_t height = 480 + CaptionMenuHeight;
    // At 800 by 600 with a CaptionMenuHeight of 40, height is 520 and the corner (80, 40).
    MainWindowRect = Rect(ScreenWidth / 2 - 320, ScreenHeight / 2 - height / 2, 640, height);
    SmallScreen = 0;
    return;
  }
  MainWindowRect = Rect(0, 0, 640, 480);
  SmallScreen = 1;
}

bool UsesLargeFonts() {
  LOGFONT font{};
  if (GetObject(GetStockObject(SYSTEM_FONT), sizeof font, &font) != sizeof font) return false;
  // lfHeight is negative when it gives character height, hence the absolute value.
  return std::abs(font.lfHeight) >= 18;
}
