// What every standard control shares: its state object kept in the window's first extra slot,
// the notifications to its parent, the WM_CTLCOLOR* question, the font it draws with, and the
// Windows 95 drawing pieces (3-D frames, sunken fields, focus rectangles, embossed gray text).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/user.h"

namespace plat::controls {

// CTLCOLOR_ kinds (the high word of the 16-bit WM_CTLCOLOR).
enum CtlColorKind { kMsgBox = 0, kEdit = 1, kListBox = 2, kButton = 3, kDialog = 4, kScrollBar = 5, kStatic = 6 };

// Every control keeps a state object derived from this one behind its first extra slot.
struct ControlState {
  virtual ~ControlState() = default;
  HFONT font = nullptr;  // WM_SETFONT; null draws with the system font
  bool redraw = true;    // WM_SETREDRAW
};

template <typename T>
T* StateOf(HWND hwnd) {
  return static_cast<T*>(reinterpret_cast<ControlState*>(GetWindowLongPtr(hwnd, 0)));
}
// The answer of a control's window procedure once the control has its state: the message goes to
// each family of the control's messages in turn, (hwnd, state, msg, wp, lp) -> optional answer,
// and the first that answers gives the result. A message that none answers, or that comes before
// the state exists, goes to DefWindowProc.
template <typename State, typename... Family>
LRESULT AnswerByFamily(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, Family... family) {
  State* s = StateOf<State>(hwnd);
  if (s == nullptr) return DefWindowProc(hwnd, msg, wp, lp);
  std::optional<LRESULT> answer;
  (... || (answer = family(hwnd, s, msg, wp, lp)).has_value());
  return answer ? *answer : DefWindowProc(hwnd, msg, wp, lp);
}
// The window owns its state from here until FreeState, on WM_NCDESTROY.
void AttachState(HWND hwnd, std::unique_ptr<ControlState> state);
void FreeState(HWND hwnd);

// WM_COMMAND to the parent with the control's id and a notification code.
void Notify(HWND hwnd, int code);
// Asks the parent for the control's colours (WM_CTLCOLOR* or, on the 16-bit profile, WM_CTLCOLOR)
// and answers the brush to paint with; the DC then holds the parent's text and background
// colours. A parent that answers nothing gets the system's defaults.
HBRUSH CtlColor(HWND hwnd, HDC dc, CtlColorKind kind);
// The 16-bit profile sends the one WM_CTLCOLOR message.
void UseWin16ColourMessage(bool on);
bool Win16ColourMessage();

// Selects the control's font into the DC and answers the one it replaced.
HGDIOBJ SelectControlFont(HDC dc, const ControlState* state);
// Text height of the DC's font (tmHeight), at least 1.
int LineHeight(HDC dc);
int TextWidth(HDC dc, const char* text, int count);

// ---- Windows 95 drawing ---------------------------------------------------------------------
COLORREF Sys(int index);
void Fill(HDC dc, const RECT& r, COLORREF colour);
void FillSys(HDC dc, const RECT& r, int sys_colour);
// Two-pixel 3-D edges: raised (a button), sunken (an edit's field), and their one-pixel forms.
void DrawRaised(HDC dc, const RECT& r);
void DrawPressed(HDC dc, const RECT& r);
void DrawSunken(HDC dc, const RECT& r);
void DrawThinRaised(HDC dc, const RECT& r);
// Text as a disabled control shows it: white shadow, gray face.
void DrawGrayText(HDC dc, const char* text, RECT r, UINT format);

// Registers the system window classes: "Button", "Edit", "ListBox", "ComboBox" (with
// "ComboLBox", its dropped list), "Static", "ScrollBar". Safe to call more than once.
void RegisterSystemClasses();

LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ScrollBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProc(HWND, UINT, WPARAM, LPARAM);

}  // namespace plat::controls
