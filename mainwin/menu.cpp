// Menu items by their visible texts. The main window's menu bar changes at run time (the Contents
// popup goes in, the mode popups come and go before "&Help", items are renamed), so the program
// addresses items by a path of item texts joined by newlines: every part but the last names a
// popup exactly, the last matches the first item whose text begins with it.
#include <cstdio>
#include <cstring>

#include "app/errors.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"

namespace {

constexpr size_t kPathBufferSize = 256;  // a path of 255 characters at most
constexpr int kItemTextSize = 80;        // item texts are read 79 characters long
constexpr int kTopLevelMenusSaved = 6;

// Two separate save arrays let a gray and restore pair run inside a nested disable and enable
// pair: the inner pair puts back the disabled state it found, and the outer one still holds the
// states from before both.
struct TopLevelStates {
  UINT grayed[kTopLevelMenusSaved] = {};  // what grayTopLevelMenus found
  UINT nested[kTopLevelMenusSaved] = {};  // what the first nested disable found
  int nestedCount = 0;
};
TopLevelStates& States() {
  static TopLevelStates states;
  return states;
}

HWND WindowOf(OrbelWin* window) { return window ? window->GetHandle() : nullptr; }
HMENU MenuBarOf(OrbelWin* window) {
  HWND handle = WindowOf(window);
  return handle ? GetMenu(handle) : nullptr;
}

// `text` must hold kItemTextSize characters. It is emptied first, so an item without text, such as
// a separator, reads as an empty string and not as the previous item's text.
void ItemText(HMENU menu, int position, char* text) {
  text[0] = '\0';
  GetMenuString(menu, static_cast<UINT>(position), text, kItemTextSize, MF_BYPOSITION);
}

// The position of the first item whose whole text is `text`, else -1.
int FindExactItem(HMENU menu, const char* text) {
  // For an invalid menu handle the count is -1, so the loop does not run and the search ends with
  // -1.
  const int count = GetMenuItemCount(menu);
  char item[kItemTextSize];
  for (int i = 0; i < count; ++i) {
    ItemText(menu, i, item);
    // The comparison covers the ampersand and anything after a tab too, so callers pass the text
    // exactly as the menu stores it. Case counts as well.
    if (std::strcmp(item, text) == 0) return i;
  }
  return -1;
}

// The position of the first item whose text begins with `text`, else -1.
int FindPrefixItem(HMENU menu, const char* text) {
  const int count = GetMenuItemCount(menu);
  const size_t length = std::strlen(text);
  char item[kItemTextSize];
  for (int i = 0; i < count; ++i) {
    ItemText(menu, i, item);
    // An empty `text` has length 0 and matches at once, so a path that ends in a newline leads to
    // the popup's first item. When several items share the beginning, the topmost one wins.
    if (std::strncmp(item, text, length) == 0) return i;
  }
  return -1;
}

// Walks the popups of every part but the last; the last part is left in *last. False when the path
// is too long for the work buffer or a popup part has no exact match.
bool WalkToLastPart(HMENU bar, const char* path, char* buffer, HMENU* menu, const char** last) {
  if (!bar || !path) return false;
  const size_t length = std::strlen(path);
  // The copy needs room for the terminating zero: 255 characters fit the 256-byte buffer, 256 are
  // refused.
  if (length >= kPathBufferSize) return false;
  std::memcpy(buffer, path, length + 1);
  HMENU current = bar;
  char* part = buffer;
  // Each newline becomes a terminator, which makes the part before it a string of its own. For
  // "A\nB\nC" the loop looks up A in the bar and B in A's popup, then leaves "C" as the last part.
  // A path without a newline skips the loop, so its only part is looked up in the menu bar itself.
  for (char* newline = std::strchr(part, '\n'); newline; newline = std::strchr(part, '\n')) {
    *newline = '\0';
    const int position = FindExactItem(current, part);
    if (position < 0) return false;
    current = GetSubMenu(current, position);
    // An item that opens no popup has no submenu, so a path that tries to go through a plain
    // command ends here.
    if (!current) return false;
    part = newline + 1;
  }
  *menu = current;
  *last = part;
  // *last points into the caller's buffer and not into `path`, so that buffer has to live as long
  // as the last part is used.
  return true;
}

// The popup of the menu bar whose text is exactly `text`, and its position.
HMENU TopLevelPopup(HMENU bar, const char* text, int* position = nullptr) {
  if (!bar || !text) return nullptr;
  const int at = FindExactItem(bar, text);
  if (at < 0) return nullptr;
  if (position) *position = at;
  return GetSubMenu(bar, at);
}

// Windows does not repaint a visible menu bar by itself after a change to it. The result is 1 even
// without a window, so that callers can return it directly as their success value.
int Redraw(OrbelWin* window) {
  if (HWND handle = WindowOf(window)) DrawMenuBar(handle);
  return 1;
}

int SetItemByPath(const char* path, OrbelWin* window, UINT flags) {
  HMENU popup = nullptr;
  int position = 0;
  if (!findMenuItemByPath(path, window, &popup, &position)) return 0;
  EnableMenuItem(popup, static_cast<UINT>(position), MF_BYPOSITION | flags);
  return 1;
}

// Applies the state to the item itself and, if it opens a popup, to the items directly inside that
// popup. Popups nested deeper keep the states of their own items.
int SetMenuByPath(const char* path, OrbelWin* window, UINT flags) {
  HMENU popup = nullptr;
  int position = 0;
  if (!findMenuItemByPath(path, window, &popup, &position)) return 0;
  EnableMenuItem(popup, static_cast<UINT>(position), MF_BYPOSITION | flags);
  if (HMENU sub = GetSubMenu(popup, position)) {
    const int count = GetMenuItemCount(sub);
    for (int i = 0; i < count; ++i) EnableMenuItem(sub, static_cast<UINT>(i), MF_BYPOSITION | flags);
  }
  return 1;
}

int CheckByPath(const char* path, OrbelWin* window, UINT check) {
  HMENU popup = nullptr;
  int position = 0;
  if (!findMenuItemByPath(path, window, &popup, &position)) return 0;
  CheckMenuItem(popup, static_cast<UINT>(position), MF_BYPOSITION | check);
  return 1;
}

// A lookup by command also searches the popups below the bar, so the bar's handle is enough. The
// result is 1 whether or not the id was found.
int CheckById(int id, OrbelWin* window, UINT check) {
  if (HMENU bar = MenuBarOf(window)) CheckMenuItem(bar, static_cast<UINT>(id), MF_BYCOMMAND | check);
  return 1;
}

// The enable state (gray and disable bits) of a top-level menu by position.
UINT EnableStateOf(HMENU bar, int position) {
  const UINT state = GetMenuState(bar, static_cast<UINT>(position), MF_BYPOSITION);
  // The bar can have fewer than kTopLevelMenusSaved menus. A position past its end gives -1, which
  // would otherwise be saved as if every state bit were set.
  if (state == static_cast<UINT>(-1)) return MF_ENABLED;
  // For a popup the high byte of the state is its item count, so only the two enable bits are
  // kept. A grayed popup of nine items that reads as 0x0911 is saved as 0x0001.
  return state & (MF_GRAYED | MF_DISABLED);
}

}  // namespace

