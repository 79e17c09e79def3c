// The picon browser dialog: its grid of thumbnails, scrolling, choosing by mouse and keys, and the
// answer of the chosen picon.
#include "imaging/piconbrowser.h"

#include "app/pumps.h"
#include "app/program.h"
#include "app/registry.h"
#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "imaging/picon.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"

namespace {

constexpr int kOkId = 101;
constexpr int kCancelId = 102;
constexpr int kScrollBarId = 200;
constexpr int kColumns = 3;
constexpr int kRows = 4;
constexpr int kCells = kColumns * kRows;
constexpr int kGridLeft = 8;
constexpr int kGridTop = 8;
// Works out to 8, 8, 488, 328; the bottom row below starts at y = 248.
constexpr RECT kGrid{kGridLeft, kGridTop, kGridLeft + kColumns * kPiconWidth, kGridTop + kRows * kPiconHeight};
constexpr RECT kBottomRow{kGridLeft, kGridTop + (kRows - 1) * kPiconHeight, kGrid.right, kGrid.bottom};

// Cells count from left to right, then down: cell 5 is column 2 of row 1, at x = 328, y = 88.
// Numbers from 12 on give places below the grid, used only for thumbnails created hidden.
RECT CellRect(int cell) {
  const int x = kGridLeft + kPiconWidth * (cell % kColumns);
  const int y = kGridTop + kPiconHeight * (cell / kColumns);
  return RECT{x, y, x + kPiconWidth, y + kPiconHeight};
}

void FillWhite(HDC dc, const RECT& r) { FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))); }

}  // namespace

// Copies the pixels into a new bitmap of the same size and depth, which the caller owns. The
// source must not be selected into a device context meanwhile. Returns null if the source is
// missing or a context or bitmap cannot be made.
HBITMAP DuplicateBitmap(HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || !GetObject(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return nullptr;
  HBITMAP copy = CreateBitmap(info.bmWidth, info.bmHeight, info.bmPlanes, info.bmBitsPixel, nullptr);
  if (!copy) return nullptr;
  HDC screen = GetDC(nullptr);
  HDC from = CreateCompatibleDC(screen);
  HDC to = CreateCompatibleDC(screen);
  // The screen context served only as a model for the two memory contexts and can go back at once.
  ReleaseDC(nullptr, screen);
  if (!from || !to) {
    if (from) DeleteDC(from);
    if (to) DeleteDC(to);
    DeleteObject(copy);
    return nullptr;
  }
  HGDIOBJ oldFrom = SelectObject(from, bitmap);
  HGDIOBJ oldTo = SelectObject(to, copy);
  BitBlt(to, 0, 0, info.bmWidth, info.bmHeight, from, 0, 0, SRCCOPY);
  SelectObject(from, oldFrom);
  SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);
  return copy;
}

// ---- StaticPicture -------------------------------------------------------------------------------

ClassDescriptor StaticPicture::classDescriptor("StaticPicture");

StaticPicture::StaticPicture() = default;
StaticPicture::StaticPicture(int32_t id) : Control(id) {}
StaticPicture::StaticPicture(int32_t id, int32_t first, int32_t second) : Control(id, first, second) {}

const ClassDescriptor& StaticPicture::isA() const { return classDescriptor; }

// Always adds the visible style, so a thumbnail meant to be hidden must be hidden after its
// creation.
int StaticPicture::CreateW(HWND parent, HFONT font, const char* title, DWORD style, Rect rect) {
  return ChildWindow::CreateW(parent, font, "static", title, style | WS_CHILD | WS_VISIBLE, rect);
}

// ---- PiconThumb ----------------------------------------------------------------------------------

ClassDescriptor PiconThumb::classDescriptor("PiconThumb");

// Takes over the bitmap, which the destructor deletes, but only borrows the palette. The
// thumbnail's index doubles as its control id.
PiconThumb::PiconThumb(PiconBrowser* b, HBITMAP bm, HPALETTE p, int32_t index, int32_t code)
    : StaticPicture(index), bitmap(bm), palette(p), browser(b), thumbDialogCode(code) {}

PiconThumb::~PiconThumb() {
  if (bitmap) DeleteObject(bitmap);
}

const ClassDescriptor& PiconThumb::isA() const { return classDescriptor; }

