// The pin information dialog (dialog 187): its layout, the text field, the picture and its grown
// view, dropped files, and the end that saves what changed.
#include "features/pindialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/cursors.h"
#include "app/errors.h"
#include "app/program.h"
#include "app/pumps.h"
#include "app/textconv.h"
#include "features/mappins.h"
#include "features/postcard.h"
#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "imaging/stretch.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"

namespace {

// Runs the modal pin information dialog on one shared state. SetupPinInfoDialog must have stored
// the pin's kind, title and file names before RunPinInfoDialog is called. WM_INITDIALOG lays out
// the window, loads text and picture and hooks the controls; mouse, key and drop messages then
// change the picture or its view. Nothing is written to disk until endPinInfoDialog runs with OK,
// while Cancel puts the opening file names back. App pins are shown read-only: no drops, no text
// changes and no removal of the picture.
constexpr int kDialogWidth = 520, kDialogHeight = 480;
constexpr int kTextLeft = 15, kTextWidth = 220, kTextHeight = 360;
constexpr int kButtonWidth = 80, kButtonHeight = 20, kButtonRise = 25;
constexpr int kCancelLeft = 90, kOkLeft = 300;
constexpr int kAnimationSteps = 15, kAnimationDelayMs = 50;

// The state outlives each dialog, so InitDialog resets what a new run needs. It owns the picture
// bitmap, which SetPicture frees on replacement.
struct PinInfoDialog {
  HWND dialog = nullptr;
  HBITMAP picture = nullptr;
  int width = 0, height = 0;
  // Set by a drop or by removing the picture; without it OK leaves the picture file alone.
  int pictureChanged = 0;
  int displayState = kPinPictureNormal;
  // In client coordinates and without the black frame: displayBitmap draws an area two pixels
  // wider and higher from the same corner.
  RECT pictureRect = {0, 0, 0, 0};
  RECT box = {0, 0, 0, 0};
  HCURSOR cursor = nullptr;
  int inMouseMove = 0;
  int ctrlHeld = 0;
  WNDPROC oldText = nullptr, oldOk = nullptr, oldCancel = nullptr;
  // The names the pin had when the dialog opened: Cancel leaves them.
  char openedText[kPinPathSize] = "";
  char openedImage[kPinPathSize] = "";
};

PinInfoDialog& D() {
  static PinInfoDialog state;
  return state;
}

// Every kind other than kAppPin counts as a user pin and may be edited.
bool IsUserPinDialog() { return GetPinInfoKind() != kAppPin; }

void CopyName(char* to, const char* from) {
  const size_t n = from ? strnlen(from, kPinPathSize - 1) : 0;
  if (n) std::memmove(to, from, n);
  to[n] = '\0';
}

int ClientHeight(HWND dialog) {
  RECT client;
  GetClientRect(dialog, &client);
  return client.bottom - client.top;
}

// Normal view: 235 x 284 to the right of the text field, which ends at 15 + 220 = 235. Enlarged
// view: 400 x 400, which covers part of the text field. Both are centred on the client height.
RECT LayoutBox(HWND dialog, int state) {
  const int middle = ClientHeight(dialog) / 2;
  if (state == kPinPictureEnlarged) return RECT{60, middle - 200, 460, middle + 200};
  return RECT{250, middle - 142, 485, middle + 142};
}

// The picture's size fitted into the state's box, keeping its aspect, and centred there.
RECT FitPicture(HWND dialog, int state) {
  PinInfoDialog& d = D();
  const RECT box = LayoutBox(dialog, state);
  const int boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
  long width = d.width > 0 ? d.width : 1, height = d.height > 0 ? d.height : 1;
  // The normal view only shrinks: 800 x 600 becomes 235 x 176, while 100 x 50 stays as it is. The
  // enlarged view first takes the full width, so 100 x 50 becomes 400 x 200.
  if (state == kPinPictureEnlarged || width > boxWidth) {
    height = height * boxWidth / width;
    width = boxWidth;
  }
  // The second step limits the height. An enlarged 100 x 200 picture is 400 x 800 after the first
  // step and 200 x 400 after this one.
  if (height > boxHeight) {
    width = width * boxHeight / (height > 0 ? height : 1);
    height = boxHeight;
  }
  // A very long or very flat picture can round down to 0; one pixel is kept so there is something
  // to draw.
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  RECT r = {0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
  centreRect(&r, &box);
  d.box = box;
  return r;
}

void SetPicture(HBITMAP picture) {
  PinInfoDialog& d = D();
  // Takes over the new bitmap and deletes the old one, so never pass in the bitmap already held.
  // Null just clears the picture and its size.
  if (d.picture) DeleteObject(d.picture);
  d.picture = picture;
  d.width = d.height = 0;
  if (picture) {
    BITMAP info{};
    GetObject(picture, sizeof info, &info);
    d.width = info.bmWidth;
    d.height = info.bmHeight;
  }
}

void RealisePalette(HDC dc) {
  // Only a 256-colour display works through a palette; with other depths there is nothing to
  // realise.
  if (GetDisplayBitsPerPixel() != 8) return;
  if (HPALETTE palette = OrbelWin::GetPalette()) {
    SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
}

// The picture stretched into its rectangle inside a black frame, the part within `paint` copied.
void displayBitmap(HDC dc, const RECT* paint) {
  PinInfoDialog& d = D();
  if (!d.picture) return;
  if (!dc) {
    ReportError(kErrorOwnText, 0, "displayBitmap-passed a NULL hdc.");
    return;
  }
  RealisePalette(dc);
  const RECT r = d.pictureRect;
  // One pixel on each side for the frame; the picture itself is drawn at 1, 1 in the memory
  // bitmap.
  const int width = r.right - r.left + 2, height = r.bottom - r.top + 2;
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) {
    ReportError(kErrorOwnText, 0, "displayBitmap-failed to get mem DC from CreateCompatibleDC.");
    return;
  }
  HDC original = CreateCompatibleDC(dc);
  if (!original) {
    DeleteDC(memory);
    ReportError(kErrorOwnText, 0, "displayBitmap-failed to get origMem DC from CreateCompatibleDC.");
    return;
  }
  HBITMAP frame = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ oldFrame = SelectObject(memory, frame);
  HGDIOBJ oldPicture = SelectObject(original, d.picture);
  const RECT all = {0, 0, width, height};
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ZRW_StretchBlt(memory, 1, 1, width - 2, height - 2, original, 0, 0, d.width, d.height > 1 ? d.height - 1 : 1,
                 SRCCOPY, OrbelWin::GetPalette());
  DrawBlackFrame(memory, 0, 0, width, height);
  // The framed area in client coordinates, cut to the part being painted. Subtracting r.left and
  // r.top turns it back into memory bitmap coordinates. With no overlap nothing is copied.
  RECT framed = {r.left, r.top, r.left + width, r.top + height}, shown;
  if (IntersectRect(&shown, &framed, paint))
    BitBlt(dc, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top, memory, shown.left - r.left,
           shown.top - r.top, SRCCOPY);
  // The old objects go back first, because a bitmap cannot be deleted while it is selected into a
  // DC, and d.picture must be free for the next paint.
  SelectObject(original, oldPicture);
  SelectObject(memory, oldFrame);
  DeleteObject(frame);
  DeleteDC(original);
  DeleteDC(memory);
}

void ShowControls(HWND dialog, int show) {
  for (int id : {kPinInfoText, IDOK, IDCANCEL})
    if (HWND control = GetDlgItem(dialog, id)) ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}

// The text field's own text, its soft line breaks made hard first.
std::string getEditBoxText(HWND edit) {
  if (!edit) {
    ReportError(kErrorOwnText, 0, "getEditBoxText passed a NULL HWND.");
    return std::string();
  }
  // The setting adds characters at each soft line break, so the length must be asked for after it,
  // or the buffer would be too small.
  SendMessage(edit, EM_FMTLINES, TRUE, 0);
  const LRESULT length = SendMessage(edit, WM_GETTEXTLENGTH, 0, 0);
  std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
  SendMessage(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  SendMessage(edit, EM_FMTLINES, FALSE, 0);
  // Drops the terminating NUL and any room the text did not fill.
  text.resize(std::strlen(text.c_str()));
  return text;
}

// The member pointer picks the cursor. Without a main window, or when that cursor is not loaded,
// the standard arrow is used.
HCURSOR MainCursor(HCURSOR OrbelWin::*which) {
  OrbelWin* w = MainWindowObject;
  HCURSOR c = w ? w->*which : nullptr;
  return c ? c : LoadCursor(nullptr, IDC_ARROW);
}

// The order matters: the picture is saved while its bitmap still exists, then the text, then the
// names are put back on Cancel, and only after that is the bitmap freed and the dialog ended.
void endPinInfoDialog(HWND dialog, INT_PTR result) {
  PinInfoDialog& d = D();
  const bool ok = result == IDOK;
  if (IsUserPinDialog() && d.pictureChanged && ok) {
    char name[kPinPathSize];
    // Works on a copy because saveOutImage may change the name to a new numbered file; the state
    // takes it over only after a successful save.
    CopyName(name, GetImageFile());
    if (d.picture) {
      HGLOBAL dib = DibFromBitmapHandle(d.picture, BI_RGB, 24, OrbelWin::GetPalette(), DIB_RGB_COLORS);
      if (!dib) {
        ReportError(kErrorOwnText, 1, "endPinInfoDialog- failed to get DIB from dialog image. Will not write it out. Not fatal.");
      } else {
        if (saveOutImage(dib, name)) SetImageFile(name);
        // saveOutImage does not free the DIB, so it is released here whether or not the save
        // worked.
        FreeGlobalHandle(dib);
      }
    } else if (saveOutImage(nullptr, name)) {
      // The user removed the picture: the pin loses its reference and the file stays on disk.
      SetImageFile(name);
    }
  }
  HWND edit = GetDlgItem(dialog, kPinInfoText);
  // An app pin's field is read-only and an untouched field is unchanged, so neither is written.
  // This also keeps the placeholder text of a pin without a text file from being saved.
  if (ok && edit && !isEditReadOnly(edit) && hasEditChanged(edit)) {
    const std::string text = getEditBoxText(edit);
    std::vector<char> filtered(text.size() + 1);
    // Tidies the line ends, since getEditBoxText turned soft breaks into hard ones. The buffer has
    // the text's size plus its NUL.
    CollapseRepeatedLineEnds(filtered.data(), filtered.size(), text.c_str());
    char name[kPinPathSize];
    CopyName(name, GetTextFile());
    if (saveOutText(filtered.data(), name)) SetTextFile(name);
  }
  if (!ok) {
    // Undoes name changes made while the dialog was open, including those where a file that failed
    // to load was replaced by "nullpinfilename".
    SetTextFile(d.openedText);
    SetImageFile(d.openedImage);
  }
  SetPicture(nullptr);
  d.pictureChanged = 0;
  EndDialog(dialog, result);
  // EndDialog only marks the dialog for closing, so the controls still exist here and can get
  // their own window procedures back.
  if (edit && d.oldText) SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(d.oldText));
  if (HWND b = GetDlgItem(dialog, IDOK); b && d.oldOk) SetWindowLongPtr(b, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(d.oldOk));
  if (HWND b = GetDlgItem(dialog, IDCANCEL); b && d.oldCancel)
    SetWindowLongPtr(b, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(d.oldCancel));
  // Cleared only after the controls are unhooked, because TextFieldProc passes messages on through
  // d.oldText.
  d.oldText = d.oldOk = d.oldCancel = nullptr;
  PumpAllMessages();
}

LRESULT CALLBACK TextFieldProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  PinInfoDialog& d = D();
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP: {
      if (wParam == VK_CONTROL) {
        // Remembers whether Ctrl is down for the keys that follow; the Ctrl key itself is not
        // passed on.
        d.ctrlHeld = message == WM_KEYDOWN;
        return 0;
      }
      const bool moves = wParam == VK_TAB || wParam == VK_SHIFT || wParam == VK_MENU || wParam == VK_PRIOR ||
                         wParam == VK_NEXT || wParam == VK_HOME || wParam == VK_END || wParam == VK_LEFT ||
                         wParam == VK_RIGHT || wParam == VK_UP || wParam == VK_DOWN;
      // Navigation keys reach the edit control only without Ctrl, so Ctrl+Home or Ctrl+Right does
      // nothing.
      if (moves && !d.ctrlHeld) break;
      if (wParam == VK_DELETE && message == WM_KEYDOWN) {
        // Delete removes the selected text; with no selection nothing is deleted.
        SendMessage(edit, WM_CLEAR, 0, 0);
        return 0;
      }
      return 0;  // swallowed; the characters typed still arrive
    }
    case WM_LBUTTONDBLCLK:
      return 0;
    case EM_SETSEL:
      if (static_cast<int>(wParam) == -2) return 0;
      break;
    default:
      break;
  }
  return CallWindowProc(d.oldText, edit, message, wParam, lParam);
}

LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  PinInfoDialog& d = D();
  // One procedure serves both buttons, so the control id decides which original procedure gets the
  // message.
  WNDPROC old = GetDlgCtrlID(button) == IDOK ? d.oldOk : d.oldCancel;
  // Key messages go to the focused control and not to the dialog. Passing these two on lets the
  // dialog remove the picture while a button has the focus; in the text field they do not reach
  // it.
  if (message == WM_KEYUP && (wParam == VK_BACK || wParam == VK_DELETE)) {
    SendMessage(GetParent(button), WM_KEYUP, wParam, lParam);
    return 0;
  }
  return old ? CallWindowProc(old, button, message, wParam, lParam) : DefWindowProc(button, message, wParam, lParam);
}

void LoadText(HWND dialog) {
  HWND edit = GetDlgItem(dialog, kPinInfoText);
  char* text = nullptr;
  char path[kPinPathSize];
  CopyName(path, GetTextFile());
  if (!IsNullPinFileName(path)) {
    // Only the local copy is resolved. The state keeps the app pin's bare name, which is what the
    // caller stores back.
    if (!IsUserPinDialog()) appPinPrepareFilename(path);
    // Tested again because resolving may have turned the name into "nullpinfilename".
    if (!IsNullPinFileName(path)) text = LoadUpTextFile(path, kPinTextLimit);
  }
  if (!text) {
    char empty[MAX_PATH];
    // With no readable text the field shows the contents of emptypin.sts, and the pin counts as
    // having no text file.
    text = LoadUpTextFile(FileName("emptypin.sts", empty), kPinTextLimit);
    SetTextFile(kNullPinFileName);
  }
  LoadTextIntoEditBox(edit, text ? text : "");
  // Filling the field is not a user's change; clearing the mark keeps OK from writing the text
  // back unedited.
  if (edit) SendMessage(edit, EM_SETMODIFY, FALSE, 0);
  std::free(text);
}

