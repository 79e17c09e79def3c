// The EDIT class: single- and multi-line text fields with a caret, selection by keys and mouse,
// the clipboard, one-level undo, scrolling, and the EM_ messages. The text and its lines live in
// EditModel; this file is the window around it.
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/controls/common.h"
#include "platform/controls/edit_model.h"
#include "platform/dialogs.h"
#include "platform/kernel.h"

namespace plat::controls {
namespace {

// Runs the edit window around an EditModel: WM_NCCREATE builds the state, and afterwards EditProc
// offers a message to five handlers in turn until one answers. Typing, mouse and EM_ messages
// change the model, then mostly finish in Changed (new text) or SelectionMoved (caret or selection
// only), which scroll the caret into view, invalidate and place the system caret. Painting, hit
// testing and caret placement all position text from first_line, x_offset and the margin, so a
// change to that arithmetic must be made in all three. Character positions are byte offsets into
// the model's text, line breaks included.
constexpr int kMargin = 1;

struct EditState : ControlState {
  std::unique_ptr<EditModel> model;
  // The style bits as they were at creation. EM_SETREADONLY updates the model and the window's own
  // style, not this copy, so read-only is asked of the model.
  DWORD style = 0;
  bool multiline = false;
  bool focus = false;
  // True from button down to button up; mouse moves extend the selection only in that time.
  bool tracking = false;
  int first_line = 0;  // the top line shown (multi-line)
  int x_offset = 0;    // pixels scrolled to the left (single-line, and multi-line without wrap)
};

EditState* S(HWND hwnd) { return StateOf<EditState>(hwnd); }

bool Disabled(HWND hwnd) { return !IsWindowEnabled(hwnd); }

// The margin is taken off left and right only, so rows start at y 0. A client area 100 pixels wide
// leaves 98 for text.
RECT TextRect(HWND hwnd) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  InflateRect(&rc, -kMargin, 0);
  return rc;
}

// Measures with the control's font on a screen DC of the window.
struct FontDC {
  HWND hwnd;
  HDC dc;
  HGDIOBJ old;
  // The members are initialised in the order they are declared, so dc is ready when old is
  // computed from it. Without a DC nothing is selected, and users of the struct must test dc or
  // call Width, which does.
  FontDC(HWND h, const EditState* s) : hwnd(h), dc(GetDC(h)), old(dc ? SelectControlFont(dc, s) : nullptr) {}
  ~FontDC() {
    if (dc) {
      // The earlier font goes back first, so the DC is not released with the control's font still
      // selected.
      SelectObject(dc, old);
      ReleaseDC(hwnd, dc);
    }
  }
};

int Width(HDC dc, std::string_view text) {
  // Without a DC a character counts as 8 pixels, the same estimate TextWidth falls back on.
  if (dc == nullptr) return static_cast<int>(text.size()) * 8;
  return TextWidth(dc, text.data(), static_cast<int>(text.size()));
}

int LineHeightOf(HWND hwnd, const EditState* s) {
  FontDC f(hwnd, s);
  return f.dc ? LineHeight(f.dc) : 16;
}

// Counts whole lines: a client area 100 pixels high with 16-pixel lines gives 6. The minimum of 1
// keeps paging and caret scrolling working in a window lower than one line.
int VisibleLines(HWND hwnd, const EditState* s) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  int h = LineHeightOf(hwnd, s);
  return std::max(1, static_cast<int>(rc.bottom - rc.top) / h);
}

void Relayout(HWND hwnd, EditState* s) {
  // Only a multi-line edit without ES_AUTOHSCROLL wraps; the others keep their long lines and
  // scroll sideways through x_offset.
  if (!s->multiline || (s->style & ES_AUTOHSCROLL)) return;
  RECT tr = TextRect(hwnd);
  // The callback opens its DC on each call, so it measures with the font set at that moment. It
  // holds hwnd and s as plain values, valid only while the window has its state.
  s->model->SetWrap(tr.right - tr.left, [hwnd, s](std::string_view text) {
    FontDC f(hwnd, s);
    return Width(f.dc, text);
  });
}

