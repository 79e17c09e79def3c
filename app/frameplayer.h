// The time-bar frame player of the Earth-science modes whose globe frames carry a run of time
// steps (dates or years) per view: it listens to the mode's date or year bar so that each position
// picked shows that time step of the current view, and plays the time steps round and round at
// about twelve a second, with an optional narration switched by the mode's sound buttons.
#pragma once

#include <cstdint>

#include "app/timebars.h"

class TimeBarPlayer : public YearChangeListener {
 public:
  // A null sound file gives none; a longer path is cut to 259 characters. Becomes the bar's
  // listener.
  TimeBarPlayer(const char* soundFile, TimeBar* bar, int32_t frameCount);
  ~TimeBarPlayer() override;

  void yearChanged(int32_t position) override;
  // 0 without a sound file; else 0 (the sound failed) or 1 (narration switched off), leaving the
  // buttons, or the sound manager's answer when the switch was made.
  virtual int toggleSound();
  virtual void play();
  // Shows time step `position` of the current view; positions outside the run are ignored.
  virtual void showFrame(int32_t position);
  // Ends a play at the loop's next look.
  void stop();

  int32_t IsPlaying() const { return playing; }
  int32_t ResumesAfterSound() const { return resumeAfterSound; }
  int32_t IsSoundPlaying() const { return soundPlaying; }
  const char* GetSoundFile() const { return soundFile; }

 private:
  TimeBar* bar;
  int32_t frameCount;
  int32_t soundPlaying = 0;
  int32_t playing = 0;
  int32_t resumeAfterSound = 0;
  char soundFile[260] = {};
};
