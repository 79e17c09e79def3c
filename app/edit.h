// Edit windows: the system "edit" control as a Control, single-line or multi-line, its text as a
// String and its colour answer. SearchEdit is the edit box above the searchable place list: while
// the user types, the list selects the first row that begins with the typed text; the arrow and
// page keys typed in the edit move the list's selection; Enter acts on the list's selection as a
// selection change of the list would and puts the chosen row's text into the edit.
#pragma once

#include <cstdint>

#include "app/controls.h"
#include "classlib/values.h"

class PlaceList;

class EditWindow : public Control {
 public:
  EditWindow();
  explicit EditWindow(int32_t id);

  HBRUSH CtlColor(UINT message, HDC dc, LPARAM lParam) override;

  // An invisible 30 x 30 test edit at (10, 10).
  int CreateW(HWND parent, HFONT font) override;
  using ChildWindow::CreateW;
  // Neither form adds WS_VISIBLE: the caller puts it in `style` or shows the window afterwards.
  virtual int CreateMultiLine(HWND parent, HFONT font, const char* title, DWORD style, Rect rect);
  virtual int CreateSingleLine(HWND parent, HFONT font, const char* title, DWORD style, Rect rect);
  virtual BOOL SetEditText(const char* text);
  // The whole text; an empty String when the edit has none.
  virtual String GetTextString();

  // Line `line` (from 0) into `out`, at most 127 characters, terminated; `out` holds 128.
  void GetLine(int line, char* out);

  int32_t isSingleLine() const { return singleLine; }

 protected:
  int32_t singleLine = 1;
};

class SearchEdit : public EditWindow {
 public:
  explicit SearchEdit(PlaceList* list);

  // The navigation keys go to the list; Ctrl is swallowed.
  LRESULT Process_KEYDOWN(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The search as the user types, and Enter.
  LRESULT ProcessKeyUp(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_ERASEBKGND(UINT message, WPARAM wParam, LPARAM lParam) override;
  HBRUSH CtlColor(UINT message, HDC dc, LPARAM lParam) override;

 private:
  // Selects the row matching `text` without the row drawing writing into the edit meanwhile.
  void searchList(const char* text);

  PlaceList* list;
};
