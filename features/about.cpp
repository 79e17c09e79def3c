// The About box: the picture chosen as it opens, the credits broken into lines by a read-only edit
// field, those lines drawn scrolling on a timer, and the clicks and keys that pause, speed up or
// reverse them.
#include "features/about.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "app/errors.h"
#include "app/program.h"
#include "features/pintext.h"
#include "media/filename.h"
#include "platform/win.h"

namespace {

// Scrolls a text over a picture by keeping one number, position, which says how many pixels of the
// text have passed the top of the text window. ProcessInitDialog loads the picture and lets an
// edit field wrap the text, then buildLineOffsetsTable records where each line starts. Each timer
// tick moves position and invalidates the window; Paint then has DrawInto compose the frame off
// screen, reading the lines back from the edit field. The field must therefore keep its text,
// width and font for as long as the offsets are in use.
constexpr int kStep = 2;
constexpr int kFastStep = 8;
constexpr int kPastTheEnd = 50;  // how far the last line goes past the window's top before the text starts again
constexpr int kLineBuffer = 400;
constexpr const char* kEmptyLine = "     ";  // an empty line is measured and drawn as five blanks

// The negative height asks for a character height of 12 without internal leading. The caller owns
// the font and has to delete it.
HFONT MakeCreditsFont(int weight) {
  LOGFONT font{};
  font.lfHeight = -12;
  font.lfWidth = 6;
  font.lfWeight = weight;
  font.lfQuality = PROOF_QUALITY;
  font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  std::strcpy(font.lfFaceName, "Arial");
  return CreateFontIndirect(&font);
}

// Line `n` of the edit field into `text` (kLineBuffer + 1 bytes); answers its length.
int ReadLine(HWND edit, int n, char* text) {
  *reinterpret_cast<WORD*>(text) = kLineBuffer;
  // EM_GETLINE takes the buffer's capacity from its first WORD and adds no terminating zero, hence
  // the store before the call and the one after it.
  LRESULT length = SendMessage(edit, EM_GETLINE, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(text));
  if (length < 0) length = 0;
  if (length > kLineBuffer) length = kLineBuffer;
  text[length] = 0;
  return static_cast<int>(length);
}

}  // namespace

