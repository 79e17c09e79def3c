// The headless backend's controls: what platform/testing (and the backend's own tests) use to feed
// it input, move its clock and look at what the layer presented. Nothing here is seen by the
// program.
//
// The clock is virtual (milliseconds): it moves only when the layer waits (wait_event with a time-
// out and nothing injected moves it by the whole time-out; an event stamped later moves it to the
// stamp), when the layer sleeps, when a busy wait reads it (clock_ms_polled: 1 ms a read), or when
// a test moves it here. Whenever it moves, an open audio stream is pulled for the frames that time
// covers, as a sound card would have played them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/backend.h"

namespace plat::backend::headless {

// The function table (plat::backend::Headless() answers it too).
const Backend& Table();

// The clock a fresh backend starts at: not zero, so that "no time yet" and "now" differ, as on a
// machine that has been up for a while.
inline constexpr uint64_t kStartClockMs = 10000;

// Back to a fresh state: clock at kStartClockMs, no events, no screen, no audio, empty clipboard.
void Reset();

// Queues an input event. `at_ms` 0 means "as soon as the layer looks"; a later stamp holds the
// event back until the clock reaches it (a wait jumps the clock there). Events come out in the
// order they went in; a stamp earlier than the one before it counts as that one.
void Inject(const Event& event, uint64_t at_ms = 0);
size_t PendingEvents();
// The stamp of the first queued event (0: due now), UINT64_MAX when none is queued.
uint64_t NextEventTime();
void ClearEvents();

uint64_t Now();
// Moves the clock forward (pulling audio for the time it covers). Never backwards.
void Advance(uint64_t ms);
// Sets the clock to `ms` when that is not earlier than now; answers false otherwise.
bool AdvanceTo(uint64_t ms);

// What the layer presented: a copy of its screen image as of the last present of each rectangle.
bool ScreenOpen();
int ScreenWidth();
int ScreenHeight();
const std::vector<uint32_t>& Presented();  // width * height, top row first, 0x00RRGGBB
uint64_t PresentCount();
// The union of the rectangles presented since the last call (x0, y0, x1, y1; all 0 when none).
void TakePresentedBounds(int* x0, int* y0, int* x1, int* y1);

std::string Title();

// The URLs the layer asked to open, in order; SetOpenUrlWorks(false) makes the opening fail, as
// on a desktop without a browser.
const std::vector<std::string>& OpenedUrls();
void SetOpenUrlWorks(bool works);
// The cursor image last set (empty when hidden) and its hot spot.
const std::vector<uint32_t>& CursorImage(int* w, int* h, int* hot_x, int* hot_y);

// Audio: whether a stream is open and its format; captured frames (interleaved) when capture is
// on. Capture keeps at most `max_frames` frames (older ones are dropped first).
bool AudioOpen(int* rate, int* channels);
void SetAudioCapture(size_t max_frames);
std::vector<int16_t> TakeCapturedAudio();
uint64_t AudioFramesPulled();

}  // namespace plat::backend::headless
