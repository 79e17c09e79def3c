// Menu bars and popup menus on the screen: their layout, their Windows 95 drawing, and the modal
// loop that tracks them by mouse and keyboard.
#pragma once

#include <vector>

#include "platform/dialogs.h"
#include "platform/user.h"

namespace plat::user::menu {

// The rectangles of a menu bar's items for a bar of the given width (window coordinates, the bar
// starting at `origin`); the bar's height follows from the rows it needs.
std::vector<RECT> LayoutBar(HWND owner, HMENU menu, POINT origin, int width, int* height);
int BarHeight(HWND owner, HMENU menu, int width);
// The menu bar's rectangle in window coordinates (empty without one).
RECT BarRectOf(HWND owner);
void DrawBar(HWND owner, HMENU menu, HDC dc, const RECT& bar, int highlighted);

// Tracks a menu: from the menu bar (a press at `screen_pt`, or from the keyboard with `key`,
// 0 for Alt alone) or as a popup at (x, y). Answers the command chosen, 0 for none.
UINT TrackBar(HWND owner, POINT screen_pt, bool by_keyboard, WPARAM key);
UINT TrackPopup(HMENU popup, UINT flags, int x, int y, HWND owner, bool system_menu);

// True while a menu is being tracked.
bool Tracking();
// Forgets the tracker (a fresh session tracks no menu).
void ResetMenuTracking();
// While tracking: the menus shown (level 0 is the bar when the bar is tracked), and where an
// item of one of them lies on the screen.
int OpenLevels();
HMENU OpenMenuAt(int level);
bool ItemRectOnScreen(int level, int index, RECT* out);

}  // namespace plat::user::menu