void UpdateScrollBars(HWND hwnd, EditState* s) {
  // WS_VSCROLL is read from the window itself, so a style changed after creation counts.
  if (!s->multiline || !(GetWindowLong(hwnd, GWL_STYLE) & WS_VSCROLL)) return;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
  si.nMin = 0;
  // With 20 lines and 6 visible the range is 0 to 19 and the page 6, so the thumb stops at 14, the
  // same last top line that VScroll allows.
  si.nMax = std::max(0, s->model->LineCount() - 1);
  si.nPage = static_cast<UINT>(VisibleLines(hwnd, s));
  si.nPos = s->first_line;
  SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

// Where a character shows, in client coordinates.
POINT PosOfChar(HWND hwnd, EditState* s, size_t index) {
  const EditModel& m = *s->model;
  int line = m.LineFromChar(index);
  const EditModel::Line& l = m.Lines()[static_cast<size_t>(line)];
  FontDC f(hwnd, s);
  int h = f.dc ? LineHeight(f.dc) : 16;
  // An index inside the line break lies past the line's visible length and is shown at the line's
  // end.
  size_t in_line = std::min(index - l.start, l.length);
  int x = Width(f.dc, std::string_view(m.Text()).substr(l.start, in_line));
  return POINT{kMargin + x - s->x_offset, (line - s->first_line) * h};
}

size_t CharAtPoint(HWND hwnd, EditState* s, POINT pt) {
  const EditModel& m = *s->model;
  FontDC f(hwnd, s);
  int h = f.dc ? LineHeight(f.dc) : 16;
  // Integer division rounds toward zero, so a y of -5 would count as the top row; any negative y
  // is therefore taken as one line above it. Dragging above the window scrolls up this way, line
  // by line.
  int line = s->multiline ? s->first_line + (pt.y < 0 ? -1 : pt.y / h) : 0;
  line = std::clamp(line, 0, m.LineCount() - 1);
  const EditModel::Line& l = m.Lines()[static_cast<size_t>(line)];
  int x = pt.x - kMargin + s->x_offset;
  std::string_view text = std::string_view(m.Text()).substr(l.start, l.length);
  size_t best = 0;
  for (size_t i = 1; i <= text.size(); ++i) {
    int w = Width(f.dc, text.substr(0, i));
    int prev = Width(f.dc, text.substr(0, i - 1));
    // The boundary is the middle of a character. With prefix widths 10 and 20, x 4 gives position
    // 0, x 5 to 14 gives 1, and 15 or more gives 2.
    if (x < (w + prev) / 2) break;
    best = i;
  }
  return l.start + best;
}

void ScrollCaretIntoView(HWND hwnd, EditState* s) {
  int line = s->model->LineFromChar(s->model->Caret());
  int visible = VisibleLines(hwnd, s);
  if (s->multiline) {
    if (line < s->first_line) s->first_line = line;
    if (line >= s->first_line + visible) s->first_line = line - visible + 1;
  }
  RECT tr = TextRect(hwnd);
  int width = tr.right - tr.left;
  POINT p = PosOfChar(hwnd, s, s->model->Caret());
  int x = p.x - kMargin;
  // Sideways scrolling overshoots by a quarter of the width, so that typing on does not scroll at
  // every character. With width 100 and offset 50, a caret at x -10 gives offset 15 and now stands
  // at 25.
  if (x < 0) s->x_offset = std::max(0, s->x_offset + x - width / 4);
  // The same to the right: at width 100 a caret at x 110 adds 36 to the offset and ends at 74.
  if (x > width - 1) s->x_offset += x - width + 1 + width / 4;
  UpdateScrollBars(hwnd, s);
}

void PlaceCaret(HWND hwnd, EditState* s) {
  // A thread has one caret, which another window may own while this one lacks the focus, so it
  // must not be moved then.
  if (!s->focus) return;
  POINT p = PosOfChar(hwnd, s, s->model->Caret());
  SetCaretPos(p.x, p.y);
}

// To be called after the model's text has changed. WM_SETTEXT goes straight to DefWindowProc; sent
// to the window it would come back to EditProc and set the text again.
void Changed(HWND hwnd, EditState* s, bool notify) {
  // The window manager's copy of the text follows ours.
  DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s->model->Text().c_str()));
  ScrollCaretIntoView(hwnd, s);
  // With redraw off the repaint is dropped here; WM_SETREDRAW invalidates the whole window when it
  // is turned on again.
  if (s->redraw) InvalidateRect(hwnd, nullptr, TRUE);
  PlaceCaret(hwnd, s);
  if (notify) {
    // The notifications come last, so the parent's handler finds text, scrolling and caret already
    // settled.
    Notify(hwnd, EN_UPDATE);
    Notify(hwnd, EN_CHANGE);
  }
}

