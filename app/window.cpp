// Base_WObj and WindowObject: the default handlers, destruction, and a window's font, brush,
// colours, text, place and size.
#include "app/window.h"

#include <cstring>

#include "app/program.h"
#include "app/registry.h"
#include "platform/win.h"

// ---- WindowHandle -------------------------------------------------------------------------------

ClassDescriptor WindowHandle::classDescriptor("WindowHandle");

const ClassDescriptor& WindowHandle::isA() const { return classDescriptor; }

// Keeps the low 32 bits of the handle. Equal handles hash alike, but on a 64-bit build different
// handles could share a hash.
uint32_t WindowHandle::hash() const { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }

// Orders by handle value within this exact class. With any other class the answer is 0, which
// means "not less" and says nothing about equality.
int WindowHandle::less(const Object& other) const {
  if (&other.isA() != &classDescriptor) return 0;
  return reinterpret_cast<uintptr_t>(handle) < reinterpret_cast<uintptr_t>(static_cast<const WindowHandle&>(other).handle);
}

// ---- Base_WObj ----------------------------------------------------------------------------------

ClassDescriptor Base_WObj::classDescriptor("Base_WObj");

Base_WObj::~Base_WObj() { ForgetWindowObject(this); }

const ClassDescriptor& Base_WObj::isA() const { return classDescriptor; }

// Hash and order follow the current handle, so both change when the window is created or
// destroyed.
uint32_t Base_WObj::hash() const { return window.hash(); }

// isA() is virtual here, so the classes compared are the dynamic ones: objects with different
// descriptors are never less than each other, even when one class derives from the other.
int Base_WObj::less(const Object& other) const {
  if (&other.isA() != &isA()) return 0;
  return reinterpret_cast<uintptr_t>(GetHandle()) <
         reinterpret_cast<uintptr_t>(static_cast<const Base_WObj&>(other).GetHandle());
}

// For a child window this is the parent; for a top-level window it is the owner, or null when it
// has none.
HWND Base_WObj::GetParentHandle() const {
  return reinterpret_cast<HWND>(GetWindowLongPtr(GetHandle(), GWLP_HWNDPARENT));
}

HWND GetWindowObjectHandle(const Base_WObj* object) { return object ? object->GetHandle() : nullptr; }

// The handlers generated below end here through a virtual call, so a class that overrides DefProc
// changes the default for all of them at once.
LRESULT Base_WObj::DefProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(GetHandle(), message, wParam, lParam);
}

// DestroyWindow sends WM_DESTROY before it returns, so Process_DESTROY may already have cleared
// the handle; clearing it again does no harm. When DestroyWindow fails, the handle is kept.
int Base_WObj::Destroy() {
  if (!GetHandle() || !DestroyWindow(GetHandle())) return 0;
  SetHandle(nullptr);
  return 1;
}

// Undoes createWindow in reverse order: the object leaves the registry while its handle is still
// set, and only then is the handle cleared.
LRESULT Base_WObj::Process_DESTROY() {
  UnregisterWindowObject(this);
  SetHandle(nullptr);
  return 0;
}

// Generates one forwarding body per name. A handler that needs a different default must stay out
// of the list and be written separately, as those after the #undef are.
#define ORBEL_DEFPROC_HANDLER(name) \
  LRESULT Base_WObj::name(UINT message, WPARAM wParam, LPARAM lParam) { return DefProc(message, wParam, lParam); }

