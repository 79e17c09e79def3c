// Window classes, the handle table, creation and destruction, window words and text, the tree
// of parents, owners and children, coordinates and system metrics. Sections, in order: shared
// internals, classes, creation and destruction, window words, text, the tree, coordinates,
// frames and metrics.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "platform/backend/backend.h"
#include "platform/gdi/icon.h"
#include "platform/kernel/check.h"
#include "platform/kernel/cp1252.h"
#include "platform/kernel/handles.h"
#include "platform/user/deps.h"
#include "platform/user/internal.h"

namespace plat::user {

namespace {

using WindowTable = plat::HandleTable<Window, plat::HandleKind::Window>;

// The windows by handle. A reset keeps the generations, so a handle kept from before it stays
// invalid.
WindowTable& Windows() {
  static auto& table = *new WindowTable();  // never destroyed: see platform/layer.h
  return table;
}

// The rest of the window manager's own state. ResetWindows starts it afresh but for the
// desktop's size, which the layer sets at each start.
struct WindowState {
  HWND desktop = nullptr;
  std::vector<std::unique_ptr<WindowClass>> classes;
  // Each registered class takes the next number. UnregisterClass does not give a number back, so
  // an old atom does not lead to a newer class until ResetWindows starts the count again.
  ATOM next_atom = 0xC000;
  int screen_w = 800, screen_h = 600;
  // Counts the windows placed so far; CreateWindowEx takes it modulo 8 to get the position.
  int cascade = 0;  // where the next CW_USEDEFAULT window goes
  NonClientHooks hooks;
  LRESULT last_hit = HTNOWHERE;  // what WindowAt's window answered to WM_NCHITTEST
  // Remembered so that UpdateIcon does not convert and send the same icon again.
  HICON shown_icon = nullptr;  // the class icon the backend shows as the program's icon
};

WindowState& Win() {
  static auto& state = *new WindowState();  // never destroyed: see platform/layer.h
  return state;
}

// Class names match without regard to case. The casts to unsigned char matter for bytes above 127:
// tolower is undefined for the negative values a signed char would give.
bool SameName(const std::string& a, const char* b) {
  if (a.size() != strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (tolower(static_cast<unsigned char>(a[i])) != tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The desktop has no class brush to be erased with, so it fills the whole screen itself and
// answers 1 to say the background is done.
LRESULT CALLBACK DesktopProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_ERASEBKGND) {
    RECT r{0, 0, Win().screen_w, Win().screen_h};
    FillRect(reinterpret_cast<HDC>(wparam), &r, SysBrush(COLOR_BACKGROUND));
    return 1;
  }
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

void EnsureDesktop();

// A new window and its handle; null when the table is full.
Window* AddWindow() {
  // The plain pointer is taken before ownership moves into the table. From then on the table owns
  // the window, and the pointer is good only until FreeWindow.
  auto owned = std::make_unique<Window>();
  Window* w = owned.get();
  HWND h = static_cast<HWND>(Windows().Add(std::move(owned)));
  if (!h) return nullptr;  // the window went with the refused add
  w->handle = h;
  return w;
}

// Makes sure the desktop exists before any other window, since it is the parent of the top-level
// ones. EnsureDesktop itself calls AddWindow directly, because going through here would recurse.
Window* NewWindow() {
  EnsureDesktop();
  return AddWindow();
}

// The entry is removed only while the handle still leads to this very window. Removing it ends the
// window's life, so w must not be used afterwards.
void FreeWindow(Window* w) {
  if (Windows().Find(w->handle) == w) Windows().Remove(w->handle);
}

// Creates the desktop on first use and again after a reset, when the stored handle is null. It
// gets neither a class nor a parent: IsTopLevel and ClientOrigin recognise it by the missing
// parent, and other code tests cls before using it.
void EnsureDesktop() {
  if (Windows().Find(Win().desktop)) return;
  Window* d = AddWindow();
  PLAT_CHECK(d, "the desktop always finds a slot: it is the first window");
  Win().desktop = d->handle;
  d->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  d->proc = DesktopProc;
  d->text = "";
  d->window = d->client = RECT{0, 0, Win().screen_w, Win().screen_h};
  d->created = true;
}

// Lists a window before its children and siblings in z-order, so the first entry is w itself;
// EnumChildWindows relies on that to leave it out.
void CollectTree(Window* w, std::vector<Window*>& out) {
  out.push_back(w);
  for (Window* c : w->children) CollectTree(c, out);
}

// Puts a new top-level window at the top of its band (topmost windows stay above the rest).
void InsertChild(Window* parent, Window* w) {
  auto& kids = parent->children;
  auto pos = kids.begin();
  // With topmost windows T1 and T2 above plain windows A and B, a new plain window goes in just
  // before A. A topmost window or a child goes to the very front. The parent must already be set,
  // as IsTopLevel reads it.
  if (IsTopLevel(w) && !(w->ex_style & WS_EX_TOPMOST)) {
    while (pos != kids.end() && ((*pos)->ex_style & WS_EX_TOPMOST)) ++pos;
  }
  kids.insert(pos, w);
}

// Takes w out of the list only; w->parent still points at the old parent, and SetParent has to
// change it.
void RemoveChild(Window* parent, Window* w) {
  auto& kids = parent->children;
  PLAT_CHECK(std::count(kids.begin(), kids.end(), w) == 1, "a child is in its parent's list once");
  kids.erase(std::remove(kids.begin(), kids.end(), w), kids.end());
}

// True for a window with a sizing frame and for an overlapped one, which has neither WS_POPUP nor
// WS_CHILD. Only these have their first size checked against the limits in CreateWindowEx.
bool WantsMinMaxInfo(DWORD style) {
  return (style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD));
}

// Tells the ancestors of a child, one after the other, that it was created or is being destroyed.
// The climb ends after the first ancestor that is not itself a child or that has
// WS_EX_NOPARENTNOTIFY, and the desktop is not told.
void NotifyParents(Window* w, UINT event) {
  if (!(w->style & WS_CHILD) || (w->ex_style & WS_EX_NOPARENTNOTIFY)) return;
  Window* p = w->parent;
  while (p && p != Desktop()) {
    Send(p, WM_PARENTNOTIFY, MAKEWPARAM(event, w->id), reinterpret_cast<LPARAM>(w->handle));
    if (!(p->style & WS_CHILD) || (p->ex_style & WS_EX_NOPARENTNOTIFY)) break;
    p = p->parent;
  }
}

// The last part of destruction: WM_NCDESTROY to the children first and the window last, then the
// handles go.
void FinalDestroy(Window* w) {
  // A copy is walked because each child takes itself out of w->children at the end of its own
  // FinalDestroy.
  std::vector<Window*> kids = w->children;
  for (Window* c : kids) FinalDestroy(c);
  Send(w, WM_NCDESTROY, 0, 0);
  ForgetDCsOf(w);
  // Handle and menu are read now because FreeWindow ends the life of w, and the hook needs both
  // afterwards. For a child the menu argument was its id, so no menu is reported.
  HWND handle = w->handle;
  HMENU menu = (w->style & WS_CHILD) ? nullptr : w->menu;
  if (w->parent) RemoveChild(w->parent, w);
  // UnregisterClass refuses a class while this count is above zero, so it must fall once for each
  // window that CreateWindowEx counted.
  if (w->cls) w->cls->windows--;
  FreeWindow(w);
  if (Hooks().window_freed) Hooks().window_freed(handle, menu);
}

// WM_DESTROY goes to the parent first and then down the tree, the opposite of WM_NCDESTROY. The
// child list is copied only after the parent's handler has run, so children added by that handler
// get the message too.
void SendDestroy(Window* w) {
  Send(w, WM_DESTROY, 0, 0);
  if (!FromHandle(w->handle)) return;
  std::vector<Window*> kids = w->children;
  for (Window* c : kids)
    if (FromHandle(c->handle)) SendDestroy(c);
}


}  // namespace

// ---- shared internals -------------------------------------------------------------------------

void SetError(DWORD code) {
  ::SetLastError(code);
}

// A hook may be left empty; the code here tests each one before calling it. ResetWindows clears
// them, so they must be set again after a reset.
void SetNonClientHooks(const NonClientHooks& hooks) { Win().hooks = hooks; }
const NonClientHooks& Hooks() { return Win().hooks; }

// Answers false when the window has no system menu or when no hook is set, so Close counts as
// enabled unless the hook says otherwise.
bool CloseDisabled(const Window* w) {
  return w && (w->style & WS_SYSMENU) && Win().hooks.close_disabled && Win().hooks.close_disabled(w->handle);
}

// The size is stored first, so a desktop created by the next call already has it; one that existed
// before gets its rectangles changed directly. No window is sent a message about the new size.
void SetDesktopSize(int width, int height) {
  Win().screen_w = width;
  Win().screen_h = height;
  EnsureDesktop();
  Window* d = Desktop();
  d->window = d->client = RECT{0, 0, width, height};
}
int ScreenW() { return Win().screen_w; }
int ScreenH() { return Win().screen_h; }

// Null for a handle whose window is gone. Code that sends a message calls this afterwards to learn
// whether the window survived the handler.
Window* FromHandle(HWND hwnd) { return Windows().Find(hwnd); }

// For calls that need both a window and a place to write. A bad handle is reported before a null
// pointer, so with both wrong the error is ERROR_INVALID_WINDOW_HANDLE.
Window* FromHandleWithOut(HWND hwnd, const void* out) {
  Window* w = FromHandle(hwnd);
  if (!w || !out) {
    SetError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return w;
}

Window* Desktop() {
  EnsureDesktop();
  return Windows().Find(Win().desktop);
}

std::vector<Window*> AllWindows() {
  std::vector<Window*> out;
  CollectTree(Desktop(), out);
  return out;
}

// Only the desktop has no parent, so a top-level window is one whose parent has none. The desktop
// itself answers false.
bool IsTopLevel(const Window* w) { return w->parent && w->parent->parent == nullptr; }

// Climbs by parent, not by owner, and stops just below the desktop. A top-level window, the
// desktop and null each come back unchanged.
Window* TopLevelOf(Window* w) {
  while (w && w->parent && w->parent->parent) w = w->parent;
  return w;
}

// A window is not its own descendant: the walk starts at the parent. SetParent uses this to keep a
// window from being put inside its own subtree.
bool IsDescendant(const Window* ancestor, const Window* w) {
  for (const Window* p = w ? w->parent : nullptr; p; p = p->parent)
    if (p == ancestor) return true;
  return false;
}

// One hidden ancestor hides all that lies below it, so the whole chain up to the desktop must have
// WS_VISIBLE.
bool IsShownOnScreen(const Window* w) {
  for (; w; w = w->parent)
    if (!(w->style & WS_VISIBLE)) return false;
  return true;
}

// Each client rectangle is kept in the coordinates of the parent's client area, so the corners are
// added up to the desktop. A child with client corner 10,20 in a top-level window whose client
// corner is 104,122 starts at 114,142 on the screen.
POINT ClientOrigin(const Window* w) {
  POINT p{0, 0};
  for (; w && w->parent; w = w->parent) {
    p.x += w->client.left;
    p.y += w->client.top;
  }
  return p;
}

// The window rectangle is relative to the parent's client area, so the parent's origin is added,
// not the window's own.
RECT WindowRectOnScreen(const Window* w) {
  POINT o = w->parent ? ClientOrigin(w->parent) : POINT{0, 0};
  RECT r = w->window;
  OffsetRect(&r, o.x, o.y);
  return r;
}

RECT ClientRectOnScreen(const Window* w) {
  POINT o = w->parent ? ClientOrigin(w->parent) : POINT{0, 0};
  RECT r = w->client;
  OffsetRect(&r, o.x, o.y);
  return r;
}

WindowClass* FindClass(const char* name, HINSTANCE instance) {
  if (!name) return nullptr;
  // An atom given as MAKEINTATOM, else the name; the program's own classes before global ones.
  WindowClass* global = nullptr;
  for (auto& c : Win().classes) {
    bool match = IS_INTRESOURCE(name) ? c->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name))
                                      : SameName(c->name, name);
    if (!match) continue;
    // A class of this instance ends the search at once. Any other match is only remembered, the
    // first one found, and is the answer when no own class turns up. So the variable can also hold
    // a plain class of another instance, which is why RegisterClassEx and UnregisterClass test the
    // instance once more.
    if (c->instance == instance && !c->global) return c.get();
    if (c->global || !instance) global = global ? global : c.get();
    else if (!global) global = c.get();  // a class of another instance of this process
  }
  return global;
}

// Calls the window procedure directly, without the queue. The handler can do anything, even
// destroy the window, so callers must look up a saved handle again before they touch w. A null
// window or one without a procedure answers 0.
LRESULT Send(Window* w, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!w || !w->proc) return 0;
  return CallWindowProc(w->proc, w->handle, msg, wparam, lparam);
}

