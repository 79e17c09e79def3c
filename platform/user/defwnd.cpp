// DefWindowProc: the default answer of every message the program leaves to the system.
#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/user/deps.h"
#include "platform/user/internal.h"

namespace plat::user {
namespace {

HBRUSH ClassBrush(const Window* w) {
  if (!w->cls || !w->cls->background) return nullptr;
  // (HBRUSH)(COLOR_x + 1) names that system colour.
  uintptr_t v = reinterpret_cast<uintptr_t>(w->cls->background);
  if (v >= 1 && v <= COLOR_INFOBK + 1) return SysBrush(static_cast<int>(v - 1));
  return w->cls->background;
}

LRESULT SetCursorDefault(Window* w, WPARAM wparam, LPARAM lparam) {
  const int hit = static_cast<short>(LOWORD(lparam));
  const UINT mouse = HIWORD(lparam);
  // A child lets its parent decide first.
  if ((w->style & WS_CHILD) && w->parent) {
    if (Send(w->parent, WM_SETCURSOR, wparam, lparam)) return TRUE;
  }
  if (hit == HTERROR) {
    (void)mouse;  // a press on a disabled window: the cursor stays as it is
    return FALSE;
  }
  if (hit == HTCLIENT) {
    if (w->cls && w->cls->cursor) {
      SetCursor(w->cls->cursor);
      return TRUE;
    }
    return FALSE;
  }
  LPCSTR id = IDC_ARROW;
  switch (hit) {
    case HTLEFT: case HTRIGHT: id = IDC_SIZEWE; break;
    case HTTOP: case HTBOTTOM: id = IDC_SIZENS; break;
    case HTTOPLEFT: case HTBOTTOMRIGHT: id = IDC_SIZENWSE; break;
    case HTTOPRIGHT: case HTBOTTOMLEFT: id = IDC_SIZENESW; break;
    case HTSIZE: id = IDC_SIZENWSE; break;
  }
  SetCursor(LoadCursor(nullptr, id));
  return TRUE;
}

// The press on a caption box: the box counts only when the button comes up over it again.
// Moving the window by its caption follows the mouse until the button is released.
void TrackNonClient(Window* w, int hit, POINT start) {
  HWND h = w->handle;
  SetCapture(h);
  RECT start_rect = WindowRectOnScreen(w);
  MSG m;
  bool inside = true;
  while (FromHandle(h) && GetCapture() == h) {
    if (!GetMessage(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST)) break;
    POINT p = m.pt;
    if (hit == HTCAPTION && m.message == WM_MOUSEMOVE && !(w->style & WS_MAXIMIZE)) {
      POINT o = w->parent ? ClientOrigin(w->parent) : POINT{0, 0};
      SetWindowPos(h, nullptr, start_rect.left + p.x - start.x - o.x, start_rect.top + p.y - start.y - o.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (m.message == WM_MOUSEMOVE && hit != HTCAPTION) inside = NonClientHitTest(w, p) == hit;
    if (m.message == WM_LBUTTONUP) {
      inside = NonClientHitTest(w, p) == hit;
      break;
    }
  }
  if (GetCapture() == h) ReleaseCapture();
  if (!FromHandle(h) || !inside) return;
  switch (hit) {
    case HTCLOSE:
      if (!CloseDisabled(w)) SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(m.pt.x, m.pt.y));
      break;
    case HTMINBUTTON: SendMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, MAKELPARAM(m.pt.x, m.pt.y)); break;
    case HTMAXBUTTON:
      SendMessage(h, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, MAKELPARAM(m.pt.x, m.pt.y));
      break;
  }
}

// Sizing by the frame: the edges named by `side` (WMSZ_*) follow the mouse until the button is
// released; Escape puts the window back. The window learns of it as on the platform: the tracking
// sizes come from WM_GETMINMAXINFO, each step is offered as WM_SIZING and made with SetWindowPos
// (WM_WINDOWPOSCHANGING/CHANGED, so DefWindowProc's WM_SIZE), between WM_ENTERSIZEMOVE and
// WM_EXITSIZEMOVE. Messages other than the mouse and keys are dispatched on the way.
void TrackSize(Window* w, int side, POINT start) {
  if (side < WMSZ_LEFT || side > WMSZ_BOTTOMRIGHT) return;
  const bool left = side == WMSZ_LEFT || side == WMSZ_TOPLEFT || side == WMSZ_BOTTOMLEFT;
  const bool right = side == WMSZ_RIGHT || side == WMSZ_TOPRIGHT || side == WMSZ_BOTTOMRIGHT;
  const bool top = side == WMSZ_TOP || side == WMSZ_TOPLEFT || side == WMSZ_TOPRIGHT;
  const bool bottom = side == WMSZ_BOTTOM || side == WMSZ_BOTTOMLEFT || side == WMSZ_BOTTOMRIGHT;
  HWND h = w->handle;
  MINMAXINFO mmi{};
  GetMinMaxInfo(w, &mmi);
  const RECT start_rect = WindowRectOnScreen(w);
  SetCapture(h);
  Send(w, WM_ENTERSIZEMOVE, 0, 0);

  // Screen rectangle → the window's position in its parent.
  auto place = [&](RECT r) {
    if (!FromHandle(h)) return;
    POINT o = w->parent && (w->style & WS_CHILD) ? ClientOrigin(w->parent) : POINT{0, 0};
    SetWindowPos(h, nullptr, r.left - o.x, r.top - o.y, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  };
  POINT last = start;
  auto follow = [&](POINT p) {
    if (p.x == last.x && p.y == last.y) return;
    last = p;
    RECT r = start_rect;
    const int dx = p.x - start.x, dy = p.y - start.y;
    if (left) r.left += dx;
    if (right) r.right += dx;
    if (top) r.top += dy;
    if (bottom) r.bottom += dy;
    // The tracking sizes hold with the edge opposite the dragged one fixed.
    int cx = std::clamp<int>(r.right - r.left, mmi.ptMinTrackSize.x, std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
    int cy = std::clamp<int>(r.bottom - r.top, mmi.ptMinTrackSize.y, std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
    if (left) r.left = r.right - cx;
    else r.right = r.left + cx;
    if (top) r.top = r.bottom - cy;
    else r.bottom = r.top + cy;
    Send(w, WM_SIZING, static_cast<WPARAM>(side), reinterpret_cast<LPARAM>(&r));
    if (!FromHandle(h)) return;
    RECT now = WindowRectOnScreen(w);
    if (!EqualRect(&now, &r)) place(r);
  };

  MSG m;
  while (FromHandle(h) && GetCapture() == h) {
    if (!GetMessage(&m, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(m.wParam));  // leave it for the program's own loop
      break;
    }
    if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
      follow(m.pt);
      continue;
    }
    if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) {
      follow(m.pt);
      break;
    }
    if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
      if (m.wParam == VK_ESCAPE) {
        place(start_rect);
        break;
      }
      if (m.wParam == VK_RETURN) break;
      continue;
    }
    if ((m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) || (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) ||
        (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK))
      continue;  // other buttons and keys do nothing while sizing
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  if (GetCapture() == h) ReleaseCapture();
  if (FromHandle(h)) Send(w, WM_EXITSIZEMOVE, 0, 0);
}

LRESULT CtlColorDefault(HDC dc, int kind) {
  // kind: 0 msgbox, 1 edit, 2 listbox, 3 button, 4 dialog, 5 scroll bar, 6 static (CTLCOLOR_*)
  int back = (kind == 1 || kind == 2) ? COLOR_WINDOW : kind == 5 ? COLOR_SCROLLBAR : COLOR_3DFACE;
  if (dc) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(back));
  }
  return reinterpret_cast<LRESULT>(SysBrush(back));
}

// ---- Message families ------------------------------------------------------------------------
// Each answers the messages of its family and leaves the rest (nullopt) to the next.

// WM_SYSCOMMAND: close, minimize, maximize, restore, move and size by the mouse, the menus.
LRESULT SysCommand(HWND hwnd, Window* w, WPARAM wparam, LPARAM lparam) {
  switch (wparam & 0xFFF0) {
    case SC_CLOSE:
      if (!CloseDisabled(w)) SendMessage(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); return 0;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
    case SC_MOVE:
      // Moved by its caption with the mouse (the keyboard's Move does nothing here).
      if ((wparam & 0x000F) == HTCAPTION && !(w->style & WS_MAXIMIZE)) {
        Send(w, WM_ENTERSIZEMOVE, 0, 0);
        TrackNonClient(w, HTCAPTION, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
        if (FromHandle(hwnd)) Send(w, WM_EXITSIZEMOVE, 0, 0);
      }
      return 0;
    case SC_SIZE:
      // The low bits name the edge the mouse took (WMSZ_*); the keyboard's Size (none) does
      // nothing here. A window that cannot be sized is left alone.
      if ((w->style & WS_THICKFRAME) && !(w->style & (WS_MAXIMIZE | WS_MINIMIZE)))
        TrackSize(w, static_cast<int>(wparam & 0x000F), POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      return 0;
    case SC_KEYMENU:
      if (Hooks().keyboard_menu) Hooks().keyboard_menu(TopLevelOf(w)->handle, static_cast<WPARAM>(lparam));
      return 0;
    case SC_MOUSEMENU:
      if (Hooks().track_menu_bar) Hooks().track_menu_bar(hwnd, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      return 0;
  }
  return 0;
}

// WM_NCLBUTTONDOWN: the part of the frame pressed becomes a system command or a tracking loop.
LRESULT NcLButtonDown(HWND hwnd, Window* w, WPARAM wparam, LPARAM lparam) {
  POINT pt{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  switch (wparam) {
    case HTCAPTION:
      SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lparam);
      return 0;
    case HTCLOSE:
    case HTMINBUTTON:
    case HTMAXBUTTON:
      TrackNonClient(w, static_cast<int>(wparam), pt);
      return 0;
    case HTMENU:
      if (Hooks().track_menu_bar) Hooks().track_menu_bar(hwnd, pt);
      return 0;
    case HTLEFT: case HTRIGHT: case HTTOP: case HTTOPLEFT: case HTTOPRIGHT:
    case HTBOTTOM: case HTBOTTOMLEFT: case HTBOTTOMRIGHT:
      // The frame's parts are numbered in the order of the WMSZ_ edges.
      SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE + (wparam - HTLEFT + WMSZ_LEFT), lparam);
      return 0;
    case HTSIZE:
      SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, lparam);
      return 0;
    case HTSYSMENU:
      if (Hooks().track_system_menu) Hooks().track_system_menu(hwnd, pt);
      return 0;
    case HTVSCROLL:
    case HTHSCROLL:
      if (Hooks().track_scroll_bar) Hooks().track_scroll_bar(hwnd, static_cast<int>(wparam), pt);
      return 0;
  }
  return 0;
}

// The frame, the caption and their mouse, and the system commands.
std::optional<LRESULT> NonClientMessage(HWND hwnd, Window* w, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_NCCALCSIZE: {
      RECT* r = reinterpret_cast<RECT*>(lparam);  // rgrc[0] when wparam is TRUE
      if (!r) return 0;
      NcLayout nc = ComputeNcLayout(w, r->right - r->left, r->bottom - r->top);
      RECT c = nc.client;
      OffsetRect(&c, r->left, r->top);
      *r = c;
      return 0;
    }
    case WM_NCHITTEST:
      return NonClientHitTest(w, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
    case WM_NCPAINT:
      PaintNonClient(w);
      return 0;
    case WM_NCACTIVATE:
      w->caption_active = wparam != 0;
      if (IsShownOnScreen(w)) PaintNonClient(w);
      return TRUE;
    case WM_NCLBUTTONDOWN:
      return NcLButtonDown(hwnd, w, wparam, lparam);
    case WM_NCLBUTTONDBLCLK:
      if (wparam == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
        SendMessage(hwnd, WM_SYSCOMMAND, (w->style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE, lparam);
      else if (wparam == HTSYSMENU && !CloseDisabled(w))
        SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lparam);
      return 0;
    case WM_SYSCOMMAND:
      return SysCommand(hwnd, w, wparam, lparam);
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    default:
      return std::nullopt;
  }
}

// Activation, the cursor, painting and the mouse in the client area.
std::optional<LRESULT> ClientMessage(HWND hwnd, Window* w, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) SetFocus(hwnd);
      return 0;
    case WM_MOUSEACTIVATE:
      if ((w->style & WS_CHILD) && w->parent) {
        LRESULT r = Send(w->parent, WM_MOUSEACTIVATE, wparam, lparam);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_SETCURSOR:
      return SetCursorDefault(w, wparam, lparam);
    case WM_ERASEBKGND: {
      HBRUSH b = ClassBrush(w);
      if (!b) return 0;
      RECT r{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
      FillRect(reinterpret_cast<HDC>(wparam), &r, b);
      return 1;
    }
    case WM_ICONERASEBKGND:
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETREDRAW:
      // FALSE hides the window from painting without changing the screen; TRUE lets it paint again.
      if (wparam) w->style |= WS_VISIBLE;
      else w->style &= ~static_cast<DWORD>(WS_VISIBLE);
      return 0;
    case WM_CANCELMODE:
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
      if ((w->style & WS_CHILD) && w->parent) return Send(w->parent, msg, wparam, lparam);
      return 0;
    default:
      return std::nullopt;
  }
}

// Keys: Alt+F4, and Alt or F10 for the menu bar.
std::optional<LRESULT> KeyMessage(HWND hwnd, Window* w, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_KEYDOWN:
      return 0;
    case WM_SYSKEYDOWN:
      if (wparam == VK_F4 && (HIWORD(lparam) & 0x2000) && !CloseDisabled(TopLevelOf(w)))
        PostMessage(TopLevelOf(w)->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSKEYUP:
      // Alt or F10 pressed and released alone opens the menu bar from the keyboard.
      if (wparam == VK_MENU || wparam == VK_F10)
        SendMessage(TopLevelOf(w)->handle, WM_SYSCOMMAND, SC_KEYMENU, 0);
      return 0;
    case WM_SYSCHAR:
      if (wparam != VK_TAB && wparam != VK_ESCAPE && wparam != ' ')
        SendMessage(TopLevelOf(w)->handle, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wparam));
      return 0;
    default:
      return std::nullopt;
  }
}

// Moves and sizes.
std::optional<LRESULT> PositionMessage(HWND hwnd, Window* w, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_WINDOWPOSCHANGING: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lparam);
      if (!wp || (wp->flags & SWP_NOSIZE)) return 0;
      // Resizable and overlapped windows stay within their tracking sizes.
      if ((w->style & WS_THICKFRAME) || !(w->style & (WS_POPUP | WS_CHILD))) {
        if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) return 0;
        MINMAXINFO mmi{};
        GetMinMaxInfo(w, &mmi);
        wp->cx = std::min<int>(std::max<int>(wp->cx, mmi.ptMinTrackSize.x), mmi.ptMaxTrackSize.x);
        wp->cy = std::min<int>(std::max<int>(wp->cy, mmi.ptMinTrackSize.y), mmi.ptMaxTrackSize.y);
      }
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lparam);
      if (!wp) return 0;
      if (!(wp->flags & kSwpNoClientMove)) Send(w, WM_MOVE, 0, MAKELPARAM(w->client.left, w->client.top));
      if (!FromHandle(hwnd)) return 0;
      if (!(wp->flags & kSwpNoClientSize)) {
        WPARAM kind = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        Send(w, WM_SIZE, kind, MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
      }
      return 0;
    }
    case WM_GETMINMAXINFO:
      return 0;
    default:
      return std::nullopt;
  }
}

