// The menu store and the calls that build, change and query menus.
#include "platform/user/menu.h"

#include <cstring>
#include <memory>

#include "platform/dialogs.h"
#include "platform/kernel.h"
#include "platform/kernel/handles.h"
#include "platform/resource.h"
#include "platform/user.h"
#include "platform/user/menubar_hooks.h"
#include "platform/user/dialog_reader.h"


namespace plat::user::menu {
namespace {

// Handles are never reused, so a stale HMENU cannot reach a newer menu.
using MenuTable = plat::HandleTable<Menu, plat::HandleKind::Menu>;

// The table owns each Menu; items hold only the handles of their submenus, so going from an item
// to its submenu takes a fresh lookup that can fail.
MenuTable& Menus() {
  static auto& table = *new MenuTable();  // never destroyed: see platform/layer.h
  return table;
}

// The one flags argument of the Win32 calls is split by these two masks. Bits in neither, such as
// MF_BYPOSITION, are not stored with the item.
constexpr UINT kTypeBits = MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP | MF_POPUP | MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP;
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED;

// Searches depth first in item order, so the first match wins, even one deep in an earlier
// submenu. holder receives the menu that directly contains the item, and both outputs stay
// untouched on false. The depth limit also ends the walk if menus contain each other.
bool LocateByCommand(HMENU menu, UINT id, int depth, HMENU* holder, int* index) {
  Menu* m = Find(menu);
  if (m == nullptr || depth > 32) return false;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const Item& item = m->items[i];
    if (item.type & MF_POPUP) {
      if (LocateByCommand(item.popup, id, depth + 1, holder, index)) return true;
      // The submenu's contents are tried before the popup item's own id, which MakeItem and the
      // template parsers derive from the submenu's handle.
      if (item.id == id) {
        *holder = menu;
        *index = static_cast<int>(i);
        return true;
      }
      continue;
    }
    // Separators never match, so a search for id 0 does not stop at one.
    if (item.id == id && !(item.type & MF_SEPARATOR)) {
      *holder = menu;
      *index = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

// Fills an item from the flags and values of AppendMenu / InsertMenu / ModifyMenu.
bool MakeItem(UINT flags, UINT_PTR id_or_popup, LPCSTR new_item, Item* out) {
  // Built in a local and moved out at the end, so a failure leaves *out as it was.
  Item item;
  item.type = flags & kTypeBits;
  item.state = flags & kStateBits;
  if (item.type & MF_POPUP) {
    HMENU popup = reinterpret_cast<HMENU>(id_or_popup);
    // A popup item must name a live menu; Find has already set the last error when it does not.
    if (Find(popup) == nullptr) return false;
    item.popup = popup;
    item.id = static_cast<UINT>(id_or_popup);
  } else {
    item.id = static_cast<UINT>(id_or_popup);
  }
  // The type decides what new_item means: an opaque value for owner-drawn items, a bitmap handle
  // for bitmaps, otherwise a string. Only the string is read through the pointer, so this order
  // keeps the other two from being read as text.
  if (item.type & MF_OWNERDRAW) {
    item.data = reinterpret_cast<ULONG_PTR>(new_item);
  } else if (item.type & MF_BITMAP) {
    item.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(new_item));
  } else if (!(item.type & MF_SEPARATOR) && new_item != nullptr) {
    item.text = new_item;
  }
  *out = std::move(item);
  return true;
}

void DestroyRecursive(HMENU menu, int depth) {
  // The menu leaves the table before its submenus are visited, so one that is reached a second
  // time is no longer found and the recursion ends there.
  std::unique_ptr<Menu> owned = Menus().Remove(menu);
  if (!owned || depth > 32) return;
  for (Item& item : owned->items) {
    if (item.type & MF_POPUP) DestroyRecursive(item.popup, depth + 1);
  }
}

// ---- templates ----------------------------------------------------------------------------------

bool ParseNormalLevel(dlg::TemplateReader& r, HMENU into, int depth) {
  // The top level is depth 0, so 17 nested levels are accepted; one more fails the whole template.
  if (depth > 16) return false;
  for (;;) {
    UINT flags = r.Word();
    Item item;
    // A popup entry has no id word in this format: its text follows the flags directly.
    if (flags & MF_POPUP) {
      item.text = r.String();
      if (r.Failed()) return false;
      HMENU sub = Create(true);
      item.type = MF_POPUP | (flags & (MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP | MF_OWNERDRAW));
      item.state = flags & kStateBits;
      item.popup = sub;
      item.id = static_cast<UINT>(reinterpret_cast<uintptr_t>(sub));
      // The submenu is linked to its parent before its own entries are parsed. If they fail,
      // LoadFromTemplate frees it together with the top menu.
      Find(into)->items.push_back(item);
      if (!ParseNormalLevel(r, sub, depth + 1)) return false;
    } else {
      item.id = r.Word();
      item.text = r.String();
      if (r.Failed()) return false;
      item.type = flags & (MF_SEPARATOR | MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP | MF_OWNERDRAW | MF_BITMAP);
      item.state = flags & kStateBits;
      // An entry with id 0 and no text counts as a separator even without the flag.
      if (item.id == 0 && item.text.empty()) item.type |= MF_SEPARATOR;
      Find(into)->items.push_back(item);
    }
    // MF_END marks the last entry of this level, so it is tested after the entry is stored. On a
    // popup it ends the parent's level, once the submenu has been read.
    if (flags & MF_END) return true;
  }
}

bool ParseExLevel(dlg::TemplateReader& r, HMENU into, int depth) {
  if (depth > 16) return false;
  for (;;) {
    // Extended entries start on a DWORD boundary, and the variable-length text before them can end
    // off one.
    r.AlignDword();
    UINT type = r.Dword();
    UINT state = r.Dword();
    UINT id = r.Dword();
    UINT res_info = r.Word();
    std::string text = r.String();
    if (r.Failed()) return false;
    Item item;
    item.type = type & (MF_SEPARATOR | MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP | MF_OWNERDRAW | MF_BITMAP);
    item.state = state & (MF_CHECKED | MF_DEFAULT | MFS_GRAYED);
    item.text = std::move(text);
    item.id = id;
    // Bit 0x01 says that a submenu follows, after one more aligned DWORD; bit 0x80, tested below,
    // marks the last entry of the level.
    if (res_info & 0x01) {
      r.AlignDword();
      r.Dword();  // help id
      if (r.Failed()) return false;
      HMENU sub = Create(true);
      item.type |= MF_POPUP;
      item.popup = sub;
      item.id = static_cast<UINT>(reinterpret_cast<uintptr_t>(sub));
      Find(into)->items.push_back(item);
      if (!ParseExLevel(r, sub, depth + 1)) return false;
    } else {
      Find(into)->items.push_back(item);
    }
    if (res_info & 0x80) return true;
  }
}

}  // namespace

// Sets the last error on a miss, which lets callers simply return. IsMenu asks the table directly
// and so leaves the error alone.
Menu* Find(HMENU menu) {
  Menu* m = Menus().Find(menu);
  if (!m) SetLastError(ERROR_INVALID_MENU_HANDLE);
  return m;
}

HMENU Create(bool popup) {
  // A menu is about to be shown somewhere: the menu bar's hooks must be in place.
  plat::user::EnsureDialogLayer();
  auto m = std::make_unique<Menu>();
  m->popup = popup;
  HMENU h = static_cast<HMENU>(Menus().Add(std::move(m)));
  if (!h) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return h;
}

// By position only this menu is looked at; by command its submenus are searched too, so holder may
// differ from menu. The outputs are set only on true.
bool Locate(HMENU menu, UINT position_or_id, UINT flags, HMENU* holder, int* index) {
  Menu* m = Find(menu);
  if (m == nullptr) return false;
  if (flags & MF_BYPOSITION) {
    // The position is unsigned, so a caller's -1 becomes a huge value and fails here.
    if (position_or_id >= m->items.size()) return false;
    *holder = menu;
    *index = static_cast<int>(position_or_id);
    return true;
  }
  return LocateByCommand(menu, position_or_id, 0, holder, index);
}

int Count(HMENU menu) {
  Menu* m = Find(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

// "E&xit" gives 'X'. In "A && &B" the doubled ampersand is stepped over as a literal one and the
// result is 'B'. An ampersand at the very end is ignored, only a to z are upper-cased, and 0 means
// no mnemonic.
unsigned char Mnemonic(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(text[i + 1]);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    return c;
  }
  return 0;
}

HMENU LoadFromTemplate(const void* data, size_t size) {
  if (data == nullptr) return nullptr;
  dlg::TemplateReader r(data, size);
  UINT version = r.Word();
  UINT offset = r.Word();
  // A header too short to read fails before any menu exists, so there is nothing to free.
  if (r.Failed()) return nullptr;
  HMENU top = Create(false);
  bool ok = false;
  if (version == 0) {
    // Here the offset counts from the end of the 4-byte header, where the reader now stands. One
    // WORD of flags is the least that must remain.
    r.Skip(offset);
    ok = !r.Failed() && r.Remaining() >= 2 && ParseNormalLevel(r, top, 0);
  } else if (version == 1) {
    // The offset counts from byte 4, so an offset of 4 puts the first entry at byte 8. The 14
    // bytes are the fixed part of an entry: three DWORDs and a WORD.
    r.Seek(4 + static_cast<size_t>(offset));
    ok = !r.Failed() && r.Remaining() >= 14 && ParseExLevel(r, top, 0);
  }
  if (!ok) {
    DestroyRecursive(top, 0);
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return top;
}

void Touch(HMENU menu) { (void)menu; }

}  // namespace plat::user::menu

using namespace plat::user::menu;

HMENU WINAPI CreateMenu(void) { return Create(false); }
HMENU WINAPI CreatePopupMenu(void) { return Create(true); }

BOOL WINAPI DestroyMenu(HMENU hMenu) {
  // DestroyRecursive is silent about an unknown handle, so this check supplies the FALSE and the
  // last error.
  if (Find(hMenu) == nullptr) return FALSE;
  DestroyRecursive(hMenu, 0);
  return TRUE;
}

BOOL WINAPI IsMenu(HMENU hMenu) {
  return Menus().Find(hMenu) ? TRUE : FALSE;
}

BOOL WINAPI AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
  Menu* m = Find(hMenu);
  if (m == nullptr) return FALSE;
  Item item;
  if (!MakeItem(uFlags, uIDNewItem, lpNewItem, &item)) return FALSE;
  m->items.push_back(std::move(item));
  Touch(hMenu);
  return TRUE;
}

BOOL WINAPI InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
  Menu* m = Find(hMenu);
  if (m == nullptr) return FALSE;
  Item item;
  // The item is made before the place is looked up, so a bad popup handle fails with the menu
  // unchanged.
  if (!MakeItem(uFlags, uIDNewItem, lpNewItem, &item)) return FALSE;
  HMENU holder = hMenu;
  int index = 0;
  // With three items, position 1 inserts before the second and 0xFFFFFFFF gives index 3, the end.
  // By command, the new item goes before the one found, in whichever submenu holds it.
  if (uFlags & MF_BYPOSITION) {
    // -1 or any position past the end appends, as the platform does.
    index = uPosition >= m->items.size() ? static_cast<int>(m->items.size()) : static_cast<int>(uPosition);
  } else if (!Locate(hMenu, uPosition, MF_BYCOMMAND, &holder, &index)) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  Menu* into = Find(holder);
  into->items.insert(into->items.begin() + index, std::move(item));
  Touch(holder);
  return TRUE;
}

BOOL WINAPI ModifyMenu(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
  HMENU holder;
  int index;
  if (!Locate(hMnu, uPosition, uFlags, &holder, &index)) {
    // When hMnu itself is bad, the invalid-handle error set by Find is kept; only a missing item
    // gets this one.
    if (Find(hMnu) != nullptr) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  Item item;
  // Must succeed before the old popup is destroyed, so that a failed call leaves the item intact.
  if (!MakeItem(uFlags, uIDNewItem, lpNewItem, &item)) return FALSE;
  Item& old = Find(holder)->items[index];
  // Replacing a popup item by something else frees the old popup, as the platform does.
  if ((old.type & MF_POPUP) && old.popup != item.popup) DestroyRecursive(old.popup, 0);
  old = std::move(item);
  Touch(holder);
  return TRUE;
}

static BOOL RemoveItem(HMENU hMenu, UINT uPosition, UINT uFlags, bool destroy_popup) {
  HMENU holder;
  int index;
  if (!Locate(hMenu, uPosition, uFlags, &holder, &index)) {
    if (Find(hMenu) != nullptr) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  Menu* m = Find(holder);
  // Copied because the popup handle is still needed after the erase.
  Item item = m->items[index];
  m->items.erase(m->items.begin() + index);
  if (destroy_popup && (item.type & MF_POPUP)) DestroyRecursive(item.popup, 0);
  Touch(holder);
  return TRUE;
}

// DeleteMenu also destroys the submenu of a popup item. RemoveMenu only detaches it, so the caller
// keeps the handle and must reattach or destroy it.
BOOL WINAPI DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) { return RemoveItem(hMenu, uPosition, uFlags, true); }
BOOL WINAPI RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags) { return RemoveItem(hMenu, uPosition, uFlags, false); }

UINT WINAPI EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
  HMENU holder;
  int index;
  // uEnable does two jobs: its MF_BYPOSITION bit steers the lookup, and its MF_GRAYED and
  // MF_DISABLED bits become the new state. With neither of those set the item is enabled.
  if (!Locate(hMenu, uIDEnableItem, uEnable, &holder, &index)) return 0xFFFFFFFFu;
  Item& item = Find(holder)->items[index];
  UINT previous = item.state & (MF_GRAYED | MF_DISABLED);
  item.state = (item.state & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
  Touch(holder);
  return previous;
}

DWORD WINAPI CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
  HMENU holder;
  int index;
  if (!Locate(hMenu, uIDCheckItem, uCheck, &holder, &index)) return 0xFFFFFFFFu;
  Item& item = Find(holder)->items[index];
  DWORD previous = item.state & MF_CHECKED;
  // Only the check bit changes; graying and the other state bits are kept.
  item.state = (item.state & ~MF_CHECKED) | (uCheck & MF_CHECKED);
  Touch(holder);
  return previous;
}

