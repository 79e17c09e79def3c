// ChildWindow and Control: creating a child window or a subclassed system control, its
// rectangle, and its messages routed to the object before the control's own procedure.
#include "app/controls.h"

#include "app/errors.h"
#include "app/program.h"
#include "app/registry.h"
#include "platform/win.h"

// ---- ChildWindow --------------------------------------------------------------------------------

ClassDescriptor ChildWindow::classDescriptor("ChildWindow");

ChildWindow::ChildWindow(int32_t code) : dialogCode(code), ownProcedure(ChildObjectWindowProc) {}

ChildWindow::ChildWindow(int32_t id, int32_t code) : controlId(id), dialogCode(code), ownProcedure(ChildObjectWindowProc) {}

// The procedure is put back only while ours is still the window's current one. If another has been
// installed on top since, writing the saved one would cut that one off. After Process_DESTROY the
// handle is null and nothing is done.
ChildWindow::~ChildWindow() {
  HWND window = GetHandle();
  if (window && savedProcedure && IsWindow(window) &&
      reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC)) == ownProcedure)
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(savedProcedure));
}

const ClassDescriptor& ChildWindow::isA() const { return classDescriptor; }

LRESULT ChildWindow::DefProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A subclassed system control gets its original procedure, which holds its behaviour; a window
  // with nothing saved falls back to the system's default handling.
  if (savedProcedure) return CallWindowProc(savedProcedure, GetHandle(), message, wParam, lParam);
  return DefWindowProc(GetHandle(), message, wParam, lParam);
}

LRESULT ChildWindow::Process_DESTROY() {
  // The system control frees what it keeps for the window when it sees WM_NCDESTROY, which comes
  // after the object has let go of the window: give the control its own procedure back for that.
  HWND window = GetHandle();
  if (window && savedProcedure &&
      reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC)) == ownProcedure)
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(savedProcedure));
  UnregisterWindowObject(this);
  // The handle is cleared last, because putting the procedure back needs it.
  SetHandle(nullptr);
  return 0;
}

LRESULT ChildWindow::Process_GETDLGCODE(UINT, WPARAM, LPARAM) { return dialogCode; }

// Gives the client area, without borders, in the parent's client coordinates. A client area of 100
// by 20 placed at (30, 40) yields the corners (30, 40) and (130, 60), and so the rectangle 30, 40,
// 100, 20.
Rect ChildWindow::GetRect() {
  RECT client{0, 0, 0, 0};
  GetClientRect(GetHandle(), &client);
  POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
  MapWindowPoints(GetHandle(), GetParent(GetHandle()), corners, 2);
  return Rect(corners[0].x, corners[0].y, corners[1].x - corners[0].x, corners[1].y - corners[0].y);
}

void ChildWindow::subclass() {
  HWND window = GetHandle();
  if (!window) return;
  WNDPROC current = reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC));
  // A "ChildClass" window already runs the framework's procedure; keeping it as the one to pass
  // on to would send every unhandled message back into the router for ever.
  savedProcedure = current == ownProcedure ? nullptr : current;
  // The saved procedure is set before this line, because from here on messages reach the object
  // and DefProc needs to know where to pass them.
  SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ownProcedure));
}

void ChildWindow::unsubclass() {
  if (!GetHandle() || !savedProcedure) return;
  SetWindowLongPtr(GetHandle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(savedProcedure));
  // With the field empty a second call does nothing, and the destructor leaves the window's
  // procedure alone.
  savedProcedure = nullptr;
}

int ChildWindow::CreateW(HWND parent, HFONT font, const char* className, const char* title, DWORD style, Rect r) {
  // An object wraps one window at a time; a second creation is refused while the first window
  // exists.
  if (GetHandle()) return 0;
  HWND window = CreateWindowEx(0, className, title, style, r.x, r.y, r.width, r.height, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), GetAppInstance(), nullptr);
  if (!window) return 0;
  WindowObject::SetFont(font);
  // The handle and the registration come before subclass(), which reads the handle and starts
  // routing messages to this object.
  SetHandle(window);
  RegisterWindowObject(this);
  subclass();
  return 1;
}

int ChildWindow::CreateW(HWND parent, HFONT font, const char* title, DWORD style, Rect rect) {
  // The class must have been registered by RegisterChildWindowClass before, or no window is made
  // and the result is 0.
  return CreateW(parent, font, "ChildClass", title, style | WS_CHILD | WS_VISIBLE, rect);
}

int ChildWindow::CreateW(HWND parent, HFONT font) {
  // Reports the call and then creates the window all the same.
  ReportError(kErrorOwnText, 1, "ChildWindow::CreateW(HWND,HFONT) called.");
  return CreateW(parent, font, "ChildClass", "Child Window", WS_CHILD | WS_VISIBLE, Rect(10, 10, 30, 30));
}

ATOM RegisterChildWindowClass() {
  WNDCLASS wc{};
  // CS_DBLCLKS is needed for double-click messages to arrive; the other two repaint the whole
  // window when its size changes.
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = ChildObjectWindowProc;
  wc.hInstance = GetAppInstance();
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A system colour index serves as a class brush only with 1 added to it.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  wc.lpszClassName = "ChildClass";
  return RegisterClass(&wc);
}

// ---- Control ------------------------------------------------------------------------------------

ClassDescriptor Control::classDescriptor("Control");

