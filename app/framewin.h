// Frame windows with menus, and the dialog base class. WindowObject_withMenu is a top-level window
// object with a menu bar (owned: destroyed with the object or replaced) and a tool strip of its
// own. DlgBox binds a dialog to its object through the shared dialog procedure, so the dialog's
// messages arrive in the object's handlers, and turns OK and Cancel into the dialog's end.
#pragma once

#include <cstdint>

#include "app/toolbar.h"
#include "app/window.h"
#include "classlib/values.h"
#include "platform/types.h"

class WindowObject_withMenu : public WindowObject {
 public:
  explicit WindowObject_withMenu(const char* menuName = nullptr, HINSTANCE instance = nullptr);
  ~WindowObject_withMenu() override;

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  // The menu goes first, then the object lets go of the window.
  LRESULT Process_DESTROY() override;
  LRESULT Process_SIZE(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_MOVE(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Attaches the menu when the window exists; the previous menu is destroyed.
  void setMenu(HMENU menu);
  // LoadMenu from the instance (the program's when null), then setMenu; a name that names no
  // menu leaves the window without a menu bar.
  void loadMenu(const char* menuName, HINSTANCE instance);
  // The window moved left or up so that it ends at the screen's right or bottom edge.
  int createClamped(const char* className, const char* title, DWORD style, int x, int y, int width, int height,
                    HWND parent, HMENU menu, HINSTANCE instance, void* createParam);
  int create();
  int create(const char* menuName);
  int create(const char* menuName, DWORD extraStyle, int x, int y, int width, int height, HWND parent);

  HMENU GetMenuHandle() const { return menu; }
  const String& GetMenuName() const { return menuName; }
  ToolBar& GetToolStrip() { return toolStrip; }

 protected:
  ToolBar toolStrip;
  HMENU menu = nullptr;
  String menuName;
  HINSTANCE menuInstance;
};

class DlgBox : public Base_WObj {
 public:
  DlgBox(WindowHandle parent, HINSTANCE instance, const char* templateName);
  // A dialog still open is ended with IDCANCEL.
  ~DlgBox() override;

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  // 0: the dialog manager does its own default processing.
  LRESULT DefProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // wParam 1 is OK, 2 is Cancel (id and a zero notification code); the rest ProcessOtherCommand.
  LRESULT ProcessCommand(UINT message, WPARAM wParam, LPARAM lParam) override;

  virtual HWND CreateModeless();
  // The value given to End, or -1 when the dialog cannot be made.
  virtual INT_PTR DoModal();
  virtual void End(INT_PTR result);
  virtual LRESULT ProcessOtherCommand(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT ProcessOK(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT ProcessCancel(UINT message, WPARAM wParam, LPARAM lParam);

  HWND GetModelessWindow() const { return modelessWindow; }

 protected:
  HINSTANCE instance;
  WindowHandle parent;
  const char* templateName;
  HWND modelessWindow = nullptr;
};
