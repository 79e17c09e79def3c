// Window positions: SetWindowPos and everything built on it (MoveWindow, ShowWindow, minimise,
// maximise, restore, z-order), and the repainting of whatever a change uncovers.
#include <algorithm>

#include "platform/user/deps.h"
#include "platform/user/internal.h"

namespace plat::user {

namespace {

// A WM_SIZE owed to the next window positioning whatever the size.
struct WinPosState {
  // One flag serves all windows, not one per window: whichever SetWindowPos call with a valid
  // handle runs next takes it. It must therefore be raised directly before the call it is meant
  // for.
  bool force_size = false;
};

WinPosState& Pos() {
  static auto& state = *new WinPosState();  // never destroyed: see platform/layer.h
  return state;
}

RECT ScreenRect() { return RECT{0, 0, ScreenW(), ScreenH()}; }

// Takes the window out of its siblings first, so that the places worked out below are counted
// without it. The list runs topmost first and, for top-level windows, starts with a band of
// WS_EX_TOPMOST ones. The window must have a parent, so the desktop cannot be passed.
void MoveInZOrder(Window* w, HWND insert_after) {
  auto& sib = w->parent->children;
  sib.erase(std::remove(sib.begin(), sib.end(), w), sib.end());
  const bool top_level = IsTopLevel(w);
  // The topmost bit has to change before the insertion point is sought, because both band helpers
  // read it to decide which band the window belongs to.
  if (top_level && insert_after == HWND_TOPMOST) w->ex_style |= WS_EX_TOPMOST;
  if (top_level && insert_after == HWND_NOTOPMOST) w->ex_style &= ~static_cast<DWORD>(WS_EX_TOPMOST);
  // The first place the window may take. With siblings T1, T2, A, where both T windows are
  // topmost, an ordinary window raised to the top goes in at index 2, giving T1, T2, w, A. Child
  // windows have no bands and start at index 0.
  auto band_start = [&]() {
    auto it = sib.begin();
    if (top_level && !(w->ex_style & WS_EX_TOPMOST))
      while (it != sib.end() && ((*it)->ex_style & WS_EX_TOPMOST)) ++it;
    return it;
  };
  // The place just past the last one the window may take. A topmost window sent to the bottom
  // stops at the end of the topmost band and keeps its bit; the others go to the end of the list.
  auto band_end = [&]() {
    auto it = band_start();
    if (top_level && (w->ex_style & WS_EX_TOPMOST)) {
      it = sib.begin();
      while (it != sib.end() && ((*it)->ex_style & WS_EX_TOPMOST)) ++it;
      return it;
    }
    return sib.end();
  };
  if (insert_after == HWND_TOP || insert_after == HWND_TOPMOST || insert_after == HWND_NOTOPMOST) {
    sib.insert(band_start(), w);
  } else if (insert_after == HWND_BOTTOM) {
    sib.insert(band_end(), w);
  } else {
    // The window goes directly below the one named. A handle that is not live, or is not a
    // sibling, falls back to the top of the window's own band.
    Window* a = FromHandle(insert_after);
    auto it = a ? std::find(sib.begin(), sib.end(), a) : sib.end();
    if (it == sib.end()) sib.insert(band_start(), w);
    else sib.insert(it + 1, w);
  }
  if (!top_level) return;
  // Owned windows stay above their owners: lift each one found below its owner to just above it.
  for (bool changed = true; changed;) {
    // Each pass makes at most one move and then starts again, since a move shifts the indices. The
    // owner links must not form a loop, because no order could then satisfy them all.
    changed = false;
    for (size_t i = 0; i < sib.size() && !changed; ++i) {
      Window* o = sib[i]->owner;
      if (!o) continue;
      auto owner_it = std::find(sib.begin(), sib.end(), o);
      // A larger index is lower on the screen, so an owner found after its owned window is already
      // right. With O, X, D and D owned by O, D is at 2 and O at 0: D is taken out and put in at
      // 0, giving D, O, X.
      if (owner_it == sib.end() || owner_it - sib.begin() > static_cast<long>(i)) continue;
      Window* owned = sib[i];
      sib.erase(sib.begin() + static_cast<long>(i));
      // The erase invalidated the earlier iterator, so the owner is looked up again.
      owner_it = std::find(sib.begin(), sib.end(), o);
      sib.insert(owner_it, owned);
      changed = true;
    }
  }
}

// A slot counts as taken only when another minimised top-level window has exactly that left edge.
// With 160-pixel slots on a 640-pixel screen the candidates are 0, 160, 320 and 480. The max keeps
// slot 0 a candidate on a screen narrower than one slot.
int MinimizedSlotX(Window* w) {
  // Minimised windows line up along the bottom of the screen, left to right.
  const int cw = GetSystemMetrics(SM_CXMINIMIZED);
  for (int x = 0; x + cw <= std::max(ScreenW(), cw); x += cw) {
    bool used = false;
    for (Window* t : Desktop()->children)
      if (t != w && (t->style & WS_MINIMIZE) && t->window.left == x) used = true;
    if (!used) return x;
  }
  // With the row full, further windows share the first slot.
  return 0;
}

}  // namespace

void ResetWindowPositions() { Pos() = WinPosState{}; }

// Lasts for one positioning only: SetWindowPos clears it on entry, and ResetWindowPositions drops
// one still owed.
void ForceSizeMessage() { Pos().force_size = true; }

// Answers, in screen coordinates, the part of the window that shows its own pixels: its whole
// rectangle with the frame, cut to the screen and to the client area of each ancestor, less
// whatever lies above it. A window at 0..100 with a sibling over its right half keeps 0..50. A
// window not shown on screen has an empty area.
Region ExposedArea(const Window* w) {
  if (!IsShownOnScreen(w)) return Region{};
  if (!w->parent) {
    Region r(ScreenRect());
    for (Window* t : w->children)
      if (t->style & WS_VISIBLE) r.Subtract(WindowRectOnScreen(t));
    return r;
  }
  Region r(WindowRectOnScreen(w));
  r.Intersect(ScreenRect());
  // Stops short of the desktop, whose area is already covered by the screen rectangle.
  for (const Window* a = w->parent; a && a->parent; a = a->parent) r.Intersect(ClientRectOnScreen(a));
  // Siblings of an ancestor can cover the window as well, so the walk repeats at each level up.
  // Within a level only the windows listed before x are above it, hence the break.
  for (const Window* x = w; x->parent && !r.Empty(); x = x->parent) {
    for (Window* s : x->parent->children) {
      if (s == x) break;
      if (s->style & WS_VISIBLE) r.Subtract(WindowRectOnScreen(s));
    }
  }
  for (Window* c : w->children)
    if (c->style & WS_VISIBLE) r.Subtract(WindowRectOnScreen(c));
  return r;
}

// Must be taken before any rectangle, style or z-order changes, since InvalidateNewlyExposed
// compares the new state with it.
Exposure TakeExposure() {
  Exposure e;
  for (Window* w : AllWindows())
    if (IsShownOnScreen(w)) e[w] = ExposedArea(w);
  return e;
}

void InvalidateNewlyExposed(const Exposure& before) {
  for (Window* w : AllWindows()) {
    if (!IsShownOnScreen(w)) continue;
    Region gained = ExposedArea(w);
    auto it = before.find(w);
    // A window missing from the snapshot was not shown then, so all it shows now counts as gained.
    // If a window moves right from 0..100 to 50..150, the window behind it gains the strip 0..50.
    if (it != before.end()) gained.Subtract(it->second);
    if (!gained.Empty()) InvalidateScreenArea(w, gained, false);
  }
}

// Fills in the defaults and then lets the window procedure change them through WM_GETMINMAXINFO,
// so callers must use what is in mmi afterwards.
void GetMinMaxInfo(Window* w, MINMAXINFO* mmi) {
  // Only the frame width is read from this layout, so the size passed is arbitrary.
  NcLayout nc = ComputeNcLayout(w, 1000, 1000);
  int fx = nc.frame;
  RECT area = (w->style & WS_CHILD) ? RECT{0, 0, w->parent->client.right - w->parent->client.left,
                                          w->parent->client.bottom - w->parent->client.top}
                                    : ScreenRect();
  // A maximised window puts its frame just outside the screen (or the parent's client area).
  int border = fx;
  mmi->ptReserved = POINT{w->window.right - w->window.left, w->window.bottom - w->window.top};
  // With a frame of 4 on an 800 by 600 screen this gives a size of 808 by 608 at -4, -4, which
  // brings the inside of the frame level with the screen edges.
  mmi->ptMaxSize = POINT{area.right - area.left + 2 * border, area.bottom - area.top + 2 * border};
  mmi->ptMaxPosition = POINT{area.left - border, area.top - border};
  mmi->ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  mmi->ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  Send(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(mmi));
}

void SetMinimizedPos(Window* w) {
  w->min_pos = POINT{MinimizedSlotX(w), ScreenH() - GetSystemMetrics(SM_CYMINIMIZED)};
}

// Changes the minimised/maximised state and answers the rectangle the window takes for it.
void MinMaximize(Window* w, int cmd, RECT* out) {
  // Both states are read before the switch changes the style, because the branches depend on what
  // the window was on entry.
  const bool was_min = (w->style & WS_MINIMIZE) != 0;
  const bool was_max = (w->style & WS_MAXIMIZE) != 0;
  // Saved only when leaving the plain state. Minimising a maximised window must not replace the
  // restored rectangle with the maximised one.
  if (!was_min && !was_max) w->normal = w->window;
  switch (cmd) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE: {
      w->style |= WS_MINIMIZE;
      SetMinimizedPos(w);
      int cw = GetSystemMetrics(SM_CXMINIMIZED), ch = GetSystemMetrics(SM_CYMINIMIZED);
      *out = RECT{w->min_pos.x, w->min_pos.y, w->min_pos.x + cw, w->min_pos.y + ch};
      // A maximised window keeps WS_MAXIMIZE while minimised, so that restoring maximises it.
      if (!was_max) w->style &= ~static_cast<DWORD>(WS_MAXIMIZE);
      return;
    }
    case SW_MAXIMIZE: {
      MINMAXINFO mmi{};
      // The window procedure may have altered the size and position, so the rectangle below is
      // built from the answer and not from the screen.
      GetMinMaxInfo(w, &mmi);
      w->style &= ~static_cast<DWORD>(WS_MINIMIZE);
      w->style |= WS_MAXIMIZE;
      *out = RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                  mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
      return;
    }
    default: {  // restore
      // Restoring undoes one state at a time: a window minimised while maximised comes back
      // maximised, and a second restore brings back the normal rectangle.
      if (was_min && was_max) {
        // Back to maximised; the restored rectangle stays the one from before.
        w->style &= ~static_cast<DWORD>(WS_MINIMIZE);
        MINMAXINFO mmi{};
        GetMinMaxInfo(w, &mmi);
        *out = RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                    mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
        return;
      }
      w->style &= ~static_cast<DWORD>(WS_MINIMIZE | WS_MAXIMIZE);
      *out = w->normal;
      return;
    }
  }
}

}  // namespace plat::user