void InitDialog(HWND dialog) {
  PinInfoDialog& d = D();
  d.dialog = dialog;
  d.pictureChanged = 0;
  d.displayState = kPinPictureNormal;
  d.ctrlHeld = 0;
  d.cursor = MainCursor(&OrbelWin::standardCursor);
  // Must come before LoadText and LoadUpImage, as a failed load replaces the name in the state and
  // Cancel needs the original.
  CopyName(d.openedText, GetTextFile());
  CopyName(d.openedImage, GetImageFile());

  // 520 x 480, centred on the main window (on the screen when there is none).
  RECT main = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (HWND owner = GetMainWindowHandle(); owner && IsWindow(owner)) GetWindowRect(owner, &main);
  // For a main window from 0, 0 to 1024, 768: left is 512 - 260 = 252 and top is 384 - 240 = 144.
  const int left = (main.left + main.right) / 2 - kDialogWidth / 2, top = (main.top + main.bottom) / 2 - kDialogHeight / 2;
  SetWindowPos(dialog, nullptr, left, top, kDialogWidth, kDialogHeight, SWP_NOZORDER);
  // Read only after the resize. The client area is lower than 480 because of the title bar, and
  // the controls are placed by it.
  const int height = ClientHeight(dialog);
  HWND edit = GetDlgItem(dialog, kPinInfoText);
  MoveWindow(edit, kTextLeft, height / 2 - kTextHeight / 2, kTextWidth, kTextHeight, TRUE);
  MoveWindow(GetDlgItem(dialog, IDCANCEL), kCancelLeft, height - kButtonRise, kButtonWidth, kButtonHeight, TRUE);
  MoveWindow(GetDlgItem(dialog, IDOK), kOkLeft, height - kButtonRise, kButtonWidth, kButtonHeight, TRUE);
  if (HFONT font = GetOrbelB11Font())
    for (int id : {kPinInfoText, IDOK, IDCANCEL}) SendDlgItemMessage(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);

  SetupEditControlWordBreakProc(edit);
  if (!IsUserPinDialog()) SetEditReadOnly(edit, 1);
  LoadText(dialog);
  SetPicture(LoadUpImage(GetImageFile()));
  if (d.picture)
    d.pictureRect = FitPicture(dialog, kPinPictureNormal);
  else
    SetImageFile(kNullPinFileName);
  if (IsUserPinDialog()) DragAcceptFiles(dialog, TRUE);
  SetWindowText(dialog, GetPinInfoTitle());
  // The original procedures are kept because the new ones pass on whatever they do not handle, and
  // because endPinInfoDialog puts them back.
  d.oldText = reinterpret_cast<WNDPROC>(SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TextFieldProc)));
  d.oldOk = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(GetDlgItem(dialog, IDOK), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonProc)));
  d.oldCancel = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(GetDlgItem(dialog, IDCANCEL), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonProc)));
  PumpAllMessages();
}