UINT WINAPI GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
  HMENU holder;
  int index;
  if (!Locate(hMenu, uId, uFlags, &holder, &index)) return 0xFFFFFFFFu;
  const Item& item = Find(holder)->items[index];
  UINT flags = item.type | item.state;
  if (item.type & MF_POPUP) {
    // A popup answers its flags in the low byte and its item count in the high byte.
    int count = Count(item.popup);
    // A grayed popup with three items gives 0x0311: count 3 above MF_POPUP (0x10) and MF_GRAYED
    // (0x01). A submenu that has since been destroyed counts as empty.
    return (static_cast<UINT>(count < 0 ? 0 : count) << 8) | (flags & 0xFF);
  }
  return flags;
}

int WINAPI GetMenuString(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags) {
  // Cleared first, so that the failure returns below leave an empty string in the buffer.
  if (lpString != nullptr && cchMax > 0) lpString[0] = '\0';
  HMENU holder;
  int index;
  if (!Locate(hMenu, uIDItem, flags, &holder, &index)) return 0;
  const Item& item = Find(holder)->items[index];
  if (item.type & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP)) return 0;
  int length = static_cast<int>(item.text.size());
  // Without a usable buffer the answer is the full length, which lets a caller size one.
  if (lpString == nullptr || cchMax <= 0) return length;
  // One byte is kept for the terminator: "Open" with cchMax 3 copies "Op" and returns 2.
  int copied = length < cchMax - 1 ? length : cchMax - 1;
  std::memcpy(lpString, item.text.data(), static_cast<size_t>(copied));
  lpString[copied] = '\0';
  return copied;
}

