// The STATIC class: text (left, centred, right, with or without word wrap and '&' prefixes),
// icons, bitmaps, filled rectangles and frames. Without SS_NOTIFY a static is transparent to the
// mouse, so clicks reach what lies beneath it.
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/controls/common.h"
#include "platform/dialogs.h"

namespace plat::controls {
namespace {

// Runs the STATIC window class. StaticProc attaches a state object at WM_NCCREATE, finds it again
// for each message and frees it at WM_NCDESTROY; when there is no state, other messages go
// straight to DefWindowProc. Icon and bitmap handles enter the state at WM_CREATE, by the resource
// named in the window text, or later through the STM_ messages. Painting goes to Paint, which
// picks a branch from the type bits of the style and covers the background itself where the kind
// needs one.
struct StaticState : ControlState {
  HICON icon = nullptr;
  HBITMAP bitmap = nullptr;
};

DWORD Kind(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & SS_TYPEMASK; }

std::string TextOf(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  // One byte more than the length leaves room for the terminator that GetWindowText writes; a
  // length of 0 still gives a valid buffer.
  std::string s(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
  GetWindowText(hwnd, s.data(), n + 1);
  // Cuts the string at its first NUL, so size() and empty() describe the real text and not the
  // buffer.
  s.resize(std::strlen(s.c_str()));
  return s;
}

// A resource named in the window text: "#123" is a number, anything else a name.
LPCSTR ResourceName(const std::string& text, std::string* keep) {
  // A lone "#" has no digits after it and is taken as a name.
  if (text.size() > 1 && text[0] == '#') return MAKEINTRESOURCE(std::atoi(text.c_str() + 1));
  *keep = text;
  // The pointer reaches into *keep, so the caller's string must outlive the resource call and stay
  // unchanged until then.
  return keep->c_str();
}

// Rectangles, frames and etched lines return from the switch before a control brush is fetched, so
// they use system colours alone. Icons, bitmaps and owner drawing return next, and whatever kind
// is left is drawn as text.
void Paint(HWND hwnd, HDC dc, StaticState* s) {
  DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  DWORD kind = style & SS_TYPEMASK;
  RECT rc;
  GetClientRect(hwnd, &rc);
  switch (kind) {
    case SS_BLACKRECT: FillSys(dc, rc, COLOR_WINDOWFRAME); return;
    case SS_GRAYRECT: FillSys(dc, rc, COLOR_BACKGROUND); return;
    case SS_WHITERECT: FillSys(dc, rc, COLOR_WINDOW); return;
    case SS_BLACKFRAME: FrameRect(dc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME)); return;
    case SS_GRAYFRAME: FrameRect(dc, &rc, GetSysColorBrush(COLOR_BACKGROUND)); return;
    case SS_WHITEFRAME: FrameRect(dc, &rc, GetSysColorBrush(COLOR_WINDOW)); return;
    case SS_ETCHEDHORZ:
      Fill(dc, RECT{rc.left, rc.top, rc.right, rc.top + 1}, Sys(COLOR_3DSHADOW));
      Fill(dc, RECT{rc.left, rc.top + 1, rc.right, rc.top + 2}, Sys(COLOR_3DHILIGHT));
      return;
    case SS_ETCHEDVERT:
      Fill(dc, RECT{rc.left, rc.top, rc.left + 1, rc.bottom}, Sys(COLOR_3DSHADOW));
      Fill(dc, RECT{rc.left + 1, rc.top, rc.left + 2, rc.bottom}, Sys(COLOR_3DHILIGHT));
      return;
    case SS_ETCHEDFRAME: {
      FrameRect(dc, &rc, GetSysColorBrush(COLOR_3DSHADOW));
      // The inner frame shares the right and bottom edges with the outer one, so the highlight
      // must be drawn second: it covers the shadow there and leaves shadow on the left and top.
      RECT inner{rc.left + 1, rc.top + 1, rc.right, rc.bottom};
      FrameRect(dc, &inner, GetSysColorBrush(COLOR_3DHILIGHT));
      return;
    }
    default:
      break;
  }
  HBRUSH brush = CtlColor(hwnd, dc, kStatic);
  if (kind == SS_ICON) {
    FillRect(dc, &rc, brush);
    if (s->icon) DrawIcon(dc, 0, 0, s->icon);
    return;
  }
  if (kind == SS_BITMAP) {
    FillRect(dc, &rc, brush);
    BITMAP bm{};
    if (s->bitmap && GetObject(s->bitmap, sizeof bm, &bm)) {
      HDC mem = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(mem, s->bitmap);
      int x = 0, y = 0;
      // A 40 pixel bitmap in a 100 pixel client area starts at x = 30; in a 20 pixel area it
      // starts at -10 and loses the same amount on both sides.
      if (style & SS_CENTERIMAGE) {
        x = (rc.right - bm.bmWidth) / 2;
        y = (rc.bottom - bm.bmHeight) / 2;
      }
      BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
      // The bitmap has to leave the memory DC before that is deleted, since a bitmap can be
      // selected into only one DC at a time and the next paint selects it again.
      SelectObject(mem, old);
      DeleteDC(mem);
    }
    return;
  }
  if (kind == SS_OWNERDRAW) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_STATIC;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED;
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    dis.rcItem = rc;
    // SendMessage returns only after the parent has drawn, so a structure on the stack is enough.
    SendMessage(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  // Text: the parent's colours, wrapped unless SS_LEFTNOWORDWRAP or SS_SIMPLE.
  if (kind != SS_SIMPLE) FillRect(dc, &rc, brush);
  std::string text = TextOf(hwnd);
  UINT fmt = DT_EXPANDTABS;
  if (kind == SS_CENTER) fmt |= DT_CENTER | DT_WORDBREAK;
  else if (kind == SS_RIGHT) fmt |= DT_RIGHT | DT_WORDBREAK;
  else if (kind == SS_LEFT) fmt |= DT_LEFT | DT_WORDBREAK;
  else fmt |= DT_LEFT | DT_SINGLELINE;
  if (style & SS_NOPREFIX) fmt |= DT_NOPREFIX;
  // DT_VCENTER works only together with DT_SINGLELINE, so SS_CENTERIMAGE text stays on one line
  // even where the kind asked for word breaks.
  if (style & SS_CENTERIMAGE) fmt |= DT_VCENTER | DT_SINGLELINE;
  HGDIOBJ old_font = SelectControlFont(dc, s);
  // SS_SIMPLE skipped the fill above and skips this too, so its text is drawn with the background
  // mode the DC already has.
  if (kind != SS_SIMPLE) SetBkMode(dc, TRANSPARENT);
  if (IsWindowEnabled(hwnd)) {
    DrawText(dc, text.c_str(), -1, &rc, fmt);
  } else {
    DrawGrayText(dc, text.c_str(), rc, fmt);
  }
  SelectObject(dc, old_font);
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* s = StateOf<StaticState>(hwnd);
  if (s == nullptr && msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_NCCREATE:
      // `s` was looked up before this call and is still null here, so this case must not use it.
      AttachState(hwnd, std::make_unique<StaticState>());
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_CREATE: {
      DWORD kind = Kind(hwnd);
      // The text is read once, at creation. A later WM_SETTEXT repaints but loads no new image.
      if (kind == SS_ICON || kind == SS_BITMAP) {
        std::string text = TextOf(hwnd), keep;
        if (!text.empty()) {
          HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtr(hwnd, GWLP_HINSTANCE));
          LPCSTR name = ResourceName(text, &keep);
          if (kind == SS_ICON) s->icon = LoadIcon(inst, name);
          else s->bitmap = LoadBitmap(inst, name);
        }
      }
      return 0;
    }
    case WM_NCDESTROY:
      // After this `s` points to freed state, so the case returns without touching it.
      FreeState(hwnd);
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_NCHITTEST:
      if (!(GetWindowLong(hwnd, GWL_STYLE) & SS_NOTIFY)) return HTTRANSPARENT;
      return HTCLIENT;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (GetWindowLong(hwnd, GWL_STYLE) & SS_NOTIFY) Notify(hwnd, msg == WM_LBUTTONDOWN ? STN_CLICKED : STN_DBLCLK);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) Paint(hwnd, dc, s);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Claims the erase as done, because Paint fills the background itself and a separate erase
      // would flicker.
      return 1;
    case WM_SETTEXT:
    case WM_ENABLE: {
      // DefWindowProc stores the new text or enabled state first; the repaint then reads it back
      // from the window.
      LRESULT r = DefWindowProc(hwnd, msg, wp, lp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wp);
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case STM_SETICON: {
      HICON old = s->icon;
      s->icon = reinterpret_cast<HICON>(wp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(s->icon);
    case STM_SETIMAGE: {
      LRESULT old;
      // The image type picks the slot to store in, while the window style picks the slot Paint
      // draws: a bitmap set on an SS_ICON window is kept but not shown. The previous handle goes
      // back to the sender and is not deleted here.
      if (wp == IMAGE_BITMAP) {
        old = reinterpret_cast<LRESULT>(s->bitmap);
        s->bitmap = reinterpret_cast<HBITMAP>(lp);
      } else {
        old = reinterpret_cast<LRESULT>(s->icon);
        s->icon = reinterpret_cast<HICON>(lp);
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case STM_GETIMAGE:
      return wp == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(s->bitmap) : reinterpret_cast<LRESULT>(s->icon);
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

}  // namespace plat::controls
