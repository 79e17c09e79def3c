// Dialog templates (DLGTEMPLATE and DLGTEMPLATEEX) read into one description the dialog manager
// builds windows from.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/user/dialog_reader.h"

namespace plat::user::dlg {

struct DialogItem {
  DWORD style = 0;
  DWORD ex_style = 0;
  DWORD help_id = 0;
  short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  DWORD id = 0;
  std::string class_name;  // predefined classes by their names ("Button", "Edit", ...)
  SzOrOrd title;           // an ordinal title names a resource (an icon or a bitmap)
  std::vector<uint8_t> creation_data;
};

struct DialogTemplate {
  bool extended = false;
  DWORD style = 0;
  DWORD ex_style = 0;
  DWORD help_id = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  SzOrOrd menu;
  SzOrOrd window_class;
  std::string title;
  bool has_font = false;  // DS_SETFONT
  WORD point_size = 0;
  WORD weight = 0;
  bool italic = false;
  BYTE charset = 0;
  std::string face;
  std::vector<DialogItem> items;
};

// Answers false for a template that ends early or claims more items than it holds.
bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate* out);

// The name of a predefined class by its template ordinal (0x80 "Button" … 0x85 "ComboBox").
const char* PredefinedClassName(WORD ordinal);

}  // namespace plat::user::dlg
