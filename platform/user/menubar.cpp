// A window's menu bar and system menu, TrackPopupMenu, and the hooks that plug menus, dialogs and
// controls into the window manager.
#include <map>

#include "platform/controls/common.h"
#include "platform/controls/scrollbar.h"
#include "platform/kernel.h"
#include "platform/user/dialog.h"
#include "platform/user/menu.h"
#include "platform/user/menu_track.h"
#include "platform/user/menubar_hooks.h"
#include "platform/user/window.h"

namespace plat::user {
namespace {

// Connects menu tracking to the window manager through a table of non-client hooks, and implements
// the window-level menu calls on top of it. InstallDialogLayer fills the table, and the window
// manager then reaches the bar and system menu code through those pointers. The map here keeps one
// system menu per window, built on first request and shared by the hooks that hand it out, read
// its Close item and free it with the window. SetMenu and DrawMenuBar lay the frame out again,
// since a bar's height takes space from the client area.
std::map<HWND, HMENU>& SystemMenus() {
  static auto& menus = *new std::map<HWND, HMENU>();  // never destroyed: see platform/layer.h
  return menus;
}

// The style is read once, when the menu is built, so a style bit changed later shows up only after
// the menu has been reverted and built again.
HMENU BuildSystemMenu(HWND hwnd) {
  LONG style = GetWindowLong(hwnd, GWL_STYLE);
  HMENU m = CreatePopupMenu();
  AppendMenu(m, MF_STRING | MF_GRAYED, SC_RESTORE, "&Restore");
  AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
  if (style & WS_THICKFRAME) AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
  if (style & WS_MINIMIZEBOX) AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
  if (style & WS_MAXIMIZEBOX) AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  AppendMenu(m, MF_SEPARATOR, 0, nullptr);
  AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
  return m;
}

// A revert destroys the window's own copy and answers null; the next call without revert builds a
// fresh default menu. The map entry goes together with the menu, so no dead handle stays behind.
HMENU SystemMenuHook(HWND hwnd, BOOL revert) {
  auto& menus = SystemMenus();
  auto it = menus.find(hwnd);
  if (revert) {
    if (it != menus.end()) {
      DestroyMenu(it->second);
      menus.erase(it);
    }
    return nullptr;
  }
  // The program may have destroyed the menu through its handle, so a stored handle counts only
  // while IsMenu accepts it; otherwise a new menu replaces it in the map.
  if (it != menus.end() && IsMenu(it->second)) return it->second;
  HMENU m = BuildSystemMenu(hwnd);
  menus[hwnd] = m;
  return m;
}

// Looks the menu up without building one: a window whose system menu was never asked for has Close
// enabled.
bool CloseDisabledHook(HWND hwnd) {
  auto it = SystemMenus().find(hwnd);
  if (it == SystemMenus().end() || !IsMenu(it->second)) return false;
  UINT state = GetMenuState(it->second, SC_CLOSE, MF_BYCOMMAND);
  // GetMenuState answers all bits set when the item does not exist. Without the first test a menu
  // with its Close item removed would read as greyed.
  return state != 0xFFFFFFFFu && (state & (MF_GRAYED | MF_DISABLED));
}

void TrackSystemMenuHook(HWND hwnd, POINT screen_pt) {
  HMENU m = GetSystemMenu(hwnd, FALSE);
  if (m == nullptr) return;
  menu::TrackPopup(m, TPM_LEFTALIGN, screen_pt.x, screen_pt.y, hwnd, true);
}

int MenuBarHeightHook(HWND hwnd, HMENU menu, int width) { return menu::BarHeight(hwnd, menu, width); }

void DrawMenuBarHook(HWND hwnd, HMENU menu, HDC dc, const RECT& bar) { menu::DrawBar(hwnd, menu, dc, bar, -1); }

void TrackMenuBarHook(HWND hwnd, POINT screen_pt) { menu::TrackBar(hwnd, screen_pt, false, 0); }

// The point is unused from the keyboard, hence 0, 0. GetMenu answers null for child windows, so
// these never start tracking.
void KeyboardMenuHook(HWND hwnd, WPARAM key) {
  if (GetMenu(hwnd) == nullptr) return;
  menu::TrackBar(hwnd, POINT{0, 0}, true, key);
}

void WindowFreedHook(HWND hwnd, HMENU bar) {
  // A window's menu goes with it, as on the platform.
  if (bar && IsMenu(bar)) DestroyMenu(bar);
  // The entry must go with the window, or a later window given the same handle value would inherit
  // this menu.
  auto it = SystemMenus().find(hwnd);
  if (it != SystemMenus().end()) {
    DestroyMenu(it->second);
    SystemMenus().erase(it);
  }
  plat::controls::ForgetWindowScrollBars(hwnd);
}

}  // namespace

void InstallDialogLayer() {
  NonClientHooks hooks;
  hooks.menu_bar_height = MenuBarHeightHook;
  hooks.draw_menu_bar = DrawMenuBarHook;
  hooks.track_menu_bar = TrackMenuBarHook;
  hooks.keyboard_menu = KeyboardMenuHook;
  hooks.system_menu = SystemMenuHook;
  hooks.track_system_menu = TrackSystemMenuHook;
  hooks.close_disabled = CloseDisabledHook;
  hooks.load_menu = ::LoadMenu;
  hooks.draw_scroll_bars = plat::controls::DrawWindowScrollBars;
  hooks.track_scroll_bar = plat::controls::TrackWindowScrollBar;
  hooks.window_freed = WindowFreedHook;
  SetNonClientHooks(hooks);
  plat::controls::RegisterSystemClasses();
  dlg::RegisterDialogClass();
}

// The drawing hook serves as the marker for the whole set: if it is in place, the other hooks and
// the window classes are taken as installed too.
void EnsureDialogLayer() {
  if (Hooks().draw_menu_bar != DrawMenuBarHook) InstallDialogLayer();
}

}  // namespace plat::user