// For moves that leave the text as it is: the window manager's copy stays valid and the parent is
// not told.
void SelectionMoved(HWND hwnd, EditState* s) {
  ScrollCaretIntoView(hwnd, s);
  if (s->redraw) InvalidateRect(hwnd, nullptr, FALSE);
  PlaceCaret(hwnd, s);
}

void AfterUserEdit(HWND hwnd, EditState* s, bool changed) {
  if (changed) Changed(hwnd, s, true);
  // Asked even when nothing changed, so an edit that was refused outright can still report the
  // limit.
  if (s->model->HitLimit()) Notify(hwnd, EN_MAXTEXT);
}

void Paint(HWND hwnd, HDC dc, EditState* s) {
  // A read-only or disabled edit asks its colours as a static does.
  bool static_look = s->model->ReadOnly() || Disabled(hwnd);
  HBRUSH brush = CtlColor(hwnd, dc, static_look ? kStatic : kEdit);
  // Read after CtlColor, because the parent may have put its own text colour into the DC. A
  // disabled edit ignores that choice and uses gray.
  COLORREF text_colour = Disabled(hwnd) ? Sys(COLOR_GRAYTEXT) : GetTextColor(dc);
  RECT rc;
  GetClientRect(hwnd, &rc);
  FillRect(dc, &rc, brush);
  HGDIOBJ old_font = SelectControlFont(dc, s);
  int h = LineHeight(dc);
  const EditModel& m = *s->model;
  // Without the focus the selection stays in the model but is shown only under ES_NOHIDESEL.
  bool show_sel = (s->focus || (s->style & ES_NOHIDESEL)) && m.SelStart() != m.SelEnd();
  SetBkMode(dc, TRANSPARENT);
  // One line more than fits whole, so a line cut off by the bottom edge is painted too.
  int visible = s->multiline ? VisibleLines(hwnd, s) + 1 : 1;
  for (int i = s->first_line; i < m.LineCount() && i < s->first_line + visible; ++i) {
    const EditModel::Line& l = m.Lines()[static_cast<size_t>(i)];
    int y = (i - s->first_line) * h;
    std::string shown = m.Text().substr(l.start, l.length);
    if (s->style & ES_PASSWORD) shown.assign(shown.size(), '*');
    int x = kMargin - s->x_offset;
    // Three runs: before, inside and after the selection.
    size_t a = std::clamp(m.SelStart(), l.start, l.start + l.length) - l.start;
    // For a line starting at 10 with length 5 and a selection from 12 to 20, a is 2 and b is 5:
    // two plain characters, three highlighted, none after. A line outside the selection gets a
    // equal to b and no highlight.
    size_t b = std::clamp(m.SelEnd(), l.start, l.start + l.length) - l.start;
    // Puts the whole line into the first run and leaves the other two empty.
    if (!show_sel) a = b = shown.size();
    SetTextColor(dc, text_colour);
    TextOut(dc, x, y, shown.c_str(), static_cast<int>(a));
    int xa = x + Width(dc, std::string_view(shown).substr(0, a));
    if (b > a) {
      int xb = x + Width(dc, std::string_view(shown).substr(0, b));
      FillSys(dc, RECT{xa, y, xb, y + h}, COLOR_HIGHLIGHT);
      SetTextColor(dc, Sys(COLOR_HIGHLIGHTTEXT));
      TextOut(dc, xa, y, shown.c_str() + a, static_cast<int>(b - a));
      xa = xb;
    }
    SetTextColor(dc, text_colour);
    TextOut(dc, xa, y, shown.c_str() + b, static_cast<int>(shown.size() - b));
  }
  // The font must leave the caller's DC before that DC is given back in EndPaint.
  SelectObject(dc, old_font);
}

