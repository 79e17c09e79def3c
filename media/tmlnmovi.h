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

// Opens a time-line movie: its video stream with the stream's rate (frames a second) and
// length, the 8-bit frame getter and a DrawDib context with the program palette. A stream that
// cannot be opened is reported as continuable, naming shownName, and leaves everything null; a
// getter that cannot be opened ends the program. True when all is open.
bool OpenTimeLineFrames(const char* path, const char* shownName, PAVISTREAM* stream, PGETFRAME* getter,
                        HDRAWDIB* drawDib, int32_t* rate, int32_t* length);

// Closes what OpenTimeLineFrames opened (any of it may be null) and nulls the three.
void CloseTimeLineFrames(PAVISTREAM* stream, PGETFRAME* getter, HDRAWDIB* drawDib);