// Writes the containing menu and the position only on success, and accepts null for either. The
// position is valid only until items are inserted into or deleted from that menu.
int findMenuItemByPath(const char* path, OrbelWin* window, HMENU* popup, int* position) {
  char buffer[kPathBufferSize];
  HMENU menu = nullptr;
  const char* last = nullptr;
  if (!WalkToLastPart(MenuBarOf(window), path, buffer, &menu, &last)) return 0;
  const int at = FindPrefixItem(menu, last);
  if (at < 0) return 0;
  if (popup) *popup = menu;
  if (position) *position = at;
  return 1;
}

int enableMenuItemByPath(const char* path, OrbelWin* window) { return SetItemByPath(path, window, MF_ENABLED); }
int grayMenuItemByPath(const char* path, OrbelWin* window) { return SetItemByPath(path, window, MF_GRAYED); }
int enableMenuByPath(const char* path, OrbelWin* window) { return SetMenuByPath(path, window, MF_ENABLED); }
int grayMenuByPath(const char* path, OrbelWin* window) { return SetMenuByPath(path, window, MF_GRAYED); }
int checkMenuItemByPath(const char* path, OrbelWin* window) { return CheckByPath(path, window, MF_CHECKED); }
int uncheckMenuItemByPath(const char* path, OrbelWin* window) { return CheckByPath(path, window, MF_UNCHECKED); }
int checkMenuItemById(int id, OrbelWin* window) { return CheckById(id, window, MF_CHECKED); }
int uncheckMenuItemById(int id, OrbelWin* window) { return CheckById(id, window, MF_UNCHECKED); }

// Tells only whether the path leads to an item, 1 or 0. It does not read the item's gray or check
// state.
int getMenuStateByPath(const char* path, OrbelWin* window) {
  return findMenuItemByPath(path, window, nullptr, nullptr);
}

