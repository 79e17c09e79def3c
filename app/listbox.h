// The program's lists: system list boxes that the program draws itself, row by row, in its own
// font and colours, with the window's background picture behind the rows that are not selected.
// OrbelZRW creates the owner-drawn list box, answers the frame window's measuring with a fixed
// row height, turns its owner-draw notifications into DrawListItem and paints a row's background
// from a background bitmap. GreyListBox draws plain text rows on light grey, cut with "..." to
// the row width; FlagList draws a row with an icon before the text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/controls.h"

// Reads row `index` of a list box into `buffer` (at most size - 1 characters, always
// terminated), however long the row is; false when the list box has no such row.
bool ReadListBoxText(HWND listBox, int index, char* buffer, size_t size);

class OrbelZRW : public Control {
 public:
  OrbelZRW();
  explicit OrbelZRW(int32_t id);

  LRESULT ProcessLeftBD(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessLeftUp(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_ERASEBKGND(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Whole rows and selection changes are drawn; focus changes alone draw nothing. Always 1.
  int OREDrawImage(DRAWITEMSTRUCT* item) override;
  HBRUSH CtlColor(UINT message, HDC dc, LPARAM lParam) override;
  // Rows are 16 pixels high.
  LRESULT MeasureItem(UINT message, WPARAM wParam, MEASUREITEMSTRUCT* measure) override;

  // The owner-drawn list box at `rect`; 1 on success.
  virtual int CreateW(HWND parent, Rect rect);
  using ChildWindow::CreateW;
  // Paints the top-left part of the background bitmap into the row (nothing without one).
  virtual void PaintItemBackground(HDC dc, const RECT& rect);
  virtual void DrawListItem(DRAWITEMSTRUCT* item) = 0;

  void setBackgroundBitmap(HBITMAP bitmap) { backgroundBitmap = bitmap; }
  HBITMAP getBackgroundBitmap() const { return backgroundBitmap; }
  void setPalette(HPALETTE p) { palette = p; }
  HPALETTE getPalette() const { return palette; }

 protected:
  HPALETTE palette = nullptr;
  HBITMAP backgroundBitmap = nullptr;  // the owner's
};

class GreyListBox : public OrbelZRW {
 public:
  GreyListBox();
  explicit GreyListBox(int32_t id);

  HBRUSH CtlColor(UINT message, HDC dc, LPARAM lParam) override;
  // The height of a line of the "Orbel 10" font; 13 without a device context.
  LRESULT MeasureItem(UINT message, WPARAM wParam, MEASUREITEMSTRUCT* measure) override;
  void DrawListItem(DRAWITEMSTRUCT* item) override;
};

class FlagList : public OrbelZRW {
 public:
  FlagList();
  explicit FlagList(int32_t id);

  HBRUSH CtlColor(UINT message, HDC dc, LPARAM lParam) override;
  void DrawListItem(DRAWITEMSTRUCT* item) override;
};
