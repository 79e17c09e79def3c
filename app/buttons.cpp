// The push buttons: Button, BitmapButton drawn from its bitmaps (round ones clipped to an
// ellipse), TwoStateButton and its linked group, and the auto-repeat of a held button.
#include "app/buttons.h"

#include "app/program.h"
#include "app/pumps.h"
#include "platform/win.h"

namespace {
// One flag per class guards the press handlers against a nested press.
bool bitmapPressBusy = false;
bool twoStatePressBusy = false;

HBITMAP LoadNamedBitmap(const String& name) {
  // An empty name stands for a state without a picture; copyBitmap answers 0 when it is asked to
  // draw such a state.
  if (name.length() == 0) return nullptr;
  return LoadBitmap(GetAppInstance(), name.str());
}

// The repeat's wait: what has arrived is dispatched, then the tick count moves on with every
// message dispatched meanwhile. (A clock that moves on with each reading could otherwise end the
// wait before a single message was looked at, and the button-up would never be seen.)
void WaitForNextTick() {
  PumpAllMessages();
  WaitDispatching(1);
}

// A quit request waiting in the queue ends a loop that runs inside a handler.
bool QuitWaiting() {
  MSG msg;
  // The request is only looked at and stays in the queue, so the outer message loop still receives
  // it once the inner loop has ended.
  return PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
}
}  // namespace

// ---- Button -------------------------------------------------------------------------------------

Button::Button(int32_t code) : Control(), buttonDialogCode(code) {}
Button::Button(int32_t id, int32_t code) : Control(id), buttonDialogCode(code) {}
Button::Button(int32_t id, int32_t first, int32_t second, int32_t code) : Control(id, first, second), buttonDialogCode(code) {}

// Answers from Button's own field, because Control's constructors hand ChildWindow a dialog code
// of 0 and the inherited answer would not carry the button's code.
LRESULT Button::Process_GETDLGCODE(UINT, WPARAM, LPARAM) { return buttonDialogCode; }

int Button::CreateW(HWND parent, HFONT font, const char* title, DWORD style, Rect rect) {
  // The result is 0 when the object already has a window or the system could not make one.
  const int made = ChildWindow::CreateW(parent, font, "button", title, style | WS_CHILD | WS_VISIBLE, rect);
  SetFont(font);
  return made;
}

int Button::CreateW(HWND parent, HFONT font) {
  const int made = ChildWindow::CreateW(parent, font, "button", "Button", WS_CHILD | WS_VISIBLE, Rect(10, 10, 30, 30));
  SetFont(font);
  return made;
}

int Button::CreateDefaultW(HWND parent, HFONT font, const char* title, DWORD style, Rect rect) {
  const int made =
      ChildWindow::CreateW(parent, font, "button", title, style | WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, rect);
  SetFont(font);
  return made;
}

// ---- BitmapButton -------------------------------------------------------------------------------

ClassDescriptor BitmapButton::classDescriptor("BitmapButton");

// The single argument given to Button here is the dialog code, not an id.
BitmapButton::BitmapButton(const String& up, const String& down, const String& disabled, const String& focus,
                           int32_t e)
    : Button(0), elliptic(e) {
  loadBitmaps(up, down, disabled, focus);
}

BitmapButton::BitmapButton(int32_t id, const String& up, const String& down, const String& disabled,
                           const String& focus, int32_t e)
    : Button(id, 0), elliptic(e) {
  loadBitmaps(up, down, disabled, focus);
}

BitmapButton::BitmapButton(int32_t id, int32_t first, int32_t second, const String& up, const String& down,
                           const String& disabled, const String& focus, int32_t e)
    : Button(id, first, second, 0), elliptic(e) {
  loadBitmaps(up, down, disabled, focus);
}

// The same handle may be passed for several states, since the destructor compares the handles
// before it deletes them.
BitmapButton::BitmapButton(int32_t id, HBITMAP up, HBITMAP down, HBITMAP disabled, HBITMAP focus, int32_t e)
    : Button(id, 0), upBitmap(up), downBitmap(down), disabledBitmap(disabled), focusBitmap(focus ? focus : up),
      elliptic(e) {}