using namespace plat::user;

BOOL WINAPI SetMenu(HWND hWnd, HMENU hMenu) {
  Window* w = FromHandle(hWnd);
  if (w == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // On Windows a child window uses its menu slot for its control ID, so it cannot carry a bar.
  if (w->style & WS_CHILD) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (hMenu != nullptr && menu::Find(hMenu) == nullptr) return FALSE;
  // The old menu is detached but not destroyed, so it belongs to the caller again. Clearing before
  // setting matters when the same menu is set twice: in the other order it would end up without an
  // owner.
  if (w->menu && menu::Find(w->menu)) menu::Find(w->menu)->bar_owner = nullptr;
  w->menu = hMenu;
  if (hMenu) menu::Find(hMenu)->bar_owner = hWnd;
  // The frame is laid out again: the client area shrinks or grows by the bar.
  SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

HMENU WINAPI GetMenu(HWND hWnd) {
  Window* w = FromHandle(hWnd);
  if (w == nullptr || (w->style & WS_CHILD)) return nullptr;
  return w->menu;
}

BOOL WINAPI DrawMenuBar(HWND hWnd) {
  Window* w = FromHandle(hWnd);
  if (w == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w->menu == nullptr || (w->style & WS_CHILD)) return FALSE;
  // The bar may need another height (items added or removed), so the frame is laid out again.
  SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  // A hidden window still gets its new layout and reports success; only the painting is left out.
  if (!IsWindowVisible(hWnd)) return TRUE;
  HDC dc = GetWindowDC(hWnd);
  if (dc) {
    menu::DrawBar(hWnd, w->menu, dc, menu::BarRectOf(hWnd), -1);
    ReleaseDC(hWnd, dc);
  }
  return TRUE;
}

BOOL WINAPI HiliteMenuItem(HWND hWnd, HMENU hMenu, UINT uIDHiliteItem, UINT uHilite) {
  HMENU holder;
  int index;
  // Locate reads uHilite to tell a command ID from a position, and may find the item in a submenu,
  // so holder can differ from hMenu.
  if (!IsWindow(hWnd) || !menu::Locate(hMenu, uIDHiliteItem, uHilite, &holder, &index)) return FALSE;
  menu::Item& item = menu::Find(holder)->items[static_cast<size_t>(index)];
  item.state = (uHilite & MF_HILITE) ? (item.state | MF_HILITE) : (item.state & ~MF_HILITE);
  // Only an item lying directly in this window's bar is repainted; for one in a submenu just the
  // state bit changes.
  if (holder == GetMenu(hWnd) && IsWindowVisible(hWnd)) {
    HDC dc = GetWindowDC(hWnd);
    if (dc) {
      menu::DrawBar(hWnd, holder, dc, menu::BarRectOf(hWnd), (uHilite & MF_HILITE) ? index : -1);
      ReleaseDC(hWnd, dc);
    }
  }
  return TRUE;
}

BOOL WINAPI TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd, const RECT* prcRect) {
  (void)nReserved;
  (void)prcRect;
  if (menu::Find(hMenu) == nullptr) return FALSE;
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // One menu is tracked at a time, so a call made from inside the tracking loop is refused.
  if (menu::Tracking()) return FALSE;
  UINT cmd = menu::TrackPopup(hMenu, uFlags, x, y, hWnd, false);
  // With TPM_RETURNCMD the result is the chosen command, and 0 means nothing was chosen. Without
  // the flag TRUE says only that the menu was tracked.
  return (uFlags & TPM_RETURNCMD) ? static_cast<BOOL>(cmd) : TRUE;
}

BOOL WINAPI EndMenu(void) {
  if (!menu::Tracking()) return FALSE;
  // The tracking loop ends when it loses the mouse.
  ReleaseCapture();
  return TRUE;
}
