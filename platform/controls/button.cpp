// The BUTTON class: push and default push buttons, check boxes, radio buttons (plain and
// automatic), three-state boxes, group boxes and owner-drawn buttons, in the Windows 95 look.
#include <cstring>
#include <string>

#include "platform/controls/common.h"
#include "platform/dialogs.h"

namespace plat::controls {
namespace {

// Runs a button window: ButtonProc turns mouse, keyboard and BM_ messages into changes of one
// ButtonState per window, redraws, and tells the parent of clicks. The mouse and the space bar
// share a path: SetPushed shows the press, and the release goes through Click, which updates the
// check of the automatic types and then notifies. The type is read from the window style on each
// use, as BM_SETSTYLE can change it. WM_PAINT and Redraw both draw, an owner-drawn button by
// asking its parent. The state is attached at WM_NCCREATE and freed at WM_NCDESTROY.
struct ButtonState : ControlState {
  int check = BST_UNCHECKED;
  bool pushed = false;    // drawn pressed (BST_PUSHED)
  bool focus = false;
  bool tracking = false;  // the mouse was pressed on the button and is captured
  // Set by the first space key-down, so key repeat does not press again and a key-up without its
  // key-down does not click.
  bool space_down = false;
};

DWORD Type(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & BS_TYPEMASK; }
bool IsRadio(DWORD t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }
bool IsCheck(DWORD t) { return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE; }
bool IsPush(DWORD t) { return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_USERBUTTON || t == BS_PUSHBOX; }

std::string TextOf(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  // One byte more than the length, for the terminator; a length of 0 still gives a valid buffer.
  // The resize below drops the terminator and any unused tail.
  std::string s(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
  GetWindowText(hwnd, s.data(), n + 1);
  s.resize(std::strlen(s.c_str()));
  return s;
}

// The parent draws into dc during the SendMessage call; dc stays the caller's to release. Without
// a parent nothing is drawn.
void SendDrawItem(HWND hwnd, HDC dc, UINT action, const ButtonState* s) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  dis.itemAction = action;
  dis.itemState = (s->pushed ? ODS_SELECTED : 0) | (s->focus ? ODS_FOCUS : 0) |
                  (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED) | (s->check ? ODS_CHECKED : 0);
  dis.hwndItem = hwnd;
  dis.hDC = dc;
  GetClientRect(hwnd, &dis.rcItem);
  HWND parent = GetParent(hwnd);
  if (parent) SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
}

void DrawCheckMark(HDC dc, const RECT& box, int check) {
  if (check == BST_UNCHECKED) return;
  COLORREF c = check == BST_INDETERMINATE ? Sys(COLOR_3DSHADOW) : Sys(COLOR_WINDOWTEXT);
  // A 7 by 7 tick, three pixels thick.
  int x = box.left + 3, y = box.top + 5;
  for (int i = 0; i < 7; ++i) {
    // The offsets run 0, 1, 2, 1, 0, -1, -2: down for three columns, then up for four.
    int dy = i < 3 ? i : 4 - i;
    Fill(dc, RECT{x + i, y + dy, x + i + 1, y + dy + 3}, c);
  }
}

void DrawRadio(HDC dc, const RECT& box, int check, bool enabled) {
  HBRUSH face = CreateSolidBrush(Sys(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
  HPEN shadow = CreatePen(PS_SOLID, 1, Sys(COLOR_3DSHADOW));
  HGDIOBJ old_brush = SelectObject(dc, face);
  HGDIOBJ old_pen = SelectObject(dc, shadow);
  Ellipse(dc, box.left, box.top, box.right, box.bottom);
  // The old pen and brush go back first, because a GDI object must not be deleted while it is
  // selected.
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  DeleteObject(shadow);
  DeleteObject(face);
  if (check) {
    HBRUSH dot = CreateSolidBrush(Sys(COLOR_WINDOWTEXT));
    HGDIOBJ ob = SelectObject(dc, dot);
    HGDIOBJ op = SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, box.left + 4, box.top + 4, box.right - 3, box.bottom - 3);
    SelectObject(dc, op);
    SelectObject(dc, ob);
    DeleteObject(dot);
  }
}

void Paint(HWND hwnd, HDC dc, ButtonState* s) {
  DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  DWORD type = style & BS_TYPEMASK;
  if (type == BS_OWNERDRAW) {
    SendDrawItem(hwnd, dc, ODA_DRAWENTIRE, s);
    return;
  }
  RECT rc;
  GetClientRect(hwnd, &rc);
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  std::string text = TextOf(hwnd);
  HGDIOBJ old_font = SelectControlFont(dc, s);
  HBRUSH brush = CtlColor(hwnd, dc, kButton);
  SetBkMode(dc, TRANSPARENT);
  UINT prefix = 0;
  if (IsPush(type)) {
    FillSys(dc, rc, COLOR_BTNFACE);
    RECT face = rc;
    bool is_default = type == BS_DEFPUSHBUTTON;
    if (is_default) {
      FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
      // The default button's dark frame takes the outer pixel, so the rest is drawn one pixel
      // further in.
      InflateRect(&face, -1, -1);
    }
    if (s->pushed) {
      if (is_default) {
        FrameRect(dc, &face, GetSysColorBrush(COLOR_3DSHADOW));
      } else {
        DrawPressed(dc, face);
      }
    } else {
      DrawRaised(dc, face);
    }
    RECT tr = face;
    if (s->pushed) OffsetRect(&tr, 1, 1);
    UINT fmt = DT_CENTER | DT_VCENTER | DT_SINGLELINE | prefix;
    SetTextColor(dc, Sys(COLOR_BTNTEXT));
    if (enabled) {
      DrawText(dc, text.c_str(), -1, &tr, fmt);
    } else {
      DrawGrayText(dc, text.c_str(), tr, fmt);
    }
    if (s->focus) {
      RECT fr = face;
      InflateRect(&fr, -3, -3);
      DrawFocusRect(dc, &fr);
    }
  } else if (type == BS_GROUPBOX) {
    FillRect(dc, &rc, brush);
    int h = LineHeight(dc);
    // The frame starts half a text line down, so the caption sits across its top edge: with h = 16
    // it starts 8 pixels below the top.
    RECT frame{rc.left, rc.top + h / 2, rc.right, rc.bottom};
    // The etched frame: shadow outside, highlight inside.
    FrameRect(dc, &frame, GetSysColorBrush(COLOR_3DSHADOW));
    // This rectangle shares its right and bottom with the outer frame, so there the highlight
    // replaces the shadow; both lines show only at the left and top.
    RECT inner{frame.left + 1, frame.top + 1, frame.right, frame.bottom};
    FrameRect(dc, &inner, GetSysColorBrush(COLOR_3DHILIGHT));
    if (!text.empty()) {
      int w = TextWidth(dc, text.c_str(), static_cast<int>(text.size()));
      // Filling this strip cuts a gap in the frame for the caption, two pixels wider than the text
      // on each side: for w = 40 it spans 8 to 52 and the text starts at 10.
      RECT tr{rc.left + 8, rc.top, rc.left + 8 + w + 4, rc.top + h};
      FillRect(dc, &tr, brush);
      tr.left += 2;
      if (enabled) {
        DrawText(dc, text.c_str(), -1, &tr, DT_LEFT | DT_SINGLELINE);
      } else {
        DrawGrayText(dc, text.c_str(), tr, DT_LEFT | DT_SINGLELINE);
      }
    }
  } else {
    FillRect(dc, &rc, brush);
    int mid = (rc.top + rc.bottom) / 2;
    bool left_text = (style & BS_LEFTTEXT) != 0;
    // A 13 by 13 box centred on mid: in a client area 20 high, mid is 10 and the box runs from 4
    // to 17.
    RECT box{rc.left, mid - 6, rc.left + 13, mid + 7};
    if (left_text) box = RECT{rc.right - 13, mid - 6, rc.right, mid + 7};
    if (IsRadio(type)) {
      DrawRadio(dc, box, s->check, enabled);
    } else {
      FillSys(dc, box, enabled && !s->pushed ? COLOR_WINDOW : COLOR_BTNFACE);
      DrawSunken(dc, box);
      DrawCheckMark(dc, box, s->check);
    }
    RECT tr = left_text ? RECT{rc.left, rc.top, box.left - 4, rc.bottom} : RECT{box.right + 4, rc.top, rc.right, rc.bottom};
    UINT fmt = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    if (enabled) {
      DrawText(dc, text.c_str(), -1, &tr, fmt);
    } else {
      DrawGrayText(dc, text.c_str(), tr, fmt);
    }
    if (s->focus && !text.empty()) {
      RECT fr = tr;
      // DT_CALCRECT only measures, shrinking fr to the text. Its height is then centred on mid
      // with a pixel to spare: h = 13 and mid = 10 give 3 to 18.
      DrawText(dc, text.c_str(), -1, &fr, fmt | DT_CALCRECT);
      int h = fr.bottom - fr.top;
      fr.top = mid - h / 2 - 1;
      fr.bottom = fr.top + h + 2;
      fr.left -= 1;
      fr.right += 1;
      DrawFocusRect(dc, &fr);
    }
  }
  SelectObject(dc, old_font);
}

// Draws at once instead of invalidating. The action tells an owner-drawing parent what changed;
// for the other types it has no effect.
void Redraw(HWND hwnd, ButtonState* s, UINT owner_draw_action) {
  if (!s->redraw || !IsWindowVisible(hwnd)) return;
  HDC dc = GetDC(hwnd);
  if (dc == nullptr) return;
  if (Type(hwnd) == BS_OWNERDRAW) {
    SendDrawItem(hwnd, dc, owner_draw_action, s);
  } else {
    Paint(hwnd, dc, s);
  }
  ReleaseDC(hwnd, dc);
}

void SetPushed(HWND hwnd, ButtonState* s, bool pushed) {
  // Mouse moves call this repeatedly, so an unchanged state must not redraw.
  if (s->pushed == pushed) return;
  s->pushed = pushed;
  Redraw(hwnd, s, ODA_SELECT);
}

// An automatic radio button checks itself and clears the others of its group.
void CheckInGroup(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  if (parent == nullptr) return;
  HWND first = hwnd;
  // Walks back to the window that starts the group, which may be hwnd itself, or to the first
  // sibling if none has WS_GROUP.
  while (!(GetWindowLong(first, GWL_STYLE) & WS_GROUP)) {
    HWND prev = GetWindow(first, GW_HWNDPREV);
    if (prev == nullptr) break;
    first = prev;
  }
  for (HWND w = first; w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
    // The first window may carry WS_GROUP itself, so only a later one ends the group. With A and D
    // starting groups in the order A, B, C, D, a click on C clears A and B, stops at D and then
    // checks C.
    if (w != first && (GetWindowLong(w, GWL_STYLE) & WS_GROUP)) break;
    if (w == hwnd) continue;
    if ((static_cast<DWORD>(GetWindowLong(w, GWL_STYLE)) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
      SendMessage(w, BM_SETCHECK, BST_UNCHECKED, 0);
    }
  }
  SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
}

// The check changes before the parent hears BN_CLICKED, so its handler reads the new value. The
// non-automatic types only notify and leave checking to the parent. Notify comes last because the
// parent may destroy the window in its handler, after which s must not be used.
void Click(HWND hwnd, ButtonState* s) {
  DWORD type = Type(hwnd);
  if (type == BS_AUTOCHECKBOX) {
    SendMessage(hwnd, BM_SETCHECK, s->check ? BST_UNCHECKED : BST_CHECKED, 0);
  } else if (type == BS_AUTO3STATE) {
    // Cycles unchecked, checked, indeterminate and back: 0, 1, 2, 0.
    SendMessage(hwnd, BM_SETCHECK, (s->check + 1) % 3, 0);
  } else if (type == BS_AUTORADIOBUTTON) {
    CheckInGroup(hwnd);
  }
  Notify(hwnd, BN_CLICKED);
}

bool Inside(HWND hwnd, LPARAM lp) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  // The coordinates must be read as signed: with the mouse captured, a point left of or above the
  // button is negative.
  POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  return PtInRect(&rc, pt) != FALSE;
}

}  // namespace

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* s = StateOf<ButtonState>(hwnd);
  // Messages can arrive before WM_NCCREATE or after WM_NCDESTROY, when there is no state to use.
  if (s == nullptr && msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_NCCREATE:
      AttachState(hwnd, std::make_unique<ButtonState>());
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_NCDESTROY:
      FreeState(hwnd);
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_GETDLGCODE: {
      DWORD type = Type(hwnd);
      if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (type == BS_GROUPBOX) return DLGC_STATIC;
      if (IsRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (IsCheck(type)) return DLGC_BUTTON;
      // Plain push buttons and owner-drawn ones both end up here, so a dialog can make them its
      // default button.
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) Paint(hwnd, dc, s);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Claims the erase as done, since Paint fills the background itself for all but owner-drawn
      // buttons; erasing first would flicker.
      return 1;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wp);
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SETREDRAW:
      // Turning this back on draws nothing by itself; changes made meanwhile appear at the next
      // paint.
      s->redraw = wp != 0;
      return 0;
    case WM_SETTEXT:
    case WM_ENABLE: {
      // The default handling stores the new text or enabled state first, so the repaint shows it.
      LRESULT r = DefWindowProc(hwnd, msg, wp, lp);
      InvalidateRect(hwnd, nullptr, FALSE);
      return r;
    }
    case WM_NCHITTEST:
      // A group box lets the mouse through to what lies inside it.
      if (Type(hwnd) == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_LBUTTONDBLCLK: {
      DWORD type = Type(hwnd);
      if (IsRadio(type) || type == BS_OWNERDRAW || (GetWindowLong(hwnd, GWL_STYLE) & BS_NOTIFY)) {
        Notify(hwnd, BN_DOUBLECLICKED);
        return 0;
      }
      // For the remaining types the second press of a quick pair counts as an ordinary press, so
      // two fast clicks toggle an automatic check box twice.
      [[fallthrough]];
    }
    case WM_LBUTTONDOWN:
      if (Type(hwnd) == BS_GROUPBOX) return 0;
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // Capture brings the release here even when it happens outside the button.
      SetCapture(hwnd);
      s->tracking = true;
      SetPushed(hwnd, s, true);
      return 0;
    case WM_MOUSEMOVE:
      if (s->tracking) SetPushed(hwnd, s, Inside(hwnd, lp));
      return 0;
    case WM_LBUTTONUP: {
      if (!s->tracking) return 0;
      // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED; that handler then finds no
      // press to cancel.
      s->tracking = false;
      bool inside = Inside(hwnd, lp);
      ReleaseCapture();
      SetPushed(hwnd, s, false);
      if (inside) Click(hwnd, s);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Losing the capture to another window cancels the press without a click.
      if (s->tracking && reinterpret_cast<HWND>(lp) != hwnd) {
        s->tracking = false;
        SetPushed(hwnd, s, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wp == VK_SPACE && !s->space_down && Type(hwnd) != BS_GROUPBOX) {
        s->space_down = true;
        SetPushed(hwnd, s, true);
        return 0;
      }
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_KEYUP:
      if (wp == VK_SPACE && s->space_down) {
        s->space_down = false;
        SetPushed(hwnd, s, false);
        Click(hwnd, s);
        return 0;
      }
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_SETFOCUS:
      s->focus = true;
      Redraw(hwnd, s, ODA_FOCUS);
      if (GetWindowLong(hwnd, GWL_STYLE) & BS_NOTIFY) Notify(hwnd, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focus = false;
      // Forgets a held space bar, so letting it go after the focus has left does not click.
      s->space_down = false;
      if (s->tracking) {
        s->tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      SetPushed(hwnd, s, false);
      Redraw(hwnd, s, ODA_FOCUS);
      if (GetWindowLong(hwnd, GWL_STYLE) & BS_NOTIFY) Notify(hwnd, BN_KILLFOCUS);
      return 0;
    case BM_GETCHECK:
      return s->check;
    case BM_SETCHECK: {
      DWORD type = Type(hwnd);
      int check = static_cast<int>(wp);
      if (!(IsCheck(type) || IsRadio(type))) return 0;
      // A two-state button turns indeterminate into checked, and the next line does the same for
      // out-of-range values: 2 becomes 1 on a check box, and 5 becomes 1 on any type.
      if (type != BS_3STATE && type != BS_AUTO3STATE && check == BST_INDETERMINATE) check = BST_CHECKED;
      if (check < 0 || check > BST_INDETERMINATE) check = BST_CHECKED;
      if (s->check != check) {
        s->check = check;
        // The parent is not notified here; only Click reports, so a program setting the check gets
        // no BN_CLICKED.
        Redraw(hwnd, s, ODA_SELECT);
      }
      return 0;
    }
    case BM_GETSTATE:
      return s->check | (s->pushed ? BST_PUSHED : 0) | (s->focus ? BST_FOCUS : 0);
    case BM_SETSTATE:
      // Changes only the look: no capture is taken and no click follows.
      SetPushed(hwnd, s, wp != 0);
      return 0;
    case BM_SETSTYLE: {
      LONG style = GetWindowLong(hwnd, GWL_STYLE);
      // Replaces only the type bits; the other style bits, such as BS_LEFTTEXT and BS_NOTIFY, and
      // the stored check stay.
      SetWindowLong(hwnd, GWL_STYLE, (style & ~static_cast<LONG>(BS_TYPEMASK)) | static_cast<LONG>(wp & BS_TYPEMASK));
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case BM_CLICK:
      if (!IsWindowEnabled(hwnd)) return 0;
      // Replays a mouse click at client point 0, 0, so focus, capture, check and notification
      // follow the same path as a real one.
      SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      SendMessage(hwnd, WM_LBUTTONUP, 0, 0);
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

}  // namespace plat::controls