// Shows the title of the window at the end of the owner chain, so an active dialog leaves its main
// window's title in place. Window text is in code page 1252, while the backend is given UTF-8.
void UpdateTitle() {
  const auto& be = plat::backend::Current();
  if (!be.set_title) return;
  Window* a = ActiveWindow();
  if (!a) return;
  while (a->owner) a = a->owner;
  if (!(a->style & WS_CAPTION)) return;
  be.set_title(plat::kernel::Cp1252ToUtf8(a->text).c_str());
}

void UpdateIcon() {
  const auto& be = plat::backend::Current();
  if (!be.set_icon) return;
  Window* a = ActiveWindow();
  if (!a) return;
  while (a->owner) a = a->owner;
  HICON icon = a->cls ? a->cls->icon : nullptr;
  WindowState& st = Win();
  // A class without an icon leaves the shown one as it is, and an icon already shown is not
  // converted again.
  if (!icon || icon == st.shown_icon) return;
  std::vector<uint32_t> argb;
  int w = 0, h = 0;
  if (!plat::gdi::IconDesktopImage(icon, &argb, &w, &h) || w <= 0 || h <= 0) return;
  be.set_icon(argb.data(), w, h);
  // Recorded only after the icon was converted and sent, so a failed conversion is tried again at
  // the next call.
  st.shown_icon = icon;
}

