// The program's push buttons: system "button" controls wrapped by the framework. Button is the
// plain one; BitmapButton draws itself from up to four bitmaps (up, down, disabled, focus),
// optionally clipped to an ellipse for round buttons; TwoStateButton stays in or out and puts out
// the buttons linked with it, so a group behaves like radio buttons drawn with pictures;
// RepeatBitmapButton keeps sending its command while the left mouse button is held on it.
#pragma once

#include <cstdint>

#include "app/controls.h"
#include "classlib/values.h"

class Button : public Control {
 public:
  explicit Button(int32_t dialogCode);
  Button(int32_t id, int32_t dialogCode);
  Button(int32_t id, int32_t first, int32_t second, int32_t dialogCode);

  LRESULT Process_GETDLGCODE(UINT message, WPARAM wParam, LPARAM lParam) override;

  // A visible push button.
  int CreateW(HWND parent, HFONT font, const char* title, DWORD style, Rect rect) override;
  // A 30 x 30 test button titled "Button" at (10, 10).
  int CreateW(HWND parent, HFONT font) override;
  // A visible default push button (the third creation form).
  virtual int CreateDefaultW(HWND parent, HFONT font, const char* title, DWORD style, Rect rect);
  using ChildWindow::CreateW;

 protected:
  int32_t buttonDialogCode;
};

// Button is a virtual base (the repeat button has it twice over): a class derived from these names
// Button(id, dialogCode) in its own constructor, or the button gets id 0.
class BitmapButton : public virtual Button {
 public:
  // Bitmap resources by name, loaded from the program's instance; an empty focus name uses the up
  // bitmap; a name that names no bitmap leaves that state without one.
  BitmapButton(const String& up, const String& down, const String& disabled, const String& focus, int32_t elliptic);
  BitmapButton(int32_t id, const String& up, const String& down, const String& disabled, const String& focus,
               int32_t elliptic);
  BitmapButton(int32_t id, int32_t first, int32_t second, const String& up, const String& down,
               const String& disabled, const String& focus, int32_t elliptic);
  // Ready bitmaps, which the button then owns; a null focus bitmap uses the up bitmap.
  BitmapButton(int32_t id, HBITMAP up, HBITMAP down, HBITMAP disabled, HBITMAP focus, int32_t elliptic);
  // Deletes each distinct bitmap once.
  ~BitmapButton() override;

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  LRESULT ProcessLeftBD(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_LBUTTONDBLCLK(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_ERASEBKGND(UINT message, WPARAM wParam, LPARAM lParam) override;
  int OREDrawImage(DRAWITEMSTRUCT* item) override;
  int IsOwnerDrawn() override;
  // An owner-drawn button at `rect`; font and title are not used.
  int CreateW(HWND parent, HFONT font, const char* title, DWORD style, Rect rect) override;
  // An owner-drawn 32 x 32 button at (0, 0).
  int CreateW(HWND parent, HFONT font) override;
  using Button::CreateW;

  // Takes a value and does nothing; kept for the owners that call it.
  virtual void SetOption(int32_t value);
  virtual int CreateW(HWND parent, DWORD style, const Rect* rect);

  HBITMAP GetUpBitmap() const { return upBitmap; }
  HBITMAP GetDownBitmap() const { return downBitmap; }
  HBITMAP GetDisabledBitmap() const { return disabledBitmap; }
  HBITMAP GetFocusBitmap() const { return focusBitmap; }

 protected:
  // Copies `bitmap` onto the item's DC at (0, 0), clipped to the ellipse when asked; 0 on failure.
  int copyBitmap(DRAWITEMSTRUCT* item, HBITMAP bitmap, bool clipToEllipse);
  void loadBitmaps(const String& up, const String& down, const String& disabled, const String& focus);

  HBITMAP upBitmap = nullptr;
  HBITMAP downBitmap = nullptr;
  HBITMAP disabledBitmap = nullptr;
  HBITMAP focusBitmap = nullptr;
  int32_t elliptic = 0;
};

class TwoStateButton : public BitmapButton {
 public:
  // The state-1 bitmap is the up, down and focus bitmap, the state-0 bitmap the disabled one; the
  // button owns both.
  TwoStateButton(int32_t id, HBITMAP bitmapState1, HBITMAP bitmapState0, int32_t initialState);

  // Sends its own command, goes in and puts out the linked buttons; the system button never sees
  // the press.
  LRESULT ProcessLeftBD(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessLeftUp(UINT message, WPARAM wParam, LPARAM lParam) override;
  int OREDrawImage(DRAWITEMSTRUCT* item) override;

  // Stores the state and its bitmap; does not repaint.
  void setState(int32_t state);
  int32_t getState() const { return state; }
  void setLinkedButtons(TwoStateButton* first, TwoStateButton* second, TwoStateButton* third);
  void setCurrentBitmap(HBITMAP bitmap);
  HBITMAP getCurrentBitmap() const { return currentBitmap; }

 private:
  void redrawNow();

  HBITMAP currentBitmap;
  int32_t state;
  TwoStateButton* linked[3] = {nullptr, nullptr, nullptr};
};

class RepeatButton : public virtual Button {
 public:
  RepeatButton() : Button(0) {}
};

class RepeatBitmapButton : public BitmapButton, public RepeatButton {
 public:
  RepeatBitmapButton(const String& up, const String& down, const String& disabled, const String& focus);
  RepeatBitmapButton(int32_t id, const String& up, const String& down, const String& disabled, const String& focus);
  RepeatBitmapButton(int32_t id, int32_t first, int32_t second, const String& up, const String& down,
                     const String& disabled, const String& focus);

  // Shows the press, captures the mouse and sends the command to the parent after every advance
  // of the tick count until the button-up arrives.
  LRESULT ProcessLeftBD(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessLeftUp(UINT message, WPARAM wParam, LPARAM lParam) override;

  int32_t isRepeating() const { return repeating; }

 private:
  int32_t repeating = 0;
};

// Bitmap buttons need no window class of their own: registers nothing and answers success.
int RegisterBitmapButtonClass();
