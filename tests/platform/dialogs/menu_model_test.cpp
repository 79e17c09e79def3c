// The menu store: building, changing and querying menus, and loading both template formats.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/kernel.h"
#include "platform/user/menu.h"

namespace {

// The size passed counts the terminator, so labels of up to 79 characters come back whole and
// longer ones are cut.
std::string StringOf(HMENU m, UINT id, UINT flags) {
  char buf[80];
  GetMenuString(m, id, buf, sizeof buf, flags);
  return buf;
}

// Writes template bytes: words, dwords, UTF-16 strings, alignment.
struct Bytes {
  std::vector<uint8_t> b;
  // Low byte first, as both template formats want: 0x0102 is stored as 02 01.
  void W(uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  }
  // Low word first, so 0x00010002 becomes 02 00 01 00.
  void D(uint32_t v) {
    W(static_cast<uint16_t>(v));
    W(static_cast<uint16_t>(v >> 16));
  }
  void S(const char* s) {
    // The cast to uint8_t keeps characters above 127 from being sign-extended into a wrong UTF-16
    // unit. An empty string writes just the zero word.
    for (; *s; ++s) W(static_cast<uint8_t>(*s));
    W(0);
  }
  // Padding is counted from the start of b, so b must hold the template from its first byte.
  void Align() {
    while (b.size() % 4) b.push_back(0);
  }
};

}  // namespace

TEST(MenuModel, BuildAndQuery) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  HMENU special = CreatePopupMenu();
  ASSERT_TRUE(AppendMenu(special, MF_STRING, 209, "Ten Largest &Cities"));
  ASSERT_TRUE(AppendMenu(file, MF_STRING, 103, "&New"));
  // A popup's handle travels in the id parameter, so the submenu must exist before the item that
  // opens it.
  ASSERT_TRUE(AppendMenu(file, MF_POPUP, reinterpret_cast<UINT_PTR>(special), "Open Special &List"));
  ASSERT_TRUE(AppendMenu(file, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenu(file, MF_STRING | MF_GRAYED, 108, "E&xit"));
  ASSERT_TRUE(AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File"));

  EXPECT_EQ(GetMenuItemCount(bar), 1);
  EXPECT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(GetSubMenu(bar, 0), file);
  EXPECT_EQ(GetSubMenu(file, 0), nullptr);
  EXPECT_EQ(GetMenuItemID(file, 0), 103u);
  EXPECT_EQ(GetMenuItemID(file, 1), 0xFFFFFFFFu);  // a popup
  EXPECT_EQ(GetMenuItemID(file, 2), 0u);           // a separator
  EXPECT_EQ(GetMenuItemID(file, 9), 0xFFFFFFFFu);
  // By command reaches into nested popups; by position stays in the menu given.
  EXPECT_EQ(StringOf(bar, 209, MF_BYCOMMAND), "Ten Largest &Cities");
  EXPECT_EQ(StringOf(bar, 0, MF_BYPOSITION), "&File");
  // A null buffer asks for the length alone; the 19 includes the ampersand but not the terminator.
  EXPECT_EQ(GetMenuString(bar, 209, nullptr, 0, MF_BYCOMMAND), 19);
  char small[5];
  EXPECT_EQ(GetMenuString(file, 0, small, sizeof small, MF_BYPOSITION), 4);
  // Room for 3 means two characters and the terminator, and the count returned is of what was
  // copied, not of the full label.
  EXPECT_EQ(GetMenuString(file, 0, small, 3, MF_BYPOSITION), 2);
  EXPECT_STREQ(small, "&N");

  EXPECT_EQ(GetMenuState(bar, 108, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
  EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), (4u << 8) | MF_POPUP);  // count in the high byte
  EXPECT_EQ(GetMenuState(bar, 4242, MF_BYCOMMAND), 0xFFFFFFFFu);
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(file));  // popups go with their menu
  EXPECT_FALSE(IsMenu(special));
}