void UseShortWindowHandles(bool on) { Windows().UseShortHandles(on); }

void ResetWindows() {
  Window* d = Windows().Find(Win().desktop);
  if (d) {
    // The list is copied because DestroyWindow changes the desktop's own list while this loop
    // runs. Going through DestroyWindow gives the windows their usual closing messages.
    std::vector<Window*> tops = d->children;
    for (Window* t : tops)
      if (FromHandle(t->handle)) DestroyWindow(t->handle);
  }
  // The desktop goes with the table here, since DestroyWindow refuses it. The next call that needs
  // it creates a new one through EnsureDesktop.
  Windows().Reset();  // keeps the generations
  // Classes, hooks, the cascade position and the shown icon go back to their first values; only
  // the screen size is carried over. The windows must be gone by now, because they point into the
  // class list.
  WindowState fresh;
  fresh.screen_w = Win().screen_w;
  fresh.screen_h = Win().screen_h;
  Win() = std::move(fresh);
}

}  // namespace plat::user

using namespace plat::user;

// ---- classes ------------------------------------------------------------------------------------

ATOM RegisterClassEx(const WNDCLASSEX* wc) {
  // The extra byte counts later become buffer sizes, so both must lie between 0 and 40000. cbSize
  // is not looked at.
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || wc->cbClsExtra < 0 || wc->cbWndExtra < 0 ||
      wc->cbClsExtra > 40000 || wc->cbWndExtra > 40000) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A name given as a number is not a pointer, so its first character must not be read.
  if (IS_INTRESOURCE(wc->lpszClassName) ? false : wc->lpszClassName[0] == 0) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // FindClass may answer with a class of another instance, and that is no clash: two instances can
  // use the same name. Only an own or a global class stops the registration.
  if (WindowClass* have = FindClass(wc->lpszClassName, wc->hInstance);
      have && (have->instance == wc->hInstance || have->global)) {
    SetError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto c = std::make_unique<WindowClass>();
  c->atom = Win().next_atom++;
  // A numeric name cannot be read as text, so it is stored as its digits after a hash sign, 5 as
  // #5.
  c->name = IS_INTRESOURCE(wc->lpszClassName) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(wc->lpszClassName))
                                              : std::string(wc->lpszClassName);
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->cls_extra = wc->cbClsExtra;
  c->wnd_extra = wc->cbWndExtra;
  c->instance = wc->hInstance;
  c->icon = wc->hIcon;
  c->icon_small = wc->hIconSm;
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  // Either the id or the name is kept, not both. CreateWindowEx tries the id first and takes zero
  // to mean there is none.
  if (wc->lpszMenuName) {
    if (IS_INTRESOURCE(wc->lpszMenuName))
      c->menu_id = static_cast<WORD>(reinterpret_cast<uintptr_t>(wc->lpszMenuName));
    else
      c->menu_name = wc->lpszMenuName;
  }
  c->extra.assign(static_cast<size_t>(wc->cbClsExtra), 0);
  c->global = (wc->style & CS_GLOBALCLASS) != 0;
  // Read before the class moves into the list, since c is empty afterwards.
  ATOM atom = c->atom;
  Win().classes.push_back(std::move(c));
  return atom;
}

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The older structure has no small icon, so hIconSm stays null from the zeroed start. All
  // further checks are left to RegisterClassEx.
  WNDCLASSEX ex{};
  ex.cbSize = sizeof(ex);
  ex.style = wc->style;
  ex.lpfnWndProc = wc->lpfnWndProc;
  ex.cbClsExtra = wc->cbClsExtra;
  ex.cbWndExtra = wc->cbWndExtra;
  ex.hInstance = wc->hInstance;
  ex.hIcon = wc->hIcon;
  ex.hCursor = wc->hCursor;
  ex.hbrBackground = wc->hbrBackground;
  ex.lpszMenuName = wc->lpszMenuName;
  ex.lpszClassName = wc->lpszClassName;
  return RegisterClassEx(&ex);
}

