// TimeBarPlayer: each time step picked on a mode's date or year bar shown on the current view,
// the steps played round at about twelve a second, and the narration switch.
#include "app/frameplayer.h"

#include <cstring>

#include "app/program.h"
#include "app/pumps.h"
#include "globe/grid.h"
#include "globe/tiling.h"
#include "mainwin/orbelwin.h"
#include "media/soundmgr.h"
#include "platform/win.h"

namespace {

constexpr DWORD kStepTime = 83;  // about twelve time steps a second
constexpr const char* kDisplayMenu = "&Display";

HWND MainHandle() { return MainWindowObject ? MainWindowObject->GetHandle() : nullptr; }

HWND Button(int id) {
  HWND main = MainHandle();
  return main ? GetDlgItem(main, id) : nullptr;
}

void Show(int id, bool shown) {
  // SW_SHOWNA shows the button without activating it, so changing buttons does not take the
  // activation from another window.
  if (HWND b = Button(id)) ShowWindow(b, shown ? SW_SHOWNA : SW_HIDE);
}

void RedrawNow(int id) {
  // RDW_UPDATENOW paints the button before the call returns, without waiting for the message loop
  // to deliver the paint.
  if (HWND b = Button(id)) RedrawWindow(b, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

}  // namespace

TimeBarPlayer::TimeBarPlayer(const char* file, TimeBar* b, int32_t count) : bar(b), frameCount(count) {
  if (file) {
    std::strncpy(soundFile, file, sizeof soundFile - 1);
    // strncpy writes no terminator when the name fills the space, so the last byte is set here; a
    // longer name is cut.
    soundFile[sizeof soundFile - 1] = '\0';
  }
  if (bar) bar->setListener(this);
}

TimeBarPlayer::~TimeBarPlayer() = default;

void TimeBarPlayer::yearChanged(int32_t position) { showFrame(position); }

void TimeBarPlayer::showFrame(int32_t position) {
  // A position that passes these tests also proves `frameCount` to be at least 1, which the
  // division below relies on.
  if (position < 0 || position >= frameCount || !MainWindowObject) return;
  if (theMainGlobe) theMainGlobe->timeStep = static_cast<int16_t>(position);
  OrbelWin* main = MainWindowObject;
  // The frames lie in blocks of `frameCount`, and the step changes within the current block. With
  // 12 steps, frame 29 is in block 2, so position 4 gives 4 + 2 * 12 = 28.
  const int32_t frame = position + (main->globeFrame / frameCount) * frameCount;
  getModeSpecificAVIFrame(main->globePAVI, frame);
  main->globeFrame = frame;
  HWND window = main->GetHandle();
  HDC dc = window ? GetDC(window) : nullptr;
  if (!dc) return;
  // While playing, the feature list stays as play() set it before its loop; a single step picked
  // on the bar builds it again with 7.
  if (!playing) updateGlobeFeatureList(main, dc, theMainGlobe, 7);
  main->DrawGlobe(dc);
  ReleaseDC(window, dc);
}

void TimeBarPlayer::stop() {
  if (!playing) return;
  // Clearing the flag is enough: the loop in play() tests it before each step and then does its
  // own tidying up.
  playing = 0;
  resumeAfterSound = 0;
}

int TimeBarPlayer::toggleSound() {
  if (!soundFile[0]) return 0;
  if (soundPlaying) {
    theSoundManager.Stop();
    soundPlaying = 0;
    Show(kFramePlayerNarrationOn, false);
    Show(kFramePlayerNarrationOff, true);
    RedrawNow(kFramePlayerNarrationOn);
    RedrawNow(kFramePlayerNarrationOff);
    return 1;
  }
  const int answer = theSoundManager.Play(soundFile, 0, 0, kSoundNarration);
  // For the answers 0 and 1 the switch stays as it was: the buttons do not change and
  // `soundPlaying` is not set.
  if (answer == 0 || answer == 1) return answer;
  soundPlaying = 1;
  Show(kFramePlayerNarrationOff, false);
  Show(kFramePlayerNarrationOn, true);
  RedrawNow(kFramePlayerNarrationOff);
  RedrawNow(kFramePlayerNarrationOn);
  return answer;
}

// Runs its own message loop and returns when playing ends. Whatever it changes before the loop,
// the buttons, the menu and the feature list, has its counterpart after it.
void TimeBarPlayer::play() {
  OrbelWin* main = MainWindowObject;
  // Messages handled inside the loop can lead back here, so a second call while playing does
  // nothing. Without at least one step there would be nothing to show.
  if (playing || !bar || !main || frameCount <= 0) return;
  HWND window = main->GetHandle();
  Show(kFramePlayerPlay, false);
  Show(kFramePlayerStop, true);
  grayMenuByPath(kDisplayMenu, main);
  if (window) DrawMenuBar(window);
  // The globe plays without its place features.
  if (HDC dc = window ? GetDC(window) : nullptr) {
    updateGlobeFeatureList(main, dc, theMainGlobe, 0);
    main->DrawGlobe(dc);
    ReleaseDC(window, dc);
  }
  FlushUserInput();
  playing = 1;
  resumeAfterSound = 1;
  // `restore` stays true unless the loop ends with StoppedToMain; in that case the final redraw
  // and the last pumping of the bar's messages are left out.
  bool stopped = false, restore = true;
  int32_t step = bar->getPosition();
  // A bar position outside the steps starts the round at the first one.
  if (step < 0 || step >= frameCount) step = 0;
  const HWND stopButton = Button(kFramePlayerStop);
  const HWND barWindow = bar->GetHandle();

  const PlayLoopWindows loopWindows{.main = window, .stop = stopButton, .doubleClickDropped = barWindow};
  auto take = [&](const MSG& msg) {
    switch (TakePlayLoopMessage(msg, loopWindows)) {
      case PlayLoopAction::StoppedToMain:
        restore = false;
        stopped = true;
        return;
      case PlayLoopAction::StopPressed:
        // A press on the stop button also clears the wish to resume after a sound; a stop by a
        // click elsewhere leaves it set.
        resumeAfterSound = 0;
        stopped = true;
        return;
      case PlayLoopAction::StoppedByClick:
        stopped = true;
        return;
      case PlayLoopAction::Dispatched:
      case PlayLoopAction::Dropped:
        return;
    }
  };

  // Two ways to stop: `stopped` is set by the message just taken, while `playing` can be cleared
  // by stop() from a handler.
  while (!stopped && playing) {
    const DWORD t0 = GetTickCount();
    bar->setPosition(step);
    // The bar's thumb is repainted now, so that the one message taken below is not always that
    // paint and a waiting quit or close is seen.
    if (barWindow) UpdateWindow(barWindow);
    showFrame(step);
    MSG msg;
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) take(msg);
    // Leaves at once, without pumping the bar or waiting out the rest of the step.
    if (stopped) break;
    if (barWindow) PumpMessages(barWindow);
    // Drawing and message handling count towards the 83 ms, so a step that took longer does not
    // wait. The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
    // gives 32.
    while (GetTickCount() - t0 < kStepTime) {
    }
    // After the last step the round starts again: with 12 steps, 11 is followed by 0.
    step = step + 1 >= frameCount ? 0 : step + 1;
  }
  playing = 0;

  if (restore) {
    // A message handled in the loop may have destroyed the window, so the handle taken at the
    // start is tested before it is used again.
    if (HDC dc = window && IsWindow(window) ? GetDC(window) : nullptr) {
      updateGlobeFeatureList(main, dc, theMainGlobe, 7);
      main->RefreshDistanceMeasure(1);
      GlobeGridOverlay(main->globePAVI, main->DisplayFlags, 1);
      main->DrawGlobe(dc);
      ReleaseDC(window, dc);
    }
  }
  Show(kFramePlayerPlay, true);
  Show(kFramePlayerStop, false);
  enableMenuByPath(kDisplayMenu, main);
  resetZoomMenuItems(main);
  if (window && IsWindow(window)) DrawMenuBar(window);
  if (restore && barWindow) PumpMessages(barWindow);
}
