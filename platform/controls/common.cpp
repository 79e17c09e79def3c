// What the standard controls share: their state slot, notifications to the parent, the
// WM_CTLCOLOR* question, the control's font, the Windows 95 frames, and registering the classes.
#include "platform/controls/common.h"

#include <cstring>

namespace plat::controls {
namespace {
// Gives the control procedures their common services. RegisterSystemClasses reserves one
// pointer-sized slot per window; AttachState fills it and FreeState empties it, so a null slot
// means the window has no state yet or has lost it. While painting, a control gets its brush and
// DC colours from CtlColor and its font from SelectControlFont, then measures and draws with the
// helpers here. The frame functions all reduce to Edge, one pixel thick, applied once or twice.
// The only shared mutable data is this flag, which picks the form of the colour message.
bool g_win16_colours = false;
}

void AttachState(HWND hwnd, std::unique_ptr<ControlState> state) {
  // The slot must be empty: a state already in it would be overwritten without being freed.
  SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(state.release()));
}

void FreeState(HWND hwnd) {
  std::unique_ptr<ControlState> state(reinterpret_cast<ControlState*>(GetWindowLongPtr(hwnd, 0)));
  // The slot is cleared before the unique_ptr deletes the state at the end of the scope, so later
  // messages find null, not a dangling pointer.
  SetWindowLongPtr(hwnd, 0, 0);
}

void Notify(HWND hwnd, int code) {
  HWND parent = GetParent(hwnd);
  if (parent == nullptr) return;
  // SendMessage runs the parent's handler before returning, so the parent may already have changed
  // the control when Notify comes back.
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), reinterpret_cast<LPARAM>(hwnd));
}

void UseWin16ColourMessage(bool on) { g_win16_colours = on; }
bool Win16ColourMessage() { return g_win16_colours; }

HBRUSH CtlColor(HWND hwnd, HDC dc, CtlColorKind kind) {
  HWND parent = GetParent(hwnd);
  // The defaults a parent's DefWindowProc would give.
  bool window_face = kind == kEdit || kind == kListBox;
  // Set before the parent is asked, so that colours it puts in the DC replace these.
  SetTextColor(dc, Sys(COLOR_WINDOWTEXT));
  SetBkColor(dc, Sys(window_face ? COLOR_WINDOW : COLOR_BTNFACE));
  HBRUSH fallback = GetSysColorBrush(window_face ? COLOR_WINDOW : COLOR_BTNFACE);
  if (parent == nullptr) return fallback;
  LRESULT brush;
  if (g_win16_colours) {
    // The 16-bit message carries the control in the low word of lParam and its kind in the high
    // word; window handles of that profile fit a word.
    LPARAM lp = static_cast<LPARAM>(MAKELPARAM(static_cast<WORD>(reinterpret_cast<uintptr_t>(hwnd)), kind));
    brush = SendMessage(parent, WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc), lp);
  } else {
    // The seven Win32 messages are numbered in the order of CtlColorKind: kEdit (1) gives
    // WM_CTLCOLOREDIT, kStatic (6) WM_CTLCOLORSTATIC.
    brush = SendMessage(parent, WM_CTLCOLORMSGBOX + kind, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd));
  }
  // The caller only borrows the brush, from the parent or the system, and must not delete it.
  return brush ? reinterpret_cast<HBRUSH>(brush) : fallback;
}

HGDIOBJ SelectControlFont(HDC dc, const ControlState* state) {
  HGDIOBJ font = state && state->font ? static_cast<HGDIOBJ>(state->font) : GetStockObject(SYSTEM_FONT);
  return SelectObject(dc, font);
}

int LineHeight(HDC dc) {
  TEXTMETRIC tm{};
  // The result is at least 1, so callers may divide by it.
  if (!GetTextMetrics(dc, &tm) || tm.tmHeight < 1) return 16;
  return tm.tmHeight;
}

