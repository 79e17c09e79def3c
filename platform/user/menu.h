// The menu store: every HMENU is an entry of one table, checked on every call. A menu is a list of
// items (strings, separators, owner-drawn items, popups); the menu bar, popup tracking and
// accelerators read and change the store through this header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace plat::user::menu {

struct Item {
  UINT type = 0;    // MF_SEPARATOR, MF_OWNERDRAW, MF_BITMAP, MF_POPUP, MF_MENUBREAK, MF_MENUBARBREAK, MF_HELP
  UINT state = 0;   // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_HILITE, MF_DEFAULT
  UINT id = 0;      // command id; for a popup item the popup's handle value, as the platform answers
  HMENU popup = nullptr;
  std::string text;          // Windows-1252, with '&' mnemonics and an optional "\t" accelerator part
  ULONG_PTR data = 0;        // owner-drawn items: the value the program gave in place of a text
  HBITMAP bitmap = nullptr;  // MF_BITMAP items
  // Owner-drawn items are measured once (WM_MEASUREITEM) until the item changes.
  bool measured = false;
  UINT measured_width = 0;
  UINT measured_height = 0;
};

struct Menu {
  bool popup = false;        // CreatePopupMenu (or a template's submenu) rather than CreateMenu
  std::vector<Item> items;
  HWND bar_owner = nullptr;  // the window this menu is the menu bar of, if any
};

// Looks a handle up; null (and the last error ERROR_INVALID_MENU_HANDLE) for anything else.
Menu* Find(HMENU menu);
HMENU Create(bool popup);

// Finds an item by position (MF_BYPOSITION) or by command (searching nested popups, as the
// platform does). Answers the menu that holds the item and its index, or false.
bool Locate(HMENU menu, UINT position_or_id, UINT flags, HMENU* holder, int* index);

// The item count of a valid menu, -1 otherwise.
int Count(HMENU menu);

// The mnemonic of an item text: the character after a single '&' (folded to upper case), 0 if none.
unsigned char Mnemonic(const std::string& text);

// Builds a menu from a template (normal MENU or MENUEX, told apart by the header's version).
// Answers null for a malformed template; nothing half-built is left behind.
HMENU LoadFromTemplate(const void* data, size_t size);

// Called when an item's look changed, so the menu bar that shows it can be redrawn later.
void Touch(HMENU menu);

}  // namespace plat::user::menu
