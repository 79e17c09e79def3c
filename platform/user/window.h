// The window manager's internals, shared with the menu, dialog and control code: classes, the
// window record (styles, rectangles, the tree and z-order, the menu slot), the handle table and
// the hooks through which the menu bar and scroll bars are measured, drawn and clicked.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel.h"  // the ERROR_ codes SetError takes
#include "platform/types.h"
#include "platform/user.h"
#include "platform/user/region.h"

namespace plat::user {

struct WindowClass {
  ATOM atom = 0;
  std::string name;  // as registered; looked up without regard to case
  UINT style = 0;
  WNDPROC proc = nullptr;
  int cls_extra = 0;
  int wnd_extra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON icon_small = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menu_name;          // empty with menu_id 0: no class menu
  WORD menu_id = 0;               // a menu named by number
  std::vector<uint8_t> extra;     // class extra bytes
  int windows = 0;                // live windows of the class
  bool global = false;            // system classes and CS_GLOBALCLASS: found for any instance
};

struct Window {
  HWND handle = nullptr;
  WindowClass* cls = nullptr;
  DWORD style = 0;
  DWORD ex_style = 0;
  std::string text;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  LONG_PTR id = 0;       // child windows: the control id
  HMENU menu = nullptr;  // top-level windows: the menu bar (drawn through the hooks)
  LONG_PTR user_data = 0;
  std::vector<uint8_t> extra;  // window extra bytes

  Window* parent = nullptr;  // the desktop for top-level windows; null only for the desktop
  Window* owner = nullptr;   // top-level windows only
  std::vector<Window*> children;  // z-order, topmost first

  RECT window{};  // in the parent's client coordinates
  RECT client{};  // in the parent's client coordinates
  RECT normal{};  // the restored window rectangle while minimised or maximised
  POINT min_pos{-1, -1};  // where the window sits while minimised (-1: not placed yet)

  // Painting: what still has to be painted, in client coordinates.
  Region update;
  bool erase = false;           // WM_ERASEBKGND owed with the next BeginPaint
  bool frame_dirty = false;     // WM_NCPAINT owed
  bool internal_paint = false;  // RDW_INTERNALPAINT
  bool caption_active = false;  // how the caption is drawn (WM_NCACTIVATE)

  HDC own_dc = nullptr;  // CS_OWNDC
  bool destroying = false;
  bool created = false;  // WM_NCCREATE answered TRUE
};

// The handle table: null for a handle that is not a live window.
Window* FromHandle(HWND hwnd);
// The window behind hwnd when both it and the caller's out-parameter are good. Otherwise null,
// with the last error naming whichever was bad (the handle first).
Window* FromHandleWithOut(HWND hwnd, const void* out);
Window* Desktop();
// Every live window, parents before children, top of the z-order first.
std::vector<Window*> AllWindows();
bool IsTopLevel(const Window* w);  // a child of the desktop
Window* TopLevelOf(Window* w);
bool IsDescendant(const Window* ancestor, const Window* w);
// Shown, with every ancestor shown (the desktop always is).
bool IsShownOnScreen(const Window* w);

// Screen coordinates.
POINT ClientOrigin(const Window* w);
RECT WindowRectOnScreen(const Window* w);
RECT ClientRectOnScreen(const Window* w);

WindowClass* FindClass(const char* name, HINSTANCE instance);

// ---- non-client layout ------------------------------------------------------------------------
// The parts of a window's frame, in window coordinates (0,0 = the window's top-left corner).
struct NcLayout {
  int frame = 0;        // the width of the border and frame on each side
  RECT caption{};       // empty without a caption
  RECT sys_box{};       // the system menu box in the caption
  RECT min_box{}, max_box{}, close_box{};
  RECT menu_bar{};      // empty without a menu
  RECT vscroll{}, hscroll{};
  RECT size_box{};      // the corner between both scroll bars
  RECT client{};
};
NcLayout ComputeNcLayout(const Window* w, int width, int height);
NcLayout ComputeNcLayout(const Window* w);
int MenuBarHeight(const Window* w, int width);

// ---- hooks of the menu, dialog and control code ----------------------------------------------
struct NonClientHooks {
  // The height of a window's menu bar for the given window width (0: the default SM_CYMENU).
  int (*menu_bar_height)(HWND hwnd, HMENU menu, int width) = nullptr;
  // Draws the menu bar into a window DC; `bar` is in window coordinates.
  void (*draw_menu_bar)(HWND hwnd, HMENU menu, HDC window_dc, const RECT& bar) = nullptr;
  // A button press on the menu bar (HTMENU) or a keyboard menu request (SC_KEYMENU: `key` is the
  // character typed with Alt, 0 for the Alt or F10 key alone).
  void (*track_menu_bar)(HWND hwnd, POINT screen_pt) = nullptr;
  void (*keyboard_menu)(HWND hwnd, WPARAM key) = nullptr;
  // The window's system menu (GetSystemMenu), and the click on the system menu box.
  HMENU (*system_menu)(HWND hwnd, BOOL revert) = nullptr;
  void (*track_system_menu)(HWND hwnd, POINT screen_pt) = nullptr;
  // Whether the window's system menu has Close greyed or disabled; a window whose system menu
  // was never asked for has it enabled.
  bool (*close_disabled)(HWND hwnd) = nullptr;
  // The class menu named by a window class (LoadMenu).
  HMENU (*load_menu)(HINSTANCE instance, LPCSTR name) = nullptr;
  // Draws the WS_VSCROLL / WS_HSCROLL bars into a window DC (rects in window coordinates), and
  // the press on them (HTVSCROLL, HTHSCROLL).
  void (*draw_scroll_bars)(HWND hwnd, HDC window_dc, const RECT& vscroll, const RECT& hscroll) = nullptr;
  void (*track_scroll_bar)(HWND hwnd, int hit, POINT screen_pt) = nullptr;
  // A window is about to be freed (after WM_NCDESTROY): its menu and system menu go with it.
  void (*window_freed)(HWND hwnd, HMENU menu) = nullptr;
};
void SetNonClientHooks(const NonClientHooks& hooks);
const NonClientHooks& Hooks();
// A greyed Close: the close box is drawn grey and does nothing, and SC_CLOSE is ignored.
bool CloseDisabled(const Window* w);

// ---- shared internals -------------------------------------------------------------------------
void SetError(DWORD code);

// Window-manager state reset (StopLayer): destroys every window, forgets classes and the queue.
void ResetWindows();
// Windows made from now on get handles below 0x10000, as on the 16-bit platform (its profile).
void UseShortWindowHandles(bool on);
void ResetQueue();
void ResetInput();

}  // namespace plat::user