ORBEL_DEFPROC_HANDLER(Paint)
ORBEL_DEFPROC_HANDLER(Process_INITMENU)
ORBEL_DEFPROC_HANDLER(Process_INITMENUPOPUP)
ORBEL_DEFPROC_HANDLER(Process_MENUSELECT)
ORBEL_DEFPROC_HANDLER(Process_MENUCHAR)
ORBEL_DEFPROC_HANDLER(ProcessOtherMessage)
ORBEL_DEFPROC_HANDLER(Process_ACTIVATEAPP)
ORBEL_DEFPROC_HANDLER(Process_ACTIVATE)
ORBEL_DEFPROC_HANDLER(Process_GETDLGCODE)
ORBEL_DEFPROC_HANDLER(Process_KEYDOWN)
ORBEL_DEFPROC_HANDLER(ProcessKeyUp)
ORBEL_DEFPROC_HANDLER(Process_CREATE)
ORBEL_DEFPROC_HANDLER(Process_DRAWITEM)
ORBEL_DEFPROC_HANDLER(Process_CLOSE)
ORBEL_DEFPROC_HANDLER(Process_SIZE)
ORBEL_DEFPROC_HANDLER(Process_MOVE)
ORBEL_DEFPROC_HANDLER(ProcessLeftBD)
ORBEL_DEFPROC_HANDLER(ProcessLeftUp)
ORBEL_DEFPROC_HANDLER(Process_LBUTTONDBLCLK)
ORBEL_DEFPROC_HANDLER(Process_RBUTTONDOWN)
ORBEL_DEFPROC_HANDLER(Process_RBUTTONUP)
ORBEL_DEFPROC_HANDLER(Process_VSCROLL)
ORBEL_DEFPROC_HANDLER(Process_RBUTTONDBLCLK)
ORBEL_DEFPROC_HANDLER(ProcessSpare)
ORBEL_DEFPROC_HANDLER(Process_NCDESTROY)
ORBEL_DEFPROC_HANDLER(Process_NCHITTEST)
ORBEL_DEFPROC_HANDLER(Process_MOUSEMOVE)
ORBEL_DEFPROC_HANDLER(Process_NCMOUSEMOVE)
ORBEL_DEFPROC_HANDLER(Process_SETCURSOR)
ORBEL_DEFPROC_HANDLER(Process_MOUSEACTIVATE)
ORBEL_DEFPROC_HANDLER(Process_SETFOCUS)
ORBEL_DEFPROC_HANDLER(Process_SETTEXT)
ORBEL_DEFPROC_HANDLER(Process_MEASUREITEM)
ORBEL_DEFPROC_HANDLER(Process_PARENTNOTIFY)
ORBEL_DEFPROC_HANDLER(Process_SYSCOMMAND)
ORBEL_DEFPROC_HANDLER(ProcessCommand)
ORBEL_DEFPROC_HANDLER(Process_USER)
ORBEL_DEFPROC_HANDLER(Process_ERASEBKGND)
ORBEL_DEFPROC_HANDLER(Process_CTLCOLOR)
ORBEL_DEFPROC_HANDLER(Process_CHAR)
ORBEL_DEFPROC_HANDLER(Process_GETMINMAXINFO)
ORBEL_DEFPROC_HANDLER(Process_WINDOWPOSCHANGED)
ORBEL_DEFPROC_HANDLER(Process_TIMER)
ORBEL_DEFPROC_HANDLER(Process_MCINOTIFY)
#undef ORBEL_DEFPROC_HANDLER

LRESULT Base_WObj::ProcessInitDialog(UINT, WPARAM, LPARAM) { return 0; }

// wParam names the window that caused the palette change. Reacting to its own change could make a
// window realise its palette again and again. For other windows' changes the virtual call lets a
// class override Process_QUERYNEWPALETTE alone and serve both messages.
LRESULT Base_WObj::Process_PALETTECHANGED(UINT message, WPARAM wParam, LPARAM lParam) {
  if (reinterpret_cast<HWND>(wParam) == GetHandle()) return 0;
  return Process_QUERYNEWPALETTE(message, wParam, lParam);
}

LRESULT Base_WObj::Process_QUERYNEWPALETTE(UINT, WPARAM, LPARAM) { return 0; }
// This handler and the five after it answer 1 without reaching DefProc.
LRESULT Base_WObj::Process_USER100(UINT, WPARAM, LPARAM) { return 1; }
LRESULT Base_WObj::Process_USER101(UINT, WPARAM, LPARAM) { return 1; }
LRESULT Base_WObj::Process_USER102(UINT, WPARAM, LPARAM) { return 1; }
LRESULT Base_WObj::Process_USER103(UINT, WPARAM, LPARAM) { return 1; }
LRESULT Base_WObj::Process_USER104(UINT, WPARAM, LPARAM) { return 1; }
LRESULT Base_WObj::ProcessControlCommand(UINT, WPARAM, LPARAM) { return 1; }

// ---- WindowObject -------------------------------------------------------------------------------

ClassDescriptor WindowObject::classDescriptor("WindowObject");

// Only the brush is deleted, because SetBrush made it as a copy. The font is the handle the caller
// gave, and stays the caller's to delete.
WindowObject::~WindowObject() {
  if (brush) DeleteObject(brush);
}

const ClassDescriptor& WindowObject::isA() const { return classDescriptor; }

// wParam carries the device context to erase. Answering 1 tells Windows the background is done;
// without a brush DefProc decides.
LRESULT WindowObject::Process_ERASEBKGND(UINT message, WPARAM wParam, LPARAM lParam) {
  HBRUSH b = GetBrush();
  if (!b) return DefProc(message, wParam, lParam);
  RECT client{0, 0, 0, 0};
  GetClientRect(GetHandle(), &client);
  // On 16-bit Windows this resets the brush origin, so that a hatch lines up afresh; Win32 does
  // nothing here for a brush.
  UnrealizeObject(b);
  FillRect(reinterpret_cast<HDC>(wParam), &client, b);
  return 1;
}