bool PointOnControl(HWND dialog, int id, POINT client) {
  HWND control = GetDlgItem(dialog, id);
  // A hidden control takes no part, so in the enlarged view a drop is accepted where the text
  // field would be.
  if (!control || !IsWindowVisible(control)) return false;
  RECT r;
  GetWindowRect(control, &r);
  // Converts the rectangle from screen to client coordinates, as two corner points.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return PtInRect(&r, client) != 0;
}

void dropFiles(HWND dialog, HDROP drop) {
  PinInfoDialog& d = D();
  POINT at{0, 0};
  RECT client;
  GetClientRect(dialog, &client);
  // The drop must land in the client area but not on the text field or a button.
  const bool where = DragQueryPoint(drop, &at) && PtInRect(&client, at) && !PointOnControl(dialog, kPinInfoText, at) &&
                     !PointOnControl(dialog, IDOK, at) && !PointOnControl(dialog, IDCANCEL, at);
  // The index 0xFFFFFFFF asks for the number of files; exactly one is taken.
  if (where && IsUserPinDialog() && DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
    char name[MAX_PATH] = "";
    DragQueryFile(drop, 0, name, sizeof name);
    if (IsPinPictureName(name)) {
      // The new picture is loaded before the old one is given up, so an unreadable file changes
      // nothing.
      if (HBITMAP picture = LoadUpImage(name)) {
        d.pictureChanged = 1;
        // Must precede FitPicture, which works from the new picture's size. The stored file name
        // stays as it was, so OK saves a copy for the pin and the dropped file is not touched.
        SetPicture(picture);
        d.pictureRect = FitPicture(dialog, d.displayState == kPinPictureEnlarged ? kPinPictureEnlarged : kPinPictureNormal);
        InvalidateRect(dialog, nullptr, FALSE);
      }
    }
  }
  // Reached on every path, accepted or not, because the drop handle's memory must be released.
  DragFinish(drop);
}