void BitmapButton::loadBitmaps(const String& up, const String& down, const String& disabled, const String& focus) {
  upBitmap = LoadNamedBitmap(up);
  downBitmap = LoadNamedBitmap(down);
  disabledBitmap = LoadNamedBitmap(disabled);
  // Without a focus name the up handle is shared, not loaded a second time; the destructor
  // recognises the sharing by comparing the two.
  focusBitmap = focus.length() == 0 ? upBitmap : LoadNamedBitmap(focus);
}

BitmapButton::~BitmapButton() {
  // Each handle is deleted only if no state handled further down still uses it. With up, down and
  // focus all A and disabled B, as TwoStateButton passes them, down is skipped, B is deleted,
  // focus is skipped and A is deleted once at the end.
  if (downBitmap && downBitmap != disabledBitmap && downBitmap != focusBitmap && downBitmap != upBitmap)
    DeleteObject(downBitmap);
  downBitmap = nullptr;
  if (disabledBitmap && disabledBitmap != focusBitmap && disabledBitmap != upBitmap) DeleteObject(disabledBitmap);
  disabledBitmap = nullptr;
  if (focusBitmap != upBitmap) {
    if (focusBitmap) DeleteObject(focusBitmap);
    focusBitmap = nullptr;
  }
  if (upBitmap) DeleteObject(upBitmap);
  upBitmap = nullptr;
  focusBitmap = nullptr;
}

const ClassDescriptor& BitmapButton::isA() const { return classDescriptor; }

LRESULT BitmapButton::ProcessLeftBD(UINT message, WPARAM wParam, LPARAM lParam) {
  // The flag is shared by all bitmap buttons, so while DefProc is still busy with one press, a
  // press that arrives on this or another such button is dropped.
  if (bitmapPressBusy) return 0;
  bitmapPressBusy = true;
  const LRESULT result = DefProc(message, wParam, lParam);
  bitmapPressBusy = false;
  return result;
}

// The second press of a double click is swallowed here and does not reach the system button as
// another press.
LRESULT BitmapButton::Process_LBUTTONDBLCLK(UINT, WPARAM, LPARAM) { return 0; }

// Claims the background is already erased, so nothing is painted under the bitmap before it is
// copied, which would flicker.
LRESULT BitmapButton::Process_ERASEBKGND(UINT, WPARAM, LPARAM) { return 1; }

int BitmapButton::IsOwnerDrawn() { return 1; }

void BitmapButton::SetOption(int32_t) {}

int BitmapButton::copyBitmap(DRAWITEMSTRUCT* item, HBITMAP bitmap, bool clipToEllipse) {
  HDC memory = CreateCompatibleDC(item->hDC);
  if (!memory) return 0;
  if (!bitmap) {
    DeleteDC(memory);
    return 0;
  }
  // Selecting fails when the bitmap is still selected into another device context; nothing is
  // drawn then.
  HGDIOBJ old = SelectObject(memory, bitmap);
  if (!old) {
    DeleteDC(memory);
    return 0;
  }
  // Both contexts need the same mapping mode, or the copy below would measure source and target in
  // different units.
  SetMapMode(memory, GetMapMode(item->hDC));
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  POINT size{info.bmWidth, info.bmHeight};
  // The bitmap's size is in pixels while BitBlt takes logical units. In MM_TEXT with an unshifted
  // origin, 32 by 32 stays 32 by 32.
  DPtoLP(item->hDC, &size, 1);
  POINT origin{0, 0};
  GetWindowOrgEx(memory, &origin);
  if (clipToEllipse) {
    HRGN ellipse = CreateEllipticRgn(0, 0, size.x, size.y);
    // SelectClipRgn works with a copy of the region, so the ellipse remains ours and is deleted
    // after use.
    SelectClipRgn(item->hDC, ellipse);
    SelectClipRgn(memory, ellipse);
    BitBlt(item->hDC, 0, 0, size.x, size.y, memory, origin.x, origin.y, SRCCOPY);
    // The target context belongs to the caller, so the clipping must not stay behind in it.
    SelectClipRgn(item->hDC, nullptr);
    SelectClipRgn(memory, nullptr);
    DeleteObject(ellipse);
  } else {
    BitBlt(item->hDC, 0, 0, size.x, size.y, memory, origin.x, origin.y, SRCCOPY);
  }
  // The bitmap has to be out of the context before the context goes, or it could not be selected
  // for the next drawing.
  SelectObject(memory, old);
  DeleteDC(memory);
  return 1;
}

