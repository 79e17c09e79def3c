// Time, date and year bars: a slider over a row of positions (dates or years), drawn as a
// coloured strip with scale texts and a thumb carrying the text of the current position. The user
// drags the thumb or clicks the strip; each change of position the user makes is told to one
// listener. The bar composes each paint in a memory bitmap 16 pixels wider than the bar on either
// side, over a copy of the main window's back-buffer picture, and copies it onto the main window,
// so the thumb may stand out over either end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/controls.h"

class YearChangeListener {
 public:
  virtual ~YearChangeListener() = default;
  virtual void yearChanged(int32_t position) = 0;
};

class TimeBar : public Control {
 public:
  // `thumbBitmapName` names the thumb bitmap (the program's bars use 185); 183 and 184 are loaded
  // with it. A missing bitmap ends the program through the error box; a missing font is reported.
  TimeBar(int32_t count, const char* thumbBitmapName);
  ~TimeBar() override;

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  LRESULT Paint(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessLeftBD(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessLeftUp(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_MOUSEMOVE(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_ERASEBKGND(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The text under position `p` on the scale; nonzero when there is one.
  virtual int scaleText(int32_t p, char* buffer, size_t size) = 0;
  virtual int thumbText(int32_t p, char* buffer, size_t size);
  virtual int highlightsCurrent();
  // The widest scale text in the DC's font, in the low 16 bits.
  virtual uint32_t maxScaleTextWidth(HDC dc);
  virtual LRESULT draw(HDC dc, RECT rect);

  // A hidden "ChildClass" child (the owner shows it) with its strip, at position 0.
  int CreateW(HWND parent, int x, int y, int width, int height);
  using ChildWindow::CreateW;
  // Moves the thumb to `p` (0 to count - 1, else ignored); the listener is not told.
  void setPosition(int32_t p);
  int32_t getPosition() const { return position; }
  int32_t getCount() const { return count; }
  int32_t getThumbX() const { return thumbX; }
  void setListener(YearChangeListener* l) { listener = l; }
  void notifyListener();

  // The position under client x, and the centre pixel of position p.
  int32_t positionAt(int32_t x);
  int32_t pixelOf(int32_t p);

 protected:
  void drawScale(HDC dc, RECT rect);
  void drawThumb(HDC dc);
  void drawThumbText(HDC dc, int x, int y);
  int32_t clientWidth();
  // The position under x, kept within the bar's positions.
  int32_t clampedPositionAt(int32_t x);
  // The thumb moved to the current position (after the positions changed).
  void placeThumb();

  HFONT thumbFont;
  int32_t dragging = 0;
  HBITMAP thumbBitmap = nullptr;
  HBITMAP leftThumbBitmap = nullptr;
  HBITMAP rightThumbBitmap = nullptr;
  HBITMAP stripBitmap = nullptr;
  int32_t thumbHidden = 0;
  int32_t thumbX = 0;
  int32_t thumbWidth = 0;
  int32_t thumbHeight = 0;
  YearChangeListener* listener = nullptr;
  int32_t position = 0;
  int32_t count;
};

class DateBar : public TimeBar {
 public:
  // Dates as month * 256 + day.
  DateBar(const uint16_t* dates, int32_t count, const char* thumbBitmapName);
  ~DateBar() override;

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  int scaleText(int32_t p, char* buffer, size_t size) override;  // the month's name
  int thumbText(int32_t p, char* buffer, size_t size) override;  // "6-13"
  int highlightsCurrent() override;                                // 0

  void setDates(const uint16_t* dates, int32_t count);

 private:
  uint16_t dateAt(int32_t p) const;
  std::vector<uint16_t> dates;
};

class YearBar : public TimeBar {
 public:
  YearBar(const int32_t* years, int32_t count, const char* thumbBitmapName);
  ~YearBar() override;

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  int scaleText(int32_t p, char* buffer, size_t size) override;  // two digits, see yearbar rule
  int thumbText(int32_t p, char* buffer, size_t size) override;  // "%4d"
  int highlightsCurrent() override;                                // 1

  // New years; the bar then stands on the last of them.
  void setYears(const int32_t* years, int32_t count);
  // The first position whose year is at least `year` (1); else the last position (0).
  int setCurrentYear(int32_t year);

 private:
  int32_t yearAt(int32_t p) const;
  std::vector<int32_t> years;
};