// The window's text.
std::optional<LRESULT> TextMessage(HWND hwnd, Window* w, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lparam);
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_SETTEXT: {
      const char* t = reinterpret_cast<const char*>(lparam);
      w->text = t ? t : "";
      if (IsShownOnScreen(w) && (w->style & WS_CAPTION) == WS_CAPTION) PaintNonClient(w);
      if (w == ActiveWindow() || (ActiveWindow() && ActiveWindow()->owner == w)) UpdateTitle();
      return TRUE;
    }
    case WM_GETTEXT: {
      char* out = reinterpret_cast<char*>(lparam);
      if (!out || wparam == 0) return 0;
      size_t n = std::min(w->text.size(), static_cast<size_t>(wparam) - 1);
      memcpy(out, w->text.data(), n);
      out[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    default:
      return std::nullopt;
  }
}

// WM_CTLCOLOR*: the system's colours for a control its parent leaves alone; the session's questions.
std::optional<LRESULT> QueryMessage(HWND hwnd, Window* w, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_CTLCOLORMSGBOX: return CtlColorDefault(reinterpret_cast<HDC>(wparam), 0);
    case WM_CTLCOLOREDIT: return CtlColorDefault(reinterpret_cast<HDC>(wparam), 1);
    case WM_CTLCOLORLISTBOX: return CtlColorDefault(reinterpret_cast<HDC>(wparam), 2);
    case WM_CTLCOLORBTN: return CtlColorDefault(reinterpret_cast<HDC>(wparam), 3);
    case WM_CTLCOLORDLG: return CtlColorDefault(reinterpret_cast<HDC>(wparam), 4);
    case WM_CTLCOLORSCROLLBAR: return CtlColorDefault(reinterpret_cast<HDC>(wparam), 5);
    case WM_CTLCOLORSTATIC: return CtlColorDefault(reinterpret_cast<HDC>(wparam), 6);
    case WM_CTLCOLOR: return CtlColorDefault(reinterpret_cast<HDC>(wparam), HIWORD(lparam));
    case WM_QUERYOPEN:
    case WM_QUERYENDSESSION:
      return TRUE;
    default:
      return std::nullopt;
  }
}

}  // namespace
}  // namespace plat::user

using namespace plat::user;

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!proc) return 0;
  return proc(hwnd, msg, wparam, lparam);
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  Window* w = FromHandle(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (!(w->style & WS_SYSMENU) || !Hooks().system_menu) return nullptr;
  return Hooks().system_menu(hwnd, revert);
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Window* w = FromHandle(hwnd);
  if (!w) return 0;
  if (auto r = NonClientMessage(hwnd, w, msg, wparam, lparam)) return *r;
  if (auto r = ClientMessage(hwnd, w, msg, wparam, lparam)) return *r;
  if (auto r = KeyMessage(hwnd, w, msg, wparam, lparam)) return *r;
  if (auto r = PositionMessage(hwnd, w, msg, wparam, lparam)) return *r;
  if (auto r = TextMessage(hwnd, w, msg, wparam, lparam)) return *r;
  if (auto r = QueryMessage(hwnd, w, msg, wparam, lparam)) return *r;
  // WM_SHOWWINDOW, WM_PARENTNOTIFY, WM_GETDLGCODE, WM_QUERYNEWPALETTE and the rest.
  return 0;
}
