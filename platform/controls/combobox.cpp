// The COMBOBOX class as a drop-down list (every style behaves as CBS_DROPDOWNLIST): a field that
// shows the chosen row and a button, and a list that drops below it on a click, F4 or Alt+Down.
// While the list is down the combo holds the mouse: a click on a row chooses it, a click anywhere
// else closes the list and keeps the old choice; the arrows move through the rows, Return keeps
// the row shown and Escape the old one. With the list up the arrows change the choice at once.
// The rows live in the combo; the dropped list is a "ComboLBox" window filled from them.
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/controls/common.h"
#include "platform/controls/listbox_model.h"
#include "platform/dialogs.h"

namespace plat::controls {
namespace {

constexpr const char* kDroppedListClass = "ComboLBox";

struct ComboState : ControlState {
  std::unique_ptr<ListBoxModel> model;
  DWORD style = 0;
  int dropped_height = 0;   // the window height the combo was made with: field and list together
  int item_height = 16;     // a row of the list, from the font
  bool focus = false;
  bool extended_ui = false;  // CB_SETEXTENDEDUI: Down opens the list too
  // The dropped list.
  HWND list = nullptr;
  int selection_at_drop = -1;
  bool button_held = false;    // the press that opened the list is still held
  bool in_scroll_bar = false;  // the list's scroll bar took the mouse for a while
};

int FieldHeight(const ComboState* s) { return s->item_height + 6; }

void MeasureItems(HWND hwnd, ComboState* s) {
  HDC dc = GetDC(hwnd);
  if (!dc) return;
  HGDIOBJ old = SelectControlFont(dc, s);
  s->item_height = LineHeight(dc);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
}

// The field is as high as one row; the rest of the creation height is the list's room.
void FitField(HWND hwnd, ComboState* s) {
  RECT wr;
  GetWindowRect(hwnd, &wr);
  if (wr.bottom - wr.top == FieldHeight(s)) return;
  SetWindowPos(hwnd, nullptr, 0, 0, wr.right - wr.left, FieldHeight(s), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT ButtonRect(HWND hwnd) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  int w = GetSystemMetrics(SM_CXVSCROLL);
  return RECT{std::max(rc.left + 2, rc.right - 2 - w), rc.top + 2, rc.right - 2, rc.bottom - 2};
}

void Paint(HWND hwnd, HDC dc, ComboState* s) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  DrawSunken(dc, rc);
  RECT inner{rc.left + 2, rc.top + 2, rc.right - 2, rc.bottom - 2};
  HBRUSH brush = CtlColor(hwnd, dc, kEdit);
  COLORREF text_colour = GetTextColor(dc);
  FillRect(dc, &inner, brush);
  RECT button = ButtonRect(hwnd);
  FillSys(dc, button, COLOR_3DFACE);
  if (s->list) DrawPressed(dc, button);
  else DrawRaised(dc, button);
  // The arrow: a triangle seven pixels wide, pointing down.
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  int cx = (button.left + button.right) / 2 + (s->list ? 1 : 0), cy = (button.top + button.bottom) / 2 - 1 + (s->list ? 1 : 0);
  for (int row = 0; row < 4; ++row) {
    RECT line{cx - 3 + row, cy - 1 + row, cx + 4 - row, cy + row};
    if (!enabled) {
      RECT shadow = line;
      OffsetRect(&shadow, 1, 1);
      FillSys(dc, shadow, COLOR_3DHILIGHT);
    }
    FillSys(dc, line, enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  }
  RECT field{inner.left, inner.top, button.left, inner.bottom};
  int sel = s->model->Selection();
  bool highlight = s->focus && !s->list && enabled;
  if (highlight) {
    RECT hl{field.left + 1, field.top + 1, field.right - 1, field.bottom - 1};
    FillSys(dc, hl, COLOR_HIGHLIGHT);
  }
  if (s->model->Valid(sel)) {
    HGDIOBJ old_font = SelectControlFont(dc, s);
    SetBkMode(dc, TRANSPARENT);
    RECT tr{field.left + 3, field.top, field.right - 1, field.bottom};
    const char* text = s->model->At(sel).text.c_str();
    if (!enabled) {
      DrawGrayText(dc, text, tr, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    } else {
      SetTextColor(dc, highlight ? Sys(COLOR_HIGHLIGHTTEXT) : text_colour);
      DrawText(dc, text, -1, &tr, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    SelectObject(dc, old_font);
  }
  if (highlight) {
    RECT fr{field.left + 1, field.top + 1, field.right - 1, field.bottom - 1};
    DrawFocusRect(dc, &fr);
  }
}

// The user's choice: shown, and told to the parent when it changed.
void Choose(HWND hwnd, ComboState* s, int index) {
  if (!s->model->Valid(index) || index == s->model->Selection()) return;
  s->model->SetSelection(index);
  InvalidateRect(hwnd, nullptr, FALSE);
  Notify(hwnd, CBN_SELCHANGE);
}

// Where the dropped list goes, on the screen: below the field, or above it when the screen ends.
RECT DroppedRect(HWND hwnd, const ComboState* s) {
  RECT wr;
  GetWindowRect(hwnd, &wr);
  int room = std::max(s->dropped_height - FieldHeight(s), s->item_height + 2);
  int rows = std::max(1, std::min(s->model->Count(), (room - 2) / std::max(s->item_height, 1)));
  int h = rows * s->item_height + 2;
  RECT r{wr.left, wr.bottom, wr.right, wr.bottom + h};
  if (r.bottom > GetSystemMetrics(SM_CYSCREEN) && wr.top - h >= 0) r = RECT{wr.left, wr.top - h, wr.right, wr.top};
  return r;
}

void FillList(ComboState* s) {
  if (!s->list) return;
  SendMessage(s->list, WM_SETREDRAW, FALSE, 0);
  SendMessage(s->list, LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < s->model->Count(); ++i)
    SendMessage(s->list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s->model->At(i).text.c_str()));
  SendMessage(s->list, LB_SETCURSEL, static_cast<WPARAM>(s->model->Selection()), 0);
  SendMessage(s->list, WM_SETREDRAW, TRUE, 0);
}

void Drop(HWND hwnd, ComboState* s, bool button_held) {
  if (s->list) return;
  Notify(hwnd, CBN_DROPDOWN);  // the parent may fill the list now
  if (!IsWindow(hwnd) || s->list) return;
  RECT r = DroppedRect(hwnd, s);
  HWND top = GetAncestor(hwnd, GA_ROOT);
  s->list = CreateWindowEx(WS_EX_TOPMOST, kDroppedListClass, "", WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT,
                           r.left, r.top, r.right - r.left, r.bottom - r.top, top, nullptr, nullptr, nullptr);
  if (!s->list) return;
  SendMessage(s->list, WM_SETFONT, reinterpret_cast<WPARAM>(s->font), FALSE);
  FillList(s);
  s->selection_at_drop = s->model->Selection();
  s->button_held = button_held;
  SetWindowPos(s->list, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  SetCapture(hwnd);
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Closes the list, keeping the row it shows (accept) or the choice from before it opened.
void CloseUp(HWND hwnd, ComboState* s, bool accept) {
  if (!s->list) return;
  HWND list = s->list;
  int chosen = accept ? static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0)) : s->selection_at_drop;
  s->list = nullptr;
  s->button_held = false;
  DestroyWindow(list);
  if (GetCapture() == hwnd) ReleaseCapture();
  InvalidateRect(hwnd, nullptr, FALSE);
  Notify(hwnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
  Notify(hwnd, CBN_CLOSEUP);
  if (IsWindow(hwnd)) Choose(hwnd, s, chosen);
}

// A point of the combo's client area, on the list: its row, or -1 (outside: -2).
int ListRowAt(HWND hwnd, const ComboState* s, POINT client_pt, bool* in_client) {
  POINT p = client_pt;
  ClientToScreen(hwnd, &p);
  RECT wr;
  GetWindowRect(s->list, &wr);
  *in_client = false;
  if (!PtInRect(&wr, p)) return -2;
  ScreenToClient(s->list, &p);
  RECT cr;
  GetClientRect(s->list, &cr);
  if (!PtInRect(&cr, p)) return -1;  // its border or scroll bar
  *in_client = true;
  LRESULT hit = SendMessage(s->list, LB_ITEMFROMPOINT, 0, MAKELPARAM(p.x, p.y));
  return HIWORD(hit) ? -1 : static_cast<int>(LOWORD(hit));
}

void MoveInList(ComboState* s, WPARAM key) {
  int count = s->model->Count();
  if (count == 0) return;
  int cur = static_cast<int>(SendMessage(s->list, LB_GETCURSEL, 0, 0));
  RECT cr;
  GetClientRect(s->list, &cr);
  int page = std::max(1, static_cast<int>(cr.bottom / std::max(s->item_height, 1)) - 1);
  int to = cur;
  switch (key) {
    case VK_UP: to = cur < 0 ? 0 : cur - 1; break;
    case VK_DOWN: to = cur < 0 ? 0 : cur + 1; break;
    case VK_PRIOR: to = cur - page; break;
    case VK_NEXT: to = cur + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count - 1; break;
    default: return;
  }
  SendMessage(s->list, LB_SETCURSEL, static_cast<WPARAM>(std::clamp(to, 0, count - 1)), 0);
}

void MoveChoice(HWND hwnd, ComboState* s, WPARAM key) {
  int count = s->model->Count();
  if (count == 0) return;
  int cur = s->model->Selection();
  int to = cur;
  switch (key) {
    case VK_UP: case VK_LEFT: to = cur < 0 ? 0 : cur - 1; break;
    case VK_DOWN: case VK_RIGHT: to = cur < 0 ? 0 : cur + 1; break;
    case VK_PRIOR: to = cur - 8; break;
    case VK_NEXT: to = cur + 8; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count - 1; break;
    default: return;
  }
  Choose(hwnd, s, std::clamp(to, 0, count - 1));
}

LRESULT KeyDown(HWND hwnd, ComboState* s, WPARAM key) {
  if (key == VK_F4) {
    if (s->list) CloseUp(hwnd, s, true);
    else Drop(hwnd, s, false);
    return 0;
  }
  if (s->list) {
    if (key == VK_RETURN) CloseUp(hwnd, s, true);
    else if (key == VK_ESCAPE) CloseUp(hwnd, s, false);
    else MoveInList(s, key);
    return 0;
  }
  if (key == VK_DOWN && s->extended_ui) {
    Drop(hwnd, s, false);
    return 0;
  }
  MoveChoice(hwnd, s, key);
  return 0;
}

LRESULT Mouse(HWND hwnd, ComboState* s, UINT msg, LPARAM lp) {
  POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  if (!s->list) {
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      if (IsWindow(hwnd) && GetFocus() == hwnd) Drop(hwnd, s, true);
    }
    return 0;
  }
  bool in_client = false;
  int row = ListRowAt(hwnd, s, p, &in_client);
  RECT cr;
  GetClientRect(hwnd, &cr);
  switch (msg) {
    case WM_MOUSEMOVE:
      // The row under the mouse is shown chosen while the button is held over the list.
      if (in_client && row >= 0 && (s->button_held || (GetKeyState(VK_LBUTTON) & 0x8000)))
        SendMessage(s->list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (in_client) {
        if (row >= 0) SendMessage(s->list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        s->button_held = true;
        return 0;
      }
      if (row == -1) {  // the list's scroll bar
        POINT sp = p;
        ClientToScreen(hwnd, &sp);
        HWND list = s->list;
        s->in_scroll_bar = true;
        SendMessage(list, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(sp.x, sp.y));
        s->in_scroll_bar = false;
        if (IsWindow(hwnd) && s->list == list) SetCapture(hwnd);
        return 0;
      }
      CloseUp(hwnd, s, false);  // on the field again, or anywhere else
      return 0;
    case WM_LBUTTONUP:
      if (in_client && row >= 0) {
        CloseUp(hwnd, s, true);
        return 0;
      }
      s->button_held = false;  // released on the field: the list stays for a click
      return 0;
    default:
      return 0;
  }
}

// ---- Message families ------------------------------------------------------------------------

LRESULT Create(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
  auto state = std::make_unique<ComboState>();
  state->style = static_cast<DWORD>(cs->style);
  state->model = std::make_unique<ListBoxModel>(true, (state->style & CBS_SORT) != 0);
  state->dropped_height = cs->cy;
  AttachState(hwnd, std::move(state));
  return DefWindowProc(hwnd, msg, wp, lp);
}

// The window's life, its painting, its font and its text (the chosen row).
std::optional<LRESULT> WindowMessage(HWND hwnd, ComboState* s, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      MeasureItems(hwnd, s);
      FitField(hwnd, s);
      return 0;
    case WM_NCDESTROY:
      if (s->list) DestroyWindow(s->list);
      s->list = nullptr;
      FreeState(hwnd);
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      auto* m = reinterpret_cast<const MSG*>(lp);
      // While the list is down, Return and Escape close it rather than the dialog.
      if (s->list && m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc && s->redraw) Paint(hwnd, dc, s);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wp);
      MeasureItems(hwnd, s);
      FitField(hwnd, s);
      if (s->list) SendMessage(s->list, WM_SETFONT, wp, lp);
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SETREDRAW:
      s->redraw = wp != 0;
      if (s->redraw) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_ENABLE:
      if (!wp) CloseUp(hwnd, s, false);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETTEXT: {
      auto* out = reinterpret_cast<char*>(lp);
      if (!out || wp == 0) return 0;
      int sel = s->model->Selection();
      std::string text = s->model->Valid(sel) ? s->model->At(sel).text : "";
      size_t n = std::min(text.size(), static_cast<size_t>(wp) - 1);
      std::memcpy(out, text.data(), n);
      out[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: {
      int sel = s->model->Selection();
      return s->model->Valid(sel) ? static_cast<LRESULT>(s->model->At(sel).text.size()) : 0;
    }
    case WM_SETTEXT:
      return CB_ERR;  // a drop-down list shows only its rows
    default:
      return std::nullopt;
  }
}

// Focus, the mouse and keys.
std::optional<LRESULT> InputMessage(HWND hwnd, ComboState* s, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SETFOCUS:
      s->focus = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      Notify(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      CloseUp(hwnd, s, false);
      if (!IsWindow(hwnd)) return 0;
      s->focus = false;
      InvalidateRect(hwnd, nullptr, FALSE);
      Notify(hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_CAPTURECHANGED:
      if (s->list && !s->in_scroll_bar && reinterpret_cast<HWND>(lp) != hwnd) CloseUp(hwnd, s, false);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
      return Mouse(hwnd, s, msg, lp);
    case WM_MOUSEWHEEL: {
      int clicks = static_cast<short>(HIWORD(wp)) / WHEEL_DELTA;
      for (int i = 0; i < std::abs(clicks); ++i) {
        if (s->list) SendMessage(s->list, WM_VSCROLL, clicks > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        else MoveChoice(hwnd, s, clicks > 0 ? VK_UP : VK_DOWN);
      }
      return 0;
    }
    case WM_KEYDOWN:
      return KeyDown(hwnd, s, wp);
    case WM_SYSKEYDOWN:
      if (wp == VK_DOWN || wp == VK_UP) {
        if (s->list) CloseUp(hwnd, s, true);
        else Drop(hwnd, s, false);
        return 0;
      }
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_CHAR: {
      if (wp < ' ') return 0;
      char prefix[2] = {static_cast<char>(wp), 0};
      int from = s->list ? static_cast<int>(SendMessage(s->list, LB_GETCURSEL, 0, 0)) : s->model->Selection();
      int found = s->model->FindString(from, prefix, false);
      if (found < 0) return 0;
      if (s->list) SendMessage(s->list, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
      else Choose(hwnd, s, found);
      return 0;
    }
    default:
      return std::nullopt;
  }
}

// Adding, deleting and counting rows.
std::optional<LRESULT> RowsMessage(HWND hwnd, ComboState* s, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      const char* item = reinterpret_cast<const char*>(lp);
      int index = msg == CB_ADDSTRING ? s->model->Add(item ? item : "")
                                      : s->model->Insert(static_cast<int>(static_cast<int32_t>(wp)), item ? item : "");
      FillList(s);
      return index;
    }
    case CB_DELETESTRING: {
      int left = s->model->Delete(static_cast<int>(wp));
      FillList(s);
      InvalidateRect(hwnd, nullptr, FALSE);
      return left;
    }
    case CB_RESETCONTENT:
      s->model->Reset();
      FillList(s);
      InvalidateRect(hwnd, nullptr, FALSE);
      return CB_OKAY;
    case CB_GETCOUNT:
      return s->model->Count();
    default:
      return std::nullopt;
  }
}

// The chosen row.
std::optional<LRESULT> SelectionMessage(HWND hwnd, ComboState* s, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case CB_GETCURSEL:
      return s->model->Selection();
    case CB_SETCURSEL: {
      int r = s->model->SetSelection(static_cast<int>(static_cast<int32_t>(wp)));
      if (s->list) SendMessage(s->list, LB_SETCURSEL, static_cast<WPARAM>(s->model->Selection()), 0);
      InvalidateRect(hwnd, nullptr, FALSE);
      return r;
    }
    case CB_SELECTSTRING: {
      int found =
          s->model->FindString(static_cast<int>(static_cast<int32_t>(wp)), reinterpret_cast<const char*>(lp), false);
      if (found < 0) return CB_ERR;
      s->model->SetSelection(found);
      if (s->list) SendMessage(s->list, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
      InvalidateRect(hwnd, nullptr, FALSE);
      return found;
    }
    default:
      return std::nullopt;
  }
}

// The dropped list, the heights and the settings of the field.
std::optional<LRESULT> DropDownMessage(HWND hwnd, ComboState* s, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case CB_SHOWDROPDOWN:
      if (wp) Drop(hwnd, s, false);
      else CloseUp(hwnd, s, false);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return s->list ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
      auto* out = reinterpret_cast<RECT*>(lp);
      if (!out) return CB_ERR;
      if (s->list) {
        GetWindowRect(s->list, out);
      } else {
        *out = DroppedRect(hwnd, s);
      }
      return CB_OKAY;
    }
    case CB_GETITEMHEIGHT:
      return static_cast<int32_t>(wp) == -1 ? FieldHeight(s) : s->item_height;
    case CB_SETITEMHEIGHT: {
      int h = LOWORD(lp);
      if (h < 1 || h > 255) return CB_ERR;
      if (static_cast<int32_t>(wp) != -1) s->item_height = h;
      FitField(hwnd, s);
      return CB_OKAY;
    }
    case CB_SETEXTENDEDUI:
      s->extended_ui = wp != 0;
      return CB_OKAY;
    case CB_GETEXTENDEDUI:
      return s->extended_ui ? TRUE : FALSE;
    case CB_LIMITTEXT:
    case CB_GETEDITSEL:
    case CB_SETEDITSEL:
      return CB_ERR;  // no edit field
    default:
      return std::nullopt;
  }
}

}  // namespace

LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) return Create(hwnd, msg, wp, lp);
  return AnswerByFamily<ComboState>(hwnd, msg, wp, lp, WindowMessage, InputMessage, RowsMessage,
                                    RowQuestion<kComboBoxRows, ComboState>, SelectionMessage, DropDownMessage);
}

}  // namespace plat::controls
