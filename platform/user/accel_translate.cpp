// TranslateAccelerator: a key that matches an accelerator becomes the command it stands for,
// sent to the window the way a menu choice would arrive.
#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/user/accel.h"
#include "platform/user/menu.h"

using namespace plat::user;

namespace {

// The chain of popups from the menu bar down to the one holding `id`; false when no popup
// of `menu` holds it.
bool PopupChain(HMENU menu, UINT id, std::vector<std::pair<HMENU, int>>* chain, int depth) {
  menu::Menu* m = menu::Find(menu);
  if (m == nullptr || depth > 32) return false;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const menu::Item& item = m->items[i];
    if (item.type & MF_POPUP) {
      chain->push_back({item.popup, static_cast<int>(i)});
      if (PopupChain(item.popup, id, chain, depth + 1)) return true;
      chain->pop_back();
    } else if (item.id == id && !(item.type & MF_SEPARATOR)) {
      return true;
    }
  }
  return false;
}

}  // namespace

int WINAPI TranslateAccelerator(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg) {
  if (lpMsg == nullptr) return 0;
  const std::vector<ACCEL>* entries = accel::Find(hAccTable);
  if (entries == nullptr || !IsWindow(hWnd)) return 0;
  UINT message = lpMsg->message;
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  // A system key message says by its context bit whether Alt was down.
  bool alt = GetKeyState(VK_MENU) < 0 ||
             ((message == WM_SYSKEYDOWN || message == WM_SYSCHAR) && (lpMsg->lParam & (1L << 29)));
  int index = accel::Match(*entries, message, lpMsg->wParam, shift, ctrl, alt);
  if (index < 0) return 0;
  UINT cmd = (*entries)[static_cast<size_t>(index)].cmd;

  // The key is the accelerator's from here on, whether or not a command goes out.
  if (GetCapture() != nullptr || !IsWindowEnabled(hWnd)) return 1;
  HMENU bar = (GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD) ? nullptr : GetMenu(hWnd);
  HMENU holder = nullptr;
  int pos = 0;
  bool in_menu = bar != nullptr && menu::Locate(bar, cmd, MF_BYCOMMAND, &holder, &pos);
  if (in_menu) {
    if (IsIconic(hWnd)) return 1;
    // As if the user opened the menu: the program may enable, gray or check items now.
    SendMessage(hWnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    std::vector<std::pair<HMENU, int>> chain;
    if (PopupChain(bar, cmd, &chain, 0)) {
      for (const auto& [popup, position] : chain) {
        SendMessage(hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(position, FALSE));
      }
    }
    if (!IsWindow(hWnd) || !menu::Locate(bar, cmd, MF_BYCOMMAND, &holder, &pos)) return 1;
    const menu::Item& item = menu::Find(holder)->items[static_cast<size_t>(pos)];
    if (item.state & (MF_GRAYED | MF_DISABLED)) return 1;
    // An item under a grayed popup cannot be chosen from the menu either.
    chain.clear();
    if (PopupChain(bar, cmd, &chain, 0)) {
      HMENU parent = bar;
      for (const auto& [popup, position] : chain) {
        const menu::Menu* pm = menu::Find(parent);
        if (pm == nullptr || (pm->items[static_cast<size_t>(position)].state & (MF_GRAYED | MF_DISABLED))) return 1;
        parent = popup;
      }
    }
  }
  SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(cmd, 1), 0);
  return 1;
}
