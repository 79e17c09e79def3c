// YesNoDlg: the caption and question set when the dialog opens, and the button pressed ending it.
#include "app/yesno.h"

#include "platform/win.h"

namespace {
constexpr int kQuestionText = 1001;
}

ClassDescriptor YesNoDlg::classDescriptor("YesNoDlg");

// Caption and question are kept as members because they are needed only later, when
// ProcessInitDialog has a window to put them in.
YesNoDlg::YesNoDlg(const String& c, const String& t, WindowHandle parent, HINSTANCE instance)
    : DlgBox(parent, instance, "DLG_YESNO"), caption(c), text(t) {}

const ClassDescriptor& YesNoDlg::isA() const { return classDescriptor; }

LRESULT YesNoDlg::ProcessInitDialog(UINT, WPARAM, LPARAM) {
  SetWindowText(GetHandle(), caption.str());
  if (HWND question = GetDlgItem(GetHandle(), kQuestionText)) SetWindowText(question, text.str());
  if (HWND yes = GetDlgItem(GetHandle(), IDYES)) SetFocus(yes);
  return 0;
}

LRESULT YesNoDlg::ProcessOtherCommand(UINT, WPARAM wParam, LPARAM) {
  // Compares the whole wParam, so a button matches only with notification code 0, a click. Any
  // other command answers 0 and leaves the dialog open.
  if (wParam == IDYES || wParam == IDNO) {
    End(static_cast<INT_PTR>(wParam));
    return 1;
  }
  return 0;
}