BOOL UnregisterClass(LPCSTR class_name, HINSTANCE instance) {
  WindowClass* c = FindClass(class_name, instance);
  // The lookup can fall back to another instance's class, which this caller may not remove.
  if (!c || (c->instance != instance && !c->global)) {
    SetError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // Windows hold a plain pointer to their class, so erasing it while one still exists would leave
  // that pointer dangling.
  if (c->windows > 0) {
    SetError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  Win().classes.erase(std::remove_if(Win().classes.begin(), Win().classes.end(),
                                 [c](const std::unique_ptr<WindowClass>& p) { return p.get() == c; }),
                  Win().classes.end());
  return TRUE;
}

BOOL GetClassInfoEx(HINSTANCE instance, LPCSTR class_name, WNDCLASSEX* out) {
  WindowClass* c = FindClass(class_name, instance);
  if (!c || !out) {
    SetError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  out->cbSize = sizeof(*out);
  out->style = c->style;
  out->lpfnWndProc = c->proc;
  out->cbClsExtra = c->cls_extra;
  out->cbWndExtra = c->wnd_extra;
  out->hInstance = c->instance;
  out->hIcon = c->icon;
  out->hIconSm = c->icon_small;
  out->hCursor = c->cursor;
  out->hbrBackground = c->background;
  // The menu name and the class name point into the class's own strings, so they are good only
  // while the class stays registered.
  out->lpszMenuName = c->menu_id ? MAKEINTRESOURCE(c->menu_id) : (c->menu_name.empty() ? nullptr : c->menu_name.c_str());
  out->lpszClassName = c->name.c_str();
  // The atom is nonzero and so doubles as the TRUE answer.
  return c->atom;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR class_name, WNDCLASS* out) {
  WNDCLASSEX ex{};
  // The answer is first read into a local structure, so out is left untouched when the class is
  // not found. That error is already set by GetClassInfoEx; only a null out is reported here.
  if (!out || !GetClassInfoEx(instance, class_name, &ex)) {
    if (!out) SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  out->style = ex.style;
  out->lpfnWndProc = ex.lpfnWndProc;
  out->cbClsExtra = ex.cbClsExtra;
  out->cbWndExtra = ex.cbWndExtra;
  out->hInstance = ex.hInstance;
  out->hIcon = ex.hIcon;
  out->hCursor = ex.hCursor;
  out->hbrBackground = ex.hbrBackground;
  out->lpszMenuName = ex.lpszMenuName;
  out->lpszClassName = ex.lpszClassName;
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR out, int max_count) {
  Window* w = FromHandle(hwnd);
  if (!w || !out || max_count <= 0) {
    SetError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // The desktop has no class of its own here and reports #32769, the name Windows uses for its
  // desktop class.
  const std::string name = w->cls ? w->cls->name : (w == Desktop() ? "#32769" : "");
  // One place is kept for the closing zero: with max_count 5 the name Button comes back as Butt,
  // and the answer is 4.
  int n = std::min<int>(static_cast<int>(name.size()), max_count - 1);
  memcpy(out, name.data(), static_cast<size_t>(n));
  out[n] = 0;
  return n;
}

// The sign is tested first because the cast would turn a negative index into a huge number. With 8
// extra bytes and a 4-byte value, index 4 still fits and index 5 does not.
static bool ExtraRange(const std::vector<uint8_t>& extra, int index, size_t size) {
  return index >= 0 && static_cast<size_t>(index) + size <= extra.size();
}

// A word of a window's or class's extra bytes: read, or replaced (answering the old value). Outside
// the extra bytes the answer is 0 with ERROR_INVALID_INDEX.
template <typename T>
static T ReadExtra(const std::vector<uint8_t>& extra, int index) {
  T v{};
  if (!ExtraRange(extra, index, sizeof(T))) {
    SetError(ERROR_INVALID_INDEX);
    return v;
  }
  // Copied byte by byte because the index need not be a multiple of the value's size.
  memcpy(&v, extra.data() + index, sizeof(T));
  return v;
}

template <typename T>
static T SwapExtra(std::vector<uint8_t>& extra, int index, T value) {
  // ReadExtra sets the error for a bad index; the same range test then skips the write, so nothing
  // changes.
  T old = ReadExtra<T>(extra, index);
  if (ExtraRange(extra, index, sizeof(T))) memcpy(extra.data() + index, &value, sizeof(T));
  return old;
}

ULONG_PTR GetClassLongPtr(HWND hwnd, int index) {
  Window* w = FromHandle(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  WindowClass* c = w->cls;
  // Only the desktop comes here without a class; it answers 0 and no error is set.
  if (!c) return 0;
  if (index >= 0) return ReadExtra<ULONG_PTR>(c->extra, index);
  switch (index) {
    case GCLP_MENUNAME: return reinterpret_cast<ULONG_PTR>(c->menu_id ? MAKEINTRESOURCE(c->menu_id) : c->menu_name.c_str());
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c->background);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c->cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c->icon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(c->icon_small);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(c->instance);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c->proc);
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c->wnd_extra);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(c->cls_extra);
    case GCL_STYLE: return c->style;
    case GCW_ATOM: return c->atom;
  }
  SetError(ERROR_INVALID_INDEX);
  return 0;
}

ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Window* w = FromHandle(hwnd);
  if (!w || !w->cls) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  WindowClass* c = w->cls;
  // Read before the change, for the answer. For an index outside the extra bytes this call also
  // sets ERROR_INVALID_INDEX, so the range test below can just return 0.
  ULONG_PTR old = GetClassLongPtr(hwnd, index);
  if (index >= 0) {
    if (!ExtraRange(c->extra, index, sizeof(LONG_PTR))) return 0;
    memcpy(c->extra.data() + index, &value, sizeof(value));
    return old;
  }
  // Fewer words can be written than read: the atom, the two extra byte counts and the menu name
  // end in the default case and stay as they are.
  switch (index) {
    case GCLP_HBRBACKGROUND: c->background = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HCURSOR: c->cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HICON: c->icon = reinterpret_cast<HICON>(value); break;
    case GCLP_HICONSM: c->icon_small = reinterpret_cast<HICON>(value); break;
    case GCLP_HMODULE: c->instance = reinterpret_cast<HINSTANCE>(value); break;
    // Only windows created from now on use the new procedure; existing ones keep the copy they
    // took in CreateWindowEx.
    case GCLP_WNDPROC: c->proc = reinterpret_cast<WNDPROC>(value); break;
    case GCL_STYLE: c->style = static_cast<UINT>(value); break;
    default: SetError(ERROR_INVALID_INDEX); return 0;
  }
  return old;
}

DWORD GetClassLong(HWND hwnd, int index) {
  Window* w = FromHandle(hwnd);
  if (w && w->cls && index >= 0) return ReadExtra<DWORD>(w->cls->extra, index);
  // Only words that fit in 32 bits are answered. Handles and pointers are refused with
  // ERROR_INVALID_INDEX and need GetClassLongPtr.
  switch (index) {
    case GCL_CBWNDEXTRA:
    case GCL_CBCLSEXTRA:
    case GCL_STYLE:
    case GCW_ATOM:
      return static_cast<DWORD>(GetClassLongPtr(hwnd, index));
  }
  if (!w) SetError(ERROR_INVALID_WINDOW_HANDLE);
  else SetError(ERROR_INVALID_INDEX);
  return 0;
}

DWORD SetClassLong(HWND hwnd, int index, LONG value) {
  Window* w = FromHandle(hwnd);
  if (w && w->cls && index >= 0) return SwapExtra<DWORD>(w->cls->extra, index, static_cast<DWORD>(value));
  // The style is the only named word that can be set through this call; the other negative indexes
  // end in the error below.
  if (index == GCL_STYLE) return static_cast<DWORD>(SetClassLongPtr(hwnd, index, value));
  if (!w) SetError(ERROR_INVALID_WINDOW_HANDLE);
  else SetError(ERROR_INVALID_INDEX);
  return 0;
}

WORD GetClassWord(HWND hwnd, int index) {
  Window* w = FromHandle(hwnd);
  if (!w || !w->cls) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (index == GCW_ATOM) return w->cls->atom;
  // Any other negative index fails the range test in ReadExtra and gives 0 with
  // ERROR_INVALID_INDEX.
  return ReadExtra<WORD>(w->cls->extra, index);
}

// ---- creation and destruction ------------------------------------------------------------------

HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  // Class and parent are checked before anything is made, so the early returns have nothing to
  // undo.
  WindowClass* cls = FindClass(class_name, instance);
  if (!cls) {
    SetError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  Window* parent_w = nullptr;
  // HWND_MESSAGE is a marker and not a handle in the table, so it is not looked up. Without
  // WS_CHILD the window then becomes a top-level one with no owner; with it the next test refuses
  // the call.
  if (parent && parent != HWND_MESSAGE) {
    parent_w = FromHandle(parent);
    if (!parent_w) {
      SetError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
  }
  if ((style & WS_CHILD) && !parent_w) {
    SetError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  if (parent_w == Desktop() && (style & WS_CHILD)) {
    // A child of the desktop is a top-level window.
    style &= ~static_cast<DWORD>(WS_CHILD);
    style |= WS_POPUP;
  }

  Window* w = NewWindow();
  if (!w) {
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  const bool child = (style & WS_CHILD) != 0;
  if (!child) {
    style |= WS_CLIPSIBLINGS;
    if (!(style & WS_POPUP)) style |= WS_CAPTION;  // an overlapped window always has a caption
    // WS_CAPTION is made of two style bits, so both must be present; a window with WS_BORDER alone
    // does not count as having a caption.
    if ((style & WS_CAPTION) == WS_CAPTION || (ex_style & WS_EX_DLGMODALFRAME)) ex_style |= WS_EX_WINDOWEDGE;
  }
  // Visible, minimized and maximized are held back until the end. The window goes through its
  // creation messages hidden and at normal size, and MinMaximize and ShowWindow apply the rest
  // afterwards.
  const DWORD want_visible = style & WS_VISIBLE;
  const DWORD want_minmax = style & (WS_MINIMIZE | WS_MAXIMIZE);
  w->cls = cls;
  // From here on the class counts this window, so every failure after this must go through
  // FinalDestroy, directly or by way of DestroyWindow.
  cls->windows++;
  w->style = style & ~static_cast<DWORD>(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  w->ex_style = ex_style;
  // The window takes its own copy, so SetWindowLongPtr can replace the procedure for this window
  // alone.
  w->proc = cls->proc;
  w->instance = instance;
  w->extra.assign(static_cast<size_t>(cls->wnd_extra), 0);
  if (child) {
    w->parent = parent_w;
    // The menu argument has two meanings: for a child it is the control id, for other windows a
    // menu handle.
    w->id = reinterpret_cast<LONG_PTR>(menu);
  } else {
    w->parent = Desktop();
    // An owner is stored as a top-level window: when a button is given as the parent of a popup,
    // the window that holds the button becomes the owner. The desktop as parent means no owner.
    w->owner = parent_w && parent_w != Desktop() ? TopLevelOf(parent_w) : nullptr;
    w->menu = menu;
    // A menu passed by the caller wins; the class menu is loaded only when none was given.
    if (!menu && Hooks().load_menu && (cls->menu_id || !cls->menu_name.empty()))
      w->menu = Hooks().load_menu(instance, cls->menu_id ? MAKEINTRESOURCE(cls->menu_id) : cls->menu_name.c_str());
  }

  // Default positions: overlapped windows cascade from the top-left corner; others get 0.
  if (!child && !(style & WS_POPUP)) {
    // One step is 18 + 4 = 22 pixels, so the windows start at 0, 22, 44 and so on to 154, and the
    // ninth is back at 0. When x asks for the default, the y that was passed is ignored.
    if (x == CW_USEDEFAULT) {
      int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
      x = y = (Win().cascade++ % 8) * step;
    }
    if (width == CW_USEDEFAULT) {
      // On an 800 by 600 screen this gives 600 by 450; the height that was passed is ignored, as y
      // is above.
      width = Win().screen_w * 3 / 4;
      height = Win().screen_h * 3 / 4;
    }
  } else {
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
  }
  width = std::max(width, 0);
  height = std::max(height, 0);

  // Linked into the tree before the first message, so that handlers can already find the window
  // through its parent.
  InsertChild(w->parent, w);

  // Handlers see the parent and menu just as the caller gave them, but the style after the changes
  // above, with the visible, minimized and maximized bits still in it.
  CREATESTRUCT cs{};
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = window_name;
  cs.lpszClass = class_name;
  cs.dwExStyle = ex_style;

  if (WantsMinMaxInfo(style)) {
    MINMAXINFO mmi{};
    GetMinMaxInfo(w, &mmi);
    // The lower bound is the smaller of the minimum and the wanted width, so the minimum does not
    // enlarge a window here: a wanted 50 with a minimum of 112 stays 50. Only the maximum takes
    // effect, cutting 1000 to 812 when that is the limit.
    width = std::clamp<int>(width, std::min<int>(mmi.ptMinTrackSize.x, width), mmi.ptMaxTrackSize.x);
    height = std::clamp<int>(height, std::min<int>(mmi.ptMinTrackSize.y, height), mmi.ptMaxTrackSize.y);
  }
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  w->window = RECT{x, y, x + width, y + height};
  // Until WM_NCCALCSIZE has been answered, the client area counts as the whole window.
  w->client = w->window;
  w->normal = w->window;
  // Each message below may destroy the window and free w, so the checks after them use this copy
  // and not w->handle.
  HWND handle = w->handle;

  // A zero answer refuses the window. It was not fully created, so it goes by FinalDestroy alone
  // and gets WM_NCDESTROY but no WM_DESTROY.
  if (!Send(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (FromHandle(handle)) FinalDestroy(w);
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!FromHandle(handle)) return nullptr;
  // From now on WindowAt asks the window for WM_NCHITTEST; before this it counts a hit as HTCLIENT
  // without asking.
  w->created = true;

  // With wparam FALSE the message carries a single rectangle: the window rectangle goes in and the
  // client rectangle comes back, both in the parent's client coordinates.
  RECT rc = w->window;
  Send(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rc));
  if (!FromHandle(handle)) return nullptr;
  w->client = rc;

  // An answer of -1 cancels the creation. The window has had its creation messages by now, so it
  // gets the full DestroyWindow with WM_DESTROY. The handler may have destroyed it already, hence
  // the check.
  if (Send(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    if (FromHandle(handle)) DestroyWindow(handle);
    return nullptr;
  }
  if (!FromHandle(handle)) return nullptr;

  // The first size and position are sent by hand, since no SetWindowPos has run yet. Both describe
  // the client area, not the whole window.
  Send(w, WM_SIZE, SIZE_RESTORED,
       MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
  if (!FromHandle(handle)) return nullptr;
  Send(w, WM_MOVE, 0, MAKELPARAM(w->client.left, w->client.top));
  if (!FromHandle(handle)) return nullptr;

  NotifyParents(w, WM_CREATE);
  if (!FromHandle(handle)) return nullptr;

  if (want_minmax) {
    RECT r;
    // When both bits were asked for, minimized wins. MinMaximize gives the rectangle and
    // SetWindowPos applies it; SWP_NOACTIVATE leaves activation to ShowWindow below.
    MinMaximize(w, (want_minmax & WS_MINIMIZE) ? SW_MINIMIZE : SW_MAXIMIZE, &r);
    UINT flags = SWP_NOZORDER | SWP_FRAMECHANGED | (want_visible ? SWP_SHOWWINDOW : 0) | SWP_NOACTIVATE;
    SetWindowPos(handle, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, flags);
    if (!FromHandle(handle)) return nullptr;
  }
  if (want_visible) {
    // The command follows the present style, so a window that was just maximized or minimized is
    // shown in that state.
    ShowWindow(handle, (w->style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
    if (!FromHandle(handle)) return nullptr;
  }
  return handle;
}

BOOL DestroyWindow(HWND hwnd) {
  Window* w = FromHandle(hwnd);
  if (!w || w == Desktop()) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A handler that destroys a window already on its way out gets TRUE, and nothing is done twice.
  if (w->destroying) return TRUE;
  NotifyParents(w, WM_DESTROY);
  // The parent's handler may have destroyed the window or begun to; then there is nothing left to
  // do. The handle is tested first because w may be freed. The same test follows the hiding below.
  if (!FromHandle(hwnd) || w->destroying) return TRUE;

  // Hidden while the window and its children are still whole; the flags leave place, size, z-order
  // and activation alone.
  if (w->style & WS_VISIBLE) {
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    if (!FromHandle(hwnd) || w->destroying) return TRUE;
  }
  // Owned windows go with their owner, before it.
  if (IsTopLevel(w)) {
    // The search starts again from the front after each one, because destroying a window changes
    // the desktop's list and may take further windows with it. Those already being destroyed are
    // passed over, or the loop would find the same one for ever.
    for (;;) {
      Window* owned = nullptr;
      for (Window* t : Desktop()->children)
        if (t->owner == w && !t->destroying) {
          owned = t;
          break;
        }
      if (!owned) break;
      DestroyWindow(owned->handle);
    }
    if (!FromHandle(hwnd)) return TRUE;
  }
  std::vector<Window*> tree;
  CollectTree(w, tree);
  // The whole subtree is marked before the first WM_DESTROY. A handler that calls DestroyWindow on
  // one of these children then returns at once and does not free it in the middle of the walk.
  for (Window* t : tree) t->destroying = true;
  OnWindowDestroying(w);
  SendDestroy(w);
  if (!FromHandle(hwnd)) return TRUE;
  tree.clear();
  // Collected again because the WM_DESTROY handlers may have added children since the first list
  // was made.
  CollectTree(w, tree);
  for (Window* t : tree) {
    // Done after WM_DESTROY, so that messages posted and timers started by its handlers are
    // removed as well.
    RemoveMessagesFor(t);
    KillTimersFor(t);
  }
  // A window that still names w as its owner, such as one created by a WM_DESTROY handler, is cut
  // loose here, or its owner pointer would dangle once w is freed.
  for (Window* t : Desktop()->children)
    if (t->owner == w) t->owner = nullptr;
  FinalDestroy(w);
  return TRUE;
}

// ---- window words -----------------------------------------------------------------------------

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  Window* w = FromHandle(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Indexes from 0 up are byte offsets into the extra bytes; the named words are negative.
  if (index >= 0) return ReadExtra<LONG_PTR>(w->extra, index);
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
      // One index serves two links: a child answers its parent, any other window its owner or
      // null.
      if (w->style & WS_CHILD) return reinterpret_cast<LONG_PTR>(w->parent->handle);
      return reinterpret_cast<LONG_PTR>(w->owner ? w->owner->handle : nullptr);
    case GWLP_ID: return w->id;
    case GWLP_USERDATA: return w->user_data;
    // The cast to a signed 32-bit value means that a style with the top bit set, such as WS_POPUP,
    // comes back negative. Casting it to DWORD gives the style bits again.
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->ex_style);
  }
  SetError(ERROR_INVALID_INDEX);
  return 0;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Window* w = FromHandle(hwnd);
  if (!w || w == Desktop()) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (index >= 0) return SwapExtra<LONG_PTR>(w->extra, index, value);
  // Read before the change, for the answer.
  LONG_PTR old = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWLP_WNDPROC:
      // A window without a procedure would no longer get any message, since Send answers 0 for it;
      // so null is refused and the old one stays.
      if (!value) {
        SetError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); return old;
    case GWLP_ID: w->id = value; return old;
    case GWLP_USERDATA: w->user_data = value; return old;
    case GWLP_HWNDPARENT:
      // A child moves in the tree through SetParent. For other windows only the owner changes: it
      // is raised to its top-level window, and an unknown handle or the window itself clears it.
      if (w->style & WS_CHILD) {
        SetParent(hwnd, reinterpret_cast<HWND>(value));
      } else {
        Window* o = FromHandle(reinterpret_cast<HWND>(value));
        w->owner = o && o != w ? TopLevelOf(o) : nullptr;
      }
      return old;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      // WM_STYLECHANGING may change the new style; the frame is not recalculated (SetWindowPos
      // with SWP_FRAMECHANGED does that), as on the platform.
      struct { DWORD old_style, new_style; } ss{static_cast<DWORD>(old), static_cast<DWORD>(value)};
      WPARAM which = static_cast<WPARAM>(static_cast<LONG_PTR>(index));
      Send(w, WM_STYLECHANGING, which, reinterpret_cast<LPARAM>(&ss));
      // The WM_STYLECHANGING handler may have destroyed the window, and then w must not be written
      // to.
      if (!FromHandle(hwnd)) return old;
      if (index == GWL_STYLE) {
        // WS_CHILD cannot be gained or lost this way.
        DWORD keep = w->style & WS_CHILD;
        w->style = (ss.new_style & ~static_cast<DWORD>(WS_CHILD)) | keep;
      } else {
        w->ex_style = ss.new_style;
      }
      Send(w, WM_STYLECHANGED, which, reinterpret_cast<LPARAM>(&ss));
      return old;
    }
  }
  SetError(ERROR_INVALID_INDEX);
  return 0;
}

LONG GetWindowLong(HWND hwnd, int index) {
  Window* w = FromHandle(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Reads 4 bytes where GetWindowLongPtr reads a pointer-sized value, so with 4 extra bytes index
  // 0 works here even where pointers take 8.
  if (index >= 0) return ReadExtra<LONG>(w->extra, index);
  if (index == GWL_STYLE || index == GWL_EXSTYLE || index == GWL_ID)
    return static_cast<LONG>(GetWindowLongPtr(hwnd, index));
  SetError(ERROR_INVALID_INDEX);  // pointer-sized words need GetWindowLongPtr
  return 0;
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  Window* w = FromHandle(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (index >= 0) return SwapExtra<LONG>(w->extra, index, value);
  // The value passes through DWORD, so a style with its top bit set is not sign-extended on the
  // way.
  if (index == GWL_STYLE || index == GWL_EXSTYLE)
    return static_cast<LONG>(SetWindowLongPtr(hwnd, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
  if (index == GWL_ID) return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
  SetError(ERROR_INVALID_INDEX);
  return 0;
}

WORD GetWindowWord(HWND hwnd, int index) {
  Window* w = FromHandle(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Extra bytes only: the named words have negative indexes and fail the range test in ReadExtra.
  return ReadExtra<WORD>(w->extra, index);
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
  Window* w = FromHandle(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return SwapExtra<WORD>(w->extra, index, value);
}

// ---- text ---------------------------------------------------------------------------------------

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
  Window* w = FromHandle(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The text is set by message, so the window's own procedure decides what to do with it. Null is
  // passed on as an empty string.
  return Send(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

int GetWindowText(HWND hwnd, LPSTR out, int max_count) {
  Window* w = FromHandle(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    // The buffer is emptied even for a bad handle, so a caller that ignores the error still reads
    // a proper string.
    if (out && max_count > 0) out[0] = 0;
    return 0;
  }
  if (!out || max_count <= 0) return 0;
  // Emptied before the message, so a handler that writes nothing leaves an empty string and not
  // old bytes.
  out[0] = 0;
  return static_cast<int>(Send(w, WM_GETTEXT, static_cast<WPARAM>(max_count), reinterpret_cast<LPARAM>(out)));
}

int GetWindowTextLength(HWND hwnd) {
  Window* w = FromHandle(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(Send(w, WM_GETTEXTLENGTH, 0, 0));
}

// ---- the tree -----------------------------------------------------------------------------------

BOOL IsWindow(HWND hwnd) { return FromHandle(hwnd) != nullptr; }

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = FromHandle(hwnd);
  return w && IsShownOnScreen(w);
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = FromHandle(hwnd);
  // Only the window's own bit counts; a child of a disabled window still answers TRUE.
  return w && !(w->style & WS_DISABLED);
}

BOOL IsChild(HWND parent, HWND hwnd) {
  Window* p = FromHandle(parent);
  Window* w = FromHandle(hwnd);
  if (!p || !w) return FALSE;
  // Only through WS_CHILD links: an owned window is not a child.
  for (Window* x = w; x && (x->style & WS_CHILD); x = x->parent)
    if (x->parent == p) return TRUE;
  return FALSE;
}

HWND GetParent(HWND hwnd) {
  Window* w = FromHandle(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (w->style & WS_CHILD) return w->parent->handle;
  // Only a popup answers its owner. An overlapped window answers null even when it has one;
  // GetWindow with GW_OWNER gives it.
  if ((w->style & WS_POPUP) && w->owner) return w->owner->handle;
  return nullptr;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  Window* w = FromHandle(hwnd);
  if (!w || w == Desktop()) return nullptr;
  switch (flags) {
    // For a top-level window this is the desktop, where GetParent would answer the owner or null.
    case GA_PARENT: return w->parent->handle;
    case GA_ROOT: return TopLevelOf(w)->handle;
    // GA_ROOT stops at the top-level window; this one goes on through the owners, so a dialog
    // leads to the main window behind it.
    case GA_ROOTOWNER: {
      Window* t = TopLevelOf(w);
      while (t->owner) t = t->owner;
      return t->handle;
    }
  }
  return nullptr;
}

HWND SetParent(HWND hwnd, HWND new_parent) {
  Window* w = FromHandle(hwnd);
  Window* p = new_parent ? FromHandle(new_parent) : Desktop();
  // Putting a window into itself or into one of its descendants would turn the tree into a loop,
  // and walks up the parents would not end.
  if (!w || !p || w == Desktop() || p == w || IsDescendant(w, p)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  Window* old = w->parent;
  bool shown = (w->style & WS_VISIBLE) != 0;
  // Hidden at the old place and shown again at the new one without being activated; a window that
  // was hidden before stays hidden.
  if (shown) ShowWindow(hwnd, SW_HIDE);
  RemoveChild(old, w);
  // Set before InsertChild, which asks whether w is top-level and needs the new parent for that.
  // WS_CHILD is left as it was, so the caller has to change the style.
  w->parent = p;
  if (p == Desktop()) w->owner = nullptr;
  InsertChild(p, w);
  if (shown) ShowWindow(hwnd, SW_SHOWNA);
  return old->handle;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  Window* w = FromHandle(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // The child list is kept from the top of the z-order down, so the front entry is the topmost
  // child.
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->handle;
  if (cmd == GW_OWNER) return w->owner ? w->owner->handle : nullptr;
  if (cmd == GW_ENABLEDPOPUP) {
    // The first hit is the topmost visible and enabled window that w owns; with none the answer is
    // null.
    for (Window* t : Desktop()->children)
      if (t->owner == w && (t->style & WS_VISIBLE) && !(t->style & WS_DISABLED)) return t->handle;
    return nullptr;
  }
  // The desktop has no siblings to walk through.
  if (!w->parent) return nullptr;
  const auto& sib = w->parent->children;
  auto it = std::find(sib.begin(), sib.end(), w);
  switch (cmd) {
    case GW_HWNDFIRST: return sib.front()->handle;
    case GW_HWNDLAST: return sib.back()->handle;
    case GW_HWNDNEXT: return (it + 1) != sib.end() ? (*(it + 1))->handle : nullptr;
    case GW_HWNDPREV: return it != sib.begin() ? (*(it - 1))->handle : nullptr;
  }
  SetError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

HWND GetTopWindow(HWND hwnd) {
  // Null asks for the topmost of the top-level windows.
  Window* w = hwnd ? FromHandle(hwnd) : Desktop();
  if (!w) return nullptr;
  return w->children.empty() ? nullptr : w->children.front()->handle;
}

HWND GetNextWindow(HWND hwnd, UINT cmd) { return GetWindow(hwnd, cmd); }

HWND GetDesktopWindow() { return Desktop()->handle; }

HWND GetDlgItem(HWND dialog, int id) {
  Window* w = FromHandle(dialog);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // Direct children only, from the top of the z-order; when two share an id, the upper one is
  // found.
  for (Window* c : w->children)
    if (static_cast<int>(c->id) == id) return c->handle;
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = FromHandle(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Only a child carries an id, so other windows answer 0 and no error is set.
  if (!(w->style & WS_CHILD)) return 0;
  return static_cast<int>(w->id);
}

HWND FindWindow(LPCSTR class_name, LPCSTR window_name) {
  // Looks at top-level windows from the top of the z-order down. A null argument matches anything.
  // The class is compared by atom or without regard to case, the title exactly.
  for (Window* t : Desktop()->children) {
    if (class_name && !(t->cls && (IS_INTRESOURCE(class_name)
                                       ? t->cls->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(class_name))
                                       : SameName(t->cls->name, class_name))))
      continue;
    if (window_name && t->text != window_name) continue;
    return t->handle;
  }
  return nullptr;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lparam) {
  if (!proc) return FALSE;
  // The callback may create or destroy windows, so a list of handles is made first. Windows gone
  // by their turn are skipped, and new ones are not visited.
  std::vector<HWND> handles;
  for (Window* t : Desktop()->children) handles.push_back(t->handle);
  for (HWND h : handles)
    if (IsWindow(h) && !proc(h, lparam)) return FALSE;
  return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lparam) {
  Window* p = parent ? FromHandle(parent) : Desktop();
  if (!p || !proc) return FALSE;
  std::vector<Window*> tree;
  CollectTree(p, tree);
  std::vector<HWND> handles;
  // Starts at 1 because entry 0 of the collected tree is the parent itself. Descendants of all
  // depths follow, each parent before its children.
  for (size_t i = 1; i < tree.size(); ++i) handles.push_back(tree[i]->handle);
  for (HWND h : handles)
    if (IsWindow(h) && !proc(h, lparam)) return FALSE;
  return TRUE;
}

HINSTANCE GetWindowInstance(HWND hwnd) {
  Window* w = FromHandle(hwnd);
  return w ? w->instance : nullptr;
}

// ---- coordinates --------------------------------------------------------------------------------

BOOL GetWindowRect(HWND hwnd, LPRECT out) {
  Window* w = FromHandleWithOut(hwnd, out);
  if (!w) return FALSE;
  *out = WindowRectOnScreen(w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT out) {
  Window* w = FromHandleWithOut(hwnd, out);
  if (!w) return FALSE;
  *out = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
  Window* w = FromHandleWithOut(hwnd, pt);
  if (!w) return FALSE;
  // The window's own client corner is included, so 0,0 maps to the top left of its client area.
  POINT o = ClientOrigin(w);
  pt->x += o.x;
  pt->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
  Window* w = FromHandleWithOut(hwnd, pt);
  if (!w) return FALSE;
  POINT o = ClientOrigin(w);
  pt->x -= o.x;
  pt->y -= o.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  // Null stands for the desktop, whose origin is 0,0, so its coordinates are screen coordinates.
  Window* a = from ? FromHandle(from) : Desktop();
  Window* b = to ? FromHandle(to) : Desktop();
  if (!a || !b) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  POINT oa = ClientOrigin(a), ob = ClientOrigin(b);
  int dx = oa.x - ob.x, dy = oa.y - ob.y;
  // With origins 104,122 and 10,20 each point moves by 94,102. Without an array nothing is moved,
  // and the caller still gets the distance.
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // The horizontal move is in the low word and the vertical in the high word, each cut to 16 bits,
  // so a move of -1 reads as 65535 until it is cast back to a signed short.
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// The deepest shown window under a screen point, asking WM_NCHITTEST on the way so that a
// window answering HTTRANSPARENT lets the point through to what lies beneath. Disabled child
// windows are passed over in favour of their parent.
static Window* WindowAt(Window* parent, POINT pt, bool hit_test) {
  for (Window* c : parent->children) {
    if (!(c->style & WS_VISIBLE)) continue;
    RECT r = WindowRectOnScreen(c);
    if (!PtInRect(&r, pt)) continue;
    // Only children are passed over when disabled; a disabled top-level window is still found.
    if ((c->style & WS_CHILD) && (c->style & WS_DISABLED)) continue;
    if (hit_test && c->created) {
      LRESULT hit = Send(c, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
      if (!FromHandle(c->handle)) return nullptr;
      // The search goes on with the siblings further down the z-order, and last_hit is left alone.
      if (hit == HTTRANSPARENT) continue;
      Win().last_hit = hit;
    } else {
      Win().last_hit = HTCLIENT;
    }
    RECT cr = ClientRectOnScreen(c);
    // Children are searched only when the point is in the client area, so a point on the frame
    // belongs to c. A child that is found overwrites last_hit with its own answer; when none is,
    // the answer of c stands.
    if (PtInRect(&cr, pt) && !(c->style & WS_MINIMIZE)) {
      if (Window* deeper = WindowAt(c, pt, hit_test)) return deeper;
    }
    return c;
  }
  return nullptr;
}

namespace plat::user {
Window* WindowFromScreenPoint(POINT pt, bool hit_test, LRESULT* hit) {
  // WindowAt returns only the window and leaves its hit code in the shared state, so that is
  // cleared first. When no window is hit, the caller gets the desktop with HTNOWHERE.
  Win().last_hit = HTNOWHERE;
  Window* w = WindowAt(Desktop(), pt, hit_test);
  if (hit) *hit = w ? Win().last_hit : HTNOWHERE;
  return w ? w : Desktop();
}
}  // namespace plat::user

HWND WindowFromPoint(POINT pt) { return WindowFromScreenPoint(pt, true)->handle; }

HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags) {
  Window* p = FromHandle(parent);
  if (!p) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // pt is in the parent's client coordinates.
  RECT pc{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
  // Outside the parent's client area the answer is null; inside it but on no child, it is the
  // parent itself.
  if (!PtInRect(&pc, pt)) return nullptr;
  POINT o = ClientOrigin(p);
  // Turned into screen coordinates, since WindowRectOnScreen gives the children's rectangles that
  // way.
  POINT sp{pt.x + o.x, pt.y + o.y};
  // Only direct children are tried, from the top of the z-order, and none of them is sent a
  // message.
  for (Window* c : p->children) {
    if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (c->ex_style & WS_EX_TRANSPARENT)) continue;
    RECT r = WindowRectOnScreen(c);
    if (PtInRect(&r, sp)) return c->handle;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) { return ChildWindowFromPointEx(parent, pt, CWP_ALL); }

// ---- frames and metrics -------------------------------------------------------------------------

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD ex_style) {
  if (!rect) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A throwaway window on the stack that holds just the fields the layout needs; it has no handle
  // and gets no messages.
  Window probe;
  probe.style = style;
  probe.ex_style = ex_style;
  if (!(style & (WS_POPUP | WS_CHILD))) probe.style |= WS_CAPTION;
  probe.style &= ~static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL);  // scroll bars are not counted
  // The value only says that there is a menu; it is not a real handle.
  probe.menu = menu ? reinterpret_cast<HMENU>(1) : nullptr;
  // Lay out a large window and see how much of it the frame takes on each side.
  const int big = 10000;
  NcLayout nc = ComputeNcLayout(&probe, big, big);
  // If the layout gives the client area as 4,22,9996,9996, then left moves out by 4, top by 22,
  // and right and bottom by 4 each. The caller's rectangle is the wanted client area and grows
  // into the window around it.
  rect->left -= nc.client.left;
  rect->top -= nc.client.top;
  rect->right += big - nc.client.right;
  rect->bottom += big - nc.client.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

int GetSystemMetrics(int index) {
  // The Windows 95 metrics with the standard (small) fonts.
  switch (index) {
    case SM_CXSCREEN: case SM_CXFULLSCREEN: return Win().screen_w;
    case SM_CYSCREEN: return Win().screen_h;
    // The screen height less one caption: 582 on a screen 600 high.
    case SM_CYFULLSCREEN: return Win().screen_h - 18;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 16;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 16;
    // CreateWindowEx adds this to SM_CYFRAME for its cascade step, so a change here also moves the
    // default window positions.
    case SM_CYCAPTION: return 18;
    case SM_CYMENU: return 18;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYSMCAPTION: return 16;
    case SM_CXSIZE: return 16;
    case SM_CYSIZE: return 14;
    case SM_CXSMSIZE: return 12;
    case SM_CYSMSIZE: return 12;
    case SM_CXMENUSIZE: case SM_CYMENUSIZE: return 18;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 13;
    case SM_MOUSEPRESENT: return 1;
    case SM_MOUSEWHEELPRESENT: return 1;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_CXMIN: case SM_CXMINTRACK: return 112;
    case SM_CYMIN: case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_CXICONSPACING: case SM_CYICONSPACING: return 75;
    case SM_CXMINIMIZED: return 160;
    case SM_CYMINIMIZED: return 18 + 2 * 3;
    // On an 800 by 600 screen a maximized window is 808 by 608, so it reaches past the screen
    // edges.
    case SM_CXMAXIMIZED: return Win().screen_w + 2 * 4;
    case SM_CYMAXIMIZED: return Win().screen_h + 2 * 4;
    case SM_CXMAXTRACK: return Win().screen_w + 12;
    case SM_CYMAXTRACK: return Win().screen_h + 12;
  }
  // An index that is not listed gives 0, and no error is set.
  return 0;
}