// BeginPaint and EndPaint run even without a picture, since they mark the area as painted;
// otherwise Windows would keep sending paint messages.
LRESULT PiconThumb::Paint(UINT, WPARAM, LPARAM) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(GetHandle(), &ps);
  if (!dc) return 0;
  if (bitmap) {
    HPALETTE oldPalette = palette ? SelectPalette(dc, palette, FALSE) : nullptr;
    // Realizing matters only on a 256-colour display; at other depths the call is skipped.
    if (palette && GetDeviceCaps(dc, BITSPIXEL) == 8) RealizePalette(dc);
    HDC memory = CreateCompatibleDC(dc);
    if (memory) {
      HGDIOBJ old = SelectObject(memory, bitmap);
      BitBlt(dc, 0, 0, kPiconWidth, kPiconHeight, memory, 0, 0, SRCCOPY);
      SelectObject(memory, old);
      DeleteDC(memory);
    }
    if (oldPalette) SelectPalette(dc, oldPalette, FALSE);
  }
  EndPaint(GetHandle(), &ps);
  return 0;
}

// Claims the background is erased without touching it. The picture covers the whole thumbnail, so
// erasing first would only make it flicker.
LRESULT PiconThumb::Process_ERASEBKGND(UINT, WPARAM, LPARAM) { return 1; }

// The code given at construction, DLGC_WANTARROWS in this dialog, makes the dialog manager pass
// the arrow keys on instead of moving the focus with them.
LRESULT PiconThumb::Process_GETDLGCODE(UINT, WPARAM, LPARAM) { return thumbDialogCode; }

// Hands the old bitmap back to the caller, who must delete it. It does not repaint.
HBITMAP PiconThumb::SetThumbBitmap(HBITMAP b) {
  HBITMAP previous = bitmap;
  bitmap = b;
  return previous;
}

void PiconThumb::repaint() {
  if (GetHandle()) InvalidateRect(GetHandle(), nullptr, FALSE);
}

// Changes only the flag and asks for a repaint when it really changed; the matching picture is put
// in by SelectThumbnail. Returns the former state.
int32_t PiconThumb::SelectThumb() {
  const int32_t previous = isSelected;
  isSelected = 1;
  if (!previous) repaint();
  return previous;
}

int32_t PiconThumb::UnselectThumb() {
  const int32_t previous = isSelected;
  isSelected = 0;
  if (previous) repaint();
  return previous;
}

// ---- BrowserButton and the scroll bar ------------------------------------------------------------

ClassDescriptor BrowserButton::classDescriptor("BrowserButton");

BrowserButton::BrowserButton(PiconBrowser* b, int32_t id, int32_t first, int32_t second, int32_t code)
    : Button(id, first, second, code), browser(b) {}

const ClassDescriptor& BrowserButton::isA() const { return classDescriptor; }

// Tab moves the focus round the three controls. Other keys go to the browser, so arrows, Return
// and Escape work while a button has the focus.
LRESULT BrowserButton::ProcessKeyUp(UINT message, WPARAM wParam, LPARAM lParam) {
  if (wParam == VK_TAB) {
    // A negative key state means the key is down, so Shift+Tab goes backwards.
    browser->TabFrom(GetHandle(), GetKeyState(VK_SHIFT) < 0);
    return 0;
  }
  return browser->ProcessKeyUp(message, wParam, lParam);
}

BrowserScrollBar::BrowserScrollBar(PiconBrowser* b, int32_t id, int32_t code) : ChildWindow(id, code), browser(b) {}

// Only Tab is taken over here; other keys get the scroll bar's own handling.
LRESULT BrowserScrollBar::ProcessKeyUp(UINT message, WPARAM wParam, LPARAM lParam) {
  if (wParam == VK_TAB) {
    browser->TabFrom(GetHandle(), GetKeyState(VK_SHIFT) < 0);
    return 0;
  }
  return DefProc(message, wParam, lParam);
}

// ---- PiconBrowser --------------------------------------------------------------------------------

ClassDescriptor PiconBrowser::classDescriptor("PiconBrowser");

namespace {
// Each thumbnail stands for a pair of frames, 2i and 2i + 1. An odd last frame is dropped: 25
// frames give 12 thumbnails.
int32_t ThumbCountOf(PiconFrames* frames) {
  if (!frames || frames->ImageFrameCount() < 2) return 0;
  return static_cast<int32_t>(frames->ImageFrameCount() / 2);
}
}  // namespace

