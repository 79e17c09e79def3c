// DIALOG and DIALOGEX: the dialog template (DLGTEMPLATE or DLGTEMPLATEEX) with its items.
#include "tools/rc/compiler.h"

namespace rc {

namespace {

constexpr uint32_t kWsPopup = 0x80000000, kWsChild = 0x40000000, kWsVisible = 0x10000000, kWsBorder = 0x00800000,
                   kWsSysMenu = 0x00080000, kWsCaption = 0x00C00000, kWsGroup = 0x00020000, kWsTabStop = 0x00010000,
                   kDsSetFont = 0x40;

constexpr uint16_t kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83, kScrollBar = 0x84, kComboBox = 0x85;

struct ControlKind {
  const char* keyword;
  uint16_t atom;
  uint32_t style;
  bool has_text;
};

const ControlKind kKinds[] = {
    {"LTEXT", kStatic, 0x0 | kWsGroup, true},
    {"CTEXT", kStatic, 0x1 | kWsGroup, true},
    {"RTEXT", kStatic, 0x2 | kWsGroup, true},
    {"PUSHBUTTON", kButton, 0x0 | kWsTabStop, true},
    {"DEFPUSHBUTTON", kButton, 0x1 | kWsTabStop, true},
    {"PUSHBOX", kButton, 0xA | kWsTabStop, true},
    {"CHECKBOX", kButton, 0x2 | kWsTabStop, true},
    {"AUTOCHECKBOX", kButton, 0x3 | kWsTabStop, true},
    {"STATE3", kButton, 0x5 | kWsTabStop, true},
    {"AUTO3STATE", kButton, 0x6 | kWsTabStop, true},
    {"RADIOBUTTON", kButton, 0x4 | kWsTabStop, true},
    {"AUTORADIOBUTTON", kButton, 0x9 | kWsTabStop, true},
    {"GROUPBOX", kButton, 0x7, true},
    {"EDITTEXT", kEdit, 0x0 | kWsBorder | kWsTabStop, false},
    {"LISTBOX", kListBox, 0x1 | kWsBorder, false},
    {"COMBOBOX", kComboBox, 0x1 | kWsTabStop, false},
    {"SCROLLBAR", kScrollBar, 0x0, false},
};

struct Item {
  uint32_t style = 0, exstyle = 0, help = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t id = 0;
  NameOrOrdinal cls, text;
  std::vector<uint8_t> extra;
};

void PutNameOrOrdinal(Bytes& b, const NameOrOrdinal& n) {
  if (n.is_ordinal) {
    b.U16(0xFFFF);
    b.U16(n.ordinal);
  } else {
    b.WStr(n.text);
  }
}

NameOrOrdinal Ordinal(uint16_t v) { return NameOrOrdinal{true, v, {}}; }
NameOrOrdinal Text(std::u16string s) { return NameOrOrdinal{false, 0, std::move(s)}; }

// A well-known class written by name becomes its atom, as the platform's compiler does.
NameOrOrdinal ClassFromName(const std::string& name) {
  static const std::pair<const char*, uint16_t> kClasses[] = {{"BUTTON", kButton},       {"EDIT", kEdit},
                                                              {"STATIC", kStatic},       {"LISTBOX", kListBox},
                                                              {"SCROLLBAR", kScrollBar}, {"COMBOBOX", kComboBox}};
  for (const auto& [n, atom] : kClasses)
    if (EqualsNoCase(name, n)) return Ordinal(atom);
  return Text(plat::kernel::cp1252::ToUtf16(name));
}

}  // namespace

void Compiler::Dialog(Cursor& c, const ResId& name, bool ex, const Location& where) {
  SkipLoadOptions(c);
  auto coord = [&](const char* what) { return int16_t(ParseNumber(c, -32768, 32767, what)); };
  auto comma = [&](const char* context) { c.ExpectPunct(",", context); };
  int16_t x = coord("dialog x");
  comma("after the dialog's x");
  int16_t y = coord("dialog y");
  comma("after the dialog's y");
  int16_t cx = coord("dialog width");
  comma("after the dialog's width");
  int16_t cy = coord("dialog height");
  uint32_t help = 0;
  if (ex && c.AcceptPunct(",")) help = uint32_t(ParseNumber(c, INT32_MIN, UINT32_MAX, "help id"));

  uint32_t style = kWsPopup | kWsBorder | kWsSysMenu;
  uint32_t exstyle = 0;
  bool have_caption = false, have_font = false;
  std::u16string caption, face;
  uint16_t point = 0, weight = 0;
  uint8_t italic = 0, charset = 1;
  NameOrOrdinal menu{false, 0, {}}, cls{false, 0, {}};
  uint16_t lang = language_;
  for (;;) {
    if (c.AcceptKeyword("STYLE")) {
      style = ParseStyle(c, 0);
    } else if (c.AcceptKeyword("EXSTYLE")) {
      exstyle = ParseStyle(c, 0);
    } else if (c.AcceptKeyword("CAPTION")) {
      caption = ParseText(c, "the caption");
      have_caption = true;
    } else if (c.AcceptKeyword("FONT")) {
      point = uint16_t(ParseNumber(c, 0, 0xFFFF, "font size"));
      comma("between the font size and its face name");
      face = ParseText(c, "the font face name");
      if (ex && c.AcceptPunct(",")) {
        weight = uint16_t(ParseNumber(c, 0, 0xFFFF, "font weight"));
        if (c.AcceptPunct(",")) italic = uint8_t(ParseNumber(c, 0, 255, "italic flag"));
        if (c.AcceptPunct(",")) charset = uint8_t(ParseNumber(c, 0, 255, "character set"));
      }
      have_font = true;
    } else if (c.AcceptKeyword("MENU")) {
      ResId m = ParseNameId(c, "the dialog's menu");
      menu = m.is_name() ? Text(plat::kernel::cp1252::ToUtf16(m.name)) : Ordinal(m.number);
    } else if (c.AcceptKeyword("CLASS")) {
      if (c.Peek().kind == Tok::String) cls = Text(ParseText(c, "the class"));
      else if (c.Peek().kind == Tok::Ident) cls = Text(plat::kernel::cp1252::ToUtf16(c.Next().text));
      else cls = Ordinal(uint16_t(ParseNumber(c, 1, 0xFFFF, "class atom")));
    } else if (c.AtKeyword("LANGUAGE") || c.AtKeyword("CHARACTERISTICS") || c.AtKeyword("VERSION")) {
      lang = CommonOptions(c, lang);
    } else {
      break;
    }
  }
  if (have_caption) style |= kWsCaption;
  if (have_font) style |= kDsSetFont;

  ExpectBegin(c, "the dialog's controls");
  std::vector<Item> items;
  while (!AtEndBlock(c)) {
    if (c.AtEnd()) throw Error(where, "dialog not closed (missing END)");
    Location at = c.Peek().where;
    Item it;
    auto id_range_lo = ex ? int64_t(INT32_MIN) : -32768;
    auto id_range_hi = ex ? int64_t(UINT32_MAX) : 0xFFFF;
    auto read_rect = [&]() {
      it.x = coord("control x");
      comma("after the control's x");
      it.y = coord("control y");
      comma("after the control's y");
      it.cx = coord("control width");
      comma("after the control's width");
      it.cy = coord("control height");
    };
    auto text_or_ordinal = [&]() -> NameOrOrdinal {
      const Token& t = c.Peek();
      if (t.kind == Tok::String) return Text(ToUtf16(c.Next()));
      if (t.kind == Tok::Ident) return Text(plat::kernel::cp1252::ToUtf16(c.Next().text));
      return Ordinal(uint16_t(ParseNumber(c, -32768, 0xFFFF, "control text ordinal")));
    };
    auto tail = [&](bool style_given) {
      // [, exstyle [, help id]] — DIALOG takes no help id.
      if (!style_given) return;
      if (c.AcceptPunct(",")) {
        it.exstyle = ParseStyle(c, 0);
        if (ex && c.AcceptPunct(",")) it.help = uint32_t(ParseNumber(c, INT32_MIN, UINT32_MAX, "help id"));
      }
    };

    if (c.AcceptKeyword("CONTROL")) {
      it.text = text_or_ordinal();
      comma("after the control's text");
      it.id = uint32_t(ParseNumber(c, id_range_lo, id_range_hi, "control id"));
      comma("after the control's id");
      const Token& k = c.Peek();
      if (k.kind == Tok::String) it.cls = ClassFromName(c.Next().text);
      else if (k.kind == Tok::Ident) it.cls = ClassFromName(c.Next().text);
      else it.cls = Ordinal(uint16_t(ParseNumber(c, 1, 0xFFFF, "class atom")));
      comma("after the control's class");
      it.style = ParseStyle(c, kWsChild | kWsVisible);
      comma("after the control's style");
      read_rect();
      tail(true);
    } else if (c.AcceptKeyword("ICON")) {
      it.text = text_or_ordinal();
      comma("after the icon's name");
      it.id = uint32_t(ParseNumber(c, id_range_lo, id_range_hi, "control id"));
      comma("after the control's id");
      it.x = coord("control x");
      comma("after the control's x");
      it.y = coord("control y");
      it.cls = Ordinal(kStatic);
      it.style = kWsChild | kWsVisible | 0x3;  // SS_ICON
      if (c.AcceptPunct(",")) {
        it.cx = coord("control width");
        comma("after the control's width");
        it.cy = coord("control height");
        if (c.AcceptPunct(",")) {
          it.style = ParseStyle(c, it.style);
          tail(true);
        }
      }
    } else {
      const ControlKind* kind = nullptr;
      for (const ControlKind& k : kKinds)
        if (c.AtKeyword(k.keyword)) kind = &k;
      if (!kind) {
        if (c.Peek().kind == Tok::Ident) c.Fail("unknown control statement '" + c.Peek().text + "'");
        c.Fail("expected a control statement or END");
      }
      c.Next();
      if (kind->has_text) {
        it.text = Text(ParseText(c, "the control's text"));
        comma("after the control's text");
      }
      it.id = uint32_t(ParseNumber(c, id_range_lo, id_range_hi, "control id"));
      comma("after the control's id");
      read_rect();
      it.cls = Ordinal(kind->atom);
      it.style = kWsChild | kWsVisible | kind->style;
      if (c.AcceptPunct(",")) {
        it.style = ParseStyle(c, it.style);
        tail(true);
      }
    }
    if (ex && AcceptBegin(c)) {
      // Creation data of a DIALOGEX control: the same items as RCDATA.
      std::vector<uint8_t> extra;
      Bytes b;
      while (!AtEndBlock(c)) {
        if (c.AtEnd()) throw Error(at, "control data not closed (missing END)");
        Value v = ParseExpr(c);
        if (v.is_long) b.U32(uint32_t(v.v));
        else b.U16(uint32_t(v.v));
        c.AcceptPunct(",");
      }
      c.Next();
      it.extra = std::move(b.b);
    }
    if (it.extra.size() > 0xFFFF) throw Error(at, "control data too large");
    items.push_back(std::move(it));
  }
  c.Next();
  if (items.size() > 0xFFFF) throw Error(where, "too many controls in one dialog");

  Bytes b;
  if (ex) {
    b.U16(1);
    b.U16(0xFFFF);
    b.U32(help);
    b.U32(exstyle);
    b.U32(style);
  } else {
    b.U32(style);
    b.U32(exstyle);
  }
  b.U16(uint32_t(items.size()));
  b.U16(uint16_t(x));
  b.U16(uint16_t(y));
  b.U16(uint16_t(cx));
  b.U16(uint16_t(cy));
  if (!menu.is_ordinal && menu.text.empty()) b.U16(0);
  else PutNameOrOrdinal(b, menu);
  if (!cls.is_ordinal && cls.text.empty()) b.U16(0);
  else PutNameOrOrdinal(b, cls);
  b.WStr(caption);
  if (style & kDsSetFont) {
    b.U16(point);
    if (ex) {
      b.U16(weight);
      b.U8(italic);
      b.U8(charset);
    }
    b.WStr(face);
  }
  for (const Item& it : items) {
    b.Align4();
    if (ex) {
      b.U32(it.help);
      b.U32(it.exstyle);
      b.U32(it.style);
    } else {
      b.U32(it.style);
      b.U32(it.exstyle);
    }
    b.U16(uint16_t(it.x));
    b.U16(uint16_t(it.y));
    b.U16(uint16_t(it.cx));
    b.U16(uint16_t(it.cy));
    if (ex) b.U32(it.id);
    else b.U16(it.id & 0xFFFF);
    PutNameOrOrdinal(b, it.cls);
    PutNameOrOrdinal(b, it.text);
    b.U16(uint32_t(it.extra.size()));
    b.Append(it.extra);
  }
  Add(ResId::Number(kRtDialog), name, lang, std::move(b.b), where);
}

}  // namespace rc
