// Input: backend events turned into mouse and key messages (hit testing, WM_SETCURSOR, mouse
// activation, double clicks, capture), the key state tables, focus and activation, the cursor
// position and TranslateMessage.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/backend/backend.h"
#include "platform/user/deps.h"
#include "platform/user/internal.h"
#include "platform/user/queue.h"

namespace plat::user {

namespace {

// Turns backend events into window messages and keeps the state behind them: focus, activation,
// capture, key tables and cursor. PullBackendEvents queues raw events and updates the async key
// table; TakeInputMessage converts them one at a time, when no converted message matches, so hit
// testing and activation follow the pace at which the program takes messages. The state lives in
// one InputState reached through In(). Conversion and activation call window procedures that may
// destroy windows, so windows are looked up again before the work goes on. TranslateMessage and
// the functions after it map keys through US layout tables.
struct LastClick {
  HWND hwnd = nullptr;
  UINT message = 0;  // the button-down message of the click
  uint64_t time = 0;
  POINT pt{0, 0};
};

// The input state of the window manager: what the backend delivered, where the keyboard and mouse
// go, and the user's settings. A fresh session starts from the defaults; ResetInput is one assignment.
struct InputState {
  // Events read but not converted yet, oldest first; they have no target window until Convert
  // picks one.
  std::deque<plat::backend::Event> raw;
  std::deque<MSG> input;  // converted, not yet taken (a filter passed over them)
  Window* focus = nullptr;
  Window* active = nullptr;
  Window* capture = nullptr;
  BYTE key_state[256] = {};    // as of the messages taken: 0x80 down, 0x01 toggled
  BYTE async_state[256] = {};  // as of the events read: 0x80 down, 0x01 pressed since last asked
  bool swap_buttons = false;
  UINT dblclk_time = 500;
  POINT cursor{0, 0};
  bool clip_on = false;
  RECT clip{};
  LastClick last_click;
  // The window that was active when the desktop took the focus away, to be active again when
  // it comes back; the top-level windows minimised with the desktop's window, to restore with it.
  HWND active_before_desktop = nullptr;
  std::vector<HWND> minimized_with_desktop;
};

InputState& In() {
  static auto& state = *new InputState();  // never destroyed: see platform/layer.h
  return state;
}

// True while the window's handle still leads back to this same object; a null pointer answers
// false.
bool Alive(Window* w) { return w && FromHandle(w->handle) == w; }

// The toggle bit flips only when the key was up, so auto-repeat does not switch Caps Lock back.
// From 0x00 a press gives 0x81, the release 0x01, the next press 0x80.
void SetKey(BYTE* table, int vk, bool down, bool toggle_on_press) {
  vk &= 0xFF;
  if (down) {
    if (toggle_on_press && !(table[vk] & 0x80)) table[vk] ^= 0x01;
    table[vk] |= 0x80;
  } else {
    table[vk] &= static_cast<BYTE>(~0x80);
  }
}

// A left/right key also moves the generic one, and the generic one the left one.
void SetKeyPair(BYTE* table, int vk, bool down, bool toggle) {
  SetKey(table, vk, down, toggle);
  auto both = [&](int generic, int left, int right) {
    if (vk == left || vk == right) {
      // Releasing left Shift while right Shift is held keeps VK_SHIFT down; the generic key goes
      // up once both sides are up.
      bool any = down || (table[left == vk ? right : left] & 0x80);
      SetKey(table, generic, any, toggle);
    } else if (vk == generic) {
      SetKey(table, left, down, toggle);
    }
  };
  both(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
  both(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
  both(VK_MENU, VK_LMENU, VK_RMENU);
}

// Any button number other than 1 and 2 counts as the middle one; with swapped buttons 3 - b
// exchanges 1 and 2 before the mapping.
int ButtonVk(int button) {
  int b = button;
  if (In().swap_buttons && (b == 1 || b == 2)) b = 3 - b;
  return b == 1 ? VK_LBUTTON : b == 2 ? VK_RBUTTON : VK_MBUTTON;
}

// Reads key_state and not async_state, so the flags fit the event being converted even when newer
// ones are already waiting.
WPARAM MouseKeys() {
  WPARAM mk = 0;
  if (In().key_state[VK_LBUTTON] & 0x80) mk |= MK_LBUTTON;
  if (In().key_state[VK_RBUTTON] & 0x80) mk |= MK_RBUTTON;
  if (In().key_state[VK_MBUTTON] & 0x80) mk |= MK_MBUTTON;
  if (In().key_state[VK_SHIFT] & 0x80) mk |= MK_SHIFT;
  if (In().key_state[VK_CONTROL] & 0x80) mk |= MK_CONTROL;
  return mk;
}

// The screen limits come first, then the clip rectangle, whose right and bottom edges are
// exclusive: a clip from 10 to 20 keeps x within 10 to 19. The inner std::max keeps the upper
// bound from falling below the lower one, which std::clamp requires.
POINT ClampToClip(POINT p) {
  p.x = std::clamp<LONG>(p.x, 0, std::max(ScreenW() - 1, 0));
  p.y = std::clamp<LONG>(p.y, 0, std::max(ScreenH() - 1, 0));
  if (In().clip_on) {
    p.x = std::clamp<LONG>(p.x, In().clip.left, std::max(In().clip.right - 1, In().clip.left));
    p.y = std::clamp<LONG>(p.y, In().clip.top, std::max(In().clip.bottom - 1, In().clip.top));
  }
  return p;
}

MSG Make(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, POINT pt) {
  MSG m{};
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wparam;
  m.lParam = lparam;
  // Stamped when the message is made, not when the backend event was read.
  m.time = static_cast<DWORD>(Now());
  m.pt = pt;
  return m;
}

// The message ids of one button: down, up, double click (client; NC ones are these - 0x160).
void ButtonMessages(int vk, bool down, UINT* msg, UINT* dbl) {
  // Relies on the ids of a button being consecutive: for the left one, down is 0x201, up 0x202 and
  // double click 0x203.
  UINT base = vk == VK_LBUTTON ? WM_LBUTTONDOWN : vk == VK_RBUTTON ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
  *msg = down ? base : base + 1;
  *dbl = base + 2;
}

constexpr UINT kNcOffset = WM_LBUTTONDOWN - WM_NCLBUTTONDOWN;  // 0x160

// The second press must reach the same window with the same message id, so a client press never
// pairs with a non-client one. The metrics are full widths, hence the half on either side: a width
// of 4 allows 2 pixels. A gap of exactly dblclk_time still counts.
bool IsDoubleClick(HWND target, UINT down_msg, POINT pt, uint64_t now) {
  const int dx = GetSystemMetrics(SM_CXDOUBLECLK) / 2, dy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  return In().last_click.hwnd == target && In().last_click.message == down_msg && now - In().last_click.time <= In().dblclk_time &&
         std::abs(pt.x - In().last_click.pt.x) <= dx && std::abs(pt.y - In().last_click.pt.y) <= dy;
}

// Records the cursor and button state, then chooses the target: the wheel goes to the focus or
// else the active window, a captured mouse to the capturing window, anything else to the window
// under the pointer. Only that last path sends WM_MOUSEACTIVATE and WM_SETCURSOR, and only there
// can a click be refused or swallowed by its window.
void ConvertMouse(const plat::backend::Event& e) {
  POINT pt = ClampToClip(POINT{e.x, e.y});
  In().cursor = pt;
  const bool is_move = e.kind == plat::backend::EventKind::MouseMove;
  const bool is_down = e.kind == plat::backend::EventKind::MouseDown;
  const bool is_wheel = e.kind == plat::backend::EventKind::MouseWheel;
  int vk = 0;
  if (!is_move && !is_wheel) {
    vk = ButtonVk(e.button);
    // Done before any early return, so the key table also follows clicks that no window receives.
    SetKey(In().key_state, vk, is_down, true);
  }
  const LPARAM screen_lp = MAKELPARAM(pt.x, pt.y);
  if (is_wheel) {
    Window* t = Alive(In().focus) ? In().focus : Alive(In().active) ? In().active : nullptr;
    if (!t) return;
    // The high word holds the signed distance: one notch back is -120, stored as 0xFF88. Unlike
    // client mouse messages, this one carries screen coordinates.
    In().input.push_back(Make(t->handle, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeys(), e.wheel * WHEEL_DELTA), screen_lp, pt));
    return;
  }
  UINT msg = WM_MOUSEMOVE, dbl = 0;
  if (!is_move) ButtonMessages(vk, is_down, &msg, &dbl);

  if (Alive(In().capture)) {
    POINT o = ClientOrigin(In().capture);
    if (is_down && (In().capture->cls && (In().capture->cls->style & CS_DBLCLKS)) &&
        IsDoubleClick(In().capture->handle, msg, pt, Now())) {
      // Forgetting the click after a double click makes a third quick press an ordinary one: down,
      // double click, down.
      In().last_click = LastClick{};
      msg = dbl;
    } else if (is_down) {
      In().last_click = LastClick{In().capture->handle, msg, Now(), pt};
    }
    // With the mouse captured the pointer may be outside the client area: x 5 with an origin of 20
    // gives -15, packed as 0xFFF1, so receivers must read the coordinates as signed.
    In().input.push_back(Make(In().capture->handle, msg, MouseKeys(), MAKELPARAM(pt.x - o.x, pt.y - o.y), pt));
    return;
  }

  LRESULT hit = HTNOWHERE;
  Window* w = WindowFromScreenPoint(pt, true, &hit);
  if (w == Desktop()) {
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return;
  }
  HWND h = w->handle;
  Window* top = TopLevelOf(w);
  if (top->style & WS_DISABLED) {
    // A window behind a modal one: the click is refused.
    Send(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTERROR, msg));
    return;
  }
  bool eat = false;
  // Only a press outside the active top-level window asks for activation; moves, releases and
  // presses inside it go straight on to WM_SETCURSOR.
  if (is_down && top != In().active) {
    LRESULT ma = Send(w, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle), MAKELPARAM(hit, msg));
    // The procedure may have destroyed the window, so the check goes by the saved handle and not
    // through w.
    if (!FromHandle(h)) return;
    // Activating and swallowing are decided separately: MA_NOACTIVATE does neither,
    // MA_ACTIVATEANDEAT both. An answer of 0 activates too, so a procedure that ignores the
    // message does not block the click.
    if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0) {
      if (Alive(top)) SetActiveWindowHow(top, WA_CLICKACTIVE);
    }
    eat = ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT;
    if (!FromHandle(h)) return;
  }
  // The cursor is updated even for a swallowed click; what is dropped is the mouse message.
  Send(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(hit, msg));
  if (!FromHandle(h) || eat) return;

