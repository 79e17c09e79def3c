// The window registry (handles to window objects), RouteMessage, the shared window and dialog
// procedures, and the quit posted when the last object goes.
#include "app/registry.h"

#include <new>
#include <vector>

#include "app/program.h"
#include "app/window.h"
#include "platform/win.h"

namespace {

// Pairs the handle as it was at registration with its object. A later SetHandle on the object does
// not alter the entry, so removal by object still works after the object's own handle has been
// cleared. Nothing stops the same object or handle from standing in several entries; the newest
// then wins.
struct Entry {
  HWND window;
  Base_WObj* object;
};

// The entries, newest last. Never destroyed: a window object of static storage leaves the
// registry from its destructor, which may run after this file's own statics are gone.
std::vector<Entry>& Entries() {
  // Built on the first call, so a window object constructed during static initialisation can
  // already register.
  static auto* entries = new std::vector<Entry>();
  return *entries;
}

// Goes up with each entry added and down with each entry removed, so it equals the number of
// entries. An object registered twice counts as two.
int32_t liveWindows = 0;
// One flag for all windows: a handler running for one window also holds back input to the others.
bool inputGuard = false;
WaveOutMessageHandler waveOutHandler = nullptr;

// The newest entry that `match` accepts, or null.
template <typename Match>
Entry* FindNewest(Match match) {
  std::vector<Entry>& entries = Entries();
  // New entries are appended, so walking backwards lets the latest registration win when Windows
  // reuses a handle that an older entry still holds. The pointer answered points into the vector
  // and holds until the next push or erase.
  for (auto e = entries.rbegin(); e != entries.rend(); ++e)
    if (match(*e)) return &*e;
  return nullptr;
}

// Takes out the newest entry that `match` accepts; answers whether there was one.
template <typename Match>
bool RemoveNewest(Match match) {
  Entry* found = FindNewest(match);
  if (!found) return false;
  std::vector<Entry>& entries = Entries();
  // The pointer difference is the index. With entries A, B, C and B found it is 1; C moves down
  // and is still the newest, so the order survives.
  entries.erase(entries.begin() + (found - entries.data()));
  return true;
}

void CountOneLess() {
  // Called after an entry has really been removed, so the count cannot fall below zero. Going from
  // 2 to 1 posts nothing; going from 1 to 0 posts the quit.
  if (--liveWindows == 0) PostQuitMessage(0);
}

// FindWindowObject answers theUndefined on a miss, so a null test alone is not enough before the
// cast to Base_WObj.
bool IsRealObject(const Object* o) { return o && o != &theUndefined; }

}  // namespace

void RegisterWindowObject(Base_WObj* object) {
  if (!object) return;
  try {
    // The handle is read here, once, so the object must have it before it registers;
    // ObjectDialogProc calls SetHandle first for that reason.
    Entries().push_back(Entry{object->GetHandle(), object});
  } catch (const std::bad_alloc&) {
    return;  // the registry stays as it was
  }
  // Reached after a successful push, which keeps the count in step with the entries when memory
  // runs out.
  ++liveWindows;
}

Object* FindWindowObject(HWND window) {
  const Entry* e = FindNewest([window](const Entry& e) { return e.window == window; });
  if (!e) return &theUndefined;
  return e->object;
}

void UnregisterWindowObject(Base_WObj* object) {
  // Takes out a single entry: an object registered twice can still be found through its older one.
  if (RemoveNewest([object](const Entry& e) { return e.object == object; })) CountOneLess();
}

void UnregisterWindowHandle(const WindowHandle& handle) {
  if (RemoveNewest([&handle](const Entry& e) { return e.window == handle.handle; })) CountOneLess();
}

HWND FindWindowHandle(const Base_WObj* object) {
  // Answers the handle recorded at registration, which can differ from what the object's GetHandle
  // says now.
  const Entry* e = FindNewest([object](const Entry& e) { return e.object == object; });
  return e ? e->window : nullptr;
}

void ForgetWindowObject(const Base_WObj* object) {
  while (RemoveNewest([object](const Entry& e) { return e.object == object; })) CountOneLess();
}

int32_t LiveWindowCount() { return liveWindows; }

// Answers the handler that was installed before, so a caller can put it back. Passing null returns
// the three messages to DefProc.
WaveOutMessageHandler SetWaveOutMessageHandler(WaveOutMessageHandler handler) {
  WaveOutMessageHandler old = waveOutHandler;
  waveOutHandler = handler;
  return old;
}

