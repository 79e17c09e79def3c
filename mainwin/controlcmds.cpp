// The commands of the mode's own controls, answered by the current mode: the play and narration
// buttons of the timed topics, the narration pair of the Earth topics and cities, the movies' Super
// Play button, the ozone time line's buttons, the quiz game's buttons and the statistics controls.
#include "app/errors.h"
#include "app/frameplayer.h"
#include "features/postcard.h"
#include "game/game.h"
#include "mainwin/orbelwin.h"
#include "media/mcimovie.h"
#include "media/ozone.h"
#include "media/soundmgr.h"
#include "platform/win.h"

namespace {

bool InRange(int32_t m, int32_t first, int32_t last) { return m >= first && m <= last; }

void Show(OrbelWin* w, int id, bool shown) {
  if (HWND button = GetDlgItem(w->GetHandle(), id)) ShowWindow(button, shown ? SW_SHOW : SW_HIDE);
}

// The mode's narration on the narration pair; nothing while narration is switched off or the mode
// has no narration.
void StartNarration(OrbelWin* w) {
  theSoundManager.RefreshSettings();
  if (theSoundManager.narrationOff) return;
  char path[260];
  if (!GetModeSpecificSoundFileName(w->modeParameters.mode, path)) return;
  Show(w, kFramePlayerNarrationOff, false);
  Show(w, kFramePlayerNarrationOn, true);
  theSoundManager.Play(path, 0, 0, kSoundNarration);
}

void StopNarration(OrbelWin* w) {
  Show(w, kFramePlayerNarrationOff, true);
  Show(w, kFramePlayerNarrationOn, false);
  theSoundManager.Stop();
}

// The ozone time line played from where it stands, the stop button shown meanwhile.
void PlayOzone(OrbelWin* w) {
  Show(w, kFramePlayerStop, true);
  Show(w, kFramePlayerPlay, false);
  PlayOzoneTimeLine();
  Show(w, kFramePlayerPlay, true);
  Show(w, kFramePlayerStop, false);
}

}  // namespace

int OrbelWin::DynamicControlFunctions(UINT message, WPARAM wParam, LPARAM lParam) {
  const int32_t m = modeParameters.mode;
  const int id = LOWORD(wParam);
  if (m == kModeStatistics) return StatisticsControlCommand(message, wParam, lParam);
  if (m == kModeQuizGame) {
    if (id < 30 || id > 33) return 0;
    if (!game) {
      ReportError(kErrorOwnText, 1, "OrbelWin::DynamicControlFunctions - game mode - game object is NULL.");
      return 0;
    }
    game->gameCommand(wParam, lParam);
    return 1;
  }
  if (InRange(m, 2101, 2103)) {
    if (id == kFramePlayerPlay || id == kFramePlayerStop) {
      if (timeBarPlayer) timeBarPlayer->play();
      return 1;
    }
    if (id == kFramePlayerNarrationOff || id == kFramePlayerNarrationOn) {
      if (timeBarPlayer) {
        timeBarPlayer->toggleSound();
        // A play that the click on the button ended goes on.
        if (timeBarPlayer->ResumesAfterSound()) timeBarPlayer->play();
      }
      return 1;
    }
    return 0;
  }
  if (InRange(m, 2104, 2109) || InRange(m, 2501, 2506)) {
    if (id == kFramePlayerNarrationOff) {
      StartNarration(this);
      return 1;
    }
    if (id == kFramePlayerNarrationOn) {
      StopNarration(this);
      return 1;
    }
    return 0;
  }
  if (InRange(m, 2201, 2204) || InRange(m, 2301, 2309) || InRange(m, 2601, 2611)) {
    if (id == kMovieSuperPlayButton && modeMovie) modeMovie->SuperPlay();
    return 1;
  }
  if (m == 2404) {
    // The sequence buttons 10-12 are answered by the command table before this.
    switch (id) {
      case kFramePlayerPlay:
        PlayOzone(this);
        return 1;
      case kFramePlayerNarrationOff:
        StartNarration(this);
        if (IsTimeLineMoviePlaying()) PlayOzone(this);
        return 1;
      case kFramePlayerNarrationOn:
        StopNarration(this);
        if (IsTimeLineMoviePlaying()) PlayOzone(this);
        return 1;
      default:
        return 0;
    }
  }
  return 0;
}
