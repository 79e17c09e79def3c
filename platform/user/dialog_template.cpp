// Parsing DLGTEMPLATE and DLGTEMPLATEEX, with their items and predefined classes, into one
// description of the dialog.
#include "platform/user/dialog_template.h"

#include "platform/dialogs.h"

namespace plat::user::dlg {

// Turns a dialog template in either binary layout into one DialogTemplate. ParseDialogTemplate
// tells the layouts apart by the first two words, reads the header and then has ReadItem read each
// control, whose class goes through ReadClass and PredefinedClassName. They share one
// TemplateReader, so the fields must be read in their stored order. The result is built in a local
// and moved out after the last item, so a failed parse leaves the caller's object untouched.
const char* PredefinedClassName(WORD ordinal) {
  switch (ordinal) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
    default: return nullptr;
  }
}

namespace {

// An ordinal outside the six known classes fails the item, and with it the whole template.
bool ReadClass(TemplateReader& r, std::string* out) {
  SzOrOrd cls = r.StringOrOrdinal();
  if (r.Failed()) return false;
  if (cls.is_ordinal) {
    const char* name = PredefinedClassName(cls.ordinal);
    if (name == nullptr) return false;
    *out = name;
    return true;
  }
  *out = cls.text;
  return true;
}

bool ReadItem(TemplateReader& r, bool extended, DialogItem* item) {
  // Items start on a DWORD boundary, but the title or creation data before them can end anywhere.
  r.AlignDword();
  if (extended) {
    item->help_id = r.Dword();
    item->ex_style = r.Dword();
    item->style = r.Dword();
  } else {
    item->style = r.Dword();
    item->ex_style = r.Dword();
  }
  item->x = static_cast<short>(r.Word());
  item->y = static_cast<short>(r.Word());
  item->cx = static_cast<short>(r.Word());
  item->cy = static_cast<short>(r.Word());
  // The id takes 32 bits in the extended layout and 16 in the plain one.
  item->id = extended ? r.Dword() : r.Word();
  if (r.Failed() || !ReadClass(r, &item->class_name)) return false;
  item->title = r.StringOrOrdinal();
  WORD extra = r.Word();
  if (r.Failed()) return false;
  if (extra > 0) {
    if (extra > r.Remaining()) return false;
    item->creation_data.assign(r.Here(), r.Here() + extra);
    r.Skip(extra);
  }
  return !r.Failed();
}

}  // namespace

bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate* out) {
  if (data == nullptr) return false;
  TemplateReader r(data, size);
  DialogTemplate t;
  WORD first = r.Word();
  WORD second = r.Word();
  WORD count = 0;
  if (first == 1 && second == 0xFFFF) {
    t.extended = true;
    t.help_id = r.Dword();
    t.ex_style = r.Dword();
    t.style = r.Dword();
  } else {
    // The plain layout has no signature: the two words already read are the halves of the style,
    // so 0x00C0 and 0x80C8 give 0x80C800C0.
    t.style = static_cast<DWORD>(first) | (static_cast<DWORD>(second) << 16);
    t.ex_style = r.Dword();
  }
  count = r.Word();
  t.x = static_cast<short>(r.Word());
  t.y = static_cast<short>(r.Word());
  t.cx = static_cast<short>(r.Word());
  t.cy = static_cast<short>(r.Word());
  t.menu = r.StringOrOrdinal();
  t.window_class = r.StringOrOrdinal();
  t.title = r.String();
  if (r.Failed()) return false;
  if (t.style & DS_SETFONT) {
    t.has_font = true;
    t.point_size = r.Word();
    if (t.extended) {
      t.weight = r.Word();
      t.italic = r.Byte() != 0;
      t.charset = r.Byte();
    }
    t.face = r.String();
    if (r.Failed()) return false;
  }
  // Each item needs at least its fixed part: a count beyond that is a broken template.
  if (static_cast<size_t>(count) * 18 > r.Remaining() + 3) return false;
  // Allocated only after the size check, so a false count cannot claim memory for items the data
  // has no room for.
  t.items.resize(count);
  for (DialogItem& item : t.items) {
    if (!ReadItem(r, t.extended, &item)) return false;
  }
  *out = std::move(t);
  return true;
}

}  // namespace plat::user::dlg