int WINAPI GetMenuItemCount(HMENU hMenu) { return Count(hMenu); }

UINT WINAPI GetMenuItemID(HMENU hMenu, int nPos) {
  Menu* m = Find(hMenu);
  if (m == nullptr || nPos < 0 || static_cast<size_t>(nPos) >= m->items.size()) return 0xFFFFFFFFu;
  const Item& item = m->items[static_cast<size_t>(nPos)];
  // Popups answer -1 just as a bad position does, so callers tell them apart with GetSubMenu.
  if (item.type & MF_POPUP) return 0xFFFFFFFFu;
  if (item.type & MF_SEPARATOR) return 0;
  return item.id;
}

HMENU WINAPI GetSubMenu(HMENU hMenu, int nPos) {
  Menu* m = Find(hMenu);
  if (m == nullptr || nPos < 0 || static_cast<size_t>(nPos) >= m->items.size()) return nullptr;
  const Item& item = m->items[static_cast<size_t>(nPos)];
  // The item may still name a submenu destroyed on its own, so the handle is checked before it is
  // given out.
  if (!(item.type & MF_POPUP) || Find(item.popup) == nullptr) return nullptr;
  return item.popup;
}

LONG WINAPI GetMenuCheckMarkDimensions(void) {
  // The system's check-mark size (13 by 13 pixels at the Windows 95 default font size).
  int cx = GetSystemMetrics(SM_CXMENUCHECK), cy = GetSystemMetrics(SM_CYMENUCHECK);
  return MAKELONG(cx > 0 ? cx : 13, cy > 0 ? cy : 13);
}

HMENU WINAPI LoadMenuIndirect(const MENUTEMPLATE* lpMenuTemplate) {
  // The call takes no size; a well-formed template ends itself (MF_END), and the bound only
  // keeps a broken one from running away.
  return LoadFromTemplate(lpMenuTemplate, 1u << 20);
}

HMENU WINAPI LoadMenu(HINSTANCE hInstance, LPCSTR lpMenuName) {
  HRSRC res = FindResource(hInstance, lpMenuName, RT_MENU);
  if (res == nullptr) return nullptr;
  HGLOBAL loaded = LoadResource(hInstance, res);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (data == nullptr) return nullptr;
  // The resource's real size bounds the reader, so a truncated template fails to load.
  return LoadFromTemplate(data, SizeofResource(hInstance, res));
}
