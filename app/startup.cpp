// The start-up window: its starry background, the three pictures in the middle, the credit
// lines, and the calls WinMain steps it through.
#include "app/startup.h"

#include <cstring>

#include "app/errors.h"
#include "app/program.h"
#include "app/pumps.h"
#include "imaging/bbits.h"
#include "imaging/jpeg.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "media/mcimovie.h"
#include "platform/win.h"

namespace {

HWND startupHandle = nullptr;
HFONT startupFont = nullptr;
HBITMAP currentPicture = nullptr;
HBITMAP starsPicture = nullptr;
// In client coordinates, set by startupLayout. Painting, the wipe and the position of the movie
// all rely on it.
RECT startupPictureRect = {0, 0, 0, 0};
RECT startupCreditRect = {0, 0, 0, 0};
// Index into kSequence of the picture on show. It starts at 1 because startupWindow loads the
// first picture itself.
int startupPictureCount = 1;
// The tick at which the current picture was fully on screen; the waits measure from it.
DWORD startupLastTick = 0;
// Null until the first WM_SETCURSOR swaps in the wait cursor; then it holds the cursor to put back
// at the end.
HCURSOR startupSavedCursor = nullptr;
bool paletteRealised = false;

constexpr DWORD kPictureTime = 500;
// The 240 rows of the frame divide evenly into 15 bands of 16. A count that does not divide 240
// would leave rows at the bottom unwiped.
constexpr int kWipeBands = 15;

// The four credit lines in the lower left corner.
const char* const kCredits[4] = {
    "3D Orbel",
    "An interactive multimedia reference of world geography",
    "Earth imagery, maps and places from openly licensed sources",
    "Copyright the 3D Orbel developers. All rights reserved.",
};

// The null entry keeps the indices equal to startupPictureCount, which counts from 1.
const char* const kSequence[4] = {nullptr, "qj.bmp", "vxqsplsh.bmp", "zrw.bmp"};

HPALETTE Palette() { return TheProgramPalette.handle; }

// Takes the variable's address so that it can clear it; a second call then does nothing.
void DeleteBitmap(HBITMAP* bitmap) {
  if (*bitmap) DeleteObject(*bitmap);
  *bitmap = nullptr;
}

HFONT startupCreateFont() {
  LOGFONT lf{};
  // A negative height asks for the character height, without the internal leading that a cell
  // height includes.
  lf.lfHeight = -14;
  lf.lfWidth = 5;
  lf.lfWeight = 400;
  lf.lfQuality = PROOF_QUALITY;
  lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  std::strncpy(lf.lfFaceName, "Arial", sizeof lf.lfFaceName - 1);
  return CreateFontIndirect(&lf);
}

// Needs the window and the font to exist, since it measures the credit lines with that font. On a
// 1024 x 768 client the picture frame is (352, 264)-(672, 504).
void startupLayout() {
  RECT client;
  GetClientRect(startupHandle, &client);
  const int width = client.right - client.left, height = client.bottom - client.top;
  startupPictureRect = RECT{width / 2 - 160, height / 2 - 120, width / 2 + 160, height / 2 + 120};
  HDC dc = GetDC(startupHandle);
  HGDIOBJ old = SelectObject(dc, startupFont);
  int widest = 0, total = 0;
  for (const char* line : kCredits) {
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, line, static_cast<int>(std::strlen(line)), &size);
    if (size.cx > widest) widest = size.cx;
    total += size.cy;
  }
  SelectObject(dc, old);
  ReleaseDC(startupHandle, dc);
  startupCreditRect.left = 20;
  // Leaves 20 pixels below the block. Four lines of 16 pixels total 64, so in a client 768 high
  // the top is 684 and the bottom 748.
  startupCreditRect.top = client.bottom - (total + 20);
  startupCreditRect.right = widest + 20;
  startupCreditRect.bottom = startupCreditRect.top + total;
}

void startupDrawCredits(HDC dc, int x, int y) {
  for (const char* line : kCredits) {
    const int length = static_cast<int>(std::strlen(line));
    TextOut(dc, x, y, line, length);
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, line, length, &size);
    // Steps by the same measured height that startupLayout added up, so the lines exactly fill the
    // credit rectangle.
    y += size.cy;
  }
}

