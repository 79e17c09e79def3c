// The window object base classes: every window, dialog and control of the program is a Base_WObj,
// which has one virtual handler per routed message, each defaulting to the object's DefProc.
// WindowObject adds what a visible window carries: font, background brush (a private copy) and
// text and background colours, and the operations to move, label and measure the window.
#pragma once

#include <cstdint>

#include "classlib/object.h"
#include "platform/types.h"

// x, y, width, height; passed and returned by value.
struct Rect {
  int32_t x = 0, y = 0, width = 0, height = 0;
  Rect() = default;
  Rect(int32_t x_, int32_t y_, int32_t w, int32_t h) : x(x_), y(y_), width(w), height(h) {}
};

class WindowHandle : public Object {
 public:
  WindowHandle(HWND h = nullptr) : handle(h) {}
  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  uint32_t hash() const override;
  int less(const Object& other) const override;

  HWND handle;
};

class Base_WObj : public Object {
 public:
  Base_WObj() = default;
  Base_WObj(const Base_WObj&) = delete;
  Base_WObj& operator=(const Base_WObj&) = delete;
  // An object should lose its window before it is deleted. When it has not, the destructor takes
  // its entries out of the window registry so that no message reaches the deleted object; it does
  // not destroy the window.
  ~Base_WObj() override;

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  uint32_t hash() const override;
  int less(const Object& other) const override;

  HWND GetHandle() const { return window.handle; }
  void SetHandle(HWND h) { window.handle = h; }
  HWND GetParentHandle() const;

  virtual LRESULT DefProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Ends the window from the object's side; 1 when DestroyWindow succeeded.
  virtual int Destroy();
  // Unregisters the object and clears its handle; an override must do the same.
  virtual LRESULT Process_DESTROY();
  virtual LRESULT Paint(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_INITMENU(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_INITMENUPOPUP(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_MENUSELECT(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_MENUCHAR(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT ProcessOtherMessage(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_ACTIVATEAPP(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_ACTIVATE(UINT message, WPARAM wParam, LPARAM lParam);  // never routed
  virtual LRESULT Process_GETDLGCODE(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_KEYDOWN(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT ProcessKeyUp(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_CREATE(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_DRAWITEM(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_CLOSE(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_SIZE(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_MOVE(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT ProcessLeftBD(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT ProcessLeftUp(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_LBUTTONDBLCLK(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_RBUTTONDOWN(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_RBUTTONUP(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_VSCROLL(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_RBUTTONDBLCLK(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT ProcessSpare(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_NCDESTROY(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_NCHITTEST(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_MOUSEMOVE(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_NCMOUSEMOVE(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_SETCURSOR(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_MOUSEACTIVATE(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_SETFOCUS(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_SETTEXT(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_MEASUREITEM(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_PARENTNOTIFY(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_SYSCOMMAND(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT ProcessCommand(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_USER(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT ProcessInitDialog(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_ERASEBKGND(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_CTLCOLOR(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_CHAR(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_GETMINMAXINFO(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_WINDOWPOSCHANGED(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_TIMER(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_MCINOTIFY(UINT message, WPARAM wParam, LPARAM lParam);
  // 0 for the window's own palette realisation, else Process_QUERYNEWPALETTE.
  virtual LRESULT Process_PALETTECHANGED(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_QUERYNEWPALETTE(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_USER100(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_USER101(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_USER102(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_USER103(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT Process_USER104(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT ProcessControlCommand(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  WindowHandle window;
};

// The window handle stored in the object (null for a null object).
HWND GetWindowObjectHandle(const Base_WObj* object);

class WindowObject : public Base_WObj {
 public:
  WindowObject() = default;
  ~WindowObject() override;  // deletes the object's own brush

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  // Fills the client area with the object's brush (1), or DefProc when it has none.
  LRESULT Process_ERASEBKGND(UINT message, WPARAM wParam, LPARAM lParam) override;

  virtual HFONT GetFont();
  virtual HFONT SetFont(HFONT font);  // stores it; the window is not told
  virtual COLORREF SetTextColour(COLORREF colour);
  virtual COLORREF GetTextColour();
  virtual COLORREF SetBackColour(COLORREF colour);
  virtual COLORREF GetBackColour();
  // Keeps a private copy of the given brush (the caller keeps and deletes its own) unless the
  // current one is equal; invalidates the window; answers the object's brush.
  virtual HBRUSH SetBrush(HBRUSH brush);
  virtual HBRUSH GetBrush();
  virtual BOOL Move(Rect rect, BOOL repaint);
  virtual BOOL SetText(const char* text);
  // The window rectangle in screen coordinates.
  virtual Rect GetRect();
  // At most max - 1 characters (and never more than 127) of the window's text into buffer.
  virtual char* GetText(char* buffer, int max);

  // 1 when a window was created and the object registered under it; 0 when the object already
  // has a window or CreateWindowEx gave none.
  int createWindow(const char* className, const char* title, DWORD style, int x, int y, int width, int height,
                   HWND parent, HMENU menu, HINSTANCE instance, void* createParam);
  int create();
  int create(DWORD extraStyle, int x, int y, int width, int height);

 private:
  HFONT font = nullptr;
  HBRUSH brush = nullptr;
  COLORREF backColour = 0;
  COLORREF textColour = 0;
};

// PostMessage / SendMessage; a null handle gives 0 and sends nothing.
LRESULT PostToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
