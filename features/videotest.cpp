// The video card test: the test pictures stretched by the display and by our own routine and
// compared, the dialog that lets the user choose when they differ, and the decision kept in the
// settings file.
#include "features/videotest.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/program.h"
#include "globe/infoline.h"
#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "imaging/stretch.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "resources/orbelids.h"

namespace {

constexpr const char* kSection = "Others";
constexpr const char* kSettingsFile = ".\\orbel.ini";
// Stands in for a missing entry. It is in capitals because the value read is put into capitals
// before it is compared with this.
constexpr const char* kUndefined = "UNDEFINED";
constexpr const char* kPrompt =
    "3D Orbel has detected a possible problem with your video drivers. Click the button underneath the picture "
    "that looks best to you. If they both look the same, choose \"Standard\". If one of the pictures looks dark "
    "or black, choose \"Alternate\".";
// Where the dialog puts its parts, in client pixels.
constexpr int kTextLeft = 40, kTextTop = 40, kTextWidth = 320, kTextHeight = 140;
constexpr int kIconX = 184, kIconY = 5;
constexpr int kStandardCentre = 100, kAlternateCentre = 300, kPictureTop = 150, kLabelGap = 3;
constexpr int kButtonBottom = 250;

bool decided = false;

// The two pictures the dialog shows, and their size.
struct Choice {
  HBITMAP systemResult, ownResult;
  int width, height;
};

// Gives a pixel as a colour instead of an index, so two DIBs whose colour tables are ordered
// differently can still compare as equal.
COLORREF DibColour(BITMAPINFOHEADER* dib, DibRowTable rows, int x, int row) {
  const DWORD pixel = GetDibPixel(dib, rows, x, row);
  if (dib->biBitCount <= 8) {
    const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(dib) + dib->biSize);
    // An index outside the table gets a value that RGB never makes, as its top byte is always 0.
    // With a table of 16 colours, pixel 20 therefore matches no real colour, only another index
    // out of range.
    if (pixel >= static_cast<DWORD>(DibColourCount(dib))) return 0xFFFFFFFF;
    return RGB(table[pixel].rgbRed, table[pixel].rgbGreen, table[pixel].rgbBlue);
  }
  // The mask keeps the top byte out of the comparison, whatever a 32-bit pixel holds there.
  return pixel & 0xFFFFFF;
}

void PictureSize(HBITMAP bitmap, int* width, int* height) {
  // Zeroed first, so a handle GetObject cannot read gives a size of 0 by 0.
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  *width = info.bmWidth;
  *height = info.bmHeight;
}

// The picture is centred across but hangs from its top: one 120 pixels wide with its centre at 100
// starts at x 40.
void DrawPicture(HDC dc, HBITMAP picture, int centreX, int top) {
  int width, height;
  PictureSize(picture, &width, &height);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, picture);
  BitBlt(dc, centreX - width / 2, top, width, height, memory, 0, 0, SRCCOPY);
  // The picture has to leave the memory context before that is deleted, since the caller still
  // owns the bitmap and deletes it later.
  SelectObject(memory, old);
  DeleteDC(memory);
}

void PaintChoice(HWND dialog, const Choice* choice) {
  PAINTSTRUCT paint;
  // BeginPaint sends WM_ERASEBKGND when the background needs it, so the grey is down before
  // anything is drawn here. It also validates the window; without it WM_PAINT would keep coming.
  HDC dc = BeginPaint(dialog, &paint);
  HGDIOBJ oldFont = SelectObject(dc, GetOrbel10Font());
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  recursiveTextPrint(dc, kTextLeft, kTextTop, kTextLeft + kTextWidth, kTextTop + kTextHeight, 0, 0, 0, kPrompt, 1);
  if (HICON icon = LoadIcon(GetAppInstance(), MAKEINTRESOURCE(IDI_APPICON))) DrawIcon(dc, kIconX, kIconY, icon);
  // The pointer is null until WM_INITDIALOG has stored it; a paint before that shows the text
  // without the pictures.
  if (choice) {
    DrawPicture(dc, choice->systemResult, kStandardCentre, kPictureTop);
    DrawPicture(dc, choice->ownResult, kAlternateCentre, kPictureTop);
  }
  // With this alignment the point given is the bottom middle of the text, so both labels end at y
  // 147, three pixels above the pictures.
  const UINT oldAlign = SetTextAlign(dc, TA_CENTER | TA_BOTTOM);
  TextOut(dc, kStandardCentre, kPictureTop - kLabelGap, "Standard", 8);
  TextOut(dc, kAlternateCentre, kPictureTop - kLabelGap, "Alternate", 9);
  SetTextAlign(dc, oldAlign);
  SelectObject(dc, oldFont);
  EndPaint(dialog, &paint);
}

