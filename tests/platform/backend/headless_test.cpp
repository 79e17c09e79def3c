// The headless backend: its virtual clock, injected input, the screen copy and the null sound card.
#include "platform/backend/headless/headless.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace hl = plat::backend::headless;
using plat::backend::Event;
using plat::backend::EventKind;

namespace {

// The backend's state is shared by the whole process, not held by the fixture, so it is reset
// before and after each test. b is the function table the layer calls through; the hl functions
// drive and inspect the same state from outside.
class Headless : public ::testing::Test {
 protected:
  void SetUp() override { hl::Reset(); }
  void TearDown() override { hl::Reset(); }
  const plat::backend::Backend& b = hl::Table();
};

Event Key(int vk) {
  Event e;
  e.kind = EventKind::KeyDown;
  e.vkey = vk;
  return e;
}

TEST_F(Headless, ClockMovesOnlyWhenTheLayerWaitsSleepsOrPolls) {
  const uint64_t t0 = b.clock_ms();
  EXPECT_EQ(t0, hl::kStartClockMs);
  EXPECT_EQ(b.clock_ms(), t0) << "a plain read has no side effect";

  Event e;
  EXPECT_FALSE(b.wait_event(&e, 0));
  EXPECT_EQ(b.clock_ms(), t0) << "a poll does not move the clock";
  EXPECT_FALSE(b.wait_event(&e, -1));
  EXPECT_EQ(b.clock_ms(), t0) << "waiting forever with nothing to do answers at once";

  EXPECT_FALSE(b.wait_event(&e, 250));
  EXPECT_EQ(b.clock_ms(), t0 + 250);
  b.sleep_ms(40);
  EXPECT_EQ(b.clock_ms(), t0 + 290);
  // A polled read moves the clock by 1 ms and returns the new value, so two reads after 290 give
  // 291 and 292.
  EXPECT_EQ(b.clock_ms_polled(), t0 + 291);
  EXPECT_EQ(b.clock_ms_polled(), t0 + 292);

  // A busy wait on the polled clock ends after as many reads as milliseconds it waits.
  uint64_t start = b.clock_ms_polled(), reads = 1;
  while (b.clock_ms_polled() - start < 100) ++reads;
  EXPECT_EQ(reads, 100u);

  hl::Advance(8);
  EXPECT_FALSE(hl::AdvanceTo(hl::Now() - 1)) << "the clock never runs backwards";
  EXPECT_TRUE(hl::AdvanceTo(hl::Now() + 2));
}

TEST_F(Headless, InjectedEventsComeOutInOrderAndStampedOnesHoldTheClockBack) {
  const uint64_t t0 = hl::Now();
  hl::Inject(Key('A'));
  // The queue is not sorted by stamp: an event that is not yet due holds back everything behind
  // it.
  hl::Inject(Key('B'), t0 + 100);
  hl::Inject(Key('C'), t0 + 50);  // stamped before B but queued after it: comes after B
  EXPECT_EQ(hl::PendingEvents(), 3u);

  Event e;
  ASSERT_TRUE(b.wait_event(&e, 0));
  EXPECT_EQ(e.vkey, 'A');
  EXPECT_EQ(hl::Now(), t0);

  EXPECT_FALSE(b.wait_event(&e, 0)) << "B is not due yet";
  EXPECT_FALSE(b.wait_event(&e, 30));
  EXPECT_EQ(hl::Now(), t0 + 30) << "a wait shorter than the gap uses its whole time-out";

  ASSERT_TRUE(b.wait_event(&e, 500));
  EXPECT_EQ(e.vkey, 'B');
  EXPECT_EQ(hl::Now(), t0 + 100) << "a longer wait jumps straight to the stamp";

  // C's stamp of t0 + 50 has already passed when B leaves the queue, so it comes out at once and
  // the clock stays at t0 + 100.
  ASSERT_TRUE(b.wait_event(&e, -1));
  EXPECT_EQ(e.vkey, 'C');
  EXPECT_EQ(hl::Now(), t0 + 100);
  EXPECT_EQ(hl::PendingEvents(), 0u);
}

TEST_F(Headless, PresentCopiesOnlyTheGivenRectangleAndTracksItsBounds) {
  ASSERT_FALSE(b.open_screen(0, 10, 1));
  ASSERT_TRUE(b.open_screen(8, 6, 0));
  std::vector<uint32_t> src(10 * 6, 0x00ABCDEF);  // pitch 10, wider than the screen
  // The last four arguments are left, top, right and bottom, with the far edges exclusive: this
  // copies columns 2 and 3 of rows 1 and 2, not a 4 by 3 block.
  b.present(src.data(), 10, 8, 6, 2, 1, 4, 3);
  b.present(src.data(), 10, 8, 6, 6, 4, 20, 20);  // runs off the edge: clipped
  const auto& img = hl::Presented();
  // The kept image is packed to the screen width, 8 × 6 = 48 pixels, whatever the source pitch.
  // That is why it is indexed by y * 8 below.
  ASSERT_EQ(img.size(), 48u);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      bool inside = (x >= 2 && x < 4 && y >= 1 && y < 3) || (x >= 6 && y >= 4);
      EXPECT_EQ(img[y * 8 + x], inside ? 0x00ABCDEFu : 0u) << x << "," << y;
    }
  int x0, y0, x1, y1;
  hl::TakePresentedBounds(&x0, &y0, &x1, &y1);
  // One box around both copies: the left top comes from the first, the right bottom from the
  // second after clipping to 8 × 6.
  EXPECT_EQ((std::vector<int>{x0, y0, x1, y1}), (std::vector<int>{2, 1, 8, 6}));
  hl::TakePresentedBounds(&x0, &y0, &x1, &y1);
  EXPECT_EQ(x1, 0) << "bounds start afresh after they are taken";
  EXPECT_EQ(hl::PresentCount(), 2u);
}