void MouseMoved(HWND dialog, POINT at) {
  PinInfoDialog& d = D();
  // A move that arrives while another is being handled is dropped.
  if (d.inMouseMove) return;
  d.inMouseMove = 1;
  const bool over = d.picture && PtInRect(&d.pictureRect, at);
  if (over && d.displayState == kPinPictureNormal)
    d.cursor = MainCursor(&OrbelWin::handCursor);
  else if (over && d.displayState == kPinPictureEnlarged)
    d.cursor = MainCursor(&OrbelWin::insideCursor);
  else
    d.cursor = MainCursor(&OrbelWin::standardCursor);
  // The choice stays in d.cursor, from which WM_SETCURSOR sets the cursor again.
  SetCursorUnlessBusy(d.cursor);
  d.inMouseMove = 0;
}

}  // namespace

HBITMAP LoadUpImage(const char* name) {
  if (!name) {
    ReportError(kErrorOwnText, 1, "LoadUpImage passed a NULL filename.");
    return nullptr;
  }
  // No file or an unsuitable name is not an error: the null result simply means no picture.
  if (IsNullPinFileName(name) || !IsPinPictureName(name)) return nullptr;
  char path[kPinPathSize];
  CopyName(path, name);
  // An app pin's name is resolved beside the current pin file; a user pin's name is used as it
  // stands.
  if (!IsUserPinDialog()) {
    appPinPrepareFilename(path);
    if (IsNullPinFileName(path)) return nullptr;
  }
  return LoadUpImageFile(path);
}