int BitmapButton::OREDrawImage(DRAWITEMSTRUCT* item) {
  if (!item || item->CtlType != ODT_BUTTON || !GetHandle() || item->hwndItem != GetHandle()) return 0;
  // The tests run from weakest to strongest and a later one overrides an earlier one. A full
  // redraw of a focused, disabled button first picks the focus bitmap and ends with the disabled
  // one. If no test applies, the choice stays null and copyBitmap answers 0.
  HBITMAP chosen = nullptr;
  if (item->itemAction & ODA_DRAWENTIRE) {
    if (item->itemState & ODS_FOCUS)
      chosen = focusBitmap;
    else if (item->itemState & ODS_DISABLED)
      chosen = disabledBitmap;
    else
      chosen = upBitmap;
  }
  if (item->itemAction & ODA_FOCUS) chosen = (item->itemState & ODS_FOCUS) ? focusBitmap : upBitmap;
  if (item->itemAction & ODA_SELECT) chosen = (item->itemState & ODS_SELECTED) ? downBitmap : upBitmap;
  if (item->itemState & ODS_DISABLED) chosen = disabledBitmap;
  return copyBitmap(item, chosen, elliptic != 0);
}

int BitmapButton::CreateW(HWND parent, HFONT, const char*, DWORD style, Rect rect) {
  if (GetHandle()) return 0;
  // Goes straight to ChildWindow with a null font, passing over Button's version and its SetFont
  // call. BS_OWNERDRAW is what makes the system ask for OREDrawImage.
  return ChildWindow::CreateW(parent, nullptr, "button", "", style | WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect);
}

