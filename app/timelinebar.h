// The time-line bar under the globe in the time-lapse modes: a scale of labelled positions with a
// draggable thumb, a Play button that steps a time-line movie through its frames, and a sound
// button that switches the movie's narration. Every change of position draws the matching frame
// of the attached movie; the bar tells its owner nothing. It paints over a copy of the main
// window's picture, composed in a memory bitmap.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/buttons.h"
#include "app/controls.h"
#include "platform/types.h"

class TimeLineMovie;

class TimeLineBar : public Control {
 public:
  // scaleLabels: a null-terminated list, copied; null for none.
  TimeLineBar(const char* const* scaleLabels, int32_t framed);
  TimeLineBar(const char* const* scaleLabels, int32_t framed, int32_t id);
  TimeLineBar(const char* const* scaleLabels, int32_t framed, int32_t id, int32_t first, int32_t second);
  ~TimeLineBar() override;

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;

  // Places in the parent's client area; the bar is made hidden (the owner shows it). 1 or 0.
  int CreateW(HWND parent, int playX, int playY, int soundX, int soundY, int sliderX, int sliderY, int sliderWidth,
              int sliderHeight);
  using ChildWindow::CreateW;

  // Keeps `count` thumb-text pointers, one per position (not copied); answers count.
  int setLabels(int count, ...);
  const char* getLabel(int32_t position) const;
  const char* getScaleLabel(uint32_t index) const;
  void setScaleLabel(uint32_t index, const char* text);
  // A list of the same length replacing the scale labels; the position goes to the start.
  void setScaleLabels(const char* const* list);

  // Steps the movie from the position after the current one, round and round, until stopped.
  void play();
  void showThumb(HDC dc);
  void hideThumb(HDC dc);

  int Destroy() override;
  LRESULT Paint(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_DRAWITEM(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessLeftBD(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessLeftUp(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_MOUSEMOVE(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessCommand(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_ERASEBKGND(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Set by the owner after construction.
  TimeLineMovie* movie = nullptr;
  int32_t lastPosition = 100;
  int32_t firstPosition = 0;
  int32_t positionStep = 1;

  int32_t GetPosition() const { return position; }
  int32_t IsPlaying() const { return playing; }
  int32_t IsDragging() const { return dragging; }
  int32_t ResumesAfterSound() const { return resumeAfterSound; }
  uint32_t GetScaleCount() const { return scaleCount; }
  RECT GetCell(uint32_t i) const;
  RECT GetFrameRect() const { return frameRect; }
  RECT GetStripRect() const { return stripRect; }
  BitmapButton& PlayButton() { return playButton; }
  BitmapButton& StopButton() { return stopButton; }
  BitmapButton& SoundOnButton() { return soundOnButton; }
  BitmapButton& SoundOffButton() { return soundOffButton; }
  // The first of every k labels is drawn; the others are left out where they would not fit.
  uint32_t LabelEvery(HDC dc) const;

 private:
  void setUp(const char* const* scaleLabels);
  int32_t clamp(int32_t value) const;
  int32_t thumbCentre() const;
  RECT thumbArea() const;
  int32_t hitCell(int32_t x) const;
  void moveTo(int32_t p);
  void drawScale(HDC dc, const RECT* clip);
  void drawThumb(HDC dc);
  void drawThumbText(HDC dc, int x, int y);
  void redrawScaleLabels(HDC dc, int32_t plainIndex, int32_t whiteIndex);
  void destroyButtons();

  int32_t playing = 0;
  int32_t resumeAfterSound = 0;
  BitmapButton playButton;
  BitmapButton stopButton;
  BitmapButton soundOnButton;
  BitmapButton soundOffButton;
  HBITMAP thumbBitmap = nullptr;
  HBITMAP leftThumbBitmap = nullptr;
  HBITMAP rightThumbBitmap = nullptr;
  HBITMAP pointerThumbBitmap = nullptr;
  HFONT thumbFont = nullptr;
  HFONT scaleFont = nullptr;
  HBITMAP stripBitmap = nullptr;
  RECT frameRect{0, 0, 0, 0};
  RECT stripRect{0, 0, 0, 0};
  std::vector<RECT> cells;  // one per scale label
  int32_t thumbWidth = 0, thumbHeight = 0;
  int32_t framed = 0;
  std::vector<std::string> scaleLabels;  // copies of the list given
  bool scaleList = false;                // a list was given (it may be empty)
  std::vector<const char*> labels;       // the caller's texts, not copied
  int32_t labelCount = 0;
  int32_t dragging = 0;
  int32_t position = 0;
  int32_t thumbHidden = 0;
  uint32_t scaleCount = 0;
};