// Moves the rectangle without resizing it; one that does not fit is left unchanged and 0 is
// returned. A width of 100 in a box from 250 to 485 gives left = 250 + 135 / 2 = 317 and right =
// 417.
int centreRect(RECT* rect, const RECT* box) {
  const int width = rect->right - rect->left, height = rect->bottom - rect->top;
  if (width > box->right - box->left || height > box->bottom - box->top) {
    ReportError(kErrorOwnText, 1, "pininfo.cxx - centreRect - passed a source RECT that doesn't fit in target.");
    return 0;
  }
  rect->left = box->left + (box->right - box->left - width) / 2;
  rect->top = box->top + (box->bottom - box->top - height) / 2;
  rect->right = rect->left + width;
  rect->bottom = rect->top + height;
  return 1;
}

int toggleDialogDisplay(int state) {
  PinInfoDialog& d = D();
  HWND dialog = d.dialog;
  // A click during the animation, or without an open dialog, changes nothing.
  if (state == kPinPictureMoving || !dialog) return state;
  const int next = state == kPinPictureNormal ? kPinPictureEnlarged : kPinPictureNormal;
  // The controls go before the picture grows over them and come back only after it has shrunk.
  if (next == kPinPictureEnlarged) ShowControls(dialog, 0);
  const RECT from = d.pictureRect;
  const RECT to = FitPicture(dialog, next);
  // Only tests whether a DC can be had. Without one the animation is skipped, but the view still
  // changes below.
  HDC probe = GetDC(dialog);
  if (!probe) {
    ReportError(kErrorOwnText, 1, "toggleDialogDisplay failed to get screen DC. Safe to continue.");
  } else {
    ReleaseDC(dialog, probe);
    // While this state is set, WM_PAINT fills white and leaves out the picture. UpdateWindow makes
    // that happen at once, so the old picture is gone before the animation starts.
    d.displayState = kPinPictureMoving;
    InvalidateRect(dialog, nullptr, TRUE);
    UpdateWindow(dialog);
    RECT client;
    GetClientRect(dialog, &client);
    ExpandRectangle(MainWindowObject, dialog, 0, 0, 0, client.right, client.bottom, &from, &to, kAnimationSteps,
                    kAnimationDelayMs);
  }
  // The new rectangle and state are set together before the repaint, which draws the picture from
  // both.
  d.pictureRect = to;
  d.displayState = next;
  InvalidateRect(dialog, nullptr, TRUE);
  UpdateWindow(dialog);
  if (next == kPinPictureNormal) ShowControls(dialog, 1);
  return next;
}