int renameMenuItemByPath(const char* path, const char* text, OrbelWin* window) {
  char buffer[kPathBufferSize];
  HMENU menu = nullptr;
  const char* last = nullptr;
  if (!text || !WalkToLastPart(MenuBarOf(window), path, buffer, &menu, &last)) return 0;
  // Renaming asks for the whole text of the item, unlike the lookups that accept its beginning, so
  // a similar item higher up is not renamed by mistake.
  const int at = FindExactItem(menu, last);
  if (at < 0) return 0;
  const UINT id = GetMenuItemID(menu, at);
  // The first id finds the item and the second one is given to it, so the command stays the same.
  // MF_STRING alone carries no gray or check bit, so the renamed item comes out enabled and
  // unchecked.
  return ModifyMenu(menu, id, MF_BYCOMMAND | MF_STRING, id, text) ? 1 : 0;
}

// Only the first newline divides this path: before it stands the exact text of a popup in the menu
// bar, after it the new item's text. Without a newline the item text is null, which suits a
// separator passed in `flags`.
int appendMenuItemByPath(const char* path, int id, UINT flags, OrbelWin* window) {
  HMENU bar = MenuBarOf(window);
  if (!bar || !path) return 0;
  const size_t length = std::strlen(path);
  if (length >= kPathBufferSize) return 0;
  char buffer[kPathBufferSize];
  std::memcpy(buffer, path, length + 1);
  char* newline = std::strchr(buffer, '\n');
  const char* itemText = nullptr;
  if (newline) {
    *newline = '\0';
    itemText = newline + 1;
  }
  HMENU popup = TopLevelPopup(bar, buffer);
  if (!popup) return 0;
  const BOOL done = AppendMenu(popup, flags, static_cast<UINT_PTR>(id), itemText);
  Redraw(window);
  return done ? 1 : 0;
}

// Searches only the direct items of the bar's popups. The result can serve as a path for the
// functions above: two texts of at most 79 characters and a newline make 159, well within the path
// limit.
int getMenuPathOfCommand(int id, char* buffer, int length, OrbelWin* window) {
  HMENU bar = MenuBarOf(window);
  if (!bar || !buffer || length <= 0) return 0;
  const int popups = GetMenuItemCount(bar);
  char popupText[kItemTextSize], itemText[kItemTextSize];
  for (int p = 0; p < popups; ++p) {
    HMENU popup = GetSubMenu(bar, p);
    if (!popup) continue;
    const int count = GetMenuItemCount(popup);
    for (int i = 0; i < count; ++i) {
      if (GetMenuItemID(popup, i) != static_cast<UINT>(id)) continue;
      ItemText(bar, p, popupText);
      ItemText(popup, i, itemText);
      // A buffer that is too short gets a cut but terminated path, and the result is still 1.
      std::snprintf(buffer, static_cast<size_t>(length), "%s\n%s", popupText, itemText);
      return 1;
    }
  }
  return 0;
}

int appendToTopLevelMenu(const char* text, OrbelWin* window) {
  HMENU bar = MenuBarOf(window);
  HMENU popup = CreatePopupMenu();
  int help = bar ? FindExactItem(bar, "&Help") : -1;
  // The new popup takes the position of "&Help" and pushes it one to the right: with "&Help" at 4,
  // the popup lands at 4 and "&Help" moves to 5. Without "&Help" it goes to the end.
  if (help < 0 && bar) help = GetMenuItemCount(bar);
  if (!bar || !popup ||
      !InsertMenu(bar, static_cast<UINT>(help), MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text)) {
    // Once inserted, the popup belongs to the bar and is destroyed with it. Until then it belongs
    // to this function, which has to destroy it on failure.
    if (popup) DestroyMenu(popup);
    ReportError(kErrorOwnText, 0, "Failure to append %s to menu in appendToTopLevelMenu function in menu", text);
    return 0;
  }
  return Redraw(window);
}

int addSubMenuItems(const char* text, int id, const char* popupText, int columnBreak, OrbelWin* window) {
  HMENU popup = TopLevelPopup(MenuBarOf(window), popupText);
  // A nonzero `columnBreak` starts a new column in the popup, set off by a vertical line.
  const UINT flags = MF_STRING | (columnBreak ? MF_MENUBARBREAK : 0);
  if (!popup || !AppendMenu(popup, flags, static_cast<UINT_PTR>(id), text)) {
    ReportError(kErrorOwnText, 1, "Failure to append menu item in addSubMenuItems function in menu");
    return 0;
  }
  return Redraw(window);
}

