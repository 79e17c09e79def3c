// Scroll bars: the state of one bar, its layout into arrows, track and thumb, its Windows 95
// drawing, and the press that tracks it (arrows and page areas repeat while held, the thumb
// follows the mouse). Both SCROLLBAR controls and the bars of WS_VSCROLL / WS_HSCROLL windows
// use these.
#pragma once

#include "platform/controls.h"
#include "platform/user.h"

namespace plat::controls {

struct ScrollBarInfo {
  int min = 0;
  int max = 100;
  UINT page = 0;
  int pos = 0;
  int track_pos = 0;
  UINT disabled = ESB_ENABLE_BOTH;  // ESB_DISABLE_* arrows
  bool tracking_thumb = false;
};

// Keeps pos inside the range, as the platform does: min .. max - max(page - 1, 0).
int ClampPos(const ScrollBarInfo& bar, int pos);
// Applies a SCROLLINFO; answers the new position.
int ApplyScrollInfo(ScrollBarInfo* bar, const SCROLLINFO& si);
void FillScrollInfo(const ScrollBarInfo& bar, SCROLLINFO* si);

// Where the parts of a bar lie inside `r` (vertical: top to bottom; horizontal: left to right).
struct BarLayout {
  RECT first_arrow{}, second_arrow{}, thumb{}, track{};
  bool has_thumb = false;
};
BarLayout LayoutBar(const ScrollBarInfo& bar, const RECT& r, bool vertical);
void DrawBar(HDC dc, const ScrollBarInfo& bar, const RECT& r, bool vertical, bool enabled);

// Tracks a press at `pt` (coordinates of `r`'s DC space, mapped through `to_bar`) until the
// button goes up. Scroll messages (WM_VSCROLL / WM_HSCROLL) go to `target` with `ctl` as lParam.
// `bar_of` re-reads the bar each step, since the program answers each message by moving it.
void TrackBar(HWND capture_window, HWND target, HWND ctl, bool vertical, POINT press_in_window,
              ScrollBarInfo* (*bar_of)(HWND), HWND bar_owner, RECT (*rect_of)(HWND, bool));

// The hooks the window manager calls for window scroll bars.
void DrawWindowScrollBars(HWND hwnd, HDC window_dc, const RECT& vscroll, const RECT& hscroll);
void TrackWindowScrollBar(HWND hwnd, int hit, POINT screen_pt);
void ForgetWindowScrollBars(HWND hwnd);

}  // namespace plat::controls