int* buildLineOffsetsTable(HWND edit, int lineCount) {
  if (lineCount <= 0) return nullptr;
  if (!edit || !IsWindow(edit)) {
    ReportError(kErrorOwnText, 0, "buildLineOffsetsTable passed NULL edit handle.");
    return nullptr;
  }
  if (!(GetWindowLong(edit, GWL_STYLE) & ES_MULTILINE)) {
    ReportError(kErrorOwnText, 0, "buildLineOffsetsTable passed non-multi line edit control.");
    return nullptr;
  }
  int* offsets = new (std::nothrow) int[static_cast<size_t>(lineCount)];
  if (!offsets) {
    ReportError(kErrorOwnText, 0, "buildLineOffsetsTable failed to create lineOffsets.");
    return nullptr;
  }
  HDC dc = GetDC(edit);
  if (!dc) {
    delete[] offsets;
    ReportError(kErrorOwnText, 0, "buildLineOffsetsTable - failed to GetDC from editControl.");
    return nullptr;
  }
  // Measured in the field's own font, the bold one the headings are drawn in.
  HFONT font = reinterpret_cast<HFONT>(SendMessage(edit, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  char line[kLineBuffer + 1];
  offsets[0] = 0;
  for (int i = 0; i + 1 < lineCount; ++i) {
    const int length = ReadLine(edit, i, line);
    SIZE size{0, 0};
    if (length == 0)
      GetTextExtentPoint32(dc, kEmptyLine, 5, &size);
    else
      GetTextExtentPoint32(dc, line, length, &size);
    offsets[i + 1] = offsets[i] + size.cy;
  }
  // The old font goes back before the DC is released, as the font belongs to the edit field.
  if (font) SelectObject(dc, oldFont);
  ReleaseDC(edit, dc);
  return offsets;
}

ClassDescriptor AboutDlg::classDescriptor("AboutDlg");

AboutDlg::AboutDlg(WindowHandle owner) : DlgBox(owner, GetAppInstance(), MAKEINTRESOURCE(kAboutTemplate)) {}

// Each handle is tested because ProcessInitDialog can give up before it has made them all.
AboutDlg::~AboutDlg() {
  delete[] lineOffsets;
  if (bitmap) DeleteObject(bitmap);
  if (normalFont) DeleteObject(normalFont);
  if (boldFont) DeleteObject(boldFont);
}

const ClassDescriptor& AboutDlg::isA() const { return classDescriptor; }

// Leaves the dialog from any failed step of ProcessInitDialog; whatever was made by then is freed
// in the destructor.
LRESULT AboutDlg::GiveUp() {
  End(IDCANCEL);
  return 1;
}

LRESULT AboutDlg::ProcessInitDialog(UINT, WPARAM, LPARAM) {
  dialogWindow = GetHandle();
  textHolder = GetDlgItem(dialogWindow, kAboutTextHolder);

  char path[260];
  // Holding Shift while the box opens selects the other picture; GetKeyState is negative while a
  // key is down.
  FileName(GetKeyState(VK_SHIFT) < 0 ? "ptelvex.bmp" : "about.bmp", path);
  bitmap = LoadUpImageFile(path);
  if (!bitmap) return GiveUp();  // the loader has told the user
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  picture = RECT{0, 0, info.bmWidth, info.bmHeight};

  // The client area is exactly the picture, centred over the owner.
  RECT frame = picture;
  // Grows the rectangle by the borders and caption the style calls for. Its left and top can turn
  // negative, so the size is taken from differences.
  AdjustWindowRect(&frame, static_cast<DWORD>(GetWindowLong(dialogWindow, GWL_STYLE)), FALSE);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  RECT over{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (HWND owner = parent.handle) GetWindowRect(owner, &over);
  // For an owner from 100 to 900 and a width of 400, the left edge is 100 + (800 - 400) / 2 = 300.
  MoveWindow(dialogWindow, over.left + (over.right - over.left - width) / 2,
             over.top + (over.bottom - over.top - height) / 2, width, height, FALSE);
  if (textHolder)
    MoveWindow(textHolder, textWindow.left, textWindow.top, textWindow.right - textWindow.left,
               textWindow.bottom - textWindow.top, FALSE);

  normalFont = MakeCreditsFont(FW_NORMAL);
  boldFont = MakeCreditsFont(FW_BOLD);
  if (textHolder) {
    // The field is sized and given its font before the text goes in, so that the line count and
    // offsets below match the final wrapping. Wrapping in bold leaves room for the lines later
    // drawn in the normal weight.
    SendMessage(textHolder, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont), 0);
    SetupEditControlWordBreakProc(textHolder);
    SetEditReadOnly(textHolder, 1);
  }

  FileName("credits.", path);
  char* text = LoadUpTextFile(path, kAboutCreditsBytes);
  if (!text) {
    ReportError(kErrorOwnText, 1, "AboutDlg::ProcessInitDialog failed to load the text.");
    return GiveUp();
  }
  LoadTextIntoEditBox(textHolder, text);
  std::free(text);

  if (lineCount == -1 && textHolder) lineCount = static_cast<int>(SendMessage(textHolder, EM_GETLINECOUNT, 0, 0));
  lineOffsets = buildLineOffsetsTable(textHolder, lineCount);
  if (!lineOffsets) {
    ReportError(kErrorOwnText, 1, "AboutDlg::ProcessInitDialog() - call to buildLineOffsetsTable returned NULL.");
    return GiveUp();
  }
  // Minus the window's height: at 200 pixels high, position starts at -200 and the first line is
  // drawn 200 below the top, right at the bottom edge.
  minimum = textWindow.top - textWindow.bottom;
  position = minimum;  // the text begins below the window
  maximum = lineOffsets[lineCount - 1] + kPastTheEnd;
  SetWindowText(dialogWindow, "3D Orbel");
  StartScrolling();
  ShowWindow(dialogWindow, SW_SHOW);
  return 1;
}

// Position is left alone here and in StopScrolling, so a paused text goes on from where it stood.
// If no timer can be had, scrolling stays 0 and the next right click tries again.
void AboutDlg::StartScrolling() {
  timerId = SetTimer(dialogWindow, kAboutTimer, kAboutTickMs, nullptr);
  scrolling = timerId != 0;
}

void AboutDlg::StopScrolling() {
  if (timerId) KillTimer(dialogWindow, kAboutTimer);
  timerId = 0;
  scrolling = 0;
}

// Passing either end jumps to the other, so the text runs round in both directions.
void AboutDlg::ScrollStep(int fast, int backwards) {
  const int step = fast ? kFastStep : kStep;
  position += backwards ? -step : step;
  if (position < minimum) position = maximum;
  else if (position > maximum) position = minimum;
}

LRESULT AboutDlg::Process_TIMER(UINT, WPARAM wParam, LPARAM) {
  if (wParam != kAboutTimer) return 0;
  // Alt speeds the text up and Shift reverses it; both are looked at on every tick, so they act
  // only while held.
  ScrollStep(GetKeyState(VK_MENU) < 0, GetKeyState(VK_SHIFT) < 0);
  InvalidateRect(dialogWindow, nullptr, FALSE);
  return 1;
}

void AboutDlg::DrawInto(HDC dc) {
  HDC source = CreateCompatibleDC(dc);
  if (!source) ReportError(kErrorOwnText, 0, "AboutDlg::Paint - failed to create mem dc.");
  HGDIOBJ oldSource = SelectObject(source, bitmap);
  BitBlt(dc, 0, 0, picture.right, picture.bottom, source, 0, 0, SRCCOPY);
  // A bitmap can be selected into only one DC at a time, so it is released here for the next
  // paint.
  SelectObject(source, oldSource);
  DeleteDC(source);
  if (!lineOffsets || lineCount <= 0) return;

  // The lines whose tops lie from one line above the window down to its bottom: the one leaving
  // at the top and the one entering at the bottom are drawn in part.
  const int height = textWindow.bottom - textWindow.top;
  // With offsets 0, 15, 30, 45, 60, position 20 and a height of 30, first is 1 and last is 3.
  // While position is negative no offset reaches it, and first stays 0.
  int first = 0, last = -1;
  for (int i = 0; i < lineCount; ++i) {
    if (lineOffsets[i] <= position) first = i;
    if (lineOffsets[i] < position + height) last = i;
  }
  // Keeps the partly visible lines at both edges from spilling onto the picture outside the text
  // window.
  HRGN clip = CreateRectRgn(textWindow.left, textWindow.top, textWindow.right, textWindow.bottom);
  SelectClipRgn(dc, clip);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc, RGB(255, 255, 255));
  HGDIOBJ oldFont = SelectObject(dc, normalFont);
  char line[kLineBuffer + 1];
  // Before the text's first line there is none, so the first line is a heading.
  bool previousEmpty = first == 0 || ReadLine(textHolder, first - 1, line) == 0;
  for (int i = first; i <= last; ++i) {
    const int length = ReadLine(textHolder, i, line);
    // A line that follows an empty one is a heading and is drawn bold. That is why the line above
    // the first visible one was read as well.
    SelectObject(dc, previousEmpty ? boldFont : normalFont);
    const int y = textWindow.top + lineOffsets[i] - position;
    if (length == 0)
      TextOut(dc, textWindow.left, y, kEmptyLine, 5);
    else
      TextOut(dc, textWindow.left, y, line, length);
    previousEmpty = length == 0;
  }
  SelectObject(dc, oldFont);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  SelectClipRgn(dc, nullptr);
  DeleteObject(clip);
}

// The frame is built in a memory bitmap and copied over in one go, so the picture never shows
// without its text and does not flicker.
LRESULT AboutDlg::Paint(UINT, WPARAM, LPARAM) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(dialogWindow, &paint);
  HDC drawing = CreateCompatibleDC(dc);
  // Made compatible with the window's DC, not the new memory DC, which starts out with a
  // monochrome bitmap and would give a monochrome page.
  HBITMAP page = drawing ? CreateCompatibleBitmap(dc, picture.right, picture.bottom) : nullptr;
  if (!drawing || !page) {
    EndPaint(dialogWindow, &paint);
    ReportError(kErrorOwnText, 0, "AboutDlg::Paint - failed to create destDC.");
    return 1;
  }
  HGDIOBJ oldPage = SelectObject(drawing, page);
  DrawInto(drawing);
  BitBlt(dc, 0, 0, picture.right, picture.bottom, drawing, 0, 0, SRCCOPY);
  // The page has to be deselected first, since a bitmap still selected into a DC cannot be
  // deleted.
  SelectObject(drawing, oldPage);
  DeleteObject(page);
  DeleteDC(drawing);
  EndPaint(dialogWindow, &paint);
  return 1;
}

// The picture covers the whole client area.
LRESULT AboutDlg::Process_ERASEBKGND(UINT, WPARAM, LPARAM) { return 1; }

LRESULT AboutDlg::ProcessLeftBD(UINT, WPARAM, LPARAM) {
  // Posted, not sent, so this handler returns before the close is dealt with.
  PostMessage(dialogWindow, WM_CLOSE, 0, 0);
  return 1;
}

LRESULT AboutDlg::Process_RBUTTONDOWN(UINT, WPARAM, LPARAM) {
  if (scrolling)
    StopScrolling();
  else
    StartScrolling();
  return 1;
}

LRESULT AboutDlg::ProcessOtherCommand(UINT message, WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kAboutCloseCommand) {
    // The timer is stopped before the dialog ends; other commands go on to the base class.
    StopScrolling();
    End(IDOK);
    return 1;
  }
  return DlgBox::ProcessOtherCommand(message, wParam, lParam);
}

// The dialog object is local, so its picture, fonts and line table are freed when this function
// returns.
void ShowAboutDlg() {
  AboutDlg dialog{WindowHandle(GetMainWindowHandle())};
  dialog.DoModal();
}