// A button keeps its size, centred on x with its bottom at the buttons' line.
void PlaceButton(HWND dialog, int id, const char* text, int centreX) {
  HWND button = GetDlgItem(dialog, id);
  if (!button) return;
  RECT r;
  GetWindowRect(button, &r);
  // The size comes from the template and only the place changes: a button of 80 by 24 centred on
  // 300 goes to x 260, y 226.
  const int width = r.right - r.left, height = r.bottom - r.top;
  MoveWindow(button, centreX - width / 2, kButtonBottom - height, width, height, FALSE);
  SetWindowText(button, text);
  SendMessage(button, WM_SETFONT, reinterpret_cast<WPARAM>(GetOrbel10Font()), 0);
}

// Centres the dialog on the screen; at 1024 by 768 its corner lands at 312, 234. "Standard" is the
// cancel button, so Escape also picks the system's stretch, while the focus starts on "Alternate".
void LayOutChoice(HWND dialog) {
  const int x = (GetSystemMetrics(SM_CXSCREEN) - kVideoCardTestWidth) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - kVideoCardTestHeight) / 2;
  MoveWindow(dialog, x, y, kVideoCardTestWidth, kVideoCardTestHeight, FALSE);
  PlaceButton(dialog, IDCANCEL, "Standard", kStandardCentre);
  PlaceButton(dialog, IDOK, "Alternate", kAlternateCentre);
  if (HWND alternate = GetDlgItem(dialog, IDOK)) SetFocus(alternate);
}

}  // namespace

void ResetVideoCardTest() { decided = false; }

// Null, unaddressable or differently sized DIBs count as unequal, so in the video card test a
// failed capture leads to the dialog and not to a pass.
int DibsEqual(BITMAPINFOHEADER* first, BITMAPINFOHEADER* second) {
  if (!first || !second) return 0;
  const int width = static_cast<int>(first->biWidth);
  // Heights are compared without their sign, so a bottom-up and a top-down DIB of 100 rows each
  // pass the size check.
  const int height = static_cast<int>(first->biHeight < 0 ? -first->biHeight : first->biHeight);
  if (second->biWidth != first->biWidth || (second->biHeight < 0 ? -second->biHeight : second->biHeight) != height)
    return 0;
  if (!DibRowsAddressable(first, "DibsEqual") || !DibRowsAddressable(second, "DibsEqual")) return 0;
  std::vector<uint8_t*> firstRows(static_cast<size_t>(height)), secondRows(static_cast<size_t>(height));
  if (!BuildDibRowTable(first, firstRows.data()) || !BuildDibRowTable(second, secondRows.data())) return 0;
  for (int row = 0; row < height; ++row)
    for (int x = 0; x < width; ++x)
      if (DibColour(first, firstRows.data(), x, row) != DibColour(second, secondRows.data(), x, row)) return 0;
  return 1;
}

INT_PTR CALLBACK VideoCardTestDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // The pointer leads to a local of AskVideoCardChoice. It stays valid because DialogBoxParam
      // returns only after the dialog has ended.
      SetWindowLongPtr(dialog, DWLP_USER, lParam);
      LayOutChoice(dialog);
      return FALSE;  // the focus is set
    case WM_PAINT:
      PaintChoice(dialog, reinterpret_cast<const Choice*>(GetWindowLongPtr(dialog, DWLP_USER)));
      return TRUE;
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(dialog, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
      // A dialog procedure hands back a message's own result through DWLP_MSGRESULT; its TRUE only
      // says the message was handled. The 1 reports the background as erased.
      SetWindowLongPtr(dialog, DWLP_MSGRESULT, 1);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      // Closing the window counts as "Alternate".
      EndDialog(dialog, IDOK);
      return TRUE;
    default:
      return FALSE;
  }
}