TEST(MenuModel, EnableAndCheckAnswerThePreviousState) {
  HMENU m = CreatePopupMenu();
  AppendMenu(m, MF_STRING, 120, "&Music");
  AppendMenu(m, MF_STRING, 206, "&Narration");
  EXPECT_EQ(CheckMenuItem(m, 120, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_EQ(CheckMenuItem(m, 120, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_EQ(EnableMenuItem(m, 1, MF_BYPOSITION | MF_GRAYED), static_cast<UINT>(MF_ENABLED));
  // Position 1 and id 206 are the same item, so the answer is the grey state set just above. The
  // new flag replaces the old one: MF_GRAYED is gone afterwards.
  EXPECT_EQ(EnableMenuItem(m, 206, MF_BYCOMMAND | MF_DISABLED), static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(m, 206, MF_BYCOMMAND), static_cast<UINT>(MF_DISABLED));
  EXPECT_EQ(EnableMenuItem(m, 999, MF_BYCOMMAND | MF_GRAYED), 0xFFFFFFFFu);
  EXPECT_EQ(CheckMenuItem(m, 5, MF_BYPOSITION | MF_CHECKED), 0xFFFFFFFFu);
  DestroyMenu(m);
}

TEST(MenuModel, InsertModifyDeleteRemove) {
  HMENU display = CreatePopupMenu();
  AppendMenu(display, MF_STRING, 140, "&Just Globe");
  AppendMenu(display, MF_STRING, 135, "Zoom &In\tCtrl +");
  // The order builds up as 140 142 135, then 0xFFFFFFFF as a position appends 146, then 143 goes
  // in before the item whose id is 135.
  ASSERT_TRUE(InsertMenu(display, 1, MF_BYPOSITION | MF_STRING, 142, "&Cities"));
  ASSERT_TRUE(InsertMenu(display, 0xFFFFFFFF, MF_BYPOSITION | MF_STRING, 146, "&Volcanoes"));
  ASSERT_TRUE(InsertMenu(display, 135, MF_BYCOMMAND | MF_STRING, 143, "Map &Pins"));
  // No item has id 777, so the insert fails; the id list below also shows that nothing was added.
  EXPECT_FALSE(InsertMenu(display, 777, MF_BYCOMMAND | MF_STRING, 1, "x"));
  std::vector<UINT> ids;
  for (int i = 0; i < GetMenuItemCount(display); ++i) ids.push_back(GetMenuItemID(display, i));
  EXPECT_EQ(ids, (std::vector<UINT>{140, 142, 143, 135, 146}));

  ASSERT_TRUE(ModifyMenu(display, 143, MF_BYCOMMAND | MF_STRING, 143, "&Resume"));
  EXPECT_EQ(StringOf(display, 143, MF_BYCOMMAND), "&Resume");

  HMENU sub = CreatePopupMenu();
  InsertMenu(display, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Sub");
  ASSERT_TRUE(RemoveMenu(display, 0, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(sub));  // removed, not destroyed
  // Removal left sub alive and without a parent, so the same handle can be inserted again.
  InsertMenu(display, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Sub");
  ASSERT_TRUE(DeleteMenu(display, 0, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(sub));  // deleted with its item
  EXPECT_TRUE(DeleteMenu(display, 146, MF_BYCOMMAND));
  EXPECT_FALSE(DeleteMenu(display, 146, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuItemCount(display), 4);
  DestroyMenu(display);
}

TEST(MenuModel, OwnerDrawnItemsKeepTheirDataAndBreaks) {
  HMENU m = CreatePopupMenu();
  // With MF_OWNERDRAW the last parameter is the program's own value and not text, so it may be a
  // plain integer and must not be read as a string.
  AppendMenu(m, MF_OWNERDRAW | MF_MENUBARBREAK, 0, reinterpret_cast<LPCSTR>(uintptr_t{77}));
  const plat::user::menu::Menu* menu = plat::user::menu::Find(m);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->items[0].data, 77u);
  EXPECT_EQ(GetMenuState(m, 0, MF_BYPOSITION), static_cast<UINT>(MF_OWNERDRAW | MF_MENUBARBREAK));
  EXPECT_EQ(GetMenuString(m, 0, nullptr, 0, MF_BYPOSITION), 0);
  DestroyMenu(m);
}

TEST(MenuModel, BadHandlesFailWithTheLastError) {
  HMENU bogus = reinterpret_cast<HMENU>(uintptr_t{0x1234});
  // Clearing the last error first means the value read below can only have been set by the failing
  // append.
  SetLastError(0);
  EXPECT_FALSE(AppendMenu(bogus, MF_STRING, 1, "x"));
  EXPECT_EQ(GetLastError(), 1401u);
  EXPECT_EQ(GetMenuItemCount(bogus), -1);
  EXPECT_FALSE(DestroyMenu(bogus));
  HMENU m = CreateMenu();
  // A popup item needs the handle of a live menu; the append is refused rather than storing a dead
  // handle.
  EXPECT_FALSE(AppendMenu(m, MF_POPUP, 0x5678, "not a menu"));
  DestroyMenu(m);
  EXPECT_FALSE(DestroyMenu(m));
}

TEST(MenuModel, MnemonicIsTheLetterAfterASingleAmpersand) {
  using plat::user::menu::Mnemonic;
  EXPECT_EQ(Mnemonic("E&xit"), 'X');
  // A doubled ampersand stands for a literal one and is stepped over as a pair, so the search goes
  // on to the C. Letters are answered in upper case.
  EXPECT_EQ(Mnemonic("Fish && &Chips"), 'C');
  EXPECT_EQ(Mnemonic("None"), 0);
  EXPECT_EQ(Mnemonic("Trailing&"), 0);
}

TEST(MenuModel, LoadsANormalTemplate) {
  Bytes t;
  // The header is two zero words, version and offset. A popup entry is then flags and text, with
  // no id, followed by its children; an ordinary entry is flags, id and text. An id written for a
  // popup would be read as the start of its text.
  t.W(0);
  t.W(0);
  t.W(MF_POPUP);
  t.S("&File");
  t.W(0);
  t.W(103);
  t.S("&New");
  t.W(0);
  t.W(0);
  t.S("");  // separator
  // MF_END closes the File level, so the next entry belongs to the bar again.
  t.W(MF_GRAYED | MF_END);
  t.W(108);
  t.S("E&xit");
  // MF_END here marks the last entry of the bar, yet the popup's own children still follow and end
  // with an MF_END of their own.
  t.W(MF_POPUP | MF_END);
  t.S("&Help");
  t.W(MF_CHECKED | MF_END);
  t.W(256);
  t.S("Orbel &Help");
  HMENU m = LoadMenuIndirect(t.b.data());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GetMenuItemCount(m), 2);
  HMENU file = GetSubMenu(m, 0);
  EXPECT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
  EXPECT_EQ(GetMenuState(m, 108, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(m, 256, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(StringOf(m, 1, MF_BYPOSITION), "&Help");
  DestroyMenu(m);
}

TEST(MenuModel, LoadsAnExTemplate) {
  Bytes t;
  // Version 1 picks the extended format. The offset of 4 leads past the help id dword to the first
  // item.
  t.W(1);
  t.W(4);
  t.D(0);
  t.D(0);  // popup "&Edit"
  t.D(0);
  t.D(0);
  // Bit 0x01 says a submenu follows and 0x80 that this is the last item of its level.
  t.W(0x01 | 0x80);
  t.S("&Edit");
  // The data is 34 bytes long after "&Edit", so two zeros bring the popup's help id to offset 36.
  t.Align();
  t.D(0);  // help id
  t.D(0);
  t.D(MFS_CHECKED);
  t.D(110);
  t.W(0);
  t.S("&Undo");
  t.Align();
  t.D(MFT_SEPARATOR);
  t.D(0);
  t.D(0);
  t.W(0x80);
  t.S("");
  HMENU m = plat::user::menu::LoadFromTemplate(t.b.data(), t.b.size());
  ASSERT_NE(m, nullptr);
  HMENU edit = GetSubMenu(m, 0);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(GetMenuItemCount(edit), 2);
  EXPECT_EQ(GetMenuState(edit, 110, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(GetMenuState(edit, 1, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
  DestroyMenu(m);
}

TEST(MenuModel, TruncatedTemplatesAreRefused) {
  Bytes t;
  t.W(0);
  t.W(0);
  t.W(MF_POPUP);
  t.S("&File");
  t.W(0);
  t.W(103);
  t.S("&New");  // the level never ends
  // The loop includes the full length, because even the whole data lacks an MF_END. The other cuts
  // fall inside the header, the flags, an id or a string.
  for (size_t cut = 0; cut <= t.b.size(); ++cut) {
    EXPECT_EQ(plat::user::menu::LoadFromTemplate(t.b.data(), cut), nullptr) << cut;
  }
  uint8_t bad_version[] = {7, 0, 0, 0, 0, 0};
  EXPECT_EQ(plat::user::menu::LoadFromTemplate(bad_version, sizeof bad_version), nullptr);
}