  const bool client = hit == HTCLIENT;
  if (!client && msg != WM_MOUSEMOVE) {
    // WM_LBUTTONDOWN 0x201 becomes WM_NCLBUTTONDOWN 0xA1, and dbl moves along from 0x203 to 0xA3.
    // This has to happen before IsDoubleClick, which compares and stores the final down id.
    msg -= kNcOffset;
    dbl -= kNcOffset;
  }
  if (!client && msg == WM_MOUSEMOVE) msg = WM_NCMOUSEMOVE;
  if (is_down) {
    // Non-client areas take double clicks for any class; the client area needs CS_DBLCLKS.
    bool allowed = !client || (w->cls && (w->cls->style & CS_DBLCLKS));
    if (allowed && IsDoubleClick(h, msg, pt, Now())) {
      In().last_click = LastClick{};
      msg = dbl;
    } else {
      In().last_click = LastClick{h, msg, Now(), pt};
    }
  }
  if (client) {
    POINT o = ClientOrigin(w);
    In().input.push_back(Make(h, msg, MouseKeys(), MAKELPARAM(pt.x - o.x, pt.y - o.y), pt));
  } else {
    // Non-client messages carry the hit code in wParam, in place of the key flags, and screen
    // coordinates in lParam.
    In().input.push_back(Make(h, msg, static_cast<WPARAM>(hit), screen_lp, pt));
  }
}

