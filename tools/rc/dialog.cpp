// DIALOG and DIALOGEX: the dialog template (DLGTEMPLATE or DLGTEMPLATEEX) with its items.
#include "tools/rc/compiler.h"

namespace rc {

namespace {

// kWsCaption contains the bit of kWsBorder (0x00C00000 against 0x00800000), so a non-zero result
// from masking with it does not prove that a caption was asked for.
constexpr uint32_t kWsPopup = 0x80000000, kWsChild = 0x40000000, kWsVisible = 0x10000000, kWsBorder = 0x00800000,
                   kWsSysMenu = 0x00080000, kWsCaption = 0x00C00000, kWsGroup = 0x00020000, kWsTabStop = 0x00010000,
                   kDsSetFont = 0x40;

// The platform's predefined class atoms, written in a dialog item in place of a class name.
constexpr uint16_t kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83, kScrollBar = 0x84, kComboBox = 0x85;

// What a control keyword implies: its class, the style bits beyond child and visible, and whether
// a text comes before the id.
struct ControlKind {
  const char* keyword;
  uint16_t atom;
  uint32_t style;
  bool has_text;
};

// Searched from start to end by KindStatement. AUTOCHECKBOX holds 0x3 | kWsTabStop = 0x00010003,
// which becomes 0x50010003 once child and visible are added. For a row without text, a string in
// front of the id is a syntax error.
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

void PutNameOrOrdinal(Bytes& b, const NameOrOrdinal& n) {
  if (n.is_ordinal) {
    // The leading 0xFFFF tells a reader of the template that a number follows instead of
    // characters.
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
  // Letter case is ignored, so "Button" gives atom 0x80. Other names, such as "SysListView32",
  // stay as text for the system to look up.
  for (const auto& [n, atom] : kClasses)
    if (EqualsNoCase(name, n)) return Ordinal(atom);
  return Text(plat::kernel::cp1252::ToUtf16(name));
}

}  // namespace

// A control of the template, as its statement gave it.
struct Compiler::DialogItem {
  uint32_t style = 0, exstyle = 0, help = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  // Held in 32 bits for DIALOGEX; a DIALOG item writes only the low 16.
  uint32_t id = 0;
  NameOrOrdinal cls, text;
  std::vector<uint8_t> extra;
};

// The dialog's own fields and its controls.
struct Compiler::DialogTemplate {
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t help = 0;
  // Applies when the script has no STYLE line: 0x80880000. A STYLE line replaces it completely.
  uint32_t style = kWsPopup | kWsBorder | kWsSysMenu;
  uint32_t exstyle = 0;
  std::u16string caption, face;
  uint16_t point = 0, weight = 0;
  // Character set 1 is the platform's default set, used when an extended FONT line leaves it out.
  uint8_t italic = 0, charset = 1;
  // An empty text that is not an ordinal means "none", which DialogBytes writes as one zero word.
  NameOrOrdinal menu{false, 0, {}}, cls{false, 0, {}};
  uint16_t lang = 0;
  std::vector<DialogItem> items;
};

int16_t Compiler::Coord(Cursor& c, const char* what) { return int16_t(ParseNumber(c, -32768, 32767, what)); }

void Compiler::Dialog(Cursor& c, const ResId& name, bool ex, const Location& where) {
  SkipLoadOptions(c);
  DialogTemplate d;
  d.x = Coord(c, "dialog x");
  c.ExpectPunct(",", "after the dialog's x");
  d.y = Coord(c, "dialog y");
  c.ExpectPunct(",", "after the dialog's y");
  d.cx = Coord(c, "dialog width");
  c.ExpectPunct(",", "after the dialog's width");
  d.cy = Coord(c, "dialog height");
  // The wide range admits both signed and unsigned spellings, so -1 is stored as 0xFFFFFFFF.
  if (ex && c.AcceptPunct(",")) d.help = uint32_t(ParseNumber(c, INT32_MIN, UINT32_MAX, "help id"));
  // Set before DialogOptions, which passes it on as the starting value and may replace it with the
  // dialog's own LANGUAGE.
  d.lang = language_;
  DialogOptions(c, ex, d);

  ExpectBegin(c, "the dialog's controls");
  while (!AtEndBlock(c)) {
    if (c.AtEnd()) throw Error(where, "dialog not closed (missing END)");
    d.items.push_back(DialogControl(c, ex));
  }
  c.Next();
  // The template holds the number of controls in one 16-bit word.
  if (d.items.size() > 0xFFFF) throw Error(where, "too many controls in one dialog");
  Add(ResId::Number(kRtDialog), name, d.lang, DialogBytes(d, ex), where);
}

// STYLE, EXSTYLE, CAPTION, FONT, MENU, CLASS and the common options, in any order.
void Compiler::DialogOptions(Cursor& c, bool ex, DialogTemplate& d) {
  // Flags rather than tests for empty text, so that CAPTION "" still counts as a caption.
  bool have_caption = false, have_font = false;
  for (;;) {
    if (c.AcceptKeyword("STYLE")) {
      // Starts from 0 and not from the default style, so the script's STYLE states the whole
      // value.
      d.style = ParseStyle(c, 0);
    } else if (c.AcceptKeyword("EXSTYLE")) {
      d.exstyle = ParseStyle(c, 0);
    } else if (c.AcceptKeyword("CAPTION")) {
      d.caption = ParseText(c, "the caption");
      have_caption = true;
    } else if (c.AcceptKeyword("FONT")) {
      d.point = uint16_t(ParseNumber(c, 0, 0xFFFF, "font size"));
      c.ExpectPunct(",", "between the font size and its face name");
      d.face = ParseText(c, "the font face name");
      // Weight, italic and character set belong to DIALOGEX. They are positional, each needing the
      // one before it, and those left out keep the defaults of DialogTemplate.
      if (ex && c.AcceptPunct(",")) {
        d.weight = uint16_t(ParseNumber(c, 0, 0xFFFF, "font weight"));
        if (c.AcceptPunct(",")) d.italic = uint8_t(ParseNumber(c, 0, 255, "italic flag"));
        if (c.AcceptPunct(",")) d.charset = uint8_t(ParseNumber(c, 0, 255, "character set"));
      }
      have_font = true;
    } else if (c.AcceptKeyword("MENU")) {
      ResId m = ParseNameId(c, "the dialog's menu");
      // ParseNameId gives the menu the same form as a menu resource's own name, and it turns "#12"
      // into ordinal 12.
      d.menu = m.is_name() ? Text(plat::kernel::cp1252::ToUtf16(m.name)) : Ordinal(m.number);
    } else if (c.AcceptKeyword("CLASS")) {
      if (c.Peek().kind == Tok::String) d.cls = Text(ParseText(c, "the class"));
      else if (c.Peek().kind == Tok::Ident) d.cls = Text(plat::kernel::cp1252::ToUtf16(c.Next().text));
      else d.cls = Ordinal(uint16_t(ParseNumber(c, 1, 0xFFFF, "class atom")));
    } else if (c.AtKeyword("LANGUAGE") || c.AtKeyword("CHARACTERISTICS") || c.AtKeyword("VERSION")) {
      // The condition above only peeks, because CommonOptions has to consume the keyword itself.
      d.lang = CommonOptions(c, d.lang);
    } else {
      break;
    }
  }
  // Added after the loop, because STYLE assigns the whole value and may follow CAPTION or FONT.
  // CAPTION followed by STYLE 0x80000000 ends as 0x80C00000.
  if (have_caption) d.style |= kWsCaption;
  if (have_font) d.style |= kDsSetFont;
}

// One control statement, with the creation data a DIALOGEX control may carry.
Compiler::DialogItem Compiler::DialogControl(Cursor& c, bool ex) {
  Location at = c.Peek().where;
  DialogItem it;
  if (c.AcceptKeyword("CONTROL")) ControlStatement(c, ex, it);
  else if (c.AcceptKeyword("ICON")) IconStatement(c, ex, it);
  else KindStatement(c, ex, it);
  // AcceptBegin consumes the opening token, so CreationData starts at the first value. In a plain
  // DIALOG the test on ex leaves BEGIN alone.
  if (ex && AcceptBegin(c)) it.extra = CreationData(c, at);
  // The size goes into a 16-bit word in front of the data.
  if (it.extra.size() > 0xFFFF) throw Error(at, "control data too large");
  return it;
}

uint32_t Compiler::ControlId(Cursor& c, bool ex) {
  // The limits follow the width written by DialogBytes, 32 bits for DIALOGEX and 16 for DIALOG. An
  // id of -1 passes in both, and comes out as 0xFFFFFFFF or 0xFFFF.
  auto lo = ex ? int64_t(INT32_MIN) : -32768;
  auto hi = ex ? int64_t(UINT32_MAX) : 0xFFFF;
  return uint32_t(ParseNumber(c, lo, hi, "control id"));
}

void Compiler::ControlRect(Cursor& c, DialogItem& it) {
  it.x = Coord(c, "control x");
  c.ExpectPunct(",", "after the control's x");
  it.y = Coord(c, "control y");
  c.ExpectPunct(",", "after the control's y");
  it.cx = Coord(c, "control width");
  c.ExpectPunct(",", "after the control's width");
  it.cy = Coord(c, "control height");
}

NameOrOrdinal Compiler::ControlText(Cursor& c) {
  const Token& t = c.Peek();
  // A string or a bare word is text, while a number becomes an ordinal; -1 is accepted and stored
  // as 0xFFFF.
  if (t.kind == Tok::String) return Text(ToUtf16(c.Next()));
  if (t.kind == Tok::Ident) return Text(plat::kernel::cp1252::ToUtf16(c.Next().text));
  return Ordinal(uint16_t(ParseNumber(c, -32768, 0xFFFF, "control text ordinal")));
}

// [, exstyle [, help id]] after a control's style; DIALOG takes no help id.
void Compiler::ControlTail(Cursor& c, bool ex, DialogItem& it) {
  // The help id can be reached only through an extended style, so a script that wants just the
  // help id writes 0 for the style.
  if (c.AcceptPunct(",")) {
    it.exstyle = ParseStyle(c, 0);
    if (ex && c.AcceptPunct(",")) it.help = uint32_t(ParseNumber(c, INT32_MIN, UINT32_MAX, "help id"));
  }
}

// CONTROL text, id, class, style, x, y, cx, cy [, exstyle [, help id]]
void Compiler::ControlStatement(Cursor& c, bool ex, DialogItem& it) {
  it.text = ControlText(c);
  c.ExpectPunct(",", "after the control's text");
  it.id = ControlId(c, ex);
  c.ExpectPunct(",", "after the control's id");
  const Token& k = c.Peek();
  if (k.kind == Tok::String) it.cls = ClassFromName(c.Next().text);
  else if (k.kind == Tok::Ident) it.cls = ClassFromName(c.Next().text);
  else it.cls = Ordinal(uint16_t(ParseNumber(c, 1, 0xFFFF, "class atom")));
  c.ExpectPunct(",", "after the control's class");
  // Child and visible are implied, giving a base of 0x50000000; a NOT term is the way to take
  // either away.
  it.style = ParseStyle(c, kWsChild | kWsVisible);
  c.ExpectPunct(",", "after the control's style");
  ControlRect(c, it);
  ControlTail(c, ex, it);
}

// ICON name, id, x, y [, cx, cy [, style [, exstyle [, help id]]]]
void Compiler::IconStatement(Cursor& c, bool ex, DialogItem& it) {
  it.text = ControlText(c);
  c.ExpectPunct(",", "after the icon's name");
  it.id = ControlId(c, ex);
  c.ExpectPunct(",", "after the control's id");
  it.x = Coord(c, "control x");
  c.ExpectPunct(",", "after the control's x");
  it.y = Coord(c, "control y");
  it.cls = Ordinal(kStatic);
  // Set before the optional fields are read, so a short statement keeps it; a width and height
  // left out stay 0.
  it.style = kWsChild | kWsVisible | 0x3;  // SS_ICON
  if (c.AcceptPunct(",")) {
    it.cx = Coord(c, "control width");
    c.ExpectPunct(",", "after the control's width");
    it.cy = Coord(c, "control height");
    if (c.AcceptPunct(",")) {
      // The given style is added to the default, so the icon bits remain unless a NOT term removes
      // them.
      it.style = ParseStyle(c, it.style);
      ControlTail(c, ex, it);
    }
  }
}

// LTEXT, PUSHBUTTON, EDITTEXT and the other statements of kKinds: [text,] id, x, y, cx, cy
// [, style [, exstyle [, help id]]]
void Compiler::KindStatement(Cursor& c, bool ex, DialogItem& it) {
  // The search peeks and leaves the keyword in place, so an unknown one is still the current token
  // when Fail names it.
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
    c.ExpectPunct(",", "after the control's text");
  }
  it.id = ControlId(c, ex);
  c.ExpectPunct(",", "after the control's id");
  ControlRect(c, it);
  it.cls = Ordinal(kind->atom);
  // Complete before the optional style is read, which then builds on it: PUSHBUTTON starts from
  // 0x50010000.
  it.style = kWsChild | kWsVisible | kind->style;
  if (c.AcceptPunct(",")) {
    it.style = ParseStyle(c, it.style);
    ControlTail(c, ex, it);
  }
}

// Creation data of a DIALOGEX control: the same items as RCDATA, up to its END.
std::vector<uint8_t> Compiler::CreationData(Cursor& c, const Location& at) {
  // Starts inside the block, as DialogControl has already taken BEGIN.
  Bytes b;
  while (!AtEndBlock(c)) {
    if (c.AtEnd()) throw Error(at, "control data not closed (missing END)");
    Value v = ParseExpr(c);
    if (v.is_long) b.U32(uint32_t(v.v));
    else b.U16(uint32_t(v.v));
    c.AcceptPunct(",");
  }
  c.Next();
  return std::move(b.b);
}

// The DLGTEMPLATE (or DLGTEMPLATEEX) with each item's DLGITEMTEMPLATE(EX), DWORD-aligned.
std::vector<uint8_t> Compiler::DialogBytes(const DialogTemplate& d, bool ex) {
  Bytes b;
  if (ex) {
    // The words 1 and 0xFFFF are the version and signature that tell DLGTEMPLATEEX from the older
    // form. The order of the styles differs too: extended style first here, last in a plain
    // template.
    b.U16(1);
    b.U16(0xFFFF);
    b.U32(d.help);
    b.U32(d.exstyle);
    b.U32(d.style);
  } else {
    b.U32(d.style);
    b.U32(d.exstyle);
  }
  b.U16(uint32_t(d.items.size()));
  b.U16(uint16_t(d.x));
  b.U16(uint16_t(d.y));
  b.U16(uint16_t(d.cx));
  b.U16(uint16_t(d.cy));
  // The ordinal flag is tested first because an ordinal also has an empty text.
  if (!d.menu.is_ordinal && d.menu.text.empty()) b.U16(0);
  else PutNameOrOrdinal(b, d.menu);
  if (!d.cls.is_ordinal && d.cls.text.empty()) b.U16(0);
  else PutNameOrOrdinal(b, d.cls);
  b.WStr(d.caption);
  // Follows the style bit and not the presence of a FONT line, because a reader uses that bit to
  // decide whether these fields exist.
  if (d.style & kDsSetFont) {
    b.U16(d.point);
    if (ex) {
      b.U16(d.weight);
      b.U8(d.italic);
      b.U8(d.charset);
    }
    b.WStr(d.face);
  }
  for (const DialogItem& it : d.items) {
    // Padding goes in front of an item and not behind it, so it also covers the variable-length
    // header and the creation data of the item before.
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
    // In a plain DIALOG this is 0, since DialogControl fills extra only for DIALOGEX.
    b.U16(uint32_t(it.extra.size()));
    b.Append(it.extra);
  }
  return std::move(b.b);
}

}  // namespace rc