// A mixer double: a rising count in every sample, so the captured stream shows order and gaps.
struct Ramp {
  int16_t next = 0;
  int calls = 0;
  // Static because the backend takes a plain function pointer and hands the object back through
  // user. A frame is two samples, so the count rises by two per frame; past 32767 it wraps to
  // negative values.
  static void Pull(int16_t* out, int frames, void* user) {
    auto* self = static_cast<Ramp*>(user);
    ++self->calls;
    for (int i = 0; i < frames * 2; ++i) out[i] = self->next++;
  }
};

TEST_F(Headless, AudioIsPulledByVirtualTimeWithoutLosingFractionsOfAFrame) {
  EXPECT_FALSE(b.audio_open(0, 2, Ramp::Pull, nullptr));
  EXPECT_FALSE(b.audio_open(22050, 2, nullptr, nullptr));
  Ramp ramp;
  ASSERT_TRUE(b.audio_open(22050, 2, Ramp::Pull, &ramp));
  // Room for more than the 22050 frames pulled below, so none are dropped and the stream can be
  // checked from sample 0.
  hl::SetAudioCapture(100000);

  for (int i = 0; i < 10; ++i) hl::Advance(1);  // 22.05 frames a millisecond
  EXPECT_EQ(hl::AudioFramesPulled(), 220u);
  // After 10 ms, 220.5 frames are due and 220 are pulled; the half must be carried over. If it
  // were dropped, the 21829.5 frames of the next 990 ms would bring the total to only 22049.
  hl::Advance(990);
  EXPECT_EQ(hl::AudioFramesPulled(), 22050u) << "one second of time is one second of frames";

  std::vector<int16_t> got = hl::TakeCapturedAudio();
  ASSERT_EQ(got.size(), 2u * 22050);
  // 44100 samples exceed the 16-bit range, so the index is cast to wrap just as the ramp does.
  for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], static_cast<int16_t>(i));

  // The layer may read the clock while it holds the audio lock (the pull then runs under it).
  b.audio_lock();
  // The polled read moves the clock by 1 ms, so frames come due while the lock is held. Getting
  // past this call is the check.
  b.clock_ms_polled();
  b.audio_unlock();

  b.audio_close();
  const int calls = ramp.calls;
  hl::Advance(1000);
  EXPECT_EQ(ramp.calls, calls) << "a closed stream is not pulled";
}

TEST_F(Headless, CaptureKeepsOnlyTheNewestFrames) {
  Ramp ramp;
  ASSERT_TRUE(b.audio_open(1000, 2, Ramp::Pull, &ramp));
  hl::SetAudioCapture(10);
  // At 1000 Hz this is one frame per millisecond: 25 frames, samples 0 to 49. The last 10 frames
  // hold 20 samples, starting at 15 × 2 = 30.
  hl::Advance(25);
  std::vector<int16_t> got = hl::TakeCapturedAudio();
  ASSERT_EQ(got.size(), 20u);
  EXPECT_EQ(got.front(), 30) << "frames 15..24 remain";
  EXPECT_EQ(got.back(), 49);
}

TEST_F(Headless, ClipboardTitleAndCursorAreKept) {
  EXPECT_EQ(b.get_clipboard_text(), "");
  EXPECT_TRUE(b.set_clipboard_text("Zürich"));
  EXPECT_EQ(b.get_clipboard_text(), "Zürich");
  b.set_title("3D Orbel");
  EXPECT_EQ(hl::Title(), "3D Orbel");

  const uint32_t arrow[4] = {0xFF000000, 0xFFFFFFFF, 0, 0xFF000000};
  // The arguments after the pixels are width, height and the hot spot, here (1, 0). A null image,
  // as passed further down, clears the kept cursor.
  b.set_cursor(arrow, 2, 2, 1, 0);
  int w, h, hx, hy;
  EXPECT_EQ(hl::CursorImage(&w, &h, &hx, &hy).size(), 4u);
  EXPECT_EQ((std::vector<int>{w, h, hx, hy}), (std::vector<int>{2, 2, 1, 0}));
  b.set_cursor(nullptr, 0, 0, 0, 0);
  EXPECT_TRUE(hl::CursorImage(&w, &h, &hx, &hy).empty());
}

}  // namespace