void ConvertKey(const plat::backend::Event& e) {
  const bool down = e.kind == plat::backend::EventKind::KeyDown;
  const int vk = e.vkey & 0xFF;
  // Both old states are read before SetKeyPair overwrites them: one becomes the previous-state
  // bit, the other is needed when Alt itself is released.
  const bool was_down = (In().key_state[vk] & 0x80) != 0;
  const bool alt_before = (In().key_state[VK_MENU] & 0x80) != 0;
  SetKeyPair(In().key_state, vk, down, true);
  // The release of VK_MENU has just cleared its state; alt_before lets that message still carry
  // the Alt bit.
  const bool alt = (In().key_state[VK_MENU] & 0x80) != 0 || (!down && vk == VK_MENU && alt_before);
  const bool ctrl = (In().key_state[VK_CONTROL] & 0x80) != 0;
  // Alt+F arrives as a system key, Ctrl+Alt+F as an ordinary one; F10 and the Alt keys themselves
  // are system keys whatever else is held.
  bool sys = (alt && !ctrl) || vk == VK_F10 || vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU;
  Window* t = Alive(In().focus) ? In().focus : nullptr;
  if (!t) {
    t = Alive(In().active) ? In().active : nullptr;
    sys = true;  // with no focus, keys reach the active window as system keys
  }
  if (!t) return;
  UINT scan = e.scancode ? static_cast<UINT>(e.scancode) : MapVirtualKey(static_cast<UINT>(vk), 0);
  bool extended = vk == VK_INSERT || vk == VK_DELETE || vk == VK_HOME || vk == VK_END || vk == VK_PRIOR ||
                  vk == VK_NEXT || (vk >= VK_LEFT && vk <= VK_DOWN) || vk == VK_DIVIDE || vk == VK_RCONTROL ||
                  vk == VK_RMENU;
  // Bit 0 is a repeat count of 1, bits 16 to 23 the scan code, 24 the extended key, 29 Alt, 30 the
  // previous state and 31 the release. With scan code 0x1E, the first press of A gives 0x001E0001
  // and its release 0xC01E0001.
  DWORD lp = 1 | ((scan & 0xFF) << 16) | (extended ? 1u << 24 : 0) | (alt ? 1u << 29 : 0);
  if (down ? was_down : true) lp |= 1u << 30;
  if (!down) lp |= 1u << 31;
  UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  In().input.push_back(Make(t->handle, msg, static_cast<WPARAM>(vk), static_cast<LPARAM>(lp), In().cursor));
}

Window* NextToActivate(Window* leaving);

