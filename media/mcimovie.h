// A movie shown in a child window of the system's MCI window class: the start-up movie and the
// quiz's movies play modally over their window; the movie modes start and stop theirs without
// blocking, redraw its frame when the main window paints, and play it full screen over a black
// shield ("Super Play").
#pragma once

#include <cstdint>

#include "platform/win.h"

class MciMovie {
 public:
  MciMovie(HWND parent, POINT position, const char* filePath, int withControls, int width, int height);
  virtual ~MciMovie();
  MciMovie(const MciMovie&) = delete;
  MciMovie& operator=(const MciMovie&) = delete;

  int CreateW(HWND parent, const char* filePath, int withControls);
  void Play(int modal);
  void SuperPlay();
  void Stop();
  void Close();
  LONG GetPosition();
  LONG GetLength();
  void Seek(LONG position);
  void SeekAndShowBox(LONG position, int left, int top, int right, int bottom);
  void SeekAndShowRect(LONG position, RECT rectangle);
  void SetPalette();
  void RealizePalette();
  int IsPlaying() const { return playing; }

  int32_t x = 0, y = 0;
  int32_t width = 0, height = 0;
  HWND mciWindow = nullptr;
  uint16_t deviceId = 0;
  int32_t playing = 0;
  int32_t created = 0;
  void* superPlayButton = nullptr;  // the "Super Play" button of a movie mode; null without controls
  int32_t superPlayButtonOwned = 0;  // the button is not in the main window's controls: delete it here

 private:
  void makeSuperPlayButton(HWND parent);
};

// One report per run of a play that fails, for Play and for SuperPlay.
extern int MciPlayErrorShown;
extern int MciSuperPlayErrorShown;