// Tiles `bitmap` over the update rectangle, starting at its top-left corner.
void startupTileBitmap(HDC dc, const RECT& update, HBITMAP bitmap) {
  BITMAP info{};
  // The size test also protects the divisions below from a zero width or height.
  if (!bitmap || !GetObject(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return;
  const int w = info.bmWidth, h = info.bmHeight;
  const int columns = (update.right - update.left) / w, rows = (update.bottom - update.top) / h;
  // Both loops run one past the quotient to cover the remainder. For an update 1000 wide and tiles
  // 300 wide the quotient is 3, and the four columns cover 1200; the paint DC clips the excess.
  for (int i = 0; i <= rows; ++i)
    for (int j = 0; j <= columns; ++j) {
      const int x = update.left + j * w, y = update.top + i * h;
      startupBltOntoDC(dc, x, y, x + w, y + h, bitmap, 0, 0);
    }
}

void startupPaint(const PAINTSTRUCT& ps) {
  const RECT& update = ps.rcPaint;
  // The stars go first because they cover the whole update rectangle; the picture and the credits
  // are drawn over them.
  startupTileBitmap(ps.hdc, update, starsPicture);
  RECT part;
  // The source offset keeps a partial repaint aligned: with the frame's left edge at 352 and the
  // damaged part starting at 400, copying starts at column 48 of the picture.
  if (IntersectRect(&part, &update, &startupPictureRect) && currentPicture)
    startupBltOntoDC(ps.hdc, part.left, part.top, part.right, part.bottom, currentPicture,
                     part.left - startupPictureRect.left, part.top - startupPictureRect.top);
  if (IntersectRect(&part, &update, &startupCreditRect)) {
    // Transparent mode lets the stars show between the letters.
    const int oldMode = SetBkMode(ps.hdc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(ps.hdc, RGB(255, 255, 255));
    HGDIOBJ oldFont = SelectObject(ps.hdc, startupFont);
    startupDrawCredits(ps.hdc, startupCreditRect.left, startupCreditRect.top);
    SelectObject(ps.hdc, oldFont);
    SetTextColor(ps.hdc, oldColour);
    SetBkMode(ps.hdc, oldMode);
  }
}

LRESULT CALLBACK startupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (BeginPaint(window, &ps)) {
        startupPaint(ps);
        EndPaint(window, &ps);
      }
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // painting covers everything
    case WM_SETCURSOR:
      if (!startupSavedCursor) startupSavedCursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
      // Answering 1 stops further processing, so the arrow of the window class does not replace
      // the wait cursor.
      return 1;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

HWND GetStartupWindow() { return startupHandle; }
// All zero until startupLayout has run.
RECT GetStartupPictureRect() { return startupPictureRect; }
RECT GetStartupCreditRect() { return startupCreditRect; }
int GetStartupPictureCount() { return startupPictureCount; }

void startupBltOntoDC(HDC target, int left, int top, int right, int bottom, HBITMAP bitmap, int sourceX,
                      int sourceY) {
  HDC memory = CreateCompatibleDC(target);
  if (!memory) {
    ReportError(kErrorOwnText, 0, "startupBltOntoDC passed a NULL dc.");
    return;
  }
  if (!bitmap) {
    DeleteDC(memory);
    ReportError(kErrorOwnText, 0, "startupBltOntoDC passed a NULL HBITMAP.");
    return;
  }
  HPALETTE palette = Palette();
  HPALETTE oldMemoryPalette = palette ? SelectPalette(memory, palette, FALSE) : nullptr;
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  HPALETTE oldTargetPalette = palette ? SelectPalette(target, palette, FALSE) : nullptr;
  // A palette matters to the screen at 8 bits per pixel. It is realised on the first such copy,
  // and the flag stays set until startupWindow clears it.
  if (palette && !paletteRealised && GetDisplayBitsPerPixel() == 8) {
    RealizePalette(target);
    paletteRealised = true;
  }
  BitBlt(target, left, top, right - left, bottom - top, memory, sourceX, sourceY, SRCCOPY);
  if (oldTargetPalette) SelectPalette(target, oldTargetPalette, FALSE);
  if (oldMemoryPalette) SelectPalette(memory, oldMemoryPalette, FALSE);
  // The bitmap must leave the memory DC before that DC is deleted; a bitmap can be selected into
  // just one DC at a time.
  SelectObject(memory, oldBitmap);
  DeleteDC(memory);
}

HBITMAP startupLoadImage(const char* name) {
  if (!name) {
    ReportError(kErrorOwnText, 0, "startupLoadImage - passed a NULL filename.");
    return nullptr;
  }
  char path[260];
  FileName(name, path);
  SetExtensionJpg(path);
  HGLOBAL dib = LoadJpegFile(path);
  if (!dib) {
    // Builds the path afresh for the second attempt, so an error below names the bitmap file, the
    // last one tried.
    FileName(name, path);
    SetExtensionBmp(path);
    dib = LoadDibFile(path);
  }
  if (!dib) {
    ReportError(kErrorReadFile, 0, path);
    return nullptr;
  }
  // The DIB is freed whether or not this works. The bitmap belongs to the caller, who must delete
  // it.
  HBITMAP bitmap = BitmapHandleFromDibHandle(dib, Palette(), DIB_RGB_COLORS, 0);
  GlobalFree(dib);
  if (!bitmap) ReportError(kErrorOwnText, 0, "startupLoadImage cannot create HBITMAP from DIB");
  return bitmap;
}

int startupWindow(HINSTANCE instance) {
  if (!instance) {
    ReportError(kErrorOwnText, 0, "startupWindow passed a NULL window.");
    return 1;
  }
  startupPictureCount = 1;
  paletteRealised = false;
  startupSavedCursor = nullptr;
  // Both pictures are loaded before the window is shown, so the first paint already has them.
  currentPicture = startupLoadImage(kSequence[1]);
  starsPicture = startupLoadImage("stars.bmp");

  WNDCLASS wc{};
  wc.style = 0;
  wc.lpfnWndProc = startupWindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOWTEXT + 1));
  wc.lpszClassName = "startup";
  if (!RegisterClass(&wc)) {
    ReportError(kErrorOwnText, 0, "Failed to register window class.");
    return 1;
  }
  startupHandle = CreateWindowEx(0, "startup", "Startup window", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                 GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, instance, nullptr);
  if (!startupHandle) {
    ReportError(kErrorOwnText, 0, "Startup window failed to create.");
    return 1;
  }
  // The order matters: the layout measures with the font, and painting needs both the font and the
  // rectangles.
  startupFont = startupCreateFont();
  startupLayout();

  ShowWindow(startupHandle, SW_SHOW);
  // Takes messages for this window until it is visible, sleeping in WaitMessage when there are
  // none.
  while (!IsWindowVisible(startupHandle)) {
    MSG msg;
    if (PeekMessage(&msg, startupHandle, 0, 0, PM_REMOVE))
      DispatchMessage(&msg);
    else
      WaitMessage();
  }
  // Paints at once, without waiting for a message loop to deliver WM_PAINT.
  RedrawWindow(startupHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  startupLastTick = GetTickCount();
  return 1;
}

int checkOnFirstImage() {
  // The unsigned difference survives the wrap of the tick count: from 0xFFFFFF00 to 0x00000100 it
  // is 512, so the time is up.
  if (GetTickCount() - startupLastTick < kPictureTime) return 1;
  ++startupPictureCount;
  // Counts 2 and 3 bring in a picture. The call that reaches 4 answers 0, and so does every later
  // one, since the tick is no longer renewed.
  if (startupPictureCount != 2 && startupPictureCount != 3) return 0;
  HBITMAP next = startupLoadImage(kSequence[startupPictureCount]);
  DeleteBitmap(&currentPicture);
  currentPicture = next;

  HDC dc = GetDC(startupHandle);
  if (!dc) {
    ReportError(kErrorOwnText, 0, "checkOnFirstImage - failed to get the stratup windows DC.");
    return 1;
  }
  // The new picture wipes in from the top, one band at a time; no messages are taken meanwhile.
  const RECT& r = startupPictureRect;
  const int band = (r.bottom - r.top) / kWipeBands;
  // Band i copies rows i * 16 to i * 16 + 15 to the same place in the frame; with 40 ms each, the
  // wipe takes about 600 ms. If the load failed there is no picture and the wipe is skipped.
  for (int i = 0; i < kWipeBands && currentPicture; ++i) {
    const int top = r.top + i * band;
    startupBltOntoDC(dc, r.left, top, r.right, top + band, currentPicture, 0, i * band);
    BusyWait(40);
  }
  ReleaseDC(startupHandle, dc);
  // Taken after the wipe, so the finished picture gets its full 500 ms.
  startupLastTick = GetTickCount();
  return 1;
}

BOOL endStartupWindow(HWND startup) {
  while (checkOnFirstImage()) {
  }
  while (GetTickCount() - startupLastTick < kPictureTime) {
  }
  // Input made during the pictures is dropped before the movie starts, and input made during the
  // movie before the main window shows.
  FlushUserInput();
  {
    // The block ends the movie object's life before the windows change.
    char path[260];
    MciMovie movie(startup, POINT{startupPictureRect.left, startupPictureRect.top}, FileName("startup.avi", path), 0,
                   320, 240);
    movie.Play(1);
  }
  // Cancels any pending repaint, so the stars and the last picture do not come back after the
  // movie.
  ValidateRect(startup, nullptr);
  SetCursor(startupSavedCursor);
  FlushUserInput();

  HWND main = GetMainWindowHandle();
  // The main window is shown and drawn before the start-up window is destroyed, so the desktop
  // does not show in between.
  ShowWindow(main, SW_SHOW);
  if (MainWindowObject) MainWindowObject->ResumePiconTimer(main);
  RECT client{0, 0, 0, 0};
  GetClientRect(main, &client);
  RedrawWindow(main, &client, nullptr, RDW_NOFRAME | RDW_UPDATENOW | RDW_NOCHILDREN | RDW_VALIDATE);
  RedrawWholeWindow(main);

  const BOOL destroyed = DestroyWindow(startup);
  if (startup == startupHandle) startupHandle = nullptr;
  // The pictures and the font go after the window, whose WM_PAINT uses them.
  DeleteBitmap(&currentPicture);
  DeleteBitmap(&starsPicture);
  if (startupFont) DeleteObject(startupFont);
  startupFont = nullptr;
  return destroyed;
}