// The table keeps at least one slot: a movie without frames gives a browser that refuses to run.
PiconBrowser::PiconBrowser(PiconFrames* f, OrbelWin* o)
    : frames(f),
      thumbCount(ThumbCountOf(f)),
      thumbs(static_cast<uint32_t>(thumbCount > 0 ? thumbCount : 1)),
      owner(o),
      okButton(this, kOkId, kCancelId, kCancelId, DLGC_WANTARROWS),
      cancelButton(this, kCancelId, kOkId, kOkId, DLGC_WANTARROWS),
      scrollBar(this, kScrollBarId, DLGC_WANTARROWS) {}

PiconBrowser::~PiconBrowser() {
  for (int32_t i = 0; i < thumbCount; ++i) {
    delete Thumb(i);
    // The slot is reset after the delete, so the table holds no pointer to a dead thumbnail.
    thumbs.slot(static_cast<uint32_t>(i)) = &theUndefined;
  }
}

const ClassDescriptor& PiconBrowser::isA() const { return classDescriptor; }

// Null for an index out of range and for a slot not filled yet, as before the first run.
PiconThumb* PiconBrowser::Thumb(int32_t i) const {
  if (i < 0 || i >= thumbCount) return nullptr;
  Object* slot = thumbs.slot(static_cast<uint32_t>(i));
  return IsUndefined(slot) ? nullptr : static_cast<PiconThumb*>(slot);
}