std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return text;
  HANDLE h = GetClipboardData(CF_TEXT);
  if (h) {
    const char* p = static_cast<const char*>(GlobalLock(h));
    // The text is copied while the clipboard is open, since the handle belongs to the clipboard.
    // If any step fails, the result is an empty string.
    if (p) text = p;
    GlobalUnlock(h);
  }
  CloseClipboard();
  return text;
}

void SetClipboardText(HWND hwnd, const std::string& text) {
  // The window is passed as owner because SetClipboardData fails after EmptyClipboard when the
  // clipboard was opened without one.
  if (!OpenClipboard(hwnd)) return;
  EmptyClipboard();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1);
  if (h) {
    char* p = static_cast<char*>(GlobalLock(h));
    if (p) std::memcpy(p, text.c_str(), text.size() + 1);
    GlobalUnlock(h);
    // Once SetClipboardData succeeds the system owns the memory; it is ours to free only on
    // failure.
    if (!SetClipboardData(CF_TEXT, h)) GlobalFree(h);
  }
  CloseClipboard();
}

// Needs SelStart() not to exceed SelEnd(), as the unsigned difference would wrap.
std::string Selected(const EditModel& m) { return m.Text().substr(m.SelStart(), m.SelEnd() - m.SelStart()); }

// Goes back over spaces, then over the word before them: in "one two " position 8 gives 4.
size_t WordStart(const std::string& t, size_t i) {
  while (i > 0 && t[i - 1] == ' ') --i;
  while (i > 0 && t[i - 1] != ' ' && t[i - 1] != '\n') --i;
  return i;
}

// Goes forward over the rest of the word and the spaces after it, so in "one two" position 0 gives
// 4. It halts at a '\r'.
size_t WordEnd(const std::string& t, size_t i) {
  while (i < t.size() && t[i] != ' ' && t[i] != '\r') ++i;
  while (i < t.size() && t[i] == ' ') ++i;
  return i;
}

LRESULT KeyDown(HWND hwnd, EditState* s, WPARAM key) {
  EditModel& m = *s->model;
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  size_t caret = m.Caret();
  int line = m.LineFromChar(caret);
  const auto& lines = m.Lines();
  auto move_line = [&](int delta) {
    int target = std::clamp(line + delta, 0, m.LineCount() - 1);
    POINT p = PosOfChar(hwnd, s, caret);
    int h = LineHeightOf(hwnd, s);
    m.MoveCaret(CharAtPoint(hwnd, s, POINT{p.x, (target - s->first_line) * h}), shift);
  };
  switch (key) {
    case VK_LEFT:
      // Without Shift, an existing selection collapses to its left end instead of the caret moving
      // one further.
      if (!shift && m.SelStart() != m.SelEnd()) {
        m.MoveCaret(m.SelStart(), false);
      } else {
        size_t to = ctrl ? WordStart(m.Text(), caret) : (caret > 0 ? caret - 1 : 0);
        // Keeps the caret from stopping between '\r' and '\n': in "a\r\nb" Left from 3 reaches 2,
        // then steps on to 1.
        if (!ctrl && to > 0 && m.Text()[to] == '\n' && m.Text()[to - 1] == '\r') --to;
        m.MoveCaret(to, shift);
      }
      break;
    case VK_RIGHT:
      if (!shift && m.SelStart() != m.SelEnd()) {
        m.MoveCaret(m.SelEnd(), false);
      } else {
        size_t to = ctrl ? WordEnd(m.Text(), caret) : std::min(caret + 1, m.Text().size());
        // The counterpart for Right: in "a\r\nb" it goes from 1 to 3 in one press.
        if (!ctrl && caret < m.Text().size() && m.Text()[caret] == '\r') to = std::min(caret + 2, m.Text().size());
        m.MoveCaret(to, shift);
      }
      break;
    case VK_HOME:
      m.MoveCaret(ctrl ? 0 : lines[static_cast<size_t>(line)].start, shift);
      break;
    case VK_END:
      m.MoveCaret(ctrl ? m.Text().size() : lines[static_cast<size_t>(line)].start + lines[static_cast<size_t>(line)].length, shift);
      break;
    case VK_UP:
      if (!s->multiline) return KeyDown(hwnd, s, VK_LEFT);
      move_line(-1);
      break;
    case VK_DOWN:
      if (!s->multiline) return KeyDown(hwnd, s, VK_RIGHT);
      move_line(1);
      break;
    case VK_PRIOR:
    case VK_NEXT:
      if (!s->multiline) return 0;
      move_line(key == VK_PRIOR ? -VisibleLines(hwnd, s) : VisibleLines(hwnd, s));
      break;
    case VK_DELETE:
      if (shift) {
        // Sent as a message rather than called, so a procedure that subclasses the control sees
        // the cut as well.
        SendMessage(hwnd, WM_CUT, 0, 0);
      } else {
        AfterUserEdit(hwnd, s, m.DeleteForward());
      }
      // AfterUserEdit has already scrolled and repainted, so the editing keys return here and skip
      // SelectionMoved, which serves the caret keys.
      return 0;
    case VK_INSERT:
      if (ctrl) SendMessage(hwnd, WM_COPY, 0, 0);
      if (shift) SendMessage(hwnd, WM_PASTE, 0, 0);
      return 0;
    default:
      return 0;
  }
  SelectionMoved(hwnd, s);
  return 0;
}