namespace {

// Runs a keyboard or mouse handler under the program-wide input guard.
template <typename Handler>
LRESULT Guarded(Base_WObj* object, UINT message, Handler handler) {
  // Reached when a handler that is still running lets further messages through. The handle is
  // tested for null first, since otherwise a window without a handle would match GetCapture's null
  // when nothing holds the capture.
  if (inputGuard) {
    // The repeat button's button-up arrives while its own button-down handler still runs; the
    // window holding the capture is the one waiting for it.
    const bool awaitedButtonUp = message == WM_LBUTTONUP && object->GetHandle() && GetCapture() == object->GetHandle();
    if (!awaitedButtonUp) return 0;
    // The nested handler leaves the flag set, so input stays blocked until the outer handler has
    // returned.
    return handler();
  }
  inputGuard = true;
  const LRESULT result = handler();
  inputGuard = false;
  return result;
}

}  // namespace

LRESULT RouteMessage(Base_WObj* o, UINT message, WPARAM wParam, LPARAM lParam) {
// Both macros return from the function, which is why the cases below need no break.
#define ORBEL_ROUTE(handler) return o->handler(message, wParam, lParam)
#define ORBEL_GUARD(handler) return Guarded(o, message, [&] { return o->handler(message, wParam, lParam); })
  switch (message) {
    case WM_CREATE: ORBEL_ROUTE(Process_CREATE);
    case WM_DESTROY: return o->Process_DESTROY();
    case WM_MOVE: ORBEL_ROUTE(Process_MOVE);
    case WM_SIZE: ORBEL_ROUTE(Process_SIZE);
    // Answered without DefWindowProc, whose default for this message sets the keyboard focus to
    // the window being activated.
    case WM_ACTIVATE: return 0;
    case WM_SETFOCUS: ORBEL_ROUTE(Process_SETFOCUS);
    case WM_SETTEXT: ORBEL_ROUTE(Process_SETTEXT);
    case WM_PAINT: ORBEL_ROUTE(Paint);
    case WM_CLOSE: ORBEL_ROUTE(Process_CLOSE);
    case WM_ERASEBKGND: ORBEL_ROUTE(Process_ERASEBKGND);
    case 0x0019: ORBEL_ROUTE(Process_CTLCOLOR);  // WM_CTLCOLOR of the 16-bit platform
    case WM_ACTIVATEAPP: ORBEL_ROUTE(Process_ACTIVATEAPP);
    case WM_SETCURSOR: ORBEL_ROUTE(Process_SETCURSOR);
    case WM_MOUSEACTIVATE: ORBEL_ROUTE(Process_MOUSEACTIVATE);
    case WM_GETMINMAXINFO: ORBEL_ROUTE(Process_GETMINMAXINFO);
    case WM_DRAWITEM: ORBEL_ROUTE(Process_DRAWITEM);
    case WM_MEASUREITEM: ORBEL_ROUTE(Process_MEASUREITEM);
    case WM_WINDOWPOSCHANGED: ORBEL_ROUTE(Process_WINDOWPOSCHANGED);
    case WM_NCDESTROY: ORBEL_ROUTE(Process_NCDESTROY);
    case WM_NCHITTEST: ORBEL_ROUTE(Process_NCHITTEST);
    case WM_GETDLGCODE: ORBEL_ROUTE(Process_GETDLGCODE);
    case WM_NCMOUSEMOVE: ORBEL_ROUTE(Process_NCMOUSEMOVE);
    case WM_KEYDOWN: ORBEL_GUARD(Process_KEYDOWN);
    case WM_KEYUP: ORBEL_GUARD(ProcessKeyUp);
    // Not guarded, unlike key-down and key-up, so characters still arrive while an input handler
    // runs.
    case WM_CHAR: ORBEL_ROUTE(Process_CHAR);
    case WM_INITDIALOG: ORBEL_ROUTE(ProcessInitDialog);
    case WM_COMMAND: ORBEL_ROUTE(ProcessCommand);
    case WM_SYSCOMMAND: ORBEL_ROUTE(Process_SYSCOMMAND);
    case WM_TIMER: ORBEL_ROUTE(Process_TIMER);
    case WM_VSCROLL: ORBEL_ROUTE(Process_VSCROLL);
    case WM_INITMENU: ORBEL_ROUTE(Process_INITMENU);
    case WM_INITMENUPOPUP: ORBEL_ROUTE(Process_INITMENUPOPUP);
    case WM_MENUSELECT: ORBEL_ROUTE(Process_MENUSELECT);
    case WM_MENUCHAR: ORBEL_ROUTE(Process_MENUCHAR);
    // Shares its handler with 0x0019. The other Win32 colour messages, such as WM_CTLCOLORSTATIC,
    // fall to ProcessOtherMessage.
    case WM_CTLCOLOREDIT: ORBEL_ROUTE(Process_CTLCOLOR);
    case WM_MOUSEMOVE: ORBEL_GUARD(Process_MOUSEMOVE);
    case WM_LBUTTONDOWN: ORBEL_GUARD(ProcessLeftBD);
    case WM_LBUTTONUP: ORBEL_GUARD(ProcessLeftUp);
    case WM_LBUTTONDBLCLK: ORBEL_GUARD(Process_LBUTTONDBLCLK);
    case WM_RBUTTONDOWN: ORBEL_GUARD(Process_RBUTTONDOWN);
    case WM_RBUTTONUP: ORBEL_GUARD(Process_RBUTTONUP);
    case WM_RBUTTONDBLCLK: ORBEL_GUARD(Process_RBUTTONDBLCLK);
    case WM_PARENTNOTIFY: ORBEL_ROUTE(Process_PARENTNOTIFY);
    case WM_QUERYNEWPALETTE: ORBEL_ROUTE(Process_QUERYNEWPALETTE);
    case WM_PALETTECHANGED: ORBEL_ROUTE(Process_PALETTECHANGED);
    case MM_MCINOTIFY: ORBEL_ROUTE(Process_MCINOTIFY);
    case MM_WOM_OPEN:
    case MM_WOM_CLOSE:
    case MM_WOM_DONE:
      if (waveOutHandler) return waveOutHandler(o->GetHandle(), message, wParam, lParam);
      return o->DefProc(message, wParam, lParam);
    case WM_USER: ORBEL_ROUTE(Process_USER);
    case WM_USER + 100: ORBEL_ROUTE(Process_USER100);
    case WM_USER + 101: ORBEL_ROUTE(Process_USER101);
    case WM_USER + 102: ORBEL_ROUTE(Process_USER102);
    case WM_USER + 103: ORBEL_ROUTE(Process_USER103);
    case WM_USER + 104: ORBEL_ROUTE(Process_USER104);
    default: ORBEL_ROUTE(ProcessOtherMessage);
  }
#undef ORBEL_ROUTE
#undef ORBEL_GUARD
}