// Mouse and key events end up in the input list. The other kinds act by posting messages,
// invalidating windows or changing the activation, which is why TakeInputMessage compares
// PostedSerial around this call.
void Convert(const plat::backend::Event& e) {
  using K = plat::backend::EventKind;
  switch (e.kind) {
    case K::MouseMove:
    case K::MouseDown:
    case K::MouseUp:
    case K::MouseWheel:
      ConvertMouse(e);
      return;
    case K::KeyDown:
    case K::KeyUp:
      ConvertKey(e);
      return;
    case K::Quit:
      AskProgramToClose();
      return;
    case K::Expose:
      InvalidateRect(nullptr, nullptr, TRUE);
      return;
    case K::DropFiles:
      HandleDropFiles(e);
      return;
    case K::FocusLost:
      // Another program of the desktop has the keyboard: the program is deactivated as a whole.
      if (Window* a = ActiveWindow()) {
        // Kept as a handle and not a pointer, since the window may be destroyed while another
        // program has the keyboard.
        In().active_before_desktop = a->handle;
        SetActiveWindowHow(nullptr, WA_INACTIVE);
      }
      return;
    case K::FocusGained: {
      // A window that became active in the meantime wins over the remembered one.
      if (ActiveWindow()) return;
      Window* w = FromHandle(In().active_before_desktop);
      In().active_before_desktop = nullptr;
      const bool usable = w && !w->destroying && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) &&
                          !(w->style & WS_MINIMIZE);
      if (!usable) w = NextToActivate(nullptr);
      if (w) SetActiveWindowHow(w, WA_ACTIVE);
      return;
    }
    case K::Minimized:
      // The desktop's task bar minimises the program's windows as their own minimise box would;
      // the owned ones go with their owners.
      for (Window* t : Desktop()->children) {
        // Windows that are already minimised are not remembered, so a later Restored leaves them
        // as they were.
        if (t->owner || t->destroying || !(t->style & WS_VISIBLE) || (t->style & WS_MINIMIZE)) continue;
        In().minimized_with_desktop.push_back(t->handle);
        PostMessage(t->handle, WM_SYSCOMMAND, SC_MINIMIZE, 0);
      }
      return;
    case K::Restored: {
      const std::vector<HWND> minimized = std::move(In().minimized_with_desktop);
      // A moved-from vector has unspecified content, so it is emptied explicitly.
      In().minimized_with_desktop.clear();
      for (HWND h : minimized)
        if (IsIconic(h)) PostMessage(h, WM_SYSCOMMAND, SC_RESTORE, 0);
      InvalidateRect(nullptr, nullptr, TRUE);
      return;
    }
    case K::None:
      return;
  }
}

// The hardware state as GetAsyncKeyState sees it changes when an event is read.
void NoteAsync(const plat::backend::Event& e) {
  using K = plat::backend::EventKind;
  if (e.kind == K::MouseDown || e.kind == K::MouseUp) {
    int vk = ButtonVk(e.button);
    bool down = e.kind == K::MouseDown;
    if (down) In().async_state[vk] |= 0x81;
    else In().async_state[vk] &= static_cast<BYTE>(~0x80);
  } else if (e.kind == K::KeyDown || e.kind == K::KeyUp) {
    bool down = e.kind == K::KeyDown;
    // No toggling here: in this table 0x01 means pressed since last asked, and the line below sets
    // it outright.
    SetKeyPair(In().async_state, e.vkey, down, false);
    if (down) In().async_state[e.vkey & 0xFF] |= 0x01;
  }
}

// Both bounds are inclusive, and 0 with 0 means no filter at all.
bool InRange(UINT msg, UINT lo, UINT hi) { return (lo == 0 && hi == 0) || (msg >= lo && msg <= hi); }

// A filter of -1 accepts only messages without a window; a real window also accepts those of its
// children.
bool Matches(const MSG& m, HWND filter, UINT lo, UINT hi) {
  if (!InRange(m.message, lo, hi)) return false;
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(-1)) return m.hwnd == nullptr;
  return m.hwnd == filter || IsChild(filter, m.hwnd);
}

void KillFocus() {
  Window* old = In().focus;
  // Cleared before the message goes out, so GetFocus answers null inside the handler and a focus
  // the handler sets is not overwritten.
  In().focus = nullptr;
  if (Alive(old)) Send(old, WM_KILLFOCUS, 0, 0);
}

// Tries the owner first, so closing an owned window returns to the one it belongs to, then takes
// the first fitting window in the desktop's child order. Hidden, disabled, minimised and dying
// windows are passed over, as is anything inside the leaving one. Answers null when none fits, and
// the callers then leave the program without an active window.
Window* NextToActivate(Window* leaving) {
  Window* o = leaving ? leaving->owner : nullptr;
  auto ok = [&](Window* t) {
    return t && t != leaving && !t->destroying && (t->style & WS_VISIBLE) && !(t->style & WS_DISABLED) &&
           !(t->style & WS_MINIMIZE) && !(leaving && IsDescendant(leaving, t));
  };
  if (ok(o)) return o;
  for (Window* t : Desktop()->children)
    if (ok(t)) return t;
  return nullptr;
}

}  // namespace

void AskProgramToClose() {
  // The desktop asks to close: the active top-level window (else the first one) gets WM_CLOSE,
  // unless the active window cannot be closed now (its Close greyed, as a print's Cancel box).
  Window* t = Alive(In().active) ? In().active : nullptr;
  if (t && CloseDisabled(t)) return;
  if (!t)
    for (Window* x : Desktop()->children)
      if (x->style & WS_VISIBLE) {
        t = x;
        break;
      }
  while (t && t->owner) t = t->owner;
  // The owner chain has been climbed by now, so a request made while an owned dialog is active
  // goes to the owner at the top.
  if (t) PostMessage(t->handle, WM_CLOSE, 0, 0);
}