int BitmapButton::CreateW(HWND parent, HFONT) {
  if (GetHandle()) return 0;
  return ChildWindow::CreateW(parent, nullptr, "button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, Rect(0, 0, 32, 32));
}

int BitmapButton::CreateW(HWND parent, DWORD style, const Rect* rect) {
  // A null rectangle creates nothing and answers 0.
  if (!rect) return 0;
  return CreateW(parent, nullptr, nullptr, style, *rect);
}

// ---- TwoStateButton -----------------------------------------------------------------------------

TwoStateButton::TwoStateButton(int32_t id, HBITMAP state1, HBITMAP state0, int32_t initialState)
    : Button(id, 0),
      BitmapButton(id, state1, state1, state0, state1, 0),
      currentBitmap(initialState ? state1 : state0),
      state(initialState ? 1 : 0) {}

void TwoStateButton::setState(int32_t s) {
  // Any nonzero value counts as 1, so the comparisons with 1 elsewhere hold.
  state = s ? 1 : 0;
  currentBitmap = state ? upBitmap : disabledBitmap;
}

// Null entries are allowed and skipped. The link works in one direction, so every button of a
// group has to be given the others.
void TwoStateButton::setLinkedButtons(TwoStateButton* first, TwoStateButton* second, TwoStateButton* third) {
  linked[0] = first;
  linked[1] = second;
  linked[2] = third;
}

void TwoStateButton::setCurrentBitmap(HBITMAP bitmap) { currentBitmap = bitmap; }

void TwoStateButton::redrawNow() {
  if (!GetHandle()) return;
  InvalidateRect(GetHandle(), nullptr, TRUE);
  // Paints at once instead of waiting for the queue to run empty, so the change shows while the
  // press is still being handled.
  UpdateWindow(GetHandle());
}

LRESULT TwoStateButton::ProcessLeftBD(UINT, WPARAM, LPARAM) {
  // SetFocus and UpdateWindow below send messages before they return; a press that comes in
  // meanwhile on any button of this class is ignored.
  if (twoStatePressBusy) return 0;
  twoStatePressBusy = true;
  // A button that is already in ignores the press and sends no command; a press does not put it
  // out again.
  if (state != 1) {
    HWND parent = GetParentHandle();
    // The command is posted, not sent, so the parent normally handles it after this handler has
    // changed the states. BN_CLICKED is 0, so wParam is just the id, the form Appw::ProcessCommand
    // looks up.
    PostMessage(parent, WM_COMMAND, MAKEWPARAM(controlId, BN_CLICKED), reinterpret_cast<LPARAM>(GetHandle()));
    SetFocus(parent);
    setState(1);
    redrawNow();
    for (TwoStateButton* other : linked) {
      if (!other || other == this || other->getState() != 1) continue;
      other->setState(0);
      other->redrawNow();
    }
  }
  twoStatePressBusy = false;
  return 0;
}

// The press was kept from the system button, so the release is kept from it too.
LRESULT TwoStateButton::ProcessLeftUp(UINT, WPARAM, LPARAM) { return 0; }

int TwoStateButton::OREDrawImage(DRAWITEMSTRUCT* item) {
  if (!item || item->CtlType != ODT_BUTTON || !GetHandle() || item->hwndItem != GetHandle()) return 0;
  // The item's focus, selected and disabled flags are ignored; the picture depends on the current
  // bitmap alone.
  return copyBitmap(item, currentBitmap, false);
}

// ---- RepeatBitmapButton -------------------------------------------------------------------------

RepeatBitmapButton::RepeatBitmapButton(const String& up, const String& down, const String& disabled,
                                       const String& focus)
    : Button(0), BitmapButton(up, down, disabled, focus, 0) {}

// Button is named here because a virtual base is built by the most derived class; the Button
// initializer inside BitmapButton's constructor is skipped for this object.
RepeatBitmapButton::RepeatBitmapButton(int32_t id, const String& up, const String& down, const String& disabled,
                                       const String& focus)
    : Button(id, 0), BitmapButton(id, up, down, disabled, focus, 0) {}

RepeatBitmapButton::RepeatBitmapButton(int32_t id, int32_t first, int32_t second, const String& up,
                                       const String& down, const String& disabled, const String& focus)
    : Button(id, first, second, 0), BitmapButton(id, first, second, up, down, disabled, focus, 0) {}

LRESULT RepeatBitmapButton::ProcessLeftBD(UINT message, WPARAM wParam, LPARAM lParam) {
  DefProc(message, wParam, lParam);
  HWND self = GetHandle();
  // The capture brings the button-up here even when the pointer has left the button by then.
  SetCapture(self);
  repeating = 1;
  // The wait comes before the first command, so a button released within the first tick never
  // enters the loop.
  WaitForNextTick();
  // The button-up clears `repeating`. The loop also ends when the button lost its window or the
  // capture (a box took the mouse) or the program is asked to quit, so it can never spin on with
  // nobody left to release it.
  while (repeating) {
    if (!IsWindow(self) || GetHandle() != self || GetCapture() != self || QuitWaiting()) {
      repeating = 0;
      break;
    }
    // Sent, not posted, so the parent finishes one command before the next is due and commands
    // cannot pile up in the queue.
    SendMessage(GetParentHandle(), WM_COMMAND, MAKEWPARAM(controlId, 0), reinterpret_cast<LPARAM>(self));
    WaitForNextTick();
  }
  return 0;
}

LRESULT RepeatBitmapButton::ProcessLeftUp(UINT message, WPARAM wParam, LPARAM lParam) {
  // Runs nested inside the press handler's wait, which dispatches the button-up. Clearing the
  // field is what ends that loop; a release without a running repeat is dropped.
  if (!repeating) return 0;
  ReleaseCapture();
  repeating = 0;
  return DefProc(message, wParam, lParam);
}

int RegisterBitmapButtonClass() { return 1; }
