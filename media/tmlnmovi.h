// Time-line movies: a movie over the globe area whose frames the time-line bar draws on demand
// (each bar position is a frame), with a narration that the bar's sound button switches.
#pragma once

#include <cstdint>

#include "platform/win.h"

class TimeLineMovie {
 public:
  // The paths are already resolved through the install settings.
  TimeLineMovie(const char* moviePath, const char* narrationPath, POINT position, HWND window, int zoom);
  virtual ~TimeLineMovie();
  TimeLineMovie(const TimeLineMovie&) = delete;
  TimeLineMovie& operator=(const TimeLineMovie&) = delete;

  // Draws frame n, only inside clip when it is given.
  void DrawFrame(int32_t n, const RECT* clip);
  void ToggleNarration();

  int32_t x = 0, y = 0;
  PAVISTREAM stream = nullptr;
  PGETFRAME getter = nullptr;
  int32_t length = 0;
  int32_t rate = 0;
  char narrationFile[260] = {};
  HWND window = nullptr;
  int32_t zoom = 1;
  int32_t narrating = 0;
  HDRAWDIB drawDib = nullptr;
};
