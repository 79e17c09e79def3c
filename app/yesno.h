// A small modal question box on the framework's dialog class: the caller's caption and question,
// the buttons Yes and No, ended with the id of the button pressed (IDCANCEL for Escape or the
// close box). Its template is the resource "DLG_YESNO".
#pragma once

#include "app/framewin.h"
#include "classlib/values.h"

class YesNoDlg : public DlgBox {
 public:
  YesNoDlg(const String& caption, const String& text, WindowHandle parent, HINSTANCE instance);

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  // Caption and question shown, the focus on Yes; answers 0 (the focus is set).
  LRESULT ProcessInitDialog(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Yes and No end the dialog with their ids.
  LRESULT ProcessOtherCommand(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  String caption;
  String text;
};
