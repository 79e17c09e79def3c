// The ozone time line of the ozone time-lapse mode: the movie "tlpozone.avi" holds three
// sequences of daily frames (starting at frames 0, 150 and 299), a date slider under the globe
// picks the day, the main window's sequence buttons pick the sequence, and the play button runs
// the chosen sequence round in a modal loop at the movie's frame rate.
#pragma once

#include <cstdint>

#include "app/timebars.h"
#include "platform/win.h"

class OzoneTimeLine : public YearChangeListener {
 public:
  // Makes the slider over the first `count` dates (month * 256 + day) as a child of the main
  // window, shows it, and opens the movie; a missing movie is reported and leaves the time line
  // without frames.
  OzoneTimeLine(const uint16_t* dates, int32_t count);
  ~OzoneTimeLine() override;
  OzoneTimeLine(const OzoneTimeLine&) = delete;
  OzoneTimeLine& operator=(const OzoneTimeLine&) = delete;

  // The slider's callback: the user picked position p.
  void yearChanged(int32_t position) override;
  // Draws position p of the current sequence over the globe area, only inside clip when given.
  void DrawPosition(int32_t p, const RECT* clip);
  // Moves the play to position p: the slider follows and is repainted at once.
  void SetPlayPosition(int32_t p);

  DateBar* bar;
  DateBar dateBar;
  PAVISTREAM stream = nullptr;
  PGETFRAME getter = nullptr;
  HDRAWDIB drawDib = nullptr;
  int32_t rate = 0;
  int32_t length = 0;
  int32_t current = 0;
};

// Control ids and layout of the time line.
enum : int {
  kOzoneDateBarId = 29,
  kOzoneDateCount = 148,   // slider positions
  kOzoneDateListSize = 150,
};

// The program-wide state of the time line.
extern OzoneTimeLine* theOzoneTimeLine;  // null while the mode is not shown
extern int32_t OzoneSequenceOffset;      // 0, 150 or 299
extern int OzonePlayLoopRunning;
extern int OzonePlayMode;                // set by a play, cleared by the stop button or a close

// The 150 date labels: 148 days from 1 June to 25 October, then 1 January twice.
void BuildOzoneDateLabels(uint16_t (&dates)[kOzoneDateListSize]);

void OpenOzoneTimeLine();
void CloseOzoneTimeLine();
void RedrawOzoneTimeLine(const RECT* clip);
void PlayOzoneTimeLine();
void PlayOzoneTimeLineFromFrame0();
void PlayOzoneTimeLineFromFrame150();
void PlayOzoneTimeLineFromFrame299();