int TextWidth(HDC dc, const char* text, int count) {
  if (count <= 0) return 0;
  SIZE size{};
  if (!GetTextExtentPoint32(dc, text, count, &size)) return count * 8;
  return size.cx;
}

COLORREF Sys(int index) { return GetSysColor(index); }

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH b = CreateSolidBrush(colour);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

void FillSys(HDC dc, const RECT& r, int sys_colour) { FillRect(dc, &r, GetSysColorBrush(sys_colour)); }

namespace {

// The bottom and right strips own the shared corners. For a 10 by 10 rectangle at 0,0 the top
// strip covers x 0 to 8 and the bottom one x 0 to 9 at y 9. Empty rectangles are skipped, which
// also covers an Inner that has shrunk to nothing.
void Edge(HDC dc, const RECT& r, int top_left, int bottom_right) {
  if (r.right - r.left < 1 || r.bottom - r.top < 1) return;
  Fill(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, Sys(top_left));
  Fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, Sys(top_left));
  Fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, Sys(bottom_right));
  Fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, Sys(bottom_right));
}

RECT Inner(const RECT& r) { return RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}; }

}  // namespace

void DrawRaised(HDC dc, const RECT& r) {
  Edge(dc, r, COLOR_3DHILIGHT, COLOR_3DDKSHADOW);
  Edge(dc, Inner(r), COLOR_3DLIGHT, COLOR_3DSHADOW);
}

void DrawPressed(HDC dc, const RECT& r) {
  Edge(dc, r, COLOR_3DDKSHADOW, COLOR_3DHILIGHT);
  Edge(dc, Inner(r), COLOR_3DSHADOW, COLOR_3DLIGHT);
}

void DrawSunken(HDC dc, const RECT& r) {
  Edge(dc, r, COLOR_3DSHADOW, COLOR_3DHILIGHT);
  Edge(dc, Inner(r), COLOR_3DDKSHADOW, COLOR_3DLIGHT);
}

void DrawThinRaised(HDC dc, const RECT& r) { Edge(dc, r, COLOR_3DHILIGHT, COLOR_3DSHADOW); }

void DrawGrayText(HDC dc, const char* text, RECT r, UINT format) {
  int mode = SetBkMode(dc, TRANSPARENT);
  COLORREF old = SetTextColor(dc, Sys(COLOR_3DHILIGHT));
  RECT shadow = r;
  OffsetRect(&shadow, 1, 1);
  // The highlight copy goes first, one pixel right and down, so that the gray text covers it where
  // they overlap.
  DrawText(dc, text, -1, &shadow, format);
  SetTextColor(dc, Sys(COLOR_GRAYTEXT));
  DrawText(dc, text, -1, &r, format);
  SetTextColor(dc, old);
  SetBkMode(dc, mode);
}

void RegisterSystemClasses() {
  struct Entry {
    const char* name;
    WNDPROC proc;
    UINT style;
    LPCSTR cursor;
  } entries[] = {
      {"Button", ButtonProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW},
      {"Static", StaticProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW},
      {"Edit", EditProc, CS_DBLCLKS | CS_PARENTDC, IDC_IBEAM},
      {"ListBox", ListBoxProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW},
      {"ScrollBar", ScrollBarProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW},
      {"ComboBox", ComboBoxProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW},
      {"ComboLBox", ListBoxProc, CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW},
  };
  for (const Entry& e : entries) {
    WNDCLASS wc{};
    // A class that is already registered is left alone, which makes a repeated call harmless.
    if (GetClassInfo(nullptr, e.name, &wc)) continue;
    wc.style = e.style | CS_GLOBALCLASS;
    wc.lpfnWndProc = e.proc;
    // Windows zeroes the extra bytes of a new window, so StateOf gives null until AttachState
    // runs.
    wc.cbWndExtra = static_cast<int>(sizeof(LONG_PTR));
    wc.hCursor = LoadCursor(nullptr, e.cursor);
    wc.lpszClassName = e.name;
    RegisterClass(&wc);
  }
}

}  // namespace plat::controls
