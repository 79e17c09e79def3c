// The control strip of the program's own movie player: play and pause sharing one place, one frame
// back and forward (repeating while held), a slider with a draggable thumb, and a tall button on
// the right of the movie that plays it doubled over the whole 640 x 480 main window. The bar is
// one child window over the movie plus a 16-pixel column on its right and 32 rows below it; it
// never erases its background, and its painting redraws the movie where it is invalid.
#pragma once

#include <cstdint>

#include "app/buttons.h"
#include "app/controls.h"
#include "platform/types.h"

class MoviePlayer;

class MovieControlBar : public Control {
 public:
  // The bar row (rowWidth x rowHeight) lies under the movie at barLeft; the side strip
  // (stripWidth x stripHeight) at (stripX, stripY) right of it. Makes no window.
  MovieControlBar(MoviePlayer* player, int32_t barLeft, int32_t unused, int32_t rowWidth, int32_t rowHeight,
                  int32_t stripX, int32_t stripY, int32_t stripWidth, int32_t stripHeight);
  ~MovieControlBar() override;

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;

  // The bar in `parent`, then its five buttons; 1, or 0 with nothing left made.
  int CreateW(HWND parent);
  using ChildWindow::CreateW;

  // Moves the thumb to frame `value`; `erase` first repaints its old place.
  void UpdateSlider(int32_t value, int32_t erase);
  void ShowPauseButton();
  // The play button back in place of the pause button (a stop from the player).
  void ShowPlayButton();
  // The player's play loop has ended: the play button again, or back from the full window.
  void EndOfPlay();

  // The frame a bar x-coordinate stands for.
  int32_t FrameOfX(int32_t x) const;
  // Where the thumb of frame f is drawn.
  int32_t ThumbXOf(int32_t f) const;

  LRESULT DefProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_DESTROY() override;
  LRESULT Process_ERASEBKGND(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_DRAWITEM(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Paint(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessCommand(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessLeftBD(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_MOUSEMOVE(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessLeftUp(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_LBUTTONDBLCLK(UINT message, WPARAM wParam, LPARAM lParam) override;

  int32_t IsFullScreen() const { return fullScreen; }
  int32_t IsDragging() const { return dragging; }
  int32_t GetTrackWidth() const { return trackWidth; }
  int32_t GetSliderValue() const { return sliderValue; }
  POINT GetThumbPlace() const { return POINT{thumbX, thumbY}; }
  RECT GetBarRect() const { return barRect; }
  BitmapButton& PlayButton() { return playButton; }
  BitmapButton& PauseButton() { return pauseButton; }
  RepeatBitmapButton& ForwardButton() { return forwardButton; }
  RepeatBitmapButton& BackButton() { return backButton; }
  BitmapButton& FullScreenButton() { return fullScreenButton; }

 private:
  // The dotted rectangle between the bar and the whole window: out (growing) or back.
  void animateRectangle(bool growing);
  void leaveFullScreen();
  void showFrameAndSlider(int32_t frame);
  void destroyButtons();
  int32_t movieHeight() const { return buttonPlaces[0].y; }

  POINT buttonPlaces[4];
  Rect sideStrip;
  int32_t trackWidth;
  int32_t unusedWord = 8;
  BitmapButton playButton;
  BitmapButton pauseButton;
  BitmapButton fullScreenButton;
  RepeatBitmapButton forwardButton;
  RepeatBitmapButton backButton;
  int32_t thumbX = 0, thumbY = 0;
  HBITMAP sliderBitmap = nullptr;
  int32_t sliderValue = 0;
  RECT barRect;
  MoviePlayer* player;
  int32_t dragging = 0;
  int32_t fullScreen = 0;
};

// Cleared while the old place of the thumb is repainted, so that painting does not draw it there.
extern int MovieThumbDrawable;
