// MENU and MENUEX templates, and ACCELERATORS tables.
#include <cctype>

#include "tools/rc/compiler.h"

namespace rc {

namespace {

constexpr uint16_t kMfGrayed = 0x1, kMfInactive = 0x2, kMfChecked = 0x8, kMfPopup = 0x10, kMfMenuBarBreak = 0x20,
                   kMfMenuBreak = 0x40, kMfEnd = 0x80, kMfHelp = 0x4000;
constexpr uint32_t kMftSeparator = 0x800;

struct MenuItem {
  bool popup = false;
  bool separator = false;
  std::u16string text;
  uint32_t id = 0;
  uint32_t flags = 0;  // MENU: MF_ option bits; MENUEX: the type
  uint32_t state = 0;  // MENUEX only
  uint32_t help = 0;   // MENUEX popups only
  std::vector<MenuItem> children;
  Location where;
};

struct MenuOption {
  const char* keyword;
  uint16_t flag;
};
const MenuOption kOptions[] = {{"CHECKED", kMfChecked},         {"GRAYED", kMfGrayed},
                               {"INACTIVE", kMfInactive},       {"MENUBREAK", kMfMenuBreak},
                               {"MENUBARBREAK", kMfMenuBarBreak}, {"HELP", kMfHelp}};

// Options of a MENU item: keywords, each optionally after a comma.
uint16_t ParseMenuOptions(Cursor& c) {
  uint16_t flags = 0;
  for (;;) {
    size_t ahead = c.AtPunct(",") ? 1 : 0;
    const MenuOption* found = nullptr;
    for (const MenuOption& o : kOptions)
      if (c.AtKeyword(o.keyword, ahead)) found = &o;
    if (!found) {
      if (ahead) {
        c.Next();
        c.Fail("expected a menu option (CHECKED, GRAYED, INACTIVE, MENUBREAK, MENUBARBREAK, HELP)");
      }
      return flags;
    }
    if (ahead) c.Next();
    c.Next();
    flags |= found->flag;
  }
}

}  // namespace

void Compiler::Menu(Cursor& c, const ResId& name, bool ex, const Location& where) {
  SkipLoadOptions(c);
  uint16_t lang = CommonOptions(c, language_);

  // Reads one level of items up to its END.
  int depth = 0;
  auto parse_level = [&](auto& self, const Location& open) -> std::vector<MenuItem> {
    if (++depth > 32) throw Error(open, "menus nested too deeply");
    ExpectBegin(c, "the menu items");
    std::vector<MenuItem> items;
    while (!AtEndBlock(c)) {
      if (c.AtEnd()) throw Error(open, "menu not closed (missing END)");
      MenuItem it;
      it.where = c.Peek().where;
      if (c.AcceptKeyword("MENUITEM")) {
        if (c.AcceptKeyword("SEPARATOR")) {
          it.separator = true;
          if (ex) it.flags = kMftSeparator;
        } else if (!ex) {
          it.text = ParseText(c, "the menu item");
          c.ExpectPunct(",", "after the menu item's text");
          it.id = uint32_t(ParseNumber(c, -32768, 0xFFFF, "menu item id")) & 0xFFFF;
          it.flags = ParseMenuOptions(c);
        } else {
          it.text = ParseText(c, "the menu item");
          if (c.AcceptPunct(",")) {
            if (!c.AtPunct(",")) it.id = uint32_t(ParseNumber(c, INT32_MIN, UINT32_MAX, "menu item id"));
            if (c.AcceptPunct(",")) {
              if (!c.AtPunct(",")) it.flags = ParseStyle(c, 0);
              if (c.AcceptPunct(",")) it.state = ParseStyle(c, 0);
            }
          }
        }
      } else if (c.AcceptKeyword("POPUP")) {
        it.popup = true;
        it.text = ParseText(c, "the popup menu");
        if (!ex) {
          it.flags = ParseMenuOptions(c);
        } else if (c.AcceptPunct(",")) {
          if (!c.AtPunct(",")) it.id = uint32_t(ParseNumber(c, INT32_MIN, UINT32_MAX, "popup id"));
          if (c.AcceptPunct(",")) {
            if (!c.AtPunct(",")) it.flags = ParseStyle(c, 0);
            if (c.AcceptPunct(",")) {
              if (!c.AtPunct(",")) it.state = ParseStyle(c, 0);
              if (c.AcceptPunct(",")) it.help = uint32_t(ParseNumber(c, INT32_MIN, UINT32_MAX, "help id"));
            }
          }
        }
        it.children = self(self, it.where);
        if (it.children.empty()) throw Error(it.where, "popup menu has no items");
      } else {
        c.Fail("expected MENUITEM, POPUP or END");
      }
      items.push_back(std::move(it));
    }
    c.Next();
    --depth;
    return items;
  };
  std::vector<MenuItem> top = parse_level(parse_level, where);
  if (top.empty()) throw Error(where, "menu has no items");

  Bytes b;
  if (!ex) {
    // MENUITEMTEMPLATEHEADER, then items; the last item of each level carries MF_END.
    b.U16(0);
    b.U16(0);
    auto write = [&](auto& self, const std::vector<MenuItem>& level) -> void {
      for (size_t i = 0; i < level.size(); ++i) {
        const MenuItem& it = level[i];
        uint32_t flags = it.flags | (i + 1 == level.size() ? kMfEnd : 0);
        if (it.popup) {
          b.U16(flags | kMfPopup);
          b.WStr(it.text);
          self(self, it.children);
        } else {
          b.U16(flags);
          b.U16(it.id);
          b.WStr(it.text);
        }
      }
    };
    write(write, top);
  } else {
    // MENUEX_TEMPLATE_HEADER (version 1, offset 4, help id), then DWORD-aligned items whose
    // resource-info word has 0x80 on the last of a level and 0x01 on popups.
    b.U16(1);
    b.U16(4);
    b.U32(0);
    auto write = [&](auto& self, const std::vector<MenuItem>& level) -> void {
      for (size_t i = 0; i < level.size(); ++i) {
        const MenuItem& it = level[i];
        b.Align4();
        b.U32(it.flags);
        b.U32(it.state);
        b.U32(it.id);
        b.U16((i + 1 == level.size() ? 0x80 : 0) | (it.popup ? 0x01 : 0));
        b.WStr(it.text);
        b.Align4();
        if (it.popup) {
          b.U32(it.help);
          self(self, it.children);
        }
      }
    };
    write(write, top);
  }
  Add(ResId::Number(kRtMenu), name, lang, std::move(b.b), where);
}

void Compiler::Accelerators(Cursor& c, const ResId& name, const Location& where) {
  constexpr uint16_t kVirtKey = 0x01, kNoInvert = 0x02, kShift = 0x04, kControl = 0x08, kAlt = 0x10, kLast = 0x80;
  SkipLoadOptions(c);
  uint16_t lang = CommonOptions(c, language_);
  ExpectBegin(c, "the accelerator table");
  struct Accel {
    uint16_t flags, key, cmd;
  };
  std::vector<Accel> table;
  while (!AtEndBlock(c)) {
    if (c.AtEnd()) throw Error(where, "accelerator table not closed (missing END)");
    Location at = c.Peek().where;
    const Token& ev = c.Peek();
    std::string key_text;
    bool from_string = ev.kind == Tok::String;
    int64_t key = 0;
    if (from_string) {
      c.Next();
      if (ev.is_wide) throw Error(at, "accelerator key must be a narrow string");
      key_text = ev.text;
      if (key_text.size() == 2 && key_text[0] == '^') {
        unsigned char k = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(key_text[1])));
        if (k < '@' || k > '_') throw Error(at, "\"^" + std::string(1, key_text[1]) + "\" is not a control character");
        key = k - '@';
      } else if (key_text.size() == 1) {
        key = static_cast<unsigned char>(key_text[0]);
      } else {
        throw Error(at, "accelerator key \"" + key_text + "\" must be one character or ^ and a letter");
      }
    } else {
      key = ParseNumber(c, 0, 0xFFFF, "accelerator key");
    }
    c.ExpectPunct(",", "after the accelerator key");
    auto cmd = uint16_t(ParseNumber(c, -32768, 0xFFFF, "accelerator command id"));
    uint16_t flags = 0;
    bool ascii = false;
    while (c.AcceptPunct(",")) {
      const Token& o = c.Peek();
      if (c.AcceptKeyword("VIRTKEY")) flags |= kVirtKey;
      else if (c.AcceptKeyword("ASCII")) ascii = true;
      else if (c.AcceptKeyword("NOINVERT")) flags |= kNoInvert;
      else if (c.AcceptKeyword("SHIFT")) flags |= kShift;
      else if (c.AcceptKeyword("CONTROL")) flags |= kControl;
      else if (c.AcceptKeyword("ALT")) flags |= kAlt;
      else throw Error(o.where, "expected an accelerator option (VIRTKEY, ASCII, NOINVERT, SHIFT, CONTROL, ALT)");
    }
    if (ascii && (flags & kVirtKey)) throw Error(at, "an accelerator cannot be both ASCII and VIRTKEY");
    if (flags & kVirtKey) {
      if (from_string && key_text[0] == '^') throw Error(at, "a \"^\" key cannot be a VIRTKEY");
      // A virtual key written as a character names the key, whose code is the upper-case letter.
      if (from_string) key = std::toupper(static_cast<int>(key));
    } else if (flags & (kShift | kControl)) {
      throw Error(at, "SHIFT and CONTROL need VIRTKEY");
    }
    table.push_back({flags, uint16_t(key), cmd});
  }
  c.Next();
  if (table.empty()) throw Error(where, "accelerator table has no entries");
  Bytes b;
  for (size_t i = 0; i < table.size(); ++i) {
    b.U16(table[i].flags | (i + 1 == table.size() ? kLast : 0));
    b.U16(table[i].key);
    b.U16(table[i].cmd);
    b.U16(0);
  }
  Add(ResId::Number(kRtAccelerator), name, lang, std::move(b.b), where);
}

}  // namespace rc