INT_PTR CALLBACK PinInfoDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  PinInfoDialog& d = D();
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog);
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(dialog, &paint);
      // The background is filled here because WM_ERASEBKGND does nothing.
      FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      if (d.displayState != kPinPictureMoving) displayBitmap(dc, &paint.rcPaint);
      EndPaint(dialog, &paint);
      return TRUE;
    }
    case WM_ERASEBKGND:
      return TRUE;  // the paint fills white
    case WM_MOUSEMOVE:
      // The casts to short keep negative coordinates negative.
      MouseMoved(dialog, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return TRUE;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wParam) == dialog && (LOWORD(lParam) == HTCLIENT || LOWORD(lParam) == 5)) {
        SetCursorUnlessBusy(d.cursor);
        // A dialog procedure hands back a message's result through DWLP_MSGRESULT; TRUE here stops
        // Windows from setting its own cursor.
        SetWindowLongPtr(dialog, DWLP_MSGRESULT, TRUE);
        return TRUE;
      }
      return FALSE;
    case WM_LBUTTONDOWN: {
      // Takes the focus from the text field, so that Backspace or Delete afterwards goes through
      // ButtonProc and can remove the picture.
      SetFocus(GetDlgItem(dialog, IDOK));
      const POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (d.picture && PtInRect(&d.pictureRect, at)) d.displayState = toggleDialogDisplay(d.displayState);
      return TRUE;
    }
    case WM_KEYUP:
      // Removal needs a user pin and the normal view; in the enlarged view the keys do nothing.
      if ((wParam == VK_BACK || wParam == VK_DELETE) && IsUserPinDialog() && d.displayState == kPinPictureNormal &&
          d.picture) {
        SetPicture(nullptr);
        SetImageFile(kNullPinFileName);
        d.pictureChanged = 1;
        InvalidateRect(dialog, nullptr, TRUE);
        return TRUE;
      }
      return FALSE;
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED: {
      if (GetDisplayBitsPerPixel() != 8) return FALSE;
      // The dialog's own palette change is ignored, or it would answer itself endlessly.
      if (message == WM_PALETTECHANGED && reinterpret_cast<HWND>(wParam) == dialog) return FALSE;
      HDC dc = GetDC(dialog);
      HPALETTE palette = OrbelWin::GetPalette();
      HPALETTE old = palette ? SelectPalette(dc, palette, FALSE) : nullptr;
      const UINT changed = palette ? RealizePalette(dc) : 0;
      if (old) SelectPalette(dc, old, FALSE);
      ReleaseDC(dialog, dc);
      // Repaints only when realising the palette changed some colours.
      if (changed) InvalidateRect(dialog, nullptr, TRUE);
      return TRUE;
    }
    case WM_DROPFILES:
      dropFiles(dialog, reinterpret_cast<HDROP>(wParam));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        // The button's id becomes the dialog's result, so RunPinInfoDialog returns IDOK or
        // IDCANCEL.
        endPinInfoDialog(dialog, LOWORD(wParam));
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      // Closing the window counts as Cancel: nothing is saved and the old names return.
      endPinInfoDialog(dialog, IDCANCEL);
      return TRUE;
    case WM_DESTROY:
      // With no window recorded, toggleDialogDisplay returns without doing anything.
      if (d.dialog == dialog) d.dialog = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}

// Returns once the dialog has ended; the caller then reads the final names with GetTextFile and
// GetImageFile.
INT_PTR RunPinInfoDialog(HWND owner) {
  return DialogBox(GetAppInstance(), MAKEINTRESOURCE(kPinInfoDialog), owner, PinInfoDialogProc);
}

int GetPinInfoDisplayState() { return D().displayState; }
RECT GetPinInfoPictureRect() { return D().pictureRect; }
int PinInfoHasPicture() { return D().picture != nullptr; }