using namespace plat::user;

// Settles the request in a WINDOWPOS, lets the window amend it, works out the client area, stores
// the result, then repaints, activates and reports. Messages sent on the way can destroy the
// window, so the handle is looked up again after them before w is used, and the call answers FALSE
// if it is gone.
BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
  Window* w = FromHandle(hwnd);
  if (!w || w == Desktop()) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Taken and cleared before any message goes out, so that a nested SetWindowPos from a handler
  // cannot use up the flag meant for this call.
  const bool force_size = Pos().force_size;
  Pos().force_size = false;
  const RECT old_win = w->window;
  const RECT old_client = w->client;
  const bool was_visible = (w->style & WS_VISIBLE) != 0;

  WINDOWPOS wp{hwnd, insert_after, x, y, cx, cy, flags};
  // The caller's coordinates mean nothing with this flag. The current ones are filled in so that
  // the handler sees the real position and the comparison below finds no move.
  if (flags & SWP_NOMOVE) {
    wp.x = old_win.left;
    wp.y = old_win.top;
  }
  if (flags & SWP_NOSIZE) {
    wp.cx = old_win.right - old_win.left;
    wp.cy = old_win.bottom - old_win.top;
  }
  // Showing a visible window or hiding a hidden one is dropped here, so a flag that remains stands
  // for a real change unless the handler alters it.
  if (was_visible) wp.flags &= ~static_cast<UINT>(SWP_SHOWWINDOW);
  else wp.flags &= ~static_cast<UINT>(SWP_HIDEWINDOW);
  if (!(wp.flags & SWP_NOZORDER) && insert_after == hwnd) wp.flags |= SWP_NOZORDER;

  if (!(wp.flags & SWP_NOSENDCHANGING)) {
    // The handler may rewrite any field of wp. From here on the code reads wp and not the
    // arguments.
    Send(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!FromHandle(hwnd)) return FALSE;
  }
  wp.cx = std::max(wp.cx, 0);
  wp.cy = std::max(wp.cy, 0);
  const RECT new_win{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
  const bool moved = new_win.left != old_win.left || new_win.top != old_win.top;
  const bool sized = (new_win.right - new_win.left) != (old_win.right - old_win.left) ||
                     (new_win.bottom - new_win.top) != (old_win.bottom - old_win.top);
  if (!moved) wp.flags |= SWP_NOMOVE;
  if (!sized) wp.flags |= SWP_NOSIZE;

  // Both answers are needed from the old state, before the style and rectangles are changed.
  // Without a shown parent, or with SWP_NOREDRAW, no snapshot is made and nothing is invalidated
  // below.
  const bool on_screen_before = IsShownOnScreen(w);
  const bool parent_shown = IsShownOnScreen(w->parent);
  Exposure before;
  if (parent_shown && !(wp.flags & SWP_NOREDRAW)) before = TakeExposure();

  RECT new_client;
  if (sized || (wp.flags & SWP_FRAMECHANGED) || force_size) {
    NCCALCSIZE_PARAMS p{};
    // The first rectangle goes in as the new window rectangle and comes back as the new client
    // rectangle, both in the parent's coordinates.
    p.rgrc[0] = new_win;
    p.rgrc[1] = old_win;
    p.rgrc[2] = old_client;
    p.lppos = &wp;
    // Stored before the message so that a handler asking for the window's rectangle already gets
    // the new one.
    w->window = new_win;
    Send(w, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
    if (!FromHandle(hwnd)) return FALSE;
    new_client = p.rgrc[0];
  } else {
    // A pure move carries the client area along: if the window's left edge goes from 10 to 30, a
    // client edge at 14 goes to 34.
    new_client = old_client;
    OffsetRect(&new_client, new_win.left - old_win.left, new_win.top - old_win.top);
  }
  w->window = new_win;
  w->client = new_client;
  if (!(wp.flags & SWP_NOZORDER)) MoveInZOrder(w, wp.hwndInsertAfter);
  if (wp.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
  if (wp.flags & SWP_HIDEWINDOW) w->style &= ~static_cast<DWORD>(WS_VISIBLE);
  const bool on_screen_after = IsShownOnScreen(w);

  if (parent_shown && !(wp.flags & SWP_NOREDRAW)) {
    // This covers what other windows gained by the change. The window's own repainting is decided
    // separately below.
    InvalidateNewlyExposed(before);
    // The window's own pixels are not carried along when it moves or grows, so it paints again.
    // A new frame alone (a menu bar drawn again) repaints the frame; the client area is kept
    // when it keeps its place and size in the window, as it is on Windows.
    const bool client_kept = new_client.left - new_win.left == old_client.left - old_win.left &&
                             new_client.top - new_win.top == old_client.top - old_win.top &&
                             new_client.right - new_client.left == old_client.right - old_client.left &&
                             new_client.bottom - new_client.top == old_client.bottom - old_client.top;
    if (on_screen_after && (moved || sized || !on_screen_before || force_size ||
                            ((wp.flags & SWP_FRAMECHANGED) && !client_kept)))
      RedrawTree(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    else if (on_screen_after && (wp.flags & SWP_FRAMECHANGED))
      w->frame_dirty = true;
  }
  // Stands outside the redraw condition, so it also runs for SWP_NOREDRAW and under a hidden
  // parent.
  RefreshWindowDCs();

  if (on_screen_before && !on_screen_after) OnWindowHidden(w);
  if (!FromHandle(hwnd)) return FALSE;
  // Activation follows only when the window has just appeared or a z-order change was asked for. A
  // plain move of a visible window with SWP_NOZORDER leaves the active window alone.
  if (on_screen_after && IsTopLevel(w) && !(wp.flags & SWP_NOACTIVATE) &&
      (!on_screen_before || !(wp.flags & SWP_NOZORDER)))
    ActivateShown(w);
  if (!FromHandle(hwnd)) return FALSE;

  if (new_client.left == old_client.left && new_client.top == old_client.top) wp.flags |= kSwpNoClientMove;
  // The no-size flag is withheld when a size message is owed, so the window is told of its size
  // although the numbers are the same.
  if (!force_size && (new_client.right - new_client.left) == (old_client.right - old_client.left) &&
      (new_client.bottom - new_client.top) == (old_client.bottom - old_client.top))
    wp.flags |= kSwpNoClientSize;
  // Read back from the window, since handlers run during activation may have moved it again.
  wp.x = w->window.left;
  wp.y = w->window.top;
  wp.cx = w->window.right - w->window.left;
  wp.cy = w->window.bottom - w->window.top;
  Send(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// SWP_NOACTIVATE is not given, so a top-level window shown on screen is activated as well as
// raised.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// Answers whether the window was visible before the call, not whether the call succeeded. The
// command is reduced to show or hide, activate or not, and a state change, and SetWindowPos then
// carries out all three.
BOOL ShowWindow(HWND hwnd, int cmd) {
  Window* w = FromHandle(hwnd);
  if (!w || w == Desktop()) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const bool was_visible = (w->style & WS_VISIBLE) != 0;
  const bool child = (w->style & WS_CHILD) != 0;
  UINT flags = SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE;
  bool show = true;
  bool activate = !child;
  int minmax = 0;  // SW_MINIMIZE, SW_MAXIMIZE or SW_RESTORE when the state changes
  switch (cmd) {
    case SW_HIDE:
      if (!was_visible) return FALSE;
      show = false;
      activate = false;
      flags |= SWP_NOACTIVATE;
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
      activate = false;
      [[fallthrough]];
    case SW_SHOWMINIMIZED:
      if (!(w->style & WS_MINIMIZE)) minmax = SW_MINIMIZE;
      break;
    case SW_SHOWMAXIMIZED:
      // A minimised window can still carry WS_MAXIMIZE, so that bit alone does not mean it is
      // maximised now.
      if (!(w->style & WS_MAXIMIZE) || (w->style & WS_MINIMIZE)) minmax = SW_MAXIMIZE;
      break;
    case SW_SHOWNA:
      activate = false;
      break;
    case SW_SHOWNOACTIVATE:
      activate = false;
      [[fallthrough]];
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) minmax = SW_RESTORE;
      break;
    case SW_SHOW:
      break;
    default:
      SetError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  if (show != was_visible) {
    // Sent only when visibility really changes, and before the style bit does, so the handler
    // still sees the old state.
    Send(w, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!FromHandle(hwnd)) return was_visible;
  }
  if (show && !was_visible) flags |= SWP_SHOWWINDOW;
  if (!show) flags |= SWP_HIDEWINDOW;
  // A window to be activated is also raised: clearing SWP_NOZORDER lets the HWND_TOP below take
  // effect. Child windows are never activated here and keep their place.
  if (!activate) flags |= SWP_NOACTIVATE;
  else flags &= ~static_cast<UINT>(SWP_NOZORDER);
  RECT r = w->window;
  // MinMaximize only sets the style bits and answers a rectangle; SetWindowPos then applies it.
  // The frame flag has the client area worked out again under the new style, even if the size
  // happens to stay the same.
  if (minmax) {
    if (minmax == SW_RESTORE && (w->style & WS_MINIMIZE) && !(w->style & WS_MAXIMIZE)) {
      MinMaximize(w, SW_RESTORE, &r);
    } else {
      MinMaximize(w, minmax, &r);
    }
    flags &= ~static_cast<UINT>(SWP_NOMOVE | SWP_NOSIZE);
    flags |= SWP_FRAMECHANGED;
    ForceSizeMessage();
  }
  if (show || was_visible)
    SetWindowPos(hwnd, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, flags);
  if (!FromHandle(hwnd)) return was_visible;
  // A minimised window gives up the activation and the focus to the next window.
  if (minmax == SW_MINIMIZE && IsTopLevel(w)) OnWindowHidden(w);
  return was_visible;
}

BOOL IsIconic(HWND hwnd) {
  Window* w = FromHandle(hwnd);
  return w && (w->style & WS_MINIMIZE);
}

// A window minimised from the maximised state carries both bits and counts as iconic, not zoomed.
BOOL IsZoomed(HWND hwnd) {
  Window* w = FromHandle(hwnd);
  return w && (w->style & WS_MAXIMIZE) && !(w->style & WS_MINIMIZE);
}

BOOL OpenIcon(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  ShowWindow(hwnd, SW_RESTORE);
  return TRUE;
}

// Minimises the window and does not destroy it, as the Windows call of this name does.
BOOL CloseWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  ShowWindow(hwnd, SW_MINIMIZE);
  return TRUE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* out) {
  Window* w = FromHandleWithOut(hwnd, out);
  if (!w) return FALSE;
  out->length = sizeof(*out);
  out->flags = 0;
  // Being hidden takes precedence, then minimised, then maximised. A hidden minimised window
  // therefore reports SW_HIDE.
  out->showCmd = !(w->style & WS_VISIBLE) ? SW_HIDE
                 : (w->style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                 : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                            : SW_SHOWNORMAL;
  out->ptMinPosition = w->min_pos;
  out->ptMaxPosition = POINT{-1, -1};
  out->rcNormalPosition = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normal : w->window;
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
  Window* w = FromHandleWithOut(hwnd, placement);
  if (!w) return FALSE;
  // For a minimised or maximised window this only sets where a later restore puts it. A plain
  // window is moved at once, before ShowWindow, so that maximising it there records the new
  // rectangle as the one to restore.
  w->normal = placement->rcNormalPosition;
  if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
    const RECT& r = placement->rcNormalPosition;
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(hwnd, static_cast<int>(placement->showCmd));
  return TRUE;
}

// Answers whether the window was disabled before, so FALSE is also the normal result for an
// enabled window.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = FromHandle(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable && was_disabled) {
    w->style &= ~static_cast<DWORD>(WS_DISABLED);
    Send(w, WM_ENABLE, TRUE, 0);
  } else if (!enable && !was_disabled) {
    // Sent while the window still counts as enabled; the bit is set afterwards, once the window is
    // known to have survived the message.
    Send(w, WM_ENABLE, FALSE, 0);
    if (!FromHandle(hwnd)) return was_disabled;
    w->style |= WS_DISABLED;
    // A disabled window must not keep the keyboard or the mouse, and neither may anything inside
    // it, so descendants holding the focus or capture lose it too.
    Window* f = FocusWindow();
    if (f && (f == w || IsDescendant(w, f))) SetFocus(nullptr);
    Window* c = CaptureWindow();
    if (c && (c == w || IsDescendant(w, c))) ReleaseCapture();
  }
  return was_disabled;
}