// Runs the whole change of activation: the old window is told and loses the focus, the top-level
// windows hear WM_ACTIVATEAPP if the program had no active window or is to have none, then the new
// window is raised, told and given the focus. A null w deactivates the program. Asking for the
// window that is already active returns at once, which also stops handlers from starting the same
// change again.
void SetActiveWindowHow(Window* w, int how) {
  if (w && !IsTopLevel(w)) w = TopLevelOf(w);
  Window* old = Alive(In().active) ? In().active : nullptr;
  if (w == old) return;
  HWND new_h = w ? w->handle : nullptr;
  if (old) {
    Send(old, WM_NCACTIVATE, FALSE, 0);
    if (Alive(old))
      Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, (old->style & WS_MINIMIZE) ? 1 : 0),
           reinterpret_cast<LPARAM>(new_h));
    // Taken away only if the focus still lies in the old window; the handlers above may have moved
    // it.
    if (In().focus && Alive(old) && (In().focus == old || IsDescendant(old, In().focus))) KillFocus();
  }
  // The old window's handlers may have destroyed the new one.
  if (w && !Alive(w)) return;
  if (!old && w) {
    // The window is the active one while the program hears it is active again, so a focus set
    // from WM_ACTIVATEAPP lands in it instead of starting the activation over.
    In().active = w;
    // The handles are copied first, because a handler may create or destroy windows and so change
    // the child list during the walk.
    std::vector<HWND> tops;
    for (Window* t : Desktop()->children) tops.push_back(t->handle);
    for (HWND h : tops)
      if (Window* t = FromHandle(h)) Send(t, WM_ACTIVATEAPP, TRUE, 0);
    if (!Alive(w)) return;
  }
  // With w null this clears the active window before WM_ACTIVATEAPP goes out, so handlers that ask
  // for it get null.
  In().active = w;
  if (!w) {
    if (In().focus) KillFocus();
    std::vector<HWND> tops;
    for (Window* t : Desktop()->children) tops.push_back(t->handle);
    for (HWND h : tops)
      if (Window* t = FromHandle(h); t && !t->destroying) Send(t, WM_ACTIVATEAPP, FALSE, 0);
    return;
  }
  // The call only raises the window; SWP_NOACTIVATE because the activation is already under way
  // here.
  SetWindowPos(w->handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (!Alive(w)) return;
  Send(w, WM_NCACTIVATE, TRUE, 0);
  if (!Alive(w)) return;
  Send(w, WM_ACTIVATE, MAKEWPARAM(how, (w->style & WS_MINIMIZE) ? 1 : 0),
       reinterpret_cast<LPARAM>(old ? old->handle : nullptr));
  // A window that became active and put the focus nowhere in itself (its procedure answered
  // WM_ACTIVATE without the default processing) gets the focus itself, so it hears WM_SETFOCUS;
  // a minimised one keeps none.
  if (Alive(w) && In().active == w) {
    // Read afresh, since the WM_ACTIVATE handler may already have put the focus on a control of
    // the window, which is then left alone.
    Window* f = FocusWindow();
    if (!f || (f != w && !IsDescendant(w, f))) {
      if (w->style & WS_MINIMIZE) {
        if (f) KillFocus();
      } else {
        SetFocus(w->handle);
      }
    }
  }
  UpdateTitle();
  UpdateIcon();
}

// Answers null instead of a stored pointer whose window is gone; the two accessors below do the
// same.
Window* ActiveWindow() { return Alive(In().active) ? In().active : nullptr; }
Window* FocusWindow() { return Alive(In().focus) ? In().focus : nullptr; }
Window* CaptureWindow() { return Alive(In().capture) ? In().capture : nullptr; }
POINT CursorPos() { return In().cursor; }

// The timeout applies to the first event only: t then becomes 0, so the loop collects whatever
// else is ready without waiting again. Answers false when nothing came or the backend cannot wait
// for events.
bool PullBackendEvents(int64_t timeout_ms) {
  const auto& be = plat::backend::Current();
  if (!be.wait_event) return false;
  bool any = false;
  plat::backend::Event e;
  int64_t t = timeout_ms;
  while (be.wait_event(&e, t)) {
    // Has to read the event before the move below gives its contents away.
    NoteAsync(e);
    In().raw.push_back(std::move(e));
    e = plat::backend::Event{};
    any = true;
    t = 0;
  }
  return any;
}

// Searches the converted messages first, then converts one raw event and searches again, until
// something matches or the raw events run out. Messages that do not match stay in order for a call
// with another filter. With take false the match stays too, so the next call finds it again.
bool TakeInputMessage(MSG* out, HWND filter, UINT lo, UINT hi, bool take) {
  for (;;) {
    for (auto it = In().input.begin(); it != In().input.end(); ++it) {
      if (!Matches(*it, filter, lo, hi)) continue;
      *out = *it;
      if (take) In().input.erase(it);
      return true;
    }
    if (In().raw.empty()) return false;
    plat::backend::Event e = std::move(In().raw.front());
    In().raw.pop_front();
    // Only the last of a run of moves matters.
    if (e.kind == plat::backend::EventKind::MouseMove && !In().raw.empty() &&
        In().raw.front().kind == plat::backend::EventKind::MouseMove)
      continue;
    // Converting can post messages, as a quit event posts WM_CLOSE. The search then ends with
    // false, so the caller can look at the posted messages before further events are converted.
    const uint64_t serial = PostedSerial();
    Convert(e);
    if (PostedSerial() != serial) return false;
  }
}