LRESULT Char(HWND hwnd, EditState* s, WPARAM ch) {
  EditModel& m = *s->model;
  switch (ch) {
    // Ctrl with a letter arrives as the letter's place in the alphabet: C is 3, V 22, X 24 and Z
    // 26.
    case 3: SendMessage(hwnd, WM_COPY, 0, 0); return 0;
    case 22: SendMessage(hwnd, WM_PASTE, 0, 0); return 0;
    case 24: SendMessage(hwnd, WM_CUT, 0, 0); return 0;
    case 26: SendMessage(hwnd, WM_UNDO, 0, 0); return 0;
    case '\b': AfterUserEdit(hwnd, s, m.DeleteBack()); return 0;
    case '\r':
    case '\n':
      if (s->multiline && !m.ReadOnly()) AfterUserEdit(hwnd, s, m.TypeNewLine());
      return 0;
    case '\t':
      if (s->multiline) AfterUserEdit(hwnd, s, m.TypeChar('\t'));
      return 0;
    default:
      // Drops the remaining control codes and anything that does not fit the single byte the model
      // stores.
      if (ch < ' ' || ch > 0xFF) return 0;
      AfterUserEdit(hwnd, s, m.TypeChar(static_cast<char>(ch)));
      return 0;
  }
}

// ---- Message families ------------------------------------------------------------------------
// Each answers the messages of its family and leaves the rest (nullopt) to the next.

LRESULT Create(HWND hwnd, WPARAM wp, LPARAM lp) {
  auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
  auto state = std::make_unique<EditState>();
  state->style = static_cast<DWORD>(cs->style);
  state->multiline = (state->style & ES_MULTILINE) != 0;
  state->model = std::make_unique<EditModel>(state->multiline, state->style);
  // lpszName may hold a resource number instead of a pointer, and reading that as a string would
  // fault.
  if (cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) state->model->SetText(cs->lpszName);
  // Attached before DefWindowProc runs, so the messages that follow during creation already find a
  // state. Wrapping and scroll bars wait for WM_CREATE.
  AttachState(hwnd, std::move(state));
  return DefWindowProc(hwnd, WM_NCCREATE, wp, lp);
}

