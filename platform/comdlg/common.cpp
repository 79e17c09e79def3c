// The common dialogs' extended error, template loading and modal run.
#include "platform/comdlg/common.h"

#include <cstring>

#include "platform/controls.h"
#include "platform/kernel.h"
#include "platform/resource.h"

namespace plat::comdlg {
namespace {

// Shared groundwork for the common dialogs: one process-wide error code, two loaders that parse a
// dialog template from a resource or a memory block, helpers that build a template in code, and
// the modal run. The loaders return a CDERR code, 0 for success, and do not record it; it reaches
// CommDlgExtendedError only through SetExtendedError.
DWORD& ExtendedError() {
  static DWORD error = 0;
  return error;
}

}  // namespace

void SetExtendedError(DWORD code) { ExtendedError() = code; }

// Each step has its own code, except that a template that does not parse shares
// CDERR_LOADRESFAILURE with a failed load.
DWORD LoadProgramTemplate(HINSTANCE instance, LPCSTR name, user::dlg::DialogTemplate* out) {
  if (!instance) return CDERR_NOHINSTANCE;
  if (!name) return CDERR_NOTEMPLATE;
  HRSRC res = FindResource(instance, name, RT_DIALOG);
  if (!res) return CDERR_FINDRESFAILURE;
  HGLOBAL data = LoadResource(instance, res);
  if (!data) return CDERR_LOADRESFAILURE;
  const void* bytes = LockResource(data);
  if (!bytes) return CDERR_LOCKRESFAILURE;
  if (!user::dlg::ParseDialogTemplate(bytes, SizeofResource(instance, res), out)) return CDERR_LOADRESFAILURE;
  return 0;
}

// The block stays the caller's: it is unlocked whether or not parsing succeeds, and is not freed.
DWORD LoadTemplateFromBlock(HGLOBAL block, user::dlg::DialogTemplate* out) {
  if (!block) return CDERR_NOHINSTANCE;
  const void* bytes = GlobalLock(block);
  if (!bytes) return CDERR_MEMLOCKFAILURE;
  bool ok = user::dlg::ParseDialogTemplate(bytes, GlobalSize(block), out);
  GlobalUnlock(block);
  return ok ? 0 : CDERR_LOADRESFAILURE;
}

INT_PTR RunDialog(HINSTANCE instance, const user::dlg::DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param) {
  // The owner may be a child control, so its top-level window is used. A null or dead handle means
  // no owner.
  HWND top = owner && IsWindow(owner) ? GetAncestor(owner, GA_ROOT) : nullptr;
  HWND dlg = user::dlg::CreateFromTemplate(instance, t, top, proc, param, true, false);
  if (!dlg) return -1;
  return user::dlg::RunModal(dlg, top);
}

user::dlg::DialogItem Item(const char* cls, DWORD style, int x, int y, int cx, int cy, int id, const char* text) {
  user::dlg::DialogItem item;
  item.class_name = cls;
  item.style = style | WS_CHILD | WS_VISIBLE;
  item.x = static_cast<short>(x);
  item.y = static_cast<short>(y);
  item.cx = static_cast<short>(cx);
  item.cy = static_cast<short>(cy);
  item.id = static_cast<DWORD>(id);
  item.title.text = text ? text : "";
  return item;
}

// DS_SETFONT goes with the font fields below; keep them together. DS_CENTER places the dialog, so
// no position is set.
user::dlg::DialogTemplate DialogFrame(const char* caption, int cx, int cy) {
  user::dlg::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK | DS_CENTER;
  t.title = caption;
  t.cx = static_cast<short>(cx);
  t.cy = static_cast<short>(cy);
  t.has_font = true;
  t.point_size = 8;
  t.face = "MS Sans Serif";
  return t;
}

std::string ItemText(HWND dlg, int id) {
  HWND ctl = GetDlgItem(dlg, id);
  if (!ctl) return "";
  int n = GetWindowTextLength(ctl);
  // The length excludes the terminator: 5 characters need 6 bytes.
  std::string s(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
  GetWindowText(ctl, s.data(), n + 1);
  // GetWindowTextLength may report more than is copied, so the string is cut at the real
  // terminator.
  s.resize(std::strlen(s.c_str()));
  return s;
}

}  // namespace plat::comdlg

// Reading does not clear the code; it stands until the next SetExtendedError.
DWORD WINAPI CommDlgExtendedError(void) { return plat::comdlg::ExtendedError(); }
