// What the common dialogs share: the extended error of the last call, the templates they are
// built from (the program's or one of the layer's own) and the modal run of a dialog.
#pragma once

#include <string>

#include "platform/commdlg.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"

namespace plat::comdlg {

// CommDlgExtendedError's answer; every call sets it (0 on success and on cancel).
void SetExtendedError(DWORD code);

// Reads a dialog template from a module's resources. Answers 0, or the extended error.
DWORD LoadProgramTemplate(HINSTANCE instance, LPCSTR name, user::dlg::DialogTemplate* out);
// Reads a template from a memory block (the ..._ENABLETEMPLATEHANDLE forms).
DWORD LoadTemplateFromBlock(HGLOBAL block, user::dlg::DialogTemplate* out);

// Runs a dialog modally over the top-level window of `owner`; answers the EndDialog value, or -1
// when it could not be made.
INT_PTR RunDialog(HINSTANCE instance, const user::dlg::DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param);

// Pieces of the layer's own templates, in dialog units.
user::dlg::DialogItem Item(const char* cls, DWORD style, int x, int y, int cx, int cy, int id, const char* text = "");
user::dlg::DialogTemplate DialogFrame(const char* caption, int cx, int cy);

// The text of a dialog's control ("" when it has none).
std::string ItemText(HWND dlg, int id);

}  // namespace plat::comdlg