// The window's life, its painting, its text and font as a window has them.
std::optional<LRESULT> WindowMessage(HWND hwnd, EditState* s, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
    case WM_SIZE:
      Relayout(hwnd, s);
      UpdateScrollBars(hwnd, s);
      return 0;
    case WM_NCDESTROY:
      // From here s points to freed memory; nothing after this line may use it.
      FreeState(hwnd);
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
      // This lets Enter and Tab reach the edit as text, where a dialog would otherwise press its
      // default button or move the focus.
      if (s->multiline) code |= DLGC_WANTALLKEYS;
      // A multi-line edit leaves Escape to the dialog.
      auto* m = reinterpret_cast<MSG*>(lp);
      if (m && m->message == WM_KEYDOWN && m->wParam == VK_ESCAPE) code &= ~DLGC_WANTALLKEYS;
      return code;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      // BeginPaint and EndPaint run even with redraw off, because they validate the window;
      // without them WM_PAINT would keep coming.
      if (dc && s->redraw) Paint(hwnd, dc, s);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Claims the background as erased: Paint fills the whole client area itself, and a separate
      // erase would flicker.
      return 1;
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lp);
      s->model->SetText(text ? text : "");
      // The scroll position belongs to the old text and is reset before Changed scrolls from it to
      // the caret.
      s->first_line = 0;
      s->x_offset = 0;
      // A multi-line edit does not tell its parent about a text the program set.
      Changed(hwnd, s, !s->multiline);
      return TRUE;
    }
    case WM_GETTEXT: {
      if (wp == 0 || lp == 0) return 0;
      std::string text = s->model->FormattedText();
      // wp counts the terminating NUL: "hello" into a size of 5 copies "hell" and returns 4. The
      // zero test above keeps wp - 1 from wrapping.
      size_t n = std::min(text.size(), static_cast<size_t>(wp) - 1);
      std::memcpy(reinterpret_cast<char*>(lp), text.data(), n);
      reinterpret_cast<char*>(lp)[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      // Measures the same formatted text that WM_GETTEXT copies, so a buffer of this length plus
      // one holds it all.
      return static_cast<LRESULT>(s->model->FormattedText().size());
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wp);
      Relayout(hwnd, s);
      if (s->focus) {
        // A caret's height is fixed when it is created, so a new font needs a new caret.
        DestroyCaret();
        CreateCaret(hwnd, nullptr, 1, LineHeightOf(hwnd, s));
        ShowCaret(hwnd);
        PlaceCaret(hwnd, s);
      }
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SETREDRAW:
      s->redraw = wp != 0;
      if (s->redraw) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    default:
      return std::nullopt;
  }
}

