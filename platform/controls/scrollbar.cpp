// Scroll bars: a bar's range and thumb, its layout and drawing, the press that tracks it, the
// SCROLLBAR class, the bars of WS_VSCROLL / WS_HSCROLL windows, and the SetScroll* calls.
#include "platform/controls/scrollbar.h"

#include <algorithm>
#include <array>
#include <map>

#include "platform/controls/common.h"
#include "platform/user/window.h"

namespace plat::controls {
namespace {

// Window bars and SCROLLBAR controls both keep their values in a ScrollBarInfo, so one set of
// functions clamps, lays out, draws and tracks them; they differ in where the record lives, a map
// by window handle or the control's own state, and in how the bar's rectangle is found. A press
// enters TrackBar, which runs its own message loop and reports to the target window by WM_VSCROLL
// or WM_HSCROLL. It does not move the stored position: the receiver does that through the
// SetScroll calls, which clamp the value and may redraw, show or hide the bar.
constexpr int kMinThumb = 8;
constexpr UINT kFirstDelay = 400;  // ms before a held arrow starts repeating
// The timer's period in ms after its first tick.
constexpr UINT kRepeat = 50;

// The bars of windows with WS_VSCROLL / WS_HSCROLL: [0] horizontal, [1] vertical.
std::map<HWND, std::array<ScrollBarInfo, 2>>& WindowBars() {
  // Map nodes do not move, so a pointer to a window's bar holds until ForgetWindowScrollBars
  // erases the entry.
  static auto& bars = *new std::map<HWND, std::array<ScrollBarInfo, 2>>();  // never destroyed: see platform/layer.h
  return bars;
}

struct ScrollCtlState : ControlState {
  ScrollBarInfo bar{0, 0};
  bool vertical = false;
};

}  // namespace

// The last position is the one whose page ends at max: range 0..100 with page 11 stops at 90, and
// with page 0 or 1 at 100.
int ClampPos(const ScrollBarInfo& bar, int pos) {
  int hi = bar.max - std::max<int>(static_cast<int>(bar.page) - 1, 0);
  // A range narrowed without a new page can leave the page longer than the range. Without this
  // line std::clamp would get bounds in the wrong order, which is undefined.
  if (hi < bar.min) hi = bar.min;
  return std::clamp(pos, bar.min, hi);
}

// The order matters: the page is capped by the new range, and the position is clamped against
// both. The clamp also runs when SIF_POS is not set, since a new range or page can push the old
// position out.
int ApplyScrollInfo(ScrollBarInfo* bar, const SCROLLINFO& si) {
  if (si.fMask & SIF_RANGE) {
    bar->min = si.nMin;
    bar->max = si.nMax < si.nMin ? si.nMin : si.nMax;
  }
  if (si.fMask & SIF_PAGE) {
    UINT range = static_cast<UINT>(bar->max - bar->min + 1);
    bar->page = std::min(si.nPage, range);
  }
  if (si.fMask & SIF_POS) bar->pos = si.nPos;
  bar->pos = ClampPos(*bar, bar->pos);
  return bar->pos;
}

void FillScrollInfo(const ScrollBarInfo& bar, SCROLLINFO* si) {
  if (si->fMask & SIF_RANGE) {
    si->nMin = bar.min;
    si->nMax = bar.max;
  }
  if (si->fMask & SIF_PAGE) si->nPage = bar.page;
  if (si->fMask & SIF_POS) si->nPos = bar.pos;
  // During a drag the thumb's position is kept apart from pos, which stays put until the owner
  // sets it.
  if (si->fMask & SIF_TRACKPOS) si->nTrackPos = bar.tracking_thumb ? bar.track_pos : bar.pos;
}

// Works in whatever coordinates r uses. Example: a vertical bar 16 wide and 100 long, range 0..99,
// page 25, pos 30. The arrows take 16 each and leave a track of 68; the thumb is 68 * 25 / 100 =
// 17; there are 75 steps, so the offset is 51 * 30 / 75 = 20 and the thumb spans 36 to 53.
BarLayout LayoutBar(const ScrollBarInfo& bar, const RECT& r, bool vertical) {
  BarLayout l;
  int length = vertical ? r.bottom - r.top : r.right - r.left;
  int breadth = vertical ? r.right - r.left : r.bottom - r.top;
  // In a bar too short for two square arrows, each gets half the length and the track shrinks to
  // nothing.
  int arrow = std::min(breadth, length / 2);
  auto span = [&](int a, int b) {
    return vertical ? RECT{r.left, r.top + a, r.right, r.top + b} : RECT{r.left + a, r.top, r.left + b, r.bottom};
  };
  l.first_arrow = span(0, arrow);
  l.second_arrow = span(length - arrow, length);
  l.track = span(arrow, length - arrow);
  int track = length - 2 * arrow;
  int range = bar.max - bar.min + 1;
  // A page that covers the whole range leaves nothing to scroll, so the bar has no thumb.
  bool usable = bar.disabled != ESB_DISABLE_BOTH && range > 1 && static_cast<int>(bar.page) < range;
  if (!usable || track < kMinThumb) return l;
  // Without a page the thumb is as long as the bar is broad, if the track allows it.
  int thumb = bar.page ? std::max(kMinThumb, track * static_cast<int>(bar.page) / range) : std::min(breadth, track);
  if (thumb > track) return l;
  int positions = range - std::max<int>(static_cast<int>(bar.page) - 1, 0) - 1;
  int pos = (bar.tracking_thumb ? bar.track_pos : bar.pos) - bar.min;
  int offset = positions > 0 ? (track - thumb) * std::clamp(pos, 0, positions) / positions : 0;
  l.thumb = span(arrow + offset, arrow + offset + thumb);
  l.has_thumb = true;
  return l;
}

namespace {

void DrawArrow(HDC dc, const RECT& r, bool vertical, bool first, bool enabled) {
  FillSys(dc, r, COLOR_BTNFACE);
  DrawRaised(dc, r);
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  COLORREF c = Sys(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  // A small triangle pointing away from the track.
  for (int i = 0; i < 4; ++i) {
    int half = i;
    // Line i is 2i + 1 pixels across. The first arrow has its tip at -2 and its base at 1; the
    // second has its tip at 1 and its base at -2.
    int along = first ? -2 + i : 1 - i;
    RECT line = vertical ? RECT{cx - half, cy + along, cx + half + 1, cy + along + 1}
                         : RECT{cx + along, cy - half, cx + along + 1, cy + half + 1};
    Fill(dc, line, c);
  }
}

}  // namespace

void DrawBar(HDC dc, const ScrollBarInfo& bar, const RECT& r, bool vertical, bool enabled) {
  BarLayout l = LayoutBar(bar, r, vertical);
  bool all_off = !enabled || bar.disabled == ESB_DISABLE_BOTH;
  // Each arrow can be grey on its own, while a disabled window or ESB_DISABLE_BOTH greys both and
  // also hides the thumb.
  DrawArrow(dc, l.first_arrow, vertical, true, !all_off && !(bar.disabled & ESB_DISABLE_LTUP));
  DrawArrow(dc, l.second_arrow, vertical, false, !all_off && !(bar.disabled & ESB_DISABLE_RTDN));
  FillSys(dc, l.track, COLOR_SCROLLBAR);
  if (l.has_thumb && !all_off) {
    FillSys(dc, l.thumb, COLOR_BTNFACE);
    DrawRaised(dc, l.thumb);
  }
}

namespace {

enum class Part { None, FirstArrow, FirstPage, Thumb, SecondPage, SecondArrow };

Part HitPart(const BarLayout& l, POINT pt, bool vertical) {
  if (PtInRect(&l.first_arrow, pt)) return Part::FirstArrow;
  if (PtInRect(&l.second_arrow, pt)) return Part::SecondArrow;
  if (l.has_thumb && PtInRect(&l.thumb, pt)) return Part::Thumb;
  if (!PtInRect(&l.track, pt)) return Part::None;
  // With no thumb there is no page before or after it, so a press on the bare track does nothing.
  if (!l.has_thumb) return Part::None;
  int at = vertical ? pt.y : pt.x;
  int thumb_start = vertical ? l.thumb.top : l.thumb.left;
  return at < thumb_start ? Part::FirstPage : Part::SecondPage;
}

// The up and down codes have the same values as the left and right ones, so they serve horizontal
// bars too. The thumb has no code here; TrackBar sends its messages itself.
int CodeOf(Part p) {
  switch (p) {
    case Part::FirstArrow: return SB_LINEUP;
    case Part::SecondArrow: return SB_LINEDOWN;
    case Part::FirstPage: return SB_PAGEUP;
    case Part::SecondPage: return SB_PAGEDOWN;
    default: return -1;
  }
}

}  // namespace

// Returns only when the press is over. The messages it sends and dispatches can run any handler,
// even one that destroys the window, so the bar is looked up again through bar_of instead of
// keeping the first pointer. press and the rectangle from rect_of must share one coordinate
// system: client for a control, window-relative for a window's bar.
void TrackBar(HWND capture_window, HWND target, HWND ctl, bool vertical, POINT press, ScrollBarInfo* (*bar_of)(HWND),
              HWND bar_owner, RECT (*rect_of)(HWND, bool)) {
  ScrollBarInfo* bar = bar_of(bar_owner);
  if (bar == nullptr) return;
  RECT r = rect_of(bar_owner, vertical);
  BarLayout l = LayoutBar(*bar, r, vertical);
  Part part = HitPart(l, press, vertical);
  if (part == Part::None) return;
  UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
  auto send = [&](int code, int pos) {
    // The position has only 16 bits here, so 70000 arrives as 4464. During a drag GetScrollInfo
    // with SIF_TRACKPOS gives the full value.
    SendMessage(target, msg, MAKEWPARAM(code, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(ctl));
  };
  int grab = 0;  // where on the thumb the press landed
  if (part == Part::Thumb) {
    // Keeping this distance stops the thumb from jumping its edge to the mouse on the first move.
    grab = vertical ? press.y - l.thumb.top : press.x - l.thumb.left;
    bar->tracking_thumb = true;
    bar->track_pos = bar->pos;
  } else {
    // The first step goes out at once; the timer adds the later ones.
    send(CodeOf(part), 0);
  }
  SetCapture(capture_window);
  // Arrows and page areas repeat while held; the thumb only follows the mouse.
  UINT_PTR timer = part == Part::Thumb ? 0 : SetTimer(capture_window, 0x5C01, kFirstDelay, nullptr);
  POINT last = press;
  for (;;) {
    MSG m;
    if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      // Another window may have taken the capture, and then no button-up would arrive to end the
      // loop.
      if (GetCapture() != capture_window) break;
      WaitMessage();
      continue;
    }
    if (m.message == WM_QUIT) {
      // This loop has taken the quit message off the queue, so it is posted again for the outer
      // loop.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    bool mouse = m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST;
    if (mouse && m.hwnd == capture_window) {
      POINT pt{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
      // Client coordinates of the capture window → the bar's coordinates.
      POINT screen = pt;
      ClientToScreen(capture_window, &screen);
      RECT wr;
      GetWindowRect(capture_window, &wr);
      // A control's rectangle is in client coordinates, as the message is; a window's bar lies
      // outside the client area and is measured from the window's corner.
      last = ctl ? pt : POINT{screen.x - wr.left, screen.y - wr.top};
      if (m.message == WM_LBUTTONUP) break;
      if (m.message == WM_MOUSEMOVE && part == Part::Thumb) {
        bar = bar_of(bar_owner);
        if (bar == nullptr) break;
        // Track and thumb lengths are those at the time of the press; only the range and page are
        // read afresh.
        int track = vertical ? l.track.bottom - l.track.top : l.track.right - l.track.left;
        int thumb = vertical ? l.thumb.bottom - l.thumb.top : l.thumb.right - l.thumb.left;
        int along = (vertical ? last.y - l.track.top : last.x - l.track.left) - grab;
        int positions = bar->max - bar->min - std::max<int>(static_cast<int>(bar->page) - 1, 0);
        // The reverse of LayoutBar's offset, rounded to the nearest step. With a track of 68, a
        // thumb of 17 and 75 steps, 25 pixels along gives (25 * 75 + 25) / 51 = 37. Moves beyond
        // the track's ends are caught by ClampPos.
        int pos = bar->min + (track > thumb ? (along * positions + (track - thumb) / 2) / (track - thumb) : 0);
        pos = ClampPos(*bar, pos);
        if (pos != bar->track_pos) {
          // Stored before sending, so that a handler asking for SIF_TRACKPOS gets this position.
          bar->track_pos = pos;
          send(SB_THUMBTRACK, pos);
        }
      }
      continue;
    }
    if (m.message == WM_TIMER && m.hwnd == capture_window && m.wParam == 0x5C01) {
      if (part != Part::Thumb) {
        bar = bar_of(bar_owner);
        if (bar == nullptr) break;
        // The handler has probably moved the position since the last step, so the thumb is laid
        // out again before the hit test.
        l = LayoutBar(*bar, rect_of(bar_owner, vertical), vertical);
        // Page areas stop repeating once the thumb reaches the mouse.
        if (HitPart(l, last, vertical) == part) send(CodeOf(part), 0);
      }
      // Replaces the long first delay with the short repeat period; later ticks just set the same
      // period again.
      KillTimer(capture_window, timer);
      timer = SetTimer(capture_window, 0x5C01, kRepeat, nullptr);
      continue;
    }
    if (mouse || (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST)) continue;  // held back while tracking
    // Other messages, painting among them, still go out, so windows keep redrawing during the
    // press.
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  if (timer) KillTimer(capture_window, timer);
  // If another window holds the capture by now, it must keep it.
  if (GetCapture() == capture_window) ReleaseCapture();
  bar = bar_of(bar_owner);
  if (part == Part::Thumb && bar != nullptr) {
    int pos = bar->track_pos;
    // From here the bar is laid out from pos again, so the thumb goes back to its old place unless
    // the owner sets the new position.
    bar->tracking_thumb = false;
    send(SB_THUMBPOSITION, pos);
  }
  // Sent however the loop ended, so the target can finish its scrolling work.
  send(SB_ENDSCROLL, 0);
}

// ---- window scroll bars -----------------------------------------------------------------------

namespace {

ScrollBarInfo* WindowBar(HWND hwnd, bool vertical) {
  // Indexing the map creates a missing entry, so this test keeps dead handles from gaining one.
  if (!IsWindow(hwnd)) return nullptr;
  return &WindowBars()[hwnd][vertical ? 1 : 0];
}
ScrollBarInfo* VBarOf(HWND hwnd) { return WindowBar(hwnd, true); }
ScrollBarInfo* HBarOf(HWND hwnd) { return WindowBar(hwnd, false); }

RECT WindowBarRect(HWND hwnd, bool vertical) {
  plat::user::Window* w = plat::user::FromHandle(hwnd);
  // An empty rectangle contains no point and is not drawn, so callers need no separate check.
  if (w == nullptr) return RECT{};
  plat::user::NcLayout l = plat::user::ComputeNcLayout(w);
  return vertical ? l.vscroll : l.hscroll;
}

void RedrawWindowBar(HWND hwnd, bool vertical) {
  if (!IsWindowVisible(hwnd)) return;
  RECT r = WindowBarRect(hwnd, vertical);
  if (IsRectEmpty(&r)) return;
  // The bar is outside the client area, so it is painted straight into the window's DC instead of
  // being invalidated.
  HDC dc = GetWindowDC(hwnd);
  if (dc == nullptr) return;
  DrawBar(dc, *WindowBar(hwnd, vertical), r, vertical, IsWindowEnabled(hwnd) != FALSE);
  ReleaseDC(hwnd, dc);
}

// Shows or hides a window's bar by its style; the frame is laid out again.
void ShowWindowBar(HWND hwnd, bool vertical, bool show) {
  LONG style = GetWindowLong(hwnd, GWL_STYLE);
  LONG bit = vertical ? WS_VSCROLL : WS_HSCROLL;
  // Stops here when nothing changes, which avoids a needless new frame layout on each range
  // update.
  if (((style & bit) != 0) == show) return;
  SetWindowLong(hwnd, GWL_STYLE, show ? (style | bit) : (style & ~bit));
  // Changing the style bit alone does not resize the client area; SWP_FRAMECHANGED makes the
  // window recompute it.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

ScrollBarInfo* CtlBarOf(HWND hwnd) {
  auto* s = StateOf<ScrollCtlState>(hwnd);
  return s ? &s->bar : nullptr;
}

// The unnamed flag is there to fit TrackBar's rect_of parameter; a control's bar fills its client
// area either way.
RECT CtlRect(HWND hwnd, bool) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  return rc;
}


}  // namespace

void DrawWindowScrollBars(HWND hwnd, HDC dc, const RECT& vscroll, const RECT& hscroll) {
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  if (!IsRectEmpty(&vscroll)) DrawBar(dc, *WindowBar(hwnd, true), vscroll, true, enabled);
  if (!IsRectEmpty(&hscroll)) DrawBar(dc, *WindowBar(hwnd, false), hscroll, false, enabled);
}

void TrackWindowScrollBar(HWND hwnd, int hit, POINT screen_pt) {
  bool vertical = hit == HTVSCROLL;
  RECT wr;
  GetWindowRect(hwnd, &wr);
  // ComputeNcLayout's rectangles are used relative to the window's corner, so the screen point is
  // moved to match.
  POINT in_window{screen_pt.x - wr.left, screen_pt.y - wr.top};
  TrackBar(hwnd, hwnd, nullptr, vertical, in_window, vertical ? VBarOf : HBarOf, hwnd, WindowBarRect);
  RedrawWindowBar(hwnd, vertical);
}

// Drops both bars of the window; pointers to them are invalid afterwards.
void ForgetWindowScrollBars(HWND hwnd) { WindowBars().erase(hwnd); }

// ---- the SCROLLBAR control --------------------------------------------------------------------

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* s = StateOf<ScrollCtlState>(hwnd);
  // Messages that come before WM_NCCREATE or after WM_NCDESTROY find no state and get default
  // handling.
  if (s == nullptr && msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wp, lp);
  auto redraw = [&](BOOL yes) {
    if (yes) InvalidateRect(hwnd, nullptr, FALSE);
  };
  switch (msg) {
    case WM_NCCREATE: {
      auto state = std::make_unique<ScrollCtlState>();
      // The direction is read once, at creation; a later style change does not turn the bar.
      state->vertical = (reinterpret_cast<CREATESTRUCT*>(lp)->style & SBS_VERT) != 0;
      AttachState(hwnd, std::move(state));
      return DefWindowProc(hwnd, msg, wp, lp);
    }
    case WM_NCDESTROY:
      FreeState(hwnd);
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) {
        CtlColor(hwnd, dc, kScrollBar);
        RECT rc;
        GetClientRect(hwnd, &rc);
        DrawBar(dc, s->bar, rc, s->vertical, IsWindowEnabled(hwnd) != FALSE);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Claims the background as erased: the arrows and track cover the whole client area, and
      // erasing first would only flicker.
      return 1;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click; without this case fast clicking
    // on an arrow would lose steps.
    case WM_LBUTTONDBLCLK: {
      POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      HWND parent = GetParent(hwnd);
      TrackBar(hwnd, parent ? parent : hwnd, hwnd, s->vertical, pt, CtlBarOf, hwnd, CtlRect);
      // The state is not used after tracking, because a scroll handler may have destroyed the
      // control.
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case SBM_SETPOS: {
      int old = s->bar.pos;
      s->bar.pos = ClampPos(s->bar, static_cast<int>(wp));
      redraw(static_cast<BOOL>(lp));
      return old;
    }
    case SBM_GETPOS:
      return s->bar.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      int old = s->bar.pos;
      s->bar.min = static_cast<int>(wp);
      // A reversed range collapses to the single value min, as in ApplyScrollInfo.
      s->bar.max = static_cast<int>(lp) < s->bar.min ? s->bar.min : static_cast<int>(lp);
      s->bar.pos = ClampPos(s->bar, s->bar.pos);
      redraw(msg == SBM_SETRANGEREDRAW);
      return old;
    }
    case SBM_GETRANGE:
      if (wp) *reinterpret_cast<LPINT>(wp) = s->bar.min;
      if (lp) *reinterpret_cast<LPINT>(lp) = s->bar.max;
      return 0;
    case SBM_ENABLE_ARROWS:
      s->bar.disabled = static_cast<UINT>(wp);
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    case SBM_SETSCROLLINFO: {
      auto* si = reinterpret_cast<const SCROLLINFO*>(lp);
      if (si == nullptr) return s->bar.pos;
      int pos = ApplyScrollInfo(&s->bar, *si);
      redraw(static_cast<BOOL>(wp));
      return pos;
    }
    case SBM_GETSCROLLINFO: {
      auto* si = reinterpret_cast<SCROLLINFO*>(lp);
      if (si == nullptr) return FALSE;
      FillScrollInfo(s->bar, si);
      return TRUE;
    }
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

}  // namespace plat::controls

// ---- the calls --------------------------------------------------------------------------------

using namespace plat::controls;

namespace {

// SB_CTL goes to the control; SB_HORZ / SB_VERT to the window's own bars.
ScrollBarInfo* BarFor(HWND hwnd, int nBar) {
  // SB_BOTH names no single bar and gives null, so calls that accept it split it up first.
  if (!IsWindow(hwnd)) return nullptr;
  if (nBar == SB_CTL) return StateOf<ScrollCtlState>(hwnd) ? &StateOf<ScrollCtlState>(hwnd)->bar : nullptr;
  if (nBar == SB_VERT) return WindowBar(hwnd, true);
  if (nBar == SB_HORZ) return WindowBar(hwnd, false);
  return nullptr;
}

void Redraw(HWND hwnd, int nBar) {
  if (nBar == SB_CTL) {
    InvalidateRect(hwnd, nullptr, FALSE);
  } else {
    RedrawWindowBar(hwnd, nBar == SB_VERT);
  }
}

}  // namespace

// Gives the position after clamping, which may differ from the one asked for; 0 also stands for a
// missing bar or null lpsi.
int WINAPI SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw) {
  ScrollBarInfo* bar = BarFor(hWnd, nBar);
  if (bar == nullptr || lpsi == nullptr) return 0;
  int pos = ApplyScrollInfo(bar, *lpsi);
  if (nBar != SB_CTL) {
    // A window's bar goes away when there is nothing to scroll, or greys with SIF_DISABLENOSCROLL.
    bool nothing = bar->max <= bar->min || static_cast<int>(bar->page) > bar->max - bar->min;
    // A call that sets only the position never shows, hides or greys the bar.
    if (lpsi->fMask & (SIF_RANGE | SIF_PAGE)) {
      if (nothing && (lpsi->fMask & SIF_DISABLENOSCROLL)) {
        bar->disabled = ESB_DISABLE_BOTH;
      } else if (nothing) {
        ShowWindowBar(hWnd, nBar == SB_VERT, false);
      } else {
        // The grey state is lifted only when SIF_DISABLENOSCROLL is passed, so plain range updates
        // leave a bar disabled through EnableScrollBar as it is.
        if (bar->disabled == ESB_DISABLE_BOTH && (lpsi->fMask & SIF_DISABLENOSCROLL)) bar->disabled = ESB_ENABLE_BOTH;
        ShowWindowBar(hWnd, nBar == SB_VERT, true);
      }
    }
  }
  // Comes after showing or hiding, so the bar is drawn in its new layout.
  if (redraw) Redraw(hWnd, nBar);
  return pos;
}

BOOL WINAPI GetScrollInfo(HWND hWnd, int nBar, LPSCROLLINFO lpsi) {
  ScrollBarInfo* bar = BarFor(hWnd, nBar);
  if (bar == nullptr || lpsi == nullptr) return FALSE;
  FillScrollInfo(*bar, lpsi);
  return TRUE;
}

int WINAPI SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
  ScrollBarInfo* bar = BarFor(hWnd, nBar);
  if (bar == nullptr) return 0;
  // Unlike SetScrollInfo, this answers the position before the call.
  int old = bar->pos;
  bar->pos = ClampPos(*bar, nPos);
  if (bRedraw) Redraw(hWnd, nBar);
  return old;
}

int WINAPI GetScrollPos(HWND hWnd, int nBar) {
  ScrollBarInfo* bar = BarFor(hWnd, nBar);
  return bar ? bar->pos : 0;
}

BOOL WINAPI SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE;
  si.nMin = nMinPos;
  si.nMax = nMaxPos;
  // Checked here because SetScrollInfo's 0 could be either a failure or a real position.
  if (BarFor(hWnd, nBar) == nullptr) return FALSE;
  // Follows SetScrollInfo's rule for window bars, so an empty range such as 0, 0 hides the bar.
  SetScrollInfo(hWnd, nBar, &si, bRedraw);
  return TRUE;
}

BOOL WINAPI GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos) {
  ScrollBarInfo* bar = BarFor(hWnd, nBar);
  if (bar == nullptr) return FALSE;
  if (lpMinPos) *lpMinPos = bar->min;
  if (lpMaxPos) *lpMaxPos = bar->max;
  return TRUE;
}

BOOL WINAPI ShowScrollBar(HWND hWnd, int wBar, BOOL bShow) {
  if (!IsWindow(hWnd)) return FALSE;
  if (wBar == SB_CTL) {
    ShowWindow(hWnd, bShow ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  // Only the style changes; range, page and position stay in the map for when the bar is shown
  // again.
  if (wBar == SB_VERT || wBar == SB_BOTH) ShowWindowBar(hWnd, true, bShow != FALSE);
  if (wBar == SB_HORZ || wBar == SB_BOTH) ShowWindowBar(hWnd, false, bShow != FALSE);
  return TRUE;
}

BOOL WINAPI EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows) {
  if (!IsWindow(hWnd)) return FALSE;
  // The -1 marks an unused slot, which the loop skips.
  int bars[2] = {static_cast<int>(wSBflags), -1};
  if (wSBflags == SB_BOTH) {
    bars[0] = SB_HORZ;
    bars[1] = SB_VERT;
  }
  bool changed = false;
  for (int nBar : bars) {
    ScrollBarInfo* bar = nBar < 0 ? nullptr : BarFor(hWnd, nBar);
    // Bars already in the wanted state are not redrawn and do not count as changed; with SB_BOTH,
    // one changed bar is enough for TRUE.
    if (bar == nullptr || bar->disabled == wArrows) continue;
    bar->disabled = wArrows;
    changed = true;
    Redraw(hWnd, nBar);
  }
  return changed ? TRUE : FALSE;
}
