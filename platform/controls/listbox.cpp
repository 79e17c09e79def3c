// The LISTBOX class: a single-selection list of rows, plain or owner-drawn (fixed height, asked
// once with WM_MEASUREITEM when the list is created), with its vertical scroll bar, keyboard and
// mouse selection, and LBN_ notifications for what the user does (never for the program's own
// LB_SETCURSEL or LB_SELECTSTRING).
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/controls/common.h"
#include "platform/controls/listbox_model.h"
#include "platform/dialogs.h"

namespace plat::controls {
namespace {

// The state of one list window, attached in Create and freed at WM_NCDESTROY. The redraw flag and
// the font used below come from ControlState.
struct ListState : ControlState {
  std::unique_ptr<ListBoxModel> model;
  DWORD style = 0;
  bool owner_draw = false;
  bool focus = false;
  // True between the button press and its release; mouse moves outside that span are ignored.
  bool tracking = false;
  // Compared with the selection at release, so a whole drag sends at most one LBN_SELCHANGE.
  int selection_at_press = -1;
  int caret = 0;  // the row with the focus rectangle
};

bool Notifies(const ListState* s) { return (s->style & LBS_NOTIFY) != 0; }

// Counts whole rows: a client height of 100 with rows of 16 gives 6. The answer is at least 1, so
// paging still moves in a very low list; callers that draw add one for the part row.
int VisibleRows(HWND hwnd, const ListState* s) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  int h = s->model->ItemHeight();
  int rows = h > 0 ? (rc.bottom - rc.top) / h : 1;
  return rows < 1 ? 1 : rows;
}

void UpdateScrollBar(HWND hwnd, ListState* s) {
  if (!(s->style & WS_VSCROLL)) return;
  int visible = VisibleRows(hwnd, s);
  int count = s->model->Count();
  bool needed = count > visible;
  // When everything fits, the bar is hidden, unless LBS_DISABLENOSCROLL asks for it to stay in
  // view, disabled.
  if (!needed && !(s->style & LBS_DISABLENOSCROLL)) {
    ShowScrollBar(hwnd, SB_VERT, FALSE);
    return;
  }
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL | ((s->style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
  si.nMin = 0;
  // The range includes nMax, so it is the last row's index. With 20 rows and a page of 6 the thumb
  // stops at 19 - 6 + 1 = 14, where the last row is at the bottom.
  si.nMax = count > 0 ? count - 1 : 0;
  si.nPage = static_cast<UINT>(visible);
  si.nPos = s->model->TopIndex();
  ShowScrollBar(hwnd, SB_VERT, TRUE);
  SetScrollInfo(hwnd, SB_VERT, &si, s->redraw);
  EnableScrollBar(hwnd, SB_VERT, needed ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
}

// Works in client coordinates from the top row, so a row scrolled off above gets a negative y. The
// index is not checked here.
RECT RowRect(HWND hwnd, const ListState* s, int index) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  int h = s->model->ItemHeight();
  int y = (index - s->model->TopIndex()) * h;
  return RECT{rc.left, y, rc.right, y + h};
}

// Draws one row in its current state, so callers must update the selection, caret and focus first.
// An owner-drawn row is left wholly to the parent through WM_DRAWITEM; `action` tells it what
// changed.
void DrawRow(HWND hwnd, HDC dc, ListState* s, int index, UINT action) {
  RECT r = RowRect(hwnd, s, index);
  bool selected = index >= 0 && index == s->model->Selection();
  bool has_focus_rect = s->focus && index == s->caret;
  if (s->owner_draw) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    dis.itemID = static_cast<UINT>(index);
    dis.itemAction = action;
    dis.itemState = (selected ? ODS_SELECTED : 0) | (has_focus_rect ? ODS_FOCUS : 0) |
                    (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    dis.rcItem = r;
    dis.itemData = index >= 0 && s->model->Valid(index) ? s->model->At(index).data : 0;
    HWND parent = GetParent(hwnd);
    if (parent) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  if (!s->model->Valid(index)) return;
  HBRUSH brush = CtlColor(hwnd, dc, kListBox);
  if (action & (ODA_DRAWENTIRE | ODA_SELECT)) {
    if (selected) {
      FillSys(dc, r, COLOR_HIGHLIGHT);
      SetTextColor(dc, Sys(COLOR_HIGHLIGHTTEXT));
    } else {
      FillRect(dc, &r, brush);
    }
    if (!IsWindowEnabled(hwnd)) SetTextColor(dc, Sys(COLOR_GRAYTEXT));
    HGDIOBJ old_font = SelectControlFont(dc, s);
    SetBkMode(dc, TRANSPARENT);
    RECT tr{r.left + 2, r.top, r.right, r.bottom};
    // DT_NOPREFIX shows an '&' in a row's text as it is instead of underlining the next character.
    UINT fmt = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | ((s->style & LBS_USETABSTOPS) ? DT_EXPANDTABS : 0);
    DrawText(dc, s->model->At(index).text.c_str(), -1, &tr, fmt);
    SelectObject(dc, old_font);
  }
  // DrawFocusRect works by XOR, so a second call over the first would erase it. Filling the row
  // beforehand clears the old rectangle.
  if (has_focus_rect) DrawFocusRect(dc, &r);
}

void PaintAll(HWND hwnd, HDC dc, ListState* s) {
  int visible = VisibleRows(hwnd, s) + 1;  // a partly shown row too
  int count = s->model->Count();
  if (count == 0) {
    // An empty list still shows where its focus is: the owner draws item -1.
    if (s->owner_draw && s->focus) DrawRow(hwnd, dc, s, -1, ODA_FOCUS);
    return;
  }
  for (int i = s->model->TopIndex(); i < count && i < s->model->TopIndex() + visible; ++i) {
    DrawRow(hwnd, dc, s, i, ODA_DRAWENTIRE);
  }
}

// Redraws single rows as the platform does when only a selection or the focus moved: the owner
// gets ODA_SELECT or ODA_FOCUS for each row concerned.
void DrawRows(HWND hwnd, ListState* s, std::initializer_list<int> rows, UINT action) {
  // With redraw off nothing is drawn now; WM_SETREDRAW repaints the whole list when it is turned
  // on again.
  if (!s->redraw || !IsWindowVisible(hwnd)) return;
  HDC dc = GetDC(hwnd);
  if (dc == nullptr) return;
  int visible = VisibleRows(hwnd, s) + 1;
  for (int row : rows) {
    bool shown = s->model->Valid(row) && row >= s->model->TopIndex() && row < s->model->TopIndex() + visible;
    // Callers may pass -1 for "no earlier selection". It is skipped here, except in an empty list,
    // where -1 stands for the focus.
    if (shown || (row == -1 && s->model->Count() == 0)) DrawRow(hwnd, dc, s, row, action);
  }
  ReleaseDC(hwnd, dc);
}

// Without LBS_NOINTEGRALHEIGHT a list shows whole rows only: its height drops the part row.
void FitToRows(HWND hwnd, ListState* s) {
  if ((s->style & (LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE)) || (s->style & WS_CHILD) == 0) return;
  RECT rc;
  GetClientRect(hwnd, &rc);
  int h = s->model->ItemHeight();
  // A client height of 100 with rows of 16 leaves 4, which is taken off the window's height so
  // that the borders keep their size. A list no taller than one row is left alone.
  int extra = h > 0 ? (rc.bottom - rc.top) % h : 0;
  if (extra == 0 || rc.bottom - rc.top <= h) return;
  RECT wr;
  GetWindowRect(hwnd, &wr);
  SetWindowPos(hwnd, nullptr, 0, 0, wr.right - wr.left, wr.bottom - wr.top - extra,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Refresh(HWND hwnd, ListState* s) {
  UpdateScrollBar(hwnd, s);
  if (s->redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

// The user's own selection change: shown at once, told to the parent when it asks for it.
void UserSelect(HWND hwnd, ListState* s, int index, bool notify) {
  if (!s->model->Valid(index)) return;
  int visible = VisibleRows(hwnd, s);
  // The old top, selection and caret must be read before the model changes, as they decide below
  // what has to be redrawn.
  int old_top = s->model->TopIndex();
  bool changed = s->model->Selection() != index;
  int old_selection = s->model->Selection();
  int old_caret = s->caret;
  s->caret = index;
  s->model->SetSelection(index);
  s->model->ScrollIntoView(index, visible);
  // Scrolling moves all the rows, so the whole list is repainted; drawing just the changed rows
  // would leave the others in their old places.
  if (old_top != s->model->TopIndex()) {
    UpdateScrollBar(hwnd, s);
    if (s->redraw) InvalidateRect(hwnd, nullptr, TRUE);
  } else if (s->owner_draw) {
    // The owner sees a fixed order: the old caret row loses the focus, the selection changes on
    // both rows, then the new row gains the focus. The model and caret are already updated, so
    // each row is drawn in its new state.
    if (s->focus && old_caret != index) DrawRows(hwnd, s, {old_caret}, ODA_FOCUS);
    if (changed) DrawRows(hwnd, s, {old_selection, index}, ODA_SELECT);
    if (s->focus && old_caret != index) DrawRows(hwnd, s, {index}, ODA_FOCUS);
  } else if (s->redraw) {
    InvalidateRect(hwnd, nullptr, FALSE);
  }
  // Sent last, so a parent that asks for the selection while handling it gets the new row.
  // Choosing the row already selected sends nothing.
  if (changed && notify && Notifies(s)) Notify(hwnd, LBN_SELCHANGE);
}

// With top row 3 and rows of 16, y = 40 gives 3 + 2 = 5. Above the client area or below the last
// row the answer is -1.
int RowAt(HWND hwnd, const ListState* s, int y) {
  int h = s->model->ItemHeight();
  if (h <= 0 || y < 0) return -1;
  int row = s->model->TopIndex() + y / h;
  return s->model->Valid(row) ? row : -1;
}

void ScrollTo(HWND hwnd, ListState* s, int top) {
  int max_top = s->model->MaxTop(VisibleRows(hwnd, s));
  // Callers can pass a top that is out of range, such as top - 1 at the first row or the row count
  // for SB_BOTTOM, and rely on this clamp.
  top = std::clamp(top, 0, max_top);
  if (top == s->model->TopIndex()) return;
  if (s->model->Valid(top)) s->model->SetTopIndex(top);
  Refresh(hwnd, s);
}

void MeasureFixed(HWND hwnd, ListState* s) {
  HDC dc = GetDC(hwnd);
  int font_height = 16;
  if (dc) {
    HGDIOBJ old = SelectControlFont(dc, s);
    font_height = LineHeight(dc);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
  }
  // The font's height is set first, so it stays in force if there is no parent or the owner
  // answers with a height outside 1 to 255.
  s->model->SetItemHeight(font_height);
  if (!s->owner_draw) return;
  RECT rc;
  GetClientRect(hwnd, &rc);
  MEASUREITEMSTRUCT mis{};
  mis.CtlType = ODT_LISTBOX;
  mis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  mis.itemID = 0;
  mis.itemWidth = static_cast<UINT>(rc.right - rc.left);
  mis.itemHeight = static_cast<UINT>(font_height);
  HWND parent = GetParent(hwnd);
  if (parent) SendMessage(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  if (mis.itemHeight >= 1 && mis.itemHeight <= 255) s->model->SetItemHeight(static_cast<int>(mis.itemHeight));
}

// Tells the owner that a row is going. It reads the row's data from the model, so it must be
// called while the row is still there.
void DeleteItemNotice(HWND hwnd, ListState* s, int index) {
  if (!s->owner_draw) return;
  DELETEITEMSTRUCT dis{};
  dis.CtlType = ODT_LISTBOX;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  dis.itemID = static_cast<UINT>(index);
  dis.hwndItem = hwnd;
  dis.itemData = s->model->At(index).data;
  HWND parent = GetParent(hwnd);
  if (parent) SendMessage(parent, WM_DELETEITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

LRESULT KeyDown(HWND hwnd, ListState* s, WPARAM key) {
  int count = s->model->Count();
  // The clamp at the end needs this: with no rows its upper bound would be -1, below the lower
  // one, which std::clamp does not allow.
  if (count == 0) return 0;
  int visible = VisibleRows(hwnd, s);
  int sel = s->model->Selection();
  int from = sel >= 0 ? sel : -1;
  int to;
  switch (key) {
    case VK_UP: to = from < 0 ? 0 : from - 1; break;
    case VK_DOWN: to = from < 0 ? 0 : from + 1; break;
    // A page is one row less than what shows, so one row stays in view for context: with 6
    // visible, Page Down goes from row 10 to 15. The step is at least 1.
    case VK_PRIOR: to = from < 0 ? 0 : from - (visible > 1 ? visible - 1 : 1); break;
    case VK_NEXT: to = from < 0 ? 0 : from + (visible > 1 ? visible - 1 : 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count - 1; break;
    default: return 0;
  }
  // At either end the clamp gives the same row again, and UserSelect then sends no LBN_SELCHANGE.
  UserSelect(hwnd, s, std::clamp(to, 0, count - 1), true);
  return 0;
}

// ---- Message families ------------------------------------------------------------------------

LRESULT Create(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto state = std::make_unique<ListState>();
  state->style = static_cast<DWORD>(reinterpret_cast<CREATESTRUCT*>(lp)->style);
  state->owner_draw = (state->style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
  bool has_strings = !state->owner_draw || (state->style & LBS_HASSTRINGS);
  state->model = std::make_unique<ListBoxModel>(has_strings, (state->style & LBS_SORT) != 0);
  state->redraw = !(state->style & LBS_NOREDRAW);
  // Attached during WM_NCCREATE, so the state is in place when WM_CREATE and the other messages of
  // window creation come.
  AttachState(hwnd, std::move(state));
  return DefWindowProc(hwnd, msg, wp, lp);
}

// The window's life, its painting and its font.
std::optional<LRESULT> WindowMessage(HWND hwnd, ListState* s, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      // The order matters: fitting needs the row height, and the scroll bar needs the final number
      // of visible rows.
      MeasureFixed(hwnd, s);
      FitToRows(hwnd, s);
      UpdateScrollBar(hwnd, s);
      return 0;
    case WM_NCDESTROY:
      // The owner hears of each remaining row while the model still exists; after FreeState `s`
      // must not be used.
      for (int i = 0; i < s->model->Count(); ++i) DeleteItemNotice(hwnd, s, i);
      FreeState(hwnd);
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_SIZE:
      // Scrolling to the present top looks idle, but it applies the clamp again, since a taller
      // window can lower the largest allowed top. ScrollTo does nothing when the top stays, so the
      // scroll bar's page is updated separately.
      ScrollTo(hwnd, s, s->model->TopIndex());
      UpdateScrollBar(hwnd, s);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wp);
      RECT rc;
      GetClientRect(hwnd, &rc);
      FillRect(dc, &rc, CtlColor(hwnd, dc, kListBox));
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      // BeginPaint and EndPaint run even with redraw off: they validate the window, and without
      // them WM_PAINT would keep coming.
      if (dc && s->redraw) PaintAll(hwnd, dc, s);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wp);
      // An owner-drawn list keeps the height its owner gave at creation, so a new font does not
      // ask again.
      if (!s->owner_draw) MeasureFixed(hwnd, s);
      UpdateScrollBar(hwnd, s);
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SETREDRAW:
      s->redraw = wp != 0;
      if (s->redraw) Refresh(hwnd, s);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    default:
      return std::nullopt;
  }
}

// Focus, the mouse, keys and the scroll bar.
std::optional<LRESULT> InputMessage(HWND hwnd, ListState* s, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SETFOCUS:
      // Set before drawing, since DrawRow reads it to decide on the focus state.
      s->focus = true;
      if (s->owner_draw) {
        DrawRows(hwnd, s, {s->model->Count() ? s->caret : -1}, ODA_FOCUS);
      } else {
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      if (Notifies(s)) Notify(hwnd, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focus = false;
      if (s->owner_draw) {
        DrawRows(hwnd, s, {s->model->Count() ? s->caret : -1}, ODA_FOCUS);
      } else {
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      if (Notifies(s)) Notify(hwnd, LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      s->tracking = true;
      s->selection_at_press = s->model->Selection();
      // The capture keeps moves and the release coming here when the mouse leaves the list, which
      // scrolling by dragging depends on.
      SetCapture(hwnd);
      int row = RowAt(hwnd, s, GET_Y_LPARAM(lp));
      // No notification yet: while the button is down the selection can still move, so
      // LBN_SELCHANGE waits for WM_LBUTTONUP.
      if (row >= 0) UserSelect(hwnd, s, row, false);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (!s->tracking) return 0;
      int y = GET_Y_LPARAM(lp);
      RECT rc;
      GetClientRect(hwnd, &rc);
      // Dragging past the edges scrolls one row at a time.
      if (y < 0 && s->model->TopIndex() > 0) {
        UserSelect(hwnd, s, s->model->TopIndex() - 1, false);
      } else if (y >= rc.bottom) {
        // The first row after the whole visible ones; selecting it brings it into view and so
        // moves the list down.
        int last = s->model->TopIndex() + VisibleRows(hwnd, s);
        if (s->model->Valid(last)) UserSelect(hwnd, s, last, false);
      } else {
        int row = RowAt(hwnd, s, y);
        if (row >= 0) UserSelect(hwnd, s, row, false);
      }
      return 0;
    }
    case WM_LBUTTONUP:
      if (!s->tracking) return 0;
      s->tracking = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      // Dragging from selected row 2 to row 5 and back to 2 sends nothing, as the selection ends
      // where it was at the press.
      if (s->model->Selection() != s->selection_at_press && Notifies(s)) Notify(hwnd, LBN_SELCHANGE);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (RowAt(hwnd, s, GET_Y_LPARAM(lp)) >= 0 && Notifies(s)) Notify(hwnd, LBN_DBLCLK);
      return 0;
    case WM_KEYDOWN:
      return KeyDown(hwnd, s, wp);
    case WM_CHAR: {
      // Control characters such as Enter, Escape and Backspace also arrive as WM_CHAR and are no
      // search text.
      if (!s->model->HasStrings() || wp < ' ') return 0;
      // Each key searches by itself: typing "ab" looks for "a" and then for "b", not for "ab".
      char prefix[2] = {static_cast<char>(wp), 0};
      int found = s->model->FindString(s->model->Selection(), prefix, false);
      if (found >= 0) UserSelect(hwnd, s, found, true);
      return 0;
    }
    case WM_VSCROLL: {
      int top = s->model->TopIndex();
      int visible = VisibleRows(hwnd, s);
      switch (LOWORD(wp)) {
        case SB_LINEUP: ScrollTo(hwnd, s, top - 1); break;
        case SB_LINEDOWN: ScrollTo(hwnd, s, top + 1); break;
        case SB_PAGEUP: ScrollTo(hwnd, s, top - visible); break;
        case SB_PAGEDOWN: ScrollTo(hwnd, s, top + visible); break;
        case SB_TOP: ScrollTo(hwnd, s, 0); break;
        case SB_BOTTOM: ScrollTo(hwnd, s, s->model->Count()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: ScrollTo(hwnd, s, static_cast<int>(static_cast<short>(HIWORD(wp)))); break;
        default: break;
      }
      return 0;
    }
    default:
      return std::nullopt;
  }
}

// Adding, deleting and counting rows.
std::optional<LRESULT> RowsMessage(HWND hwnd, ListState* s, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      const char* item = reinterpret_cast<const char*>(lp);
      int index = msg == LB_ADDSTRING ? s->model->Add(item) : s->model->Insert(static_cast<int>(wp), item);
      if (index != LB_ERR) Refresh(hwnd, s);
      return index;
    }
    case LB_DELETESTRING: {
      int index = static_cast<int>(wp);
      if (!s->model->Valid(index)) return LB_ERR;
      // Comes before Delete, which would take away the row whose data the notice carries.
      DeleteItemNotice(hwnd, s, index);
      int left = s->model->Delete(index);
      // Keeps the caret on a row: if the last of 5 rows held it, `left` is 4 and the caret goes to
      // 3. An emptied list has it at 0.
      if (s->caret >= left) s->caret = left > 0 ? left - 1 : 0;
      Refresh(hwnd, s);
      return left;
    }
    case LB_RESETCONTENT:
      for (int i = 0; i < s->model->Count(); ++i) DeleteItemNotice(hwnd, s, i);
      s->model->Reset();
      s->caret = 0;
      Refresh(hwnd, s);
      return LB_OKAY;
    case LB_GETCOUNT:
      return s->model->Count();
    default:
      return std::nullopt;
  }
}

// The selection and the caret row.
std::optional<LRESULT> SelectionMessage(HWND hwnd, ListState* s, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case LB_GETCURSEL:
      return s->model->Selection();
    case LB_SETCURSEL: {
      const int old_selection = s->model->Selection();
      const int old_caret = s->caret;
      const int old_top = s->model->TopIndex();
      // Going through int32_t takes the low 32 bits as signed, so a -1 arrives as -1 however the
      // caller widened it to WPARAM.
      int r = s->model->SetSelection(static_cast<int>(static_cast<int32_t>(wp)));
      // On a negative result the caret and the top row stay where they are.
      if (r >= 0) {
        s->caret = r;
        s->model->ScrollIntoView(r, VisibleRows(hwnd, s));
      }
      if (s->owner_draw && old_top == s->model->TopIndex()) {
        // As for the user's own choice, the rows that changed are drawn before the call returns:
        // owners that set a row and then change what its drawing shows rely on that order.
        const int now_selected = s->model->Selection();
        if (s->focus && old_caret != s->caret) DrawRows(hwnd, s, {old_caret}, ODA_FOCUS);
        if (old_selection != now_selected) DrawRows(hwnd, s, {old_selection, now_selected}, ODA_SELECT);
        if (s->focus && old_caret != s->caret) DrawRows(hwnd, s, {s->caret}, ODA_FOCUS);
      } else {
        Refresh(hwnd, s);
      }
      return r;
    }
    case LB_GETSEL:
      if (!s->model->Valid(static_cast<int>(wp))) return LB_ERR;
      return static_cast<int>(wp) == s->model->Selection() ? 1 : 0;
    case LB_SETSEL:
      return LB_ERR;  // only for multiple-selection lists
    case LB_SELECTSTRING: {
      int found = s->model->FindString(static_cast<int>(static_cast<int32_t>(wp)), reinterpret_cast<const char*>(lp), false);
      if (found < 0) return LB_ERR;
      s->model->SetSelection(found);
      s->caret = found;
      s->model->ScrollIntoView(found, VisibleRows(hwnd, s));
      Refresh(hwnd, s);
      return found;
    }
    case LB_GETCARETINDEX:
      return s->caret;
    case LB_SETCARETINDEX:
      if (!s->model->Valid(static_cast<int>(wp))) return LB_ERR;
      s->caret = static_cast<int>(wp);
      InvalidateRect(hwnd, nullptr, FALSE);
      return LB_OKAY;
    default:
      return std::nullopt;
  }
}

// The top row, row heights and where rows stand.
std::optional<LRESULT> LayoutMessage(HWND hwnd, ListState* s, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case LB_GETTOPINDEX:
      return s->model->TopIndex();
    case LB_SETTOPINDEX: {
      int index = static_cast<int>(wp);
      // An empty list accepts index 0 although no such row exists; LB_GETITEMRECT makes the same
      // exception.
      if (!s->model->Valid(index) && !(index == 0 && s->model->Count() == 0)) return LB_ERR;
      ScrollTo(hwnd, s, index);
      return LB_OKAY;
    }
    case LB_GETITEMRECT: {
      int index = static_cast<int>(wp);
      if (!s->model->Valid(index) && !(index == 0 && s->model->Count() == 0)) return LB_ERR;
      auto* out = reinterpret_cast<RECT*>(lp);
      if (out == nullptr) return LB_ERR;
      *out = RowRect(hwnd, s, index);
      // Whether the row shows: 1 when it lies in the client area.
      RECT rc;
      GetClientRect(hwnd, &rc);
      // A partly shown row counts: in a client height of 100, a row from 96 to 112 answers 1 and
      // the one from 112 answers 0.
      return out->bottom > rc.top && out->top < rc.bottom ? 1 : 0;
    }
    case LB_SETITEMHEIGHT: {
      int h = LOWORD(lp);
      if (h < 1 || h > 255) return LB_ERR;
      s->model->SetItemHeight(h);
      // The new height may leave a part row at the bottom, so the window is fitted again before
      // the scroll bar is worked out.
      FitToRows(hwnd, s);
      Refresh(hwnd, s);
      return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
      return s->model->ItemHeight();
    case LB_ITEMFROMPOINT: {
      int row = RowAt(hwnd, s, GET_Y_LPARAM(lp));
      // The high word 1 says that the point is on no row, and the low word then names the last
      // one: with 5 rows, a point below them gives 4 and 1.
      if (row < 0) return MAKELONG(s->model->Count() > 0 ? s->model->Count() - 1 : 0, 1);
      return MAKELONG(row, 0);
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Handled apart from the families, because they work on a ListState and this message is what
  // creates it.
  if (msg == WM_NCCREATE) return Create(hwnd, msg, wp, lp);
  return AnswerByFamily<ListState>(hwnd, msg, wp, lp, WindowMessage, InputMessage, RowsMessage,
                                   RowQuestion<kListBoxRows, ListState>, SelectionMessage, LayoutMessage);
}

}  // namespace plat::controls