Control::Control() : ChildWindow(0) {}
// With only an id given, both values take it over: id 7 yields 7 and 7.
Control::Control(int32_t id) : ChildWindow(id, 0), firstValue(id), secondValue(id) {}
Control::Control(int32_t id, int32_t first, int32_t second) : ChildWindow(id, 0), firstValue(first), secondValue(second) {}

const ClassDescriptor& Control::isA() const { return classDescriptor; }

int SameLogBrush(HBRUSH a, HBRUSH b) {
  // Compares the look, not the handles. A null or unreadable brush equals nothing, not even
  // another null.
  if (!a || !b) return 0;
  LOGBRUSH la{}, lb{};
  if (GetObject(a, sizeof la, &la) != sizeof la || GetObject(b, sizeof lb, &lb) != sizeof lb) return 0;
  return la.lbStyle == lb.lbStyle && la.lbColor == lb.lbColor && la.lbHatch == lb.lbHatch;
}

LRESULT Control::Process_MOUSEMOVE(UINT message, WPARAM wParam, LPARAM lParam) {
  if (HWND parent = GetParentHandle()) {
    // Signed: a captured mouse left or above the control has negative coordinates.
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The parent expects its own coordinates: for a control at (50, 40), a move at (-3, 5) becomes
    // (47, 45).
    MapWindowPoints(GetHandle(), parent, &p, 1);
    PostMessage(parent, message, wParam, MAKELPARAM(p.x & 0xFFFF, p.y & 0xFFFF));
  }
  return DefProc(message, wParam, lParam);
}

LRESULT Control::Process_ERASEBKGND(UINT message, WPARAM wParam, LPARAM lParam) {
  // Without a brush of its own the control is erased by its original procedure.
  if (!controlBrush) return DefProc(message, wParam, lParam);
  RECT client{0, 0, 0, 0};
  GetClientRect(GetHandle(), &client);
  FillRect(reinterpret_cast<HDC>(wParam), &client, controlBrush);
  return 1;
}

HFONT Control::GetFont() {
  if (!GetHandle()) return nullptr;
  return reinterpret_cast<HFONT>(SendMessage(GetHandle(), WM_GETFONT, 0, 0));
}

HFONT Control::SetFont(HFONT) { return GetFont(); }

HBRUSH Control::SetBrush(HBRUSH brush) {
  // Only an owned brush is deleted; a shared one belongs to somebody else and is merely let go.
  if (ownsBrush && controlBrush) DeleteObject(controlBrush);
  controlBrush = nullptr;
  ownsBrush = false;
  WindowObject::SetBrush(brush);
  return controlBrush;
}

HBRUSH Control::GetBrush() { return controlBrush; }

void Control::ClearText() {
  if (GetHandle()) SetWindowText(GetHandle(), "");
}

int Control::OREDrawImage(DRAWITEMSTRUCT*) { return 0; }

int Control::IsOwnerDrawn() { return 0; }

HBRUSH Control::CtlColor(UINT, HDC dc, LPARAM) {
  SetTextColor(dc, GetTextColour());
  COLORREF back = GetBackColour();
  LOGBRUSH lb{};
  // The text background follows the brush's colour where it can be read, so the cells behind the
  // letters match the area around them. Otherwise the stored background colour is used.
  if (controlBrush && GetObject(controlBrush, sizeof lb, &lb) == sizeof lb) back = lb.lbColor;
  SetBkColor(dc, back);
  return controlBrush;
}

LRESULT Control::MeasureItem(UINT message, WPARAM wParam, MEASUREITEMSTRUCT* measure) {
  return DefProc(message, wParam, reinterpret_cast<LPARAM>(measure));
}

void Control::ShareBrush(HBRUSH like, HBRUSH brush) {
  // A control without a brush, or with one that looks like `like`, takes the shared brush; a
  // control with a different look keeps its own.
  if (!controlBrush || SameLogBrush(like, controlBrush)) {
    // A brush the control owned would be lost otherwise.
    if (ownsBrush && controlBrush && controlBrush != brush) DeleteObject(controlBrush);
    UnrealizeObject(brush);
    controlBrush = brush;
    // A shared brush stays its giver's to delete, and it has to outlive its use here.
    ownsBrush = false;
  }
  if (GetHandle()) InvalidateRect(GetHandle(), nullptr, TRUE);
}

void Control::ReplaceBrush(HBRUSH like, HBRUSH brush) {
  if (like && controlBrush && controlBrush != brush && ownsBrush && !SameLogBrush(like, controlBrush))
    DeleteObject(controlBrush);
  UnrealizeObject(brush);
  controlBrush = brush;
  // Unlike ShareBrush, this hands the brush over: the control deletes it later. A null brush
  // leaves nothing to own.
  ownsBrush = brush != nullptr;
  if (GetHandle()) InvalidateRect(GetHandle(), nullptr, TRUE);
}

int Control::DestroyAndFreeBrush(HBRUSH keep) {
  // Spares the brush named by the caller and any brush that is merely shared.
  if (controlBrush && controlBrush != keep && ownsBrush) {
    DeleteObject(controlBrush);
    // Cleared before the window is destroyed, so a late erase message finds no brush and goes to
    // DefProc instead of painting with a deleted one.
    controlBrush = nullptr;
    ownsBrush = false;
  }
  return Destroy();
}
