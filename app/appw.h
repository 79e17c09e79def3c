// The program's frame window. It keeps its child controls in a dictionary keyed by control id and
// acts as their parent: the notifications the system sends to the parent on a control's behalf
// (commands, owner drawing, measuring, colours) go to that control's own operation. It hands its
// font, colours and background brush on to its controls, and creates its window with the menu
// "MENU_APPW", into whose Display menu it puts the place lists.
#pragma once

#include <cstdint>

#include "app/controls.h"
#include "app/framewin.h"
#include "classlib/collection.h"

// A control id above this in a colour message is looked up less this offset: the place list's
// search edit has the list's id plus 500 and is coloured through the list.
constexpr int32_t ControlIdOffset = 500;

class Appw : public WindowObject_withMenu {
 public:
  Appw();
  // Frees the dictionary's keys and entries; the controls stay their creators'.
  ~Appw() override;

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  int Destroy() override;
  LRESULT Process_DRAWITEM(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_MEASUREITEM(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The control whose id is the whole wParam (a zero notification code), else ProcessOwnCommand.
  LRESULT ProcessCommand(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_CTLCOLOR(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The controls that had the frame's old value get the new one.
  HFONT SetFont(HFONT font) override;
  COLORREF SetTextColour(COLORREF colour) override;
  COLORREF SetBackColour(COLORREF colour) override;
  // A new brush of the same look for every control, then the frame's own copy.
  HBRUSH SetBrush(HBRUSH brush) override;

  virtual int AfterCreate();
  virtual int AfterMenu();
  virtual void UpdateControls();
  virtual LRESULT ProcessOwnCommand(UINT message, WPARAM wParam, LPARAM lParam);
  // Takes the look, creates the window fitted to the screen with its menu; 1 when the window
  // exists, 0 (with a diagnostic line) when it cannot be made.
  virtual int openDlg(Rect rect, HBRUSH brush, HFONT font, COLORREF textColour, COLORREF backColour);

  // The control's id becomes `id`; a second control under an id already used is not stored.
  void addControl(Control* control, int32_t id);
  // Destroys and deletes the control; 0 (with a diagnostic line) when no control has that id.
  int removeControl(int32_t id);
  // The control stored under the id, or null.
  Control* findControl(int32_t id) const;
  void ApplyLookToControls();
  void DestroyControls();
  uint32_t CountControls() const;

 private:
  template <typename Each>
  void forEachControl(Each each) const;

  Dictionary controls;
};