int addSubMenuSeparator(const char* popupText, OrbelWin* window) {
  HMENU popup = TopLevelPopup(MenuBarOf(window), popupText);
  if (!popup || !AppendMenu(popup, MF_SEPARATOR, 0, nullptr)) {
    ReportError(kErrorOwnText, 1, "Failure to append menu item in addSubMenuItems function in menu");
    return 0;
  }
  return Redraw(window);
}

int deleteLastTopLevelMenu(OrbelWin* window) {
  HMENU bar = MenuBarOf(window);
  if (!bar) {
    ReportError(kErrorOwnText, 0, "deleteLastTopLevelMenu found NULL orbel window handle.");
    return 0;
  }
  const int help = FindExactItem(bar, "&Help");
  // The menu meant is the one just before "&Help": with "&Help" at 5 it is 4. If "&Help" stands
  // first, or the bar is empty, the result is -1 and nothing is deleted.
  const int last = (help < 0 ? GetMenuItemCount(bar) : help) - 1;
  // DeleteMenu also destroys the popup, so a handle to it kept elsewhere is invalid afterwards.
  if (last < 0 || !DeleteMenu(bar, static_cast<UINT>(last), MF_BYPOSITION)) {
    ReportError(kErrorOwnText, 0, "Failure to delete menu in deleteLastTopLevelMenu function in menu");
    return 0;
  }
  return Redraw(window);
}

// Replaces an item by deleting it and inserting a new one at the same position, which keeps the
// popup's order. The old item's check and gray state are not carried over.
int changeSubMenuItems(const char* oldText, const char* newText, int id, const char* popupText, OrbelWin* window) {
  HMENU popup = TopLevelPopup(MenuBarOf(window), popupText);
  if (!popup || !oldText || !newText) return 0;
  int position = FindExactItem(popup, oldText);
  if (position < 0 || !DeleteMenu(popup, static_cast<UINT>(position), MF_BYPOSITION)) {
    ReportError(kErrorOwnText, 1, "Failure to delete menu item in changeSubMenuItems function in menu");
    position = -1;  // the new item goes at the end
  }
  const UINT at = position < 0 ? static_cast<UINT>(-1) : static_cast<UINT>(position);
  if (!InsertMenu(popup, at, MF_BYPOSITION | MF_STRING, static_cast<UINT_PTR>(id), newText)) {
    ReportError(kErrorOwnText, 1, "Failure to insert menu item in changeSubMenuItems function in menu");
    return 0;
  }
  return Redraw(window);
}

// Pairs with restoreTopLevelMenus. Each call overwrites the saved states, so a second call before
// the restore would save menus that are already grayed. States are kept by position, so the bar
// must not gain or lose menus in between.
int grayTopLevelMenus(OrbelWin* window) {
  HMENU bar = MenuBarOf(window);
  if (!bar) return 0;
  for (int i = 0; i < kTopLevelMenusSaved; ++i) {
    States().grayed[i] = EnableStateOf(bar, i);
    EnableMenuItem(bar, static_cast<UINT>(i), MF_BYPOSITION | MF_GRAYED);
  }
  return Redraw(window);
}

int restoreTopLevelMenus(OrbelWin* window) {
  HMENU bar = MenuBarOf(window);
  if (!bar) return 0;
  for (int i = 0; i < kTopLevelMenusSaved; ++i)
    EnableMenuItem(bar, static_cast<UINT>(i), MF_BYPOSITION | States().grayed[i]);
  return Redraw(window);
}

// Calls may nest, and only the outermost pair touches the menus. Two disables and two enables take
// the count through 1, 2, 1, 0: the states are saved at the first step and put back at the last.
int disableTopLevelMenusNested(OrbelWin* window) {
  TopLevelStates& s = States();
  HMENU bar = MenuBarOf(window);
  if (s.nestedCount == 0 && bar) {
    for (int i = 0; i < kTopLevelMenusSaved; ++i) {
      s.nested[i] = EnableStateOf(bar, i);
      EnableMenuItem(bar, static_cast<UINT>(i), MF_BYPOSITION | MF_DISABLED);
    }
  }
  // Counted even when there is no menu bar, so that each disable still matches its later enable.
  ++s.nestedCount;
  return 1;
}

int enableTopLevelMenusNested(OrbelWin* window) {
  TopLevelStates& s = States();
  // An enable without a matching disable is ignored, which keeps the count from going below zero.
  if (s.nestedCount == 0) return 1;
  if (--s.nestedCount == 0) {
    if (HMENU bar = MenuBarOf(window))
      for (int i = 0; i < kTopLevelMenusSaved; ++i)
        EnableMenuItem(bar, static_cast<UINT>(i), MF_BYPOSITION | s.nested[i]);
  }
  return 1;
}
