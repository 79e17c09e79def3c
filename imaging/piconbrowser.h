// The picon browser: a modal dialog showing the pictures of all exhibit picons as a scrollable grid
// of 160 x 80 thumbnails, three to a row and four rows at a time. The user picks one with the
// mouse or the keyboard; the dialog answers the chosen picon's number (the index of its record),
// or -1. The selected thumbnail shows image frame 2i of the picon movie, every other one 2i + 1.
//
// Also here: StaticPicture, the "static" control the thumbnails are made of, and DuplicateBitmap,
// a private copy of a device bitmap (the popup list keeps one per item).
#pragma once

#include <cstdint>

#include "app/buttons.h"
#include "app/controls.h"
#include "app/window.h"
#include "classlib/collection.h"
#include "platform/types.h"

class OrbelWin;
class PiconFrames;
class PiconBrowser;

// A new device bitmap of the same size and format holding the whole picture; null when it
// cannot be made.
HBITMAP DuplicateBitmap(HBITMAP bitmap);

class StaticPicture : public Control {
 public:
  StaticPicture();
  explicit StaticPicture(int32_t id);
  StaticPicture(int32_t id, int32_t first, int32_t second);

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  // A "static" control with `style` plus WS_CHILD and WS_VISIBLE.
  int CreateW(HWND parent, HFONT font, const char* title, DWORD style, Rect rect) override;
  using ChildWindow::CreateW;
};

class PiconThumb : public StaticPicture {
 public:
  PiconThumb(PiconBrowser* browser, HBITMAP bitmap, HPALETTE palette, int32_t index, int32_t dialogCode);
  // Deletes the bitmap it holds.
  ~PiconThumb() override;

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  // The bitmap 1:1 at (0, 0) with the program palette; nothing without a bitmap.
  LRESULT Paint(UINT message, WPARAM wParam, LPARAM lParam) override;
  // 1: the picture covers the whole control, nothing is erased.
  LRESULT Process_ERASEBKGND(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_GETDLGCODE(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Takes the new bitmap and answers the previous one, which the caller deletes.
  HBITMAP SetThumbBitmap(HBITMAP bitmap);
  // Set or clear the flag and repaint when it changed; both answer the previous flag.
  int32_t SelectThumb();
  int32_t UnselectThumb();

  HBITMAP GetThumbBitmap() const { return bitmap; }
  int32_t IsSelected() const { return isSelected; }

 private:
  void repaint();

  HBITMAP bitmap;
  HPALETTE palette;
  int32_t isSelected = 0;
  PiconBrowser* browser;
  int32_t thumbDialogCode;
};

class BrowserButton : public Button {
 public:
  BrowserButton(PiconBrowser* browser, int32_t id, int32_t first, int32_t second, int32_t dialogCode);

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  // Tab moves the focus round OK, scroll bar, Cancel; every other key-up goes to the browser.
  LRESULT ProcessKeyUp(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  PiconBrowser* browser;
};

// The browser's vertical scroll bar: Tab moves the focus on like the buttons.
class BrowserScrollBar : public ChildWindow {
 public:
  BrowserScrollBar(PiconBrowser* browser, int32_t id, int32_t dialogCode);
  LRESULT ProcessKeyUp(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  PiconBrowser* browser;
};

class PiconBrowser : public WindowObject {
 public:
  // Builds the buttons, scroll bar and thumbnail table; makes no window. `frames` stays the
  // caller's.
  PiconBrowser(PiconFrames* frames, OrbelWin* owner);
  // Deletes every thumbnail with its bitmap.
  ~PiconBrowser() override;

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;

  // Runs the dialog "DLG_PICONS" modally over `ownerWindow`; the chosen picon number, or -1 for
  // Cancel, Escape, the close box, a control that could not be made or a movie without frames.
  // The title is not shown.
  int Run(const char* title = "Picons", HWND ownerWindow = nullptr);

  // The dialog's procedure answers for the browser: no default processing of its own.
  LRESULT DefProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessInitDialog(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Paint(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_ERASEBKGND(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessKeyUp(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessLeftBD(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_LBUTTONDBLCLK(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_VSCROLL(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessCommand(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_CLOSE(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_DESTROY() override;

  void SelectThumbnail(int32_t j);
  // Ends the dialog with the first selected thumbnail; 1, or 0 when none is selected.
  int ChooseSelected();
  void RelayoutThumbnails();
  void ScrollRowUp();
  void ScrollRowDown();
  void ScrollPageUp();
  void ScrollPageDown();
  void ScrollTop();
  void ScrollEnd();
  // Moves the focus to the next of OK, scroll bar, Cancel (the previous one with `back`).
  void TabFrom(HWND control, bool back);

  int32_t GetThumbCount() const { return thumbCount; }
  int32_t GetSelected() const { return selected; }
  int32_t GetFirstVisible() const { return firstVisible; }
  PiconThumb* Thumb(int32_t i) const;

 private:
  // Image frame n as a device bitmap with the program palette; null when it cannot be read.
  HBITMAP frameBitmap(LONG n);
  HBITMAP thumbFrameBitmap(int32_t i);
  bool isShown(int32_t i) const { return i >= firstVisible && i < firstVisible + 12; }
  int32_t scrollMax() const;
  int32_t scrollPos() const;
  void setScrollPos(int32_t s);
  void fillWhite(const RECT& r);
  void destroyControls();

  PiconFrames* frames;
  int32_t thumbCount;
  int32_t selected = 0;
  Vector thumbs;
  OrbelWin* owner;
  BrowserButton okButton;
  BrowserButton cancelButton;
  BrowserScrollBar scrollBar;
  int32_t firstVisible = 0;
  HWND ownerWindow = nullptr;
};