// Runs the dialog with the main window's picon timer paused, and resumes it afterwards. Without a
// main window object the dialog simply has no owner.
int AskVideoCardChoice(HBITMAP systemResult, HBITMAP ownResult) {
  Choice choice{systemResult, ownResult, 0, 0};
  PictureSize(systemResult, &choice.width, &choice.height);
  HWND owner = MainWindowObject ? MainWindowObject->GetHandle() : nullptr;
  if (MainWindowObject) MainWindowObject->PausePiconTimer(owner);
  const INT_PTR answer = DialogBoxParam(GetAppInstance(), MAKEINTRESOURCE(kVideoCardTestTemplate), owner,
                                        VideoCardTestDlgProc, reinterpret_cast<LPARAM>(&choice));
  if (owner) RedrawWindow(owner, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  if (MainWindowObject) MainWindowObject->ResumePiconTimer(owner);
  // Only IDCANCEL means "Standard". The -1 or 0 of a DialogBoxParam that failed falls in with
  // "Alternate".
  return answer == IDCANCEL ? 1 : 0;
}

// Answers 1 when the system's stretch may be used and 0 when the own routine should draw. The
// result starts at 0, so a test picture that cannot be loaded also decides for the own routine.
int TestGdiStretchBlt() {
  HPALETTE palette = TheProgramPalette.handle;
  HDC screen = GetDC(nullptr);
  HPALETTE oldPalette = palette ? SelectPalette(screen, palette, FALSE) : nullptr;
  if (palette) RealizePalette(screen);
  const int depth = GetDeviceCaps(screen, BITSPIXEL);

  char name[32], path[260];
  // The expected picture is chosen by the exact depth, the big one only by 8 or 24 bits: a 16-bit
  // screen takes tshnk16.bmp and tbig24.bmp.
  std::snprintf(name, sizeof name, "%s%i%s", "tshnk", depth, ".bmp");
  HGLOBAL expected = LoadDibFile(FileName(name, path));
  std::snprintf(name, sizeof name, "%s%i%s", "tbig", depth == 8 ? 8 : 24, ".bmp");
  HGLOBAL bigDib = expected ? LoadDibFile(FileName(name, path)) : nullptr;
  HBITMAP big = bigDib ? BitmapHandleFromDibHandle(bigDib, palette, DIB_RGB_COLORS, 0) : nullptr;
  if (bigDib) FreeGlobalHandle(bigDib);

  int result = 0;
  if (expected && big) {
    // Stays locked until DibsEqual is done, because the header pointer is used up to then. Its
    // size also sets the size of both results.
    auto* expectedHeader = static_cast<BITMAPINFOHEADER*>(GlobalLock(expected));
    const int width = static_cast<int>(expectedHeader->biWidth);
    const int height = static_cast<int>(expectedHeader->biHeight < 0 ? -expectedHeader->biHeight : expectedHeader->biHeight);
    int bigWidth, bigHeight;
    PictureSize(big, &bigWidth, &bigHeight);
    HBITMAP systemResult = CreateCompatibleBitmap(screen, width, height);
    HBITMAP ownResult = CreateCompatibleBitmap(screen, width, height);
    HDC source = CreateCompatibleDC(screen);
    HDC target = CreateCompatibleDC(screen);
    HGDIOBJ oldSource = SelectObject(source, big);
    HGDIOBJ oldTarget = SelectObject(target, systemResult);
    // The expected picture was made by the same stretch with each source pixel taken whole.
    SetStretchBltMode(target, COLORONCOLOR);
    // The two stretches below differ only in this switch and in the bitmap they draw to. The old
    // value is put back so that the test itself decides nothing.
    const int oldSwitch = OwnStretchBltSwitch;
    OwnStretchBltSwitch = 0;
    ZRW_StretchBlt(target, 0, 0, width, height, source, 0, 0, bigWidth, bigHeight, SRCCOPY, palette);
    SelectObject(target, ownResult);
    OwnStretchBltSwitch = 1;
    ZRW_StretchBlt(target, 0, 0, width, height, source, 0, 0, bigWidth, bigHeight, SRCCOPY, palette);
    OwnStretchBltSwitch = oldSwitch;
    // GDI lets a bitmap be in only one device context at a time, so the results must be out of
    // this one before they are read, shown in the dialog or deleted.
    SelectObject(target, oldTarget);
    SelectObject(source, oldSource);
    DeleteDC(target);
    DeleteDC(source);

    // Only the system's result is read back and compared; the own result serves just for the
    // user's choice.
    HGLOBAL taken = DibFromBitmapHandle(systemResult, BI_RGB, static_cast<WORD>(depth == 8 ? 8 : 24), palette,
                                        DIB_RGB_COLORS);
    auto* takenHeader = taken ? static_cast<BITMAPINFOHEADER*>(GlobalLock(taken)) : nullptr;
    const int same = DibsEqual(takenHeader, expectedHeader);
    if (taken) {
      GlobalUnlock(taken);
      FreeGlobalHandle(taken);
    }
    GlobalUnlock(expected);
    result = same ? 1 : AskVideoCardChoice(systemResult, ownResult);
    DeleteObject(systemResult);
    DeleteObject(ownResult);
  }
  if (big) DeleteObject(big);
  if (expected) FreeGlobalHandle(expected);
  if (palette) SelectPalette(screen, oldPalette, FALSE);
  ReleaseDC(nullptr, screen);
  return result;
}

void RunVideoCardTest() {
  if (decided) return;
  // Set before the test, because the dialog runs a message loop and a paint of the main window
  // meanwhile may call this again.
  decided = true;
  const int runCount = static_cast<int>(GetPrivateProfileInt(kSection, "RunCount", 0, kSettingsFile));
  char value[64];
  GetPrivateProfileString(kSection, "ZRWStretchBlt", kUndefined, value, sizeof value, kSettingsFile);
  // Lets a hand-written "true" count as TRUE. A defined value other than TRUE means the system's
  // stretch.
  for (char* c = value; *c; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));

  int own;
  // The kept decision holds only with a run count other than 0. A new settings file gives 0 and is
  // tested; after that the count goes 1, 2 and so on to 99, then back to 0, which brings the next
  // test.
  if (runCount != 0 && std::strcmp(value, kUndefined) != 0)
    own = std::strcmp(value, "TRUE") == 0;
  else
    own = TestGdiStretchBlt() == 0;
  OwnStretchBltSwitch = own;

  char count[16];
  std::snprintf(count, sizeof count, "%i", runCount + 1 > kHighestRunCount ? 0 : runCount + 1);
  WritePrivateProfileString(kSection, "RunCount", count, kSettingsFile);
  WritePrivateProfileString(kSection, "ZRWStretchBlt", own ? "TRUE" : "FALSE", kSettingsFile);
}