// Focus, keys and the mouse.
std::optional<LRESULT> InputMessage(HWND hwnd, EditState* s, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SETFOCUS:
      // Must be set before PlaceCaret, which does nothing without the focus.
      s->focus = true;
      CreateCaret(hwnd, nullptr, 1, LineHeightOf(hwnd, s));
      PlaceCaret(hwnd, s);
      ShowCaret(hwnd);
      InvalidateRect(hwnd, nullptr, FALSE);
      Notify(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focus = false;
      HideCaret(hwnd);
      DestroyCaret();
      InvalidateRect(hwnd, nullptr, FALSE);
      Notify(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
      return KeyDown(hwnd, s, wp);
    case WM_CHAR:
      return Char(hwnd, s, wp);
    case WM_LBUTTONDOWN: {
      // SetFocus delivers WM_SETFOCUS before it returns, so the caret already exists when
      // SelectionMoved places it.
      if (GetFocus() != hwnd) SetFocus(hwnd);
      POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      s->model->MoveCaret(CharAtPoint(hwnd, s, pt), (wp & MK_SHIFT) != 0);
      s->tracking = true;
      // The capture keeps mouse moves and the button release coming when the pointer leaves the
      // window, which drag scrolling needs.
      SetCapture(hwnd);
      SelectionMoved(hwnd, s);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s->tracking) {
        POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        s->model->MoveCaret(CharAtPoint(hwnd, s, pt), true);
        SelectionMoved(hwnd, s);
      }
      return 0;
    case WM_LBUTTONUP:
      if (s->tracking) {
        s->tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      const std::string& t = s->model->Text();
      size_t at = s->model->Caret();
      s->model->SetSel(static_cast<long>(WordStart(t, at)), static_cast<long>(WordEnd(t, at)));
      SelectionMoved(hwnd, s);
      return 0;
    }
    default:
      return std::nullopt;
  }
}

// WM_VSCROLL: moves the top line of a multi-line edit.
LRESULT VScroll(HWND hwnd, EditState* s, WPARAM wp) {
  if (!s->multiline) return 0;
  int visible = VisibleLines(hwnd, s);
  int top = s->first_line;
  switch (LOWORD(wp)) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= visible; break;
    case SB_PAGEDOWN: top += visible; break;
    case SB_TOP: top = 0; break;
    // Deliberately past the end; the clamp below brings it back to the last full page.
    case SB_BOTTOM: top = s->model->LineCount(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: top = static_cast<short>(HIWORD(wp)); break;
    default: return 0;
  }
  // With 20 lines and 6 visible the top line ranges from 0 to 14; when all lines fit it stays 0.
  top = std::clamp(top, 0, std::max(0, s->model->LineCount() - visible));
  if (top != s->first_line) {
    s->first_line = top;
    UpdateScrollBars(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
    PlaceCaret(hwnd, s);
  }
  return 0;
}

// Scrolling, and where characters stand in the window.
std::optional<LRESULT> ScrollMessage(HWND hwnd, EditState* s, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_VSCROLL:
      return VScroll(hwnd, s, wp);
    case EM_GETFIRSTVISIBLELINE:
      return s->multiline ? s->first_line : 0;
    case EM_LINESCROLL: {
      if (!s->multiline) return FALSE;
      int visible = VisibleLines(hwnd, s);
      // The casts through int32_t keep the sign, so a negative count scrolls up.
      s->first_line = std::clamp(s->first_line + static_cast<int>(static_cast<int32_t>(lp)), 0,
                                 std::max(0, s->model->LineCount() - visible));
      // Horizontal scrolling is counted in characters and taken as 8 pixels each: 3 moves the text
      // by 24.
      s->x_offset = std::max(0, s->x_offset + static_cast<int>(static_cast<int32_t>(wp)) * 8);
      UpdateScrollBars(hwnd, s);
      InvalidateRect(hwnd, nullptr, TRUE);
      PlaceCaret(hwnd, s);
      return TRUE;
    }
    case EM_SCROLL: {
      if (!s->multiline) return FALSE;
      int before = s->first_line;
      VScroll(hwnd, s, LOWORD(wp));
      // The low word reports the lines really moved, after clamping: a page down from 13 with a
      // last top line of 14 answers 1.
      return MAKELONG(static_cast<WORD>(s->first_line - before), TRUE);
    }
    case EM_SCROLLCARET:
      SelectionMoved(hwnd, s);
      return TRUE;
    case EM_GETRECT:
      if (lp) *reinterpret_cast<RECT*>(lp) = TextRect(hwnd);
      return 0;
    case EM_POSFROMCHAR: {
      // An index past the text is treated as its end, so the line lookup stays within range.
      POINT p = PosOfChar(hwnd, s, std::min(static_cast<size_t>(wp), s->model->Text().size()));
      return MAKELONG(p.x, p.y);
    }
    case EM_CHARFROMPOS: {
      POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      size_t c = CharAtPoint(hwnd, s, pt);
      return MAKELONG(c, s->model->LineFromChar(c));
    }
    default:
      return std::nullopt;
  }
}

// The clipboard and undo.
std::optional<LRESULT> ClipboardMessage(HWND hwnd, EditState* s, UINT msg) {
  switch (msg) {
    case WM_CUT:
      if (s->model->ReadOnly()) return 0;
      SetClipboardText(hwnd, Selected(*s->model));
      // The selection must already be on the clipboard, since this removes it from the model.
      AfterUserEdit(hwnd, s, s->model->ClearSelection());
      return 0;
    case WM_COPY:
      if (!(s->style & ES_PASSWORD) && s->model->SelStart() != s->model->SelEnd()) SetClipboardText(hwnd, Selected(*s->model));
      return 0;
    case WM_PASTE:
      AfterUserEdit(hwnd, s, s->model->Paste(ClipboardText()));
      return 0;
    case WM_CLEAR:
      AfterUserEdit(hwnd, s, s->model->ClearSelection());
      return 0;
    case WM_UNDO:
    case EM_UNDO:
      if (!s->model->Undo()) return FALSE;
      Changed(hwnd, s, true);
      return TRUE;
    case EM_CANUNDO:
      return s->model->CanUndo();
    case EM_EMPTYUNDOBUFFER:
      s->model->EmptyUndo();
      return 0;
    default:
      return std::nullopt;
  }
}

// The selection, the text's lines and the edit's settings.
std::optional<LRESULT> TextMessage(HWND hwnd, EditState* s, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case EM_GETSEL: {
      size_t a = s->model->SelStart(), b = s->model->SelEnd();
      if (wp) *reinterpret_cast<DWORD*>(wp) = static_cast<DWORD>(a);
      if (lp) *reinterpret_cast<DWORD*>(lp) = static_cast<DWORD>(b);
      // The return value has only 16 bits for each position, so larger ones answer -1; the two
      // optional DWORDs still receive them in full.
      if (a > 0xFFFF || b > 0xFFFF) return -1;
      return MAKELONG(a, b);
    }
    case EM_SETSEL:
      // The casts restore the sign of 32-bit arguments, so that -1 reaches the model as -1.
      s->model->SetSel(static_cast<long>(static_cast<int32_t>(wp)), static_cast<long>(static_cast<int32_t>(lp)));
      SelectionMoved(hwnd, s);
      return 0;
    case EM_REPLACESEL:
      // A null text counts as empty, which deletes the selection.
      if (s->model->ReplaceSel(lp ? reinterpret_cast<const char*>(lp) : "", wp != 0)) Changed(hwnd, s, true);
      if (s->model->HitLimit()) Notify(hwnd, EN_MAXTEXT);
      return 0;
    case EM_LIMITTEXT:
      s->model->SetLimit(static_cast<size_t>(wp));
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(s->model->Limit());
    case EM_GETLINECOUNT:
      return s->model->LineCount();
    case EM_GETLINE: {
      // The buffer's first word gives its size in characters; no NUL is written.
      if (lp == 0) return 0;
      char* buffer = reinterpret_cast<char*>(lp);
      WORD size;
      // Read before CopyLine overwrites these same bytes, and with memcpy because the caller's
      // buffer need not be aligned for a WORD.
      std::memcpy(&size, buffer, sizeof size);
      return s->model->CopyLine(static_cast<long>(static_cast<int32_t>(wp)), buffer, size);
    }
    case EM_LINEINDEX:
      return s->model->LineIndex(static_cast<long>(static_cast<int32_t>(wp)));
    case EM_LINELENGTH:
      return s->model->LineLength(static_cast<long>(static_cast<int32_t>(wp)));
    case EM_LINEFROMCHAR: {
      long at = static_cast<long>(static_cast<int32_t>(wp));
      // A negative index asks for the line where the selection starts; one past the text is cut
      // back to its end below.
      size_t index = at < 0 ? s->model->SelStart() : static_cast<size_t>(at);
      return s->model->LineFromChar(std::min(index, s->model->Text().size()));
    }
    case EM_SETREADONLY: {
      s->model->SetReadOnly(wp != 0);
      LONG style = GetWindowLong(hwnd, GWL_STYLE);
      // The model's flag governs the edit itself, while the style bit lets other code see the
      // setting through GetWindowLong.
      SetWindowLong(hwnd, GWL_STYLE, wp ? (style | ES_READONLY) : (style & ~static_cast<LONG>(ES_READONLY)));
      // Paint asks for the static's colours when read-only, so the whole field has to be redrawn.
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case EM_GETMODIFY:
      return s->model->Modified();
    case EM_SETMODIFY:
      s->model->SetModified(wp != 0);
      return 0;
    case EM_SETWORDBREAKPROC:
      s->model->SetWordBreakProc(reinterpret_cast<EDITWORDBREAKPROC>(lp));
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case EM_GETWORDBREAKPROC:
      return reinterpret_cast<LRESULT>(s->model->WordBreakProc());
    case EM_FMTLINES:
      s->model->SetFormatLines(wp != 0);
      return wp != 0;
    default:
      return std::nullopt;
  }
}

}  // namespace

// WM_NCCREATE comes first because it makes the state that the rest depend on; messages before it
// or after WM_NCDESTROY go to DefWindowProc. A handler must return nullopt for what it does not
// handle, as any value, even 0, ends the search.
LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) return Create(hwnd, wp, lp);
  EditState* s = S(hwnd);
  if (s == nullptr) return DefWindowProc(hwnd, msg, wp, lp);
  if (auto r = WindowMessage(hwnd, s, msg, wp, lp)) return *r;
  if (auto r = InputMessage(hwnd, s, msg, wp, lp)) return *r;
  if (auto r = ScrollMessage(hwnd, s, msg, wp, lp)) return *r;
  if (auto r = ClipboardMessage(hwnd, s, msg)) return *r;
  if (auto r = TextMessage(hwnd, s, msg, wp, lp)) return *r;
  return DefWindowProc(hwnd, msg, wp, lp);
}

}  // namespace plat::controls