HFONT WindowObject::GetFont() { return font; }
// Like the colour setters, this answers the new value, not the previous one as SelectObject would.
HFONT WindowObject::SetFont(HFONT f) { return font = f; }
COLORREF WindowObject::SetTextColour(COLORREF c) { return textColour = c; }
COLORREF WindowObject::GetTextColour() { return textColour; }
COLORREF WindowObject::SetBackColour(COLORREF c) { return backColour = c; }
COLORREF WindowObject::GetBackColour() { return backColour; }
HBRUSH WindowObject::GetBrush() { return brush; }

// The returned handle still belongs to the object: a later call that changes the brush deletes it,
// so callers must not keep it or delete it.
HBRUSH WindowObject::SetBrush(HBRUSH given) {
  // A null or invalid brush has no LOGBRUSH to copy: the object keeps what it has.
  LOGBRUSH wanted{};
  if (given && GetObject(given, sizeof wanted, &wanted) == sizeof wanted) {
    LOGBRUSH current{};
    // Style, colour and hatch decide equality. Setting solid white over solid white therefore
    // creates nothing and leaves the current handle valid.
    const bool same = brush && GetObject(brush, sizeof current, &current) == sizeof current &&
                      current.lbStyle == wanted.lbStyle && current.lbColor == wanted.lbColor &&
                      current.lbHatch == wanted.lbHatch;
    if (!same) {
      // The copy is made before the old brush is deleted, so a failed creation leaves the object
      // with a usable brush.
      if (HBRUSH copy = CreateBrushIndirect(&wanted)) {
        if (brush) DeleteObject(brush);
        brush = copy;
      }
    }
  }
  // Runs even when the brush did not change. TRUE asks for the background to be erased, which
  // brings Process_ERASEBKGND into the next paint.
  if (GetHandle()) InvalidateRect(GetHandle(), nullptr, TRUE);
  return brush;
}

// A child window is placed relative to its parent's client area, while GetRect answers screen
// coordinates, so a child's GetRect result must be converted before it is passed here.
BOOL WindowObject::Move(Rect r, BOOL repaint) { return MoveWindow(GetHandle(), r.x, r.y, r.width, r.height, repaint); }

BOOL WindowObject::SetText(const char* text) { return SetWindowText(GetHandle(), text); }

// Turns edges into a size: left 100 and right 412 give a width of 312. If the call fails, the
// zeroed RECT yields an empty Rect.
Rect WindowObject::GetRect() {
  RECT r{0, 0, 0, 0};
  GetWindowRect(GetHandle(), &r);
  return Rect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Reads through a local 128-byte buffer. With max 4, the text "Orbel" comes back as "Orb" and its
// terminator. A null buffer or a max below 1 is returned untouched.
char* WindowObject::GetText(char* buffer, int max) {
  if (!buffer || max <= 0) return buffer;
  char own[128];
  const int n = GetWindowText(GetHandle(), own, max < static_cast<int>(sizeof own) ? max : static_cast<int>(sizeof own));
  // An empty text or a failed call gives n = 0, which makes the result an empty string.
  own[n > 0 && n < static_cast<int>(sizeof own) ? n : 0] = '\0';
  // strncpy fills the rest with zeros up to max, so the buffer must really hold max bytes, however
  // short the text is.
  std::strncpy(buffer, own, static_cast<size_t>(max));
  buffer[max - 1] = '\0';
  return buffer;
}

int WindowObject::createWindow(const char* className, const char* title, DWORD style, int x, int y, int width,
                               int height, HWND parent, HMENU menu, HINSTANCE instance, void* createParam) {
  // A second window would overwrite the handle of the first, so the call is refused.
  if (GetHandle()) return 0;
  HWND h = CreateWindowEx(0, className, title, style, x, y, width, height, parent, menu, instance, createParam);
  if (!h) return 0;
  // CreateWindowEx has already sent WM_CREATE by now, before the handle was stored here and the
  // object registered.
  SetHandle(h);
  RegisterWindowObject(this);
  return 1;
}

// With CW_USEDEFAULT as x and width, Windows chooses place and size and ignores the zeros.
// WS_VISIBLE is not set, so the window starts hidden.
int WindowObject::create() {
  return createWindow("WOBJClass", "WOBJClass", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, nullptr,
                      nullptr, GetAppInstance(), nullptr);
}

// extraStyle can only add bits, such as WS_VISIBLE; it cannot take away those of
// WS_OVERLAPPEDWINDOW.
int WindowObject::create(DWORD extraStyle, int x, int y, int width, int height) {
  return createWindow("WOBJClass", "WOBJClass", WS_OVERLAPPEDWINDOW | extraStyle, x, y, width, height, nullptr,
                      nullptr, GetAppInstance(), nullptr);
}

LRESULT PostToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // PostMessage with a null window would post to the calling thread's own queue instead of
  // failing.
  if (!window) return 0;
  return PostMessage(window, message, wParam, lParam);
}

// Waits until the window has handled the message, unlike PostToWindow. A 0 may also be the
// window's own answer.
LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!window) return 0;
  return SendMessage(window, message, wParam, lParam);
}