// Runs the dialog modally and returns the chosen index. The answer is -1 when there are no
// thumbnails, the dialog fails to open or the user cancels.
int PiconBrowser::Run(const char*, HWND window) {
  if (thumbCount <= 0) return -1;
  // Kept beyond this call's setup because Process_DESTROY repaints this window.
  ownerWindow = window ? window : GetWindowObjectHandle(owner);
  SetBrush(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const INT_PTR result =
      DialogBoxParam(GetAppInstance(), "DLG_PICONS", ownerWindow, ObjectDialogProc, reinterpret_cast<LPARAM>(this));
  return static_cast<int>(result);
}

// Zero is a dialog procedure's answer for a message it did not handle; the dialog manager then
// does the default work itself.
LRESULT PiconBrowser::DefProc(UINT, WPARAM, LPARAM) { return 0; }

// The DIB is only an intermediate step and is freed here. The bitmap belongs to the caller, who
// normally passes it to a thumbnail.
HBITMAP PiconBrowser::frameBitmap(LONG n) {
  HGLOBAL dib = frames ? frames->GetImageFrame(n) : nullptr;
  if (!dib) return nullptr;
  HBITMAP bitmap = BitmapHandleFromDibHandle(dib, TheProgramPalette.handle, DIB_RGB_COLORS, 0);
  FreeGlobalHandle(dib);
  return bitmap;
}

// The selected thumbnail shows the even frame of its pair and the others the odd one: thumbnail 4
// uses frame 8 when selected, otherwise 9.
HBITMAP PiconBrowser::thumbFrameBitmap(int32_t i) {
  PiconThumb* thumb = Thumb(i);
  return frameBitmap(2 * i + (thumb && thumb->IsSelected() ? 0 : 1));
}

// The number of rows beyond the four visible ones. 12 thumbnails give 0, 13 give 1 and 25 give 5;
// small counts would go negative and are raised to 0.
int32_t PiconBrowser::scrollMax() const {
  const int32_t max = (thumbCount - 10) / 3;
  return max > 0 ? max : 0;
}

int32_t PiconBrowser::scrollPos() const { return GetScrollPos(scrollBar.GetHandle(), SB_CTL); }

void PiconBrowser::setScrollPos(int32_t s) { SetScrollPos(scrollBar.GetHandle(), SB_CTL, s, TRUE); }

void PiconBrowser::fillWhite(const RECT& r) {
  HDC dc = GetDC(GetHandle());
  if (!dc) return;
  FillWhite(dc, r);
  ReleaseDC(GetHandle(), dc);
}

// Each handle is tested, so this also works when the dialog setup stopped halfway.
void PiconBrowser::destroyControls() {
  if (scrollBar.GetHandle()) scrollBar.Destroy();
  if (cancelButton.GetHandle()) cancelButton.Destroy();
  if (okButton.GetHandle()) okButton.Destroy();
}

// Builds the controls, then a thumbnail window for each pair of frames. Any failure ends the
// dialog with -1, which Run passes on.
LRESULT PiconBrowser::ProcessInitDialog(UINT, WPARAM, LPARAM) {
  HWND dialog = GetHandle();
  if (!okButton.CreateDefaultW(dialog, nullptr, "OK", 0, Rect(288, 364, 88, 24))) {
    EndDialog(dialog, -1);
    return 0;
  }
  if (!cancelButton.CreateW(dialog, nullptr, "Cancel", BS_PUSHBUTTON, Rect(100, 364, 88, 24))) {
    destroyControls();
    EndDialog(dialog, -1);
    return 0;
  }
  const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
  if (!scrollBar.CreateW(dialog, nullptr, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT | SBS_RIGHTALIGN,
                         Rect(496, 4, barWidth, 328))) {
    destroyControls();
    EndDialog(dialog, -1);
    return 0;
  }
  // The range must be set before any position, because Windows keeps positions within it.
  SetScrollRange(scrollBar.GetHandle(), SB_CTL, 0, scrollMax(), TRUE);

  // A second run starts from a fresh set of thumbnails.
  for (int32_t i = 0; i < thumbCount; ++i) {
    delete Thumb(i);
    thumbs.slot(static_cast<uint32_t>(i)) = &theUndefined;
  }
  firstVisible = 0;
  selected = 0;
  for (int32_t i = 0; i < thumbCount; ++i) {
    const RECT cell = CellRect(i);
    const bool shown = i < kCells;
    // Only the first 12 thumbnails load a picture; the rest get theirs when scrolled into view.
    // Thumbnail 0 takes its even frame at once because it is selected below.
    HBITMAP bitmap = shown ? frameBitmap(i == 0 ? 0 : 2 * i + 1) : nullptr;
    auto* thumb = new PiconThumb(this, bitmap, TheProgramPalette.handle, i, DLGC_WANTARROWS);
    // Stored before its window is created, so if that fails the table still owns the thumbnail and
    // it is deleted later.
    thumbs.slot(static_cast<uint32_t>(i)) = thumb;
    const Rect place = shown ? Rect(cell.left, cell.top, kPiconWidth, kPiconHeight) : Rect(cell.left, cell.top, 0, 0);
    if (!thumb->CreateW(dialog, nullptr, "", SS_WHITERECT, place)) {
      destroyControls();
      EndDialog(dialog, -1);
      return 0;
    }
    // RelayoutThumbnails takes a hidden window as the sign that the picture has yet to be loaded.
    if (!shown) ShowWindow(thumb->GetHandle(), SW_HIDE);
    thumb->ShareBrush(nullptr, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  // Thumbnail 0 exists here, since Run refuses to open the dialog without thumbnails.
  Thumb(0)->SelectThumb();

  SetWindowPos(dialog, nullptr, 0, 0, 530, 432, SWP_NOMOVE | SWP_NOZORDER);
  ShowWindow(dialog, SW_SHOW);
  // The focus is set by hand, and 0 is the answer to WM_INITDIALOG that keeps the dialog manager
  // from moving it.
  SetFocus(okButton.GetHandle());
  FlushUserInput();
  return 0;
}

// The order is OK, scroll bar, Cancel. Going back is two steps forward in a ring of three: from
// OK, (0 + 2) % 3 gives Cancel. A window outside the ring changes nothing.
void PiconBrowser::TabFrom(HWND control, bool back) {
  HWND cycle[3] = {okButton.GetHandle(), scrollBar.GetHandle(), cancelButton.GetHandle()};
  for (int i = 0; i < 3; ++i) {
    if (cycle[i] != control) continue;
    SetFocus(cycle[(i + (back ? 2 : 1)) % 3]);
    return;
  }
}

// Moves the selection and exchanges both pictures, without scrolling. An index out of range, or
// the one already selected, is ignored.
void PiconBrowser::SelectThumbnail(int32_t j) {
  if (j < 0 || j >= thumbCount || j == selected) return;
  if (PiconThumb* old = Thumb(selected)) {
    old->UnselectThumb();
    // A thumbnail off the grid holds no picture; it gets one when it comes into view.
    HBITMAP previous = old->SetThumbBitmap(isShown(selected) ? frameBitmap(2 * selected + 1) : nullptr);
    // Deleted only after the swap, so the thumbnail never holds a dead handle.
    if (previous) DeleteObject(previous);
  }
  PiconThumb* now = Thumb(j);
  // This only invalidates the window; the painting comes later, when the new picture is already in
  // place.
  now->SelectThumb();
  HBITMAP previous = now->SetThumbBitmap(isShown(j) ? frameBitmap(2 * j) : nullptr);
  if (previous) DeleteObject(previous);
  selected = j;
}

// Ends the dialog with the index of the selected thumbnail as Run's answer. Returns 0 and leaves
// the dialog open if none is selected.
int PiconBrowser::ChooseSelected() {
  for (int32_t i = 0; i < thumbCount; ++i) {
    if (Thumb(i) && Thumb(i)->IsSelected()) {
      EndDialog(GetHandle(), i);
      return 1;
    }
  }
  return 0;
}

// Brings windows and pictures into line with firstVisible, so the scroll methods must change
// firstVisible before they call it.
void PiconBrowser::RelayoutThumbnails() {
  const int32_t firstRow = firstVisible / kColumns;
  for (int32_t i = 0; i < thumbCount; ++i) {
    PiconThumb* thumb = Thumb(i);
    HWND window = thumb ? thumb->GetHandle() : nullptr;
    if (!window) continue;
    if (!isShown(i)) {
      ShowWindow(window, SW_HIDE);
      MoveWindow(window, 0, 0, 0, 0, FALSE);
      // Thumbnails out of view give up their bitmaps, so a long list holds pictures only for the
      // visible ones.
      if (HBITMAP previous = thumb->SetThumbBitmap(nullptr)) DeleteObject(previous);
      continue;
    }
    // A thumbnail just coming into view has no picture and loads the frame that fits its
    // selection; one that stays in view is merely moved.
    if (!IsWindowVisible(window)) {
      if (HBITMAP previous = thumb->SetThumbBitmap(thumbFrameBitmap(i))) DeleteObject(previous);
      ShowWindow(window, SW_SHOWNA);
    }
    // With firstVisible 6, thumbnail 10 lies in row 3 - 2 = 1 and column 1, so it goes to x = 168,
    // y = 88.
    const int y = kGridTop + kPiconHeight * (i / kColumns - firstRow);
    MoveWindow(window, kGridLeft + kPiconWidth * (i % kColumns), y, kPiconWidth, kPiconHeight, TRUE);
    InvalidateRect(window, nullptr, FALSE);
    // Paints at once instead of waiting for the message queue, so the rows fill in one by one.
    UpdateWindow(window);
  }
}

void PiconBrowser::ScrollRowUp() {
  const int32_t s = scrollPos();
  // Both the bar and firstVisible are checked, so the grid cannot start before thumbnail 0.
  if (s <= 0 || firstVisible < 3) return;
  setScrollPos(s - 1);
  firstVisible -= 3;
  RelayoutThumbnails();
}

void PiconBrowser::ScrollRowDown() {
  const int32_t s = scrollPos();
  if (s >= scrollMax() || firstVisible + kCells >= thumbCount) return;
  setScrollPos(s + 1);
  firstVisible += 3;
  // The new bottom row may be incomplete and would leave old pictures in its empty cells. With 14
  // thumbnails and firstVisible 3, cell 11 stays empty.
  fillWhite(kBottomRow);
  RelayoutThumbnails();
}

void PiconBrowser::ScrollPageUp() {
  const int32_t s = scrollPos();
  // With fewer than four rows above, a full page would overshoot, so this goes to the top instead.
  if (s < 4) {
    ScrollTop();
    return;
  }
  if (firstVisible < kCells) return;
  setScrollPos(s - 4);
  firstVisible -= kCells;
  fillWhite(kGrid);
  RelayoutThumbnails();
}

void PiconBrowser::ScrollPageDown() {
  const int32_t s = scrollPos();
  // Near the end the jump goes to the last row rather than a whole page on.
  if (s >= scrollMax() - 2) {
    ScrollEnd();
    return;
  }
  if (firstVisible + kCells >= thumbCount) return;
  setScrollPos(s + 4);
  firstVisible += kCells;
  fillWhite(kGrid);
  RelayoutThumbnails();
}

void PiconBrowser::ScrollTop() {
  if (scrollPos() <= 0 || firstVisible < 3) return;
  setScrollPos(0);
  firstVisible = 0;
  fillWhite(kGrid);
  RelayoutThumbnails();
}

// The end shows the last row at the bottom of the grid: the grid starts a whole number of rows
// before it, so that every visible row starts at the left column and four rows hold them all.
void PiconBrowser::ScrollEnd() {
  const int32_t s = scrollPos();
  if (s >= scrollMax() || firstVisible + kCells >= thumbCount) return;
  // With 20 thumbnails the last row starts at 19 / 3 * 3 = 18, and the grid at 18 - 9 = 9, showing
  // 9 to 19.
  const int32_t lastRowStart = (thumbCount - 1) / kColumns * kColumns;
  const int32_t first = lastRowStart - (kRows - 1) * kColumns;
  setScrollPos(scrollMax() - 1);
  firstVisible = first > 0 ? first : 0;
  fillWhite(kGrid);
  RelayoutThumbnails();
}

// Works out the target thumbnail j and the scroll method that goes with the direction of travel,
// then selects and scrolls in one place below. Return chooses and Escape cancels.
LRESULT PiconBrowser::ProcessKeyUp(UINT, WPARAM wParam, LPARAM) {
  const int32_t i = selected;
  const int32_t n = thumbCount;
  // Stays -1 when the key would leave the list, and then nothing happens.
  int32_t j = -1;
  void (PiconBrowser::*reveal)() = nullptr;
  switch (wParam) {
    case VK_RETURN:
      ChooseSelected();
      return 0;
    case VK_ESCAPE:
      EndDialog(GetHandle(), -1);
      return 0;
    case VK_LEFT:
      if (i >= 1) j = i - 1, reveal = &PiconBrowser::ScrollRowUp;
      break;
    case VK_UP:
      if (i >= 3) j = i - 3, reveal = &PiconBrowser::ScrollRowUp;
      break;
    case VK_RIGHT:
      if (i < n - 1) j = i + 1, reveal = &PiconBrowser::ScrollRowDown;
      break;
    case VK_DOWN:
      // The same as i + 3 < n: with 14 thumbnails, 10 moves to 13 but 11 has nothing below it.
      if (i <= n - 4) j = i + 3, reveal = &PiconBrowser::ScrollRowDown;
      break;
    case VK_PRIOR:
      // One page is 12 thumbnails: 15 goes to 3, while 7 goes to 0.
      if (i > 0) j = i < kCells ? 0 : i - kCells, reveal = &PiconBrowser::ScrollPageUp;
      break;
    case VK_NEXT:
      if (i < n - 1) {
        // With 30 thumbnails, 10 goes to 22, and 20 stops at the last one, 29. Reaching the last
        // one scrolls to the end instead of by a page.
        j = i < n - kCells ? i + kCells : n - 1;
        reveal = j == n - 1 ? &PiconBrowser::ScrollEnd : &PiconBrowser::ScrollPageDown;
      }
      break;
    case VK_HOME:
      j = 0, reveal = &PiconBrowser::ScrollTop;
      break;
    case VK_END:
      j = n - 1, reveal = &PiconBrowser::ScrollEnd;
      break;
    default:
      return 0;
  }
  if (j < 0) return 0;
  // Selecting comes before scrolling: a thumbnail out of view gets no picture yet, and the
  // relayout then loads the frame for its new state.
  SelectThumbnail(j);
  if (!isShown(j)) (this->*reveal)();
  return 0;
}

namespace {
// The halves are read as signed 16-bit values, because client coordinates can be negative.
POINT ClickPoint(LPARAM lParam) {
  return POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
}
}  // namespace

// Selects the thumbnail under the pointer and returns its index plus 1, so that 0 can mean no hit
// and thumbnail 0 still counts. Hidden thumbnails are passed over.
LRESULT PiconBrowser::ProcessLeftBD(UINT, WPARAM, LPARAM lParam) {
  const POINT p = ClickPoint(lParam);
  for (int32_t i = 0; i < thumbCount; ++i) {
    PiconThumb* thumb = Thumb(i);
    if (!thumb || !thumb->GetHandle() || !IsWindowVisible(thumb->GetHandle())) continue;
    const Rect r = thumb->GetRect();
    // Right and bottom edges are excluded, so a point on a shared border belongs to one thumbnail
    // only.
    if (p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height) {
      SelectThumbnail(i);
      return i + 1;
    }
  }
  return 0;
}

// Chooses only when the double click landed on a thumbnail; elsewhere the dialog stays open.
LRESULT PiconBrowser::Process_LBUTTONDBLCLK(UINT message, WPARAM wParam, LPARAM lParam) {
  if (ProcessLeftBD(message, wParam, lParam)) ChooseSelected();
  return 0;
}

LRESULT PiconBrowser::Process_VSCROLL(UINT, WPARAM wParam, LPARAM) {
  switch (LOWORD(wParam)) {
    case SB_LINEUP:
    // A click in the bar's shaft moves by one row, just like the arrows; whole pages are reached
    // through the keys.
    case SB_PAGEUP:
      ScrollRowUp();
      break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
      ScrollRowDown();
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      // The position arrives as 16 bits in the high word and is clamped to the range before use.
      int32_t s = static_cast<int16_t>(HIWORD(wParam));
      if (s < 0) s = 0;
      if (s > scrollMax()) s = scrollMax();
      setScrollPos(s);
      // The bar counts rows and firstVisible counts thumbnails, so position 2 starts the grid at
      // thumbnail 6.
      firstVisible = 3 * s;
      fillWhite(kBottomRow);
      RelayoutThumbnails();
      break;
    }
    default:
      break;
  }
  return 0;
}

LRESULT PiconBrowser::ProcessCommand(UINT, WPARAM wParam, LPARAM) {
  // The high word is the notification and the low word the control id; anything but a button click
  // is left unhandled.
  if (HIWORD(wParam) != BN_CLICKED) return 0;
  if (LOWORD(wParam) == kOkId) {
    ChooseSelected();
    return 1;
  }
  if (LOWORD(wParam) == kCancelId) {
    EndDialog(GetHandle(), -1);
    return 1;
  }
  return 0;
}

LRESULT PiconBrowser::Process_CLOSE(UINT, WPARAM, LPARAM) {
  // Closing the window counts as cancelling, so Run answers -1.
  EndDialog(GetHandle(), -1);
  return 1;
}

LRESULT PiconBrowser::Paint(UINT, WPARAM, LPARAM) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(GetHandle(), &ps);
  if (!dc) return 0;
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  // The null brush makes Rectangle draw only the frame, which lies just outside the grid, so the
  // thumbnails are not painted over.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 4, 4, 497, 332);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  EndPaint(GetHandle(), &ps);
  return 1;
}

// Everything but the grid is white; inside it only the cells no thumbnail covers are filled, so
// the pictures do not flash.
LRESULT PiconBrowser::Process_ERASEBKGND(UINT, WPARAM wParam, LPARAM) {
  HDC dc = reinterpret_cast<HDC>(wParam);
  if (!dc) return 0;
  RECT client{0, 0, 0, 0};
  GetClientRect(GetHandle(), &client);
  FillWhite(dc, RECT{client.left, client.top, client.right, kGrid.top});
  FillWhite(dc, RECT{client.left, kGrid.bottom, client.right, client.bottom});
  FillWhite(dc, RECT{client.left, kGrid.top, kGrid.left, kGrid.bottom});
  FillWhite(dc, RECT{kGrid.right, kGrid.top, client.right, kGrid.bottom});
  // The number of thumbnails from firstVisible on. With 14 thumbnails and firstVisible 3 it is 11,
  // so only cell 11 is filled.
  const int32_t left = thumbCount - firstVisible;
  if (left < kCells) {
    // Cells are counted from the first visible row's left column.
    const int32_t firstCell = left + firstVisible % kColumns;
    for (int32_t cell = firstCell > 0 ? firstCell : 0; cell < kCells; ++cell) FillWhite(dc, CellRect(cell));
  }
  return 1;
}

LRESULT PiconBrowser::Process_DESTROY() {
  // The owner may be gone by now, so it is tested first. It and its children are redrawn at once
  // to replace what the dialog covered.
  if (ownerWindow && IsWindow(ownerWindow))
    RedrawWindow(ownerWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  return WindowObject::Process_DESTROY();
}