// Removes only messages addressed to exactly this window; those of its children stay.
void RemoveInputFor(HWND hwnd) {
  In().input.erase(std::remove_if(In().input.begin(), In().input.end(), [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
                In().input.end());
}

// Reports converted messages and raw events alike and takes none of them. A wheel turn counts as
// QS_MOUSEBUTTON in both loops.
DWORD InputStatusBits() {
  DWORD bits = 0;
  auto note = [&](UINT m) {
    if (m >= WM_KEYFIRST && m <= WM_KEYLAST) bits |= QS_KEY;
    else if (m == WM_MOUSEMOVE || m == WM_NCMOUSEMOVE) bits |= QS_MOUSEMOVE;
    else bits |= QS_MOUSEBUTTON;
  };
  for (const MSG& m : In().input) note(m.message);
  using K = plat::backend::EventKind;
  for (const auto& e : In().raw) {
    if (e.kind == K::KeyDown || e.kind == K::KeyUp) bits |= QS_KEY;
    else if (e.kind == K::MouseMove) bits |= QS_MOUSEMOVE;
    else if (e.kind == K::MouseDown || e.kind == K::MouseUp || e.kind == K::MouseWheel) bits |= QS_MOUSEBUTTON;
    else if (e.kind == K::Expose) bits |= QS_PAINT;
    else if (e.kind != K::None) bits |= QS_POSTMESSAGE;  // a quit request or a drop becomes a posted message
  }
  return bits;
}

// Capture and focus are given up for the window and anything inside it; activation moves on only
// if the window itself was active.
void OnWindowHidden(Window* w) {
  if (In().capture && (In().capture == w || IsDescendant(w, In().capture))) ReleaseCapture();
  if (In().focus && (In().focus == w || IsDescendant(w, In().focus))) {
    // A hidden child hands the focus to its parent, while a hidden top-level window just loses it
    // and the activation below finds a new place.
    if (w->style & WS_CHILD) SetFocus(w->parent->handle);
    else KillFocus();
  }
  if (In().active && (In().active == w)) SetActiveWindowHow(NextToActivate(w), WA_ACTIVE);
}

// Takes capture, focus and activation away while the window can still be sent messages. Unlike
// hiding, a dying child does not pass the focus to its parent.
void OnWindowDestroying(Window* w) {
  DestroyCaretOf(w);
  if (In().capture && (In().capture == w || IsDescendant(w, In().capture))) ReleaseCapture();
  if (In().focus && (In().focus == w || IsDescendant(w, In().focus))) KillFocus();
  if (In().active == w) SetActiveWindowHow(NextToActivate(w), WA_ACTIVE);
  // Otherwise a later window with the same handle value could have its first press taken for a
  // double click.
  if (In().last_click.hwnd == w->handle) In().last_click = LastClick{};
}

void ActivateShown(Window* w) {
  if (w->style & WS_DISABLED) return;
  SetActiveWindowHow(w, WA_ACTIVE);
}

// Focus, activation and capture vanish without a message to any window, unlike the calls that
// change them one by one.
void ResetInput() { In() = InputState{}; }

}  // namespace plat::user

using namespace plat::user;

HWND SetCapture(HWND hwnd) {
  Window* w = FromHandle(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  Window* old = CaptureWindow();
  // Stored before the old window is told, so GetCapture inside its handler already answers the new
  // one. Capturing again with the same window sends nothing.
  In().capture = w;
  if (old && old != w) Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old ? old->handle : nullptr;
}

BOOL ReleaseCapture() {
  Window* old = CaptureWindow();
  // Cleared before the message, so a handler that calls ReleaseCapture again finds nothing to
  // release and does not recurse.
  In().capture = nullptr;
  if (old) Send(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  Window* c = CaptureWindow();
  return c ? c->handle : nullptr;
}

// Activates the top-level window first if it is not active, then moves the focus and tells both
// sides. Answers the window that had the focus before, or null with an error set for a handle that
// cannot take it.
HWND SetFocus(HWND hwnd) {
  Window* old = FocusWindow();
  HWND old_h = old ? old->handle : nullptr;
  if (!hwnd) {
    KillFocus();
    return old_h;
  }
  Window* w = FromHandle(hwnd);
  if (!w || w == Desktop()) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  Window* top = TopLevelOf(w);
  if (top != ActiveWindow()) {
    SetActiveWindowHow(top, WA_ACTIVE);
    if (!FromHandle(hwnd)) return old_h;
    // The activation may have moved the focus, often to the top-level window itself, so the window
    // to be told WM_KILLFOCUS is read again.
    old = FocusWindow();
    old_h = old ? old->handle : nullptr;
  }
  if (old == w) return old_h;
  In().focus = w;
  if (old) Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // The WM_KILLFOCUS handler may have set the focus elsewhere or destroyed the window; then
  // WM_SETFOCUS is withheld.
  if (In().focus == w && FromHandle(hwnd)) Send(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(old_h), 0);
  return old_h;
}

HWND GetFocus() {
  Window* f = FocusWindow();
  return f ? f->handle : nullptr;
}

// Null is allowed and deactivates the program; only a non-null handle without a window is an
// error.
HWND SetActiveWindow(HWND hwnd) {
  Window* old = ActiveWindow();
  Window* w = hwnd ? FromHandle(hwnd) : nullptr;
  if (hwnd && !w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  SetActiveWindowHow(w, WA_ACTIVE);
  return old ? old->handle : nullptr;
}

HWND GetActiveWindow() {
  Window* a = ActiveWindow();
  return a ? a->handle : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd) {
  Window* w = FromHandle(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  SetActiveWindowHow(TopLevelOf(w), WA_ACTIVE);
  return TRUE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

SHORT GetKeyState(int vkey) {
  BYTE s = In().key_state[vkey & 0xFF];
  // 0x8000 makes the SHORT negative, so a pressed key can be tested by sign or by mask: state 0x81
  // answers 0x8001.
  return static_cast<SHORT>(((s & 0x80) ? 0x8000 : 0) | (s & 0x01));
}

SHORT GetAsyncKeyState(int vkey) {
  // Reads new events first, so a program that polls in a loop without taking messages still sees
  // keys change. The events stay queued for conversion.
  PullBackendEvents(0);
  BYTE& s = In().async_state[vkey & 0xFF];
  SHORT r = static_cast<SHORT>(((s & 0x80) ? 0x8000 : 0) | (s & 0x01));
  s &= static_cast<BYTE>(~0x01);  // "pressed since the last call" is answered once
  return r;
}

BOOL GetKeyboardState(PBYTE state) {
  if (!state) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  memcpy(state, In().key_state, 256);
  return TRUE;
}

BOOL SetKeyboardState(PBYTE state) {
  if (!state) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Replaces only the table the messages are built from; GetAsyncKeyState keeps answering from its
  // own.
  memcpy(In().key_state, state, 256);
  return TRUE;
}

UINT GetDoubleClickTime() { return In().dblclk_time; }
BOOL SetDoubleClickTime(UINT ms) {
  // Zero brings back the default of 500 ms.
  In().dblclk_time = ms ? ms : 500;
  return TRUE;
}

BOOL SwapMouseButton(BOOL swap) {
  BOOL old = In().swap_buttons;
  In().swap_buttons = swap != 0;
  return old;
}

BOOL GetCursorPos(LPPOINT pt) {
  if (!pt) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  PullBackendEvents(0);
  // The position of the newest mouse event read, even if its message is not taken yet.
  POINT p = In().cursor;
  using K = plat::backend::EventKind;
  for (const auto& e : In().raw)
    if (e.kind == K::MouseMove || e.kind == K::MouseDown || e.kind == K::MouseUp || e.kind == K::MouseWheel ||
        e.kind == K::DropFiles)
      p = ClampToClip(POINT{e.x, e.y});
  *pt = p;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  // The move reaches the windows as an ordinary mouse move.
  plat::backend::Event e;
  e.kind = plat::backend::EventKind::MouseMove;
  POINT p = ClampToClip(POINT{x, y});
  e.x = p.x;
  e.y = p.y;
  // In().cursor changes only when this event is converted; GetCursorPos answers the new place at
  // once because it also looks through the raw events.
  In().raw.push_back(e);
  return TRUE;
}

BOOL ClipCursor(const RECT* rect) {
  if (!rect) {
    In().clip_on = false;
    return TRUE;
  }
  // The rectangle is cut to the screen first; if nothing is left the call fails and the previous
  // clip stays in force.
  RECT r = RectIntersection(*rect, RECT{0, 0, ScreenW(), ScreenH()});
  if (RectEmpty(r)) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  In().clip = r;
  In().clip_on = true;
  // Pulls the cursor inside at once, without a mouse move for the windows.
  In().cursor = ClampToClip(In().cursor);
  return TRUE;
}

BOOL GetClipCursor(LPRECT out) {
  if (!out) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *out = In().clip_on ? In().clip : RECT{0, 0, ScreenW(), ScreenH()};
  return TRUE;
}

// ---- keyboard layout (US) -----------------------------------------------------------------------

namespace {

struct OemKey {
  int vk;
  char plain, shifted;
};
// Searched both ways: CharOfKey looks for the key, VkKeyScan for the character.
constexpr OemKey kOem[] = {
    {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'},    {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},
};
// Indexed by the digit, so index 1 is '!' and index 0 is ')'.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// The character a key types, or 0.
int CharOfKey(int vk, bool shift, bool ctrl, bool caps) {
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl+C gives 'C' - 'A' + 1 = 3.
    if (ctrl) return vk - 'A' + 1;
    // Shift and Caps Lock cancel each other: with both on, the letter is lower case.
    return (shift != caps) ? vk : vk - 'A' + 'a';
  }
  if (ctrl) {
    if (vk == VK_RETURN) return '\n';
    if (vk == VK_BACK) return 0x7F;
    if (vk == VK_OEM_4) return 0x1B;
    if (vk == VK_OEM_5) return 0x1C;
    if (vk == VK_OEM_6) return 0x1D;
    if (vk == VK_SPACE) return ' ';
    // Ctrl with any other key types nothing, so digits and punctuation never reach the tables
    // below.
    return 0;
  }
  if (vk >= '0' && vk <= '9') return shift ? kShiftedDigits[vk - '0'] : vk;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return '0' + (vk - VK_NUMPAD0);
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_ESCAPE: return 27;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
  }
  for (const OemKey& k : kOem)
    if (k.vk == vk) return shift ? k.shifted : k.plain;
  return 0;
}

}  // namespace

// Answers TRUE for key messages even when they type no character, as for releases, arrow keys or
// Ctrl+Alt; FALSE means that the message is null or no key message.
BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  const UINT m = msg->message;
  if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_KEYUP && m != WM_SYSKEYUP) return FALSE;
  if (m == WM_KEYUP || m == WM_SYSKEYUP) return TRUE;
  int vk = static_cast<int>(msg->wParam & 0xFF);
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
  if (ctrl && alt) return TRUE;  // no AltGr characters on the US layout
  int ch = CharOfKey(vk, shift, ctrl, caps);
  if (!ch) return TRUE;
  // The copy keeps the window, lParam, time and position of the key press; only the id and wParam
  // change.
  MSG c = *msg;
  c.message = m == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  c.wParam = static_cast<WPARAM>(static_cast<unsigned char>(ch));
  PostInputFront(c);
  return TRUE;
}

// The low byte is the virtual key and 0x100 means that Shift is needed: 'a' gives 0x41, 'A' 0x141
// and '!' 0x131. A character that no key types gives -1.
SHORT VkKeyScan(CHAR ch) {
  const unsigned char c = static_cast<unsigned char>(ch);
  if (c >= 'a' && c <= 'z') return static_cast<SHORT>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<SHORT>(0x100 | c);
  if (c >= '0' && c <= '9') return static_cast<SHORT>(c);
  // Stops at ten, so the string's closing NUL is never matched.
  for (int d = 0; d < 10; ++d)
    if (kShiftedDigits[d] == ch) return static_cast<SHORT>(0x100 | ('0' + d));
  switch (c) {
    case ' ': return VK_SPACE;
    case '\r': case '\n': return VK_RETURN;
    case '\t': return VK_TAB;
    case 8: return VK_BACK;
    case 27: return VK_ESCAPE;
  }
  for (const OemKey& k : kOem) {
    if (k.plain == ch) return static_cast<SHORT>(k.vk);
    if (k.shifted == ch) return static_cast<SHORT>(0x100 | k.vk);
  }
  return -1;
}

// Each key and each scan code occurs once in the table, so types 0 and 1 reverse each other. Codes
// without an entry and unknown map types answer 0.
UINT MapVirtualKey(UINT code, UINT map_type) {
  // Set-1 scan codes of the US keyboard for the keys that have one.
  static const struct {
    UINT vk, scan;
  } kScan[] = {
      {VK_ESCAPE, 0x01}, {'1', 0x02}, {'2', 0x03}, {'3', 0x04}, {'4', 0x05}, {'5', 0x06}, {'6', 0x07},
      {'7', 0x08}, {'8', 0x09}, {'9', 0x0A}, {'0', 0x0B}, {VK_OEM_MINUS, 0x0C}, {VK_OEM_PLUS, 0x0D},
      {VK_BACK, 0x0E}, {VK_TAB, 0x0F}, {'Q', 0x10}, {'W', 0x11}, {'E', 0x12}, {'R', 0x13}, {'T', 0x14},
      {'Y', 0x15}, {'U', 0x16}, {'I', 0x17}, {'O', 0x18}, {'P', 0x19}, {VK_OEM_4, 0x1A}, {VK_OEM_6, 0x1B},
      {VK_RETURN, 0x1C}, {VK_CONTROL, 0x1D}, {'A', 0x1E}, {'S', 0x1F}, {'D', 0x20}, {'F', 0x21},
      {'G', 0x22}, {'H', 0x23}, {'J', 0x24}, {'K', 0x25}, {'L', 0x26}, {VK_OEM_1, 0x27}, {VK_OEM_7, 0x28},
      {VK_OEM_3, 0x29}, {VK_SHIFT, 0x2A}, {VK_OEM_5, 0x2B}, {'Z', 0x2C}, {'X', 0x2D}, {'C', 0x2E},
      {'V', 0x2F}, {'B', 0x30}, {'N', 0x31}, {'M', 0x32}, {VK_OEM_COMMA, 0x33}, {VK_OEM_PERIOD, 0x34},
      {VK_OEM_2, 0x35}, {VK_MULTIPLY, 0x37}, {VK_MENU, 0x38}, {VK_SPACE, 0x39}, {VK_CAPITAL, 0x3A},
      {VK_F1, 0x3B}, {VK_F2, 0x3C}, {VK_F3, 0x3D}, {VK_F4, 0x3E}, {VK_F5, 0x3F}, {VK_F6, 0x40},
      {VK_F7, 0x41}, {VK_F8, 0x42}, {VK_F9, 0x43}, {VK_F10, 0x44}, {VK_NUMLOCK, 0x45}, {VK_SCROLL, 0x46},
      {VK_HOME, 0x47}, {VK_UP, 0x48}, {VK_PRIOR, 0x49}, {VK_SUBTRACT, 0x4A}, {VK_LEFT, 0x4B},
      {VK_RIGHT, 0x4D}, {VK_ADD, 0x4E}, {VK_END, 0x4F}, {VK_DOWN, 0x50}, {VK_NEXT, 0x51},
      {VK_INSERT, 0x52}, {VK_DELETE, 0x53}, {VK_F11, 0x57}, {VK_F12, 0x58},
  };
  switch (map_type) {
    case 0:  // virtual key to scan code
      for (const auto& k : kScan)
        if (k.vk == code) return k.scan;
      return 0;
    case 1:  // scan code to virtual key
      for (const auto& k : kScan)
        if (k.scan == code) return k.vk;
      return 0;
    case 2: {  // virtual key to character
      int ch = CharOfKey(static_cast<int>(code), false, false, false);
      // CharOfKey without Shift gives 'a' for the A key; this type answers the capital, which
      // equals the key code.
      if (code >= 'A' && code <= 'Z') ch = static_cast<int>(code);
      return static_cast<UINT>(ch);
    }
  }
  return 0;
}