LRESULT CALLBACK ObjectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Object* found = FindWindowObject(window);
  if (IsRealObject(found)) {
    Base_WObj* object = static_cast<Base_WObj*>(found);
    // The entry may hold an older handle than the object does. A message for a window that is no
    // longer the object's current one gets the default treatment, as does a message that arrives
    // before registration.
    if (object->GetHandle() == window) return RouteMessage(object, message, wParam, lParam);
  }
  return DefWindowProc(window, message, wParam, lParam);
}

LRESULT CALLBACK ChildObjectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ObjectWindowProc(window, message, wParam, lParam);
}

INT_PTR CALLBACK ObjectDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCDESTROY) {
    Object* found = FindWindowObject(dialog);
    if (!IsRealObject(found)) return 0;
    Base_WObj* object = static_cast<Base_WObj*>(found);
    // The handler runs first, while the object still has its handle and its entry. Unregistering
    // matches by object, so clearing the handle before it does no harm; it may post the quit
    // message.
    const LRESULT result = RouteMessage(object, message, wParam, lParam);
    object->SetHandle(nullptr);
    UnregisterWindowObject(object);
    return result;
  }
  if (message == WM_INITDIALOG) {
    // lParam is the Base_WObj given to the dialog's creation.
    if (lParam == 0 || reinterpret_cast<const void*>(lParam) == static_cast<const void*>(&theUndefined)) return 0;
    Base_WObj* object = reinterpret_cast<Base_WObj*>(lParam);
    // The handle must be set before registering, which copies it, and both must come before the
    // lookup below, so that this same WM_INITDIALOG reaches the object. Dialog messages sent
    // earlier, such as WM_SETFONT, find no object and are answered 0.
    object->SetHandle(dialog);
    RegisterWindowObject(object);
  }
  Object* found = FindWindowObject(dialog);
  if (!IsRealObject(found)) return 0;
  const LRESULT result = RouteMessage(static_cast<Base_WObj*>(found), message, wParam, lParam);
  // A dialog procedure answers 0 to let the dialog manager act; passed through as it is, -1000
  // would count as handled.
  return result == NotHandledResult ? 0 : result;
}

ATOM RegisterObjectWindowClass() {
  WNDCLASS wc{};
  // Without this style Windows sends no double-click messages, and the two double-click handlers
  // would not be called.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ObjectWindowProc;
  wc.hInstance = GetAppInstance();
  wc.hIcon = LoadIcon(GetAppInstance(), MAKEINTRESOURCE(1));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A class background given as a system colour must be the colour's index plus one:
  // COLOR_WINDOWTEXT is 8, so the field holds 9.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOWTEXT + 1));
  wc.lpszClassName = "WOBJClass";
  return RegisterClass(&wc);
}
