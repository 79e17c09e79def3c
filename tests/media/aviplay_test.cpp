// The program's own movie player and its sound-track streamer on the headless layer: the track is
// streamed through wave output buffer by buffer as the device hands them back, the player paces
// its frames by the tick count, and a quit during a play ends the play and the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "app/program.h"
#include "app/registry.h"
#include "media/aviplay.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/error_trap.h"
#include "support/media_fixtures.h"

using media_fixtures::MovieSpec;

namespace {

class AviPlayTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::testing::Start());
    AVIFileInit();
    InstallAviSoundHandler();
    ASSERT_TRUE(window.Make(0, 0, 200, 200));
    plat::testing::RunUntilIdle();
  }
  void TearDown() override {
    AviSoundStop();
    for (PAVISTREAM s : streams) AVIStreamRelease(s);
    window.Destroy();
    SetWaveOutMessageHandler(nullptr);
    AVIFileExit();
    plat::testing::Stop();
  }
  PAVISTREAM OpenSound(const std::string& name) {
    PAVISTREAM s = nullptr;
    if (AVIStreamOpenFromFile(&s, name.c_str(), streamtypeAUDIO, 0, OF_READ, nullptr) != AVIERR_OK) return nullptr;
    streams.push_back(s);
    return s;
  }
  media_fixtures::TempFolder folder;
  struct KeyWindow : media_fixtures::PlainWindow {
    int keys = 0;
    LRESULT Process_KEYDOWN(UINT m, WPARAM w, LPARAM l) override {
      ++keys;
      return 0;
    }
  } window;
  std::vector<PAVISTREAM> streams;
};

TEST_F(AviPlayTest, StreamsTheWholeSoundTrackThroughWaveOutput) {
  // 150000 two-byte samples fill more than the ring's 16 buffers of 8192 samples, so the end of
  // the track plays only when the done notices refill the ring.
  MovieSpec spec;
  spec.frames = 30;
  spec.soundRate = 22050;
  spec.soundSamples = 150000;
  ASSERT_TRUE(media_fixtures::WriteMovie(folder.File("talk.avi"), spec));
  PAVISTREAM sound = OpenSound("talk.avi");
  ASSERT_NE(sound, nullptr);

  plat::testing::CaptureAudio(2000000);
  ASSERT_EQ(AviSoundPlay(window.GetHandle(), sound, -1, -1, 0), 1);
  AviSoundState s = GetAviSoundState();
  EXPECT_TRUE(s.playing);
  EXPECT_EQ(s.buffersMade, kAviSoundBuffers);
  EXPECT_EQ(s.endSample, 150000);
  EXPECT_EQ(s.buffersQueued, kAviSoundBuffers);
  EXPECT_GT(s.buffersQueued, 0);

  int channels = 1, deviceRate = 22050;
  ASSERT_TRUE(plat::testing::AudioDeviceOpen(&deviceRate, &channels));
  ASSERT_EQ(deviceRate % 22050, 0) << "the check below steps whole device frames per track sample";
  const size_t step = static_cast<size_t>(channels) * (deviceRate / 22050);
  plat::testing::AdvanceClock(500);
  const LONG at = AviSoundTime();
  EXPECT_GE(at, 480);
  EXPECT_LE(at, 520);

  plat::testing::AdvanceClock(7000);
  s = GetAviSoundState();
  EXPECT_FALSE(s.deviceOpen) << "the streamer closes the device when the last buffer has played";
  EXPECT_EQ(AviSoundTime(), -1);

  // Every sample of the track reached the mixer, in order.
  const std::vector<int16_t> heard = plat::testing::TakeCapturedAudio();
  size_t first = 0;
  while (first < heard.size() && heard[first] == 0) ++first;
  ASSERT_LT(first, heard.size());
  int played = 0;
  for (size_t i = first; i < heard.size() && heard[i] != 0; i += step, ++played)
    ASSERT_EQ(heard[i], media_fixtures::SoundSample(played)) << "sample " << played;
  EXPECT_EQ(played, 150000);
}

TEST_F(AviPlayTest, PlayFromAStartSampleAndStopEarly) {
  MovieSpec spec;
  spec.soundRate = 11025;
  spec.soundSamples = 11025;
  ASSERT_TRUE(media_fixtures::WriteMovie(folder.File("m.avi"), spec));
  PAVISTREAM sound = OpenSound("m.avi");
  ASSERT_NE(sound, nullptr);

  plat::testing::CaptureAudio(20000);
  ASSERT_EQ(AviSoundPlay(window.GetHandle(), sound, 5000, 6000, 0), 1);
  EXPECT_GE(AviSoundTime(), AVIStreamSampleToTime(sound, 5000));
  plat::testing::AdvanceClock(300);
  std::vector<int16_t> heard = plat::testing::TakeCapturedAudio();
  size_t first = 0;
  while (first < heard.size() && heard[first] == 0) ++first;
  ASSERT_LT(first, heard.size());
  EXPECT_EQ(heard[first], media_fixtures::SoundSample(5000));
  EXPECT_FALSE(GetAviSoundState().deviceOpen);

  // start >= end plays nothing and succeeds.
  EXPECT_EQ(AviSoundPlay(window.GetHandle(), sound, 700, 700, 0), 1);
  EXPECT_FALSE(GetAviSoundState().playing);

  // A stop in the middle silences the device and closes it; late notices change nothing.
  ASSERT_EQ(AviSoundPlay(window.GetHandle(), sound, -1, -1, 0), 1);
  plat::testing::AdvanceClock(100);
  AviSoundStop();
  EXPECT_FALSE(GetAviSoundState().deviceOpen);
  plat::testing::AdvanceClock(1000);
  EXPECT_FALSE(GetAviSoundState().deviceOpen);
}

TEST_F(AviPlayTest, RefusesAStreamWithAnImpossibleSampleSizeOrNone) {
  EXPECT_EQ(AviSoundOpen(window.GetHandle(), nullptr), 0);

  MovieSpec spec;
  spec.soundRate = 11025;
  spec.soundSamples = 2000;
  ASSERT_TRUE(media_fixtures::WriteMovie(folder.File("bad.avi"), spec));
  // Rewrite the sound stream header's sample size (44 bytes into its 'strh' data) beyond what one
  // buffer holds. (A size of 0 the reader itself replaces by the format's block size.)
  std::fstream f(folder.File("bad.avi"), std::ios::in | std::ios::out | std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  size_t at = 0;
  for (size_t i = 0; i + 12 < bytes.size(); ++i)
    if (std::equal(bytes.begin() + i, bytes.begin() + i + 4, "strh") &&
        std::equal(bytes.begin() + i + 8, bytes.begin() + i + 12, "auds"))
      at = i + 8 + 44;
  ASSERT_NE(at, 0u);
  for (uint32_t size : {16385u, 70000u}) {
    SCOPED_TRACE(size);
    f.seekp(static_cast<std::streamoff>(at));
    f.write(reinterpret_cast<const char*>(&size), 4);
    f.flush();
    PAVISTREAM sound = OpenSound(folder.File("bad.avi"));
    if (!sound) continue;  // the reader refused the header itself: also no sound
    EXPECT_EQ(AviSoundPlay(window.GetHandle(), sound, -1, -1, 0), 0);
    EXPECT_FALSE(GetAviSoundState().deviceOpen);
  }
}


TEST_F(AviPlayTest, PlayerReadsTheMovieAndShowsClampedFrames) {
  MovieSpec spec;
  spec.width = 40;
  spec.height = 30;
  spec.frames = 6;
  spec.rate = 15;
  spec.soundRate = 15000;
  spec.soundSamples = 6000;
  ASSERT_TRUE(media_fixtures::WriteMovie(folder.File("p.avi"), spec));
  MoviePlayer player(window.GetHandle(), POINT{10, 20}, "p.avi", 0, 1, 0, 0);
  EXPECT_EQ(player.width, 40);
  EXPECT_EQ(player.height, 30);
  EXPECT_EQ(player.length, 6);
  EXPECT_EQ(player.rate, 15);
  EXPECT_NE(player.audioStream, nullptr);

  for (auto [asked, zoom] : {std::pair{5, 2}, {0, 1}, {2, 2}, {-1, 1}}) {
    player.SetZoom(asked);
    EXPECT_EQ(player.zoom, zoom);
  }

  player.ShowFrame(99);
  EXPECT_EQ(player.current, 5);
  EXPECT_EQ(player.soundStart, -1) << "the last frame has no next sample";
  player.ShowFrame(-4);
  EXPECT_EQ(player.current, 0);
  EXPECT_EQ(player.soundStart, 1000) << "15000 samples per second × frame 1 / 15 frames per second";
  plat::testing::RunUntilIdle();
  // Frame 0's pixels are palette index 1 of the grey movie palette, mapped through the program's.
  const uint32_t shown = plat::testing::Pixel(10 + 20, 20 + 15);
  player.ShowFrame(3);
  EXPECT_NE(plat::testing::Pixel(10 + 20, 20 + 15), shown) << "a new frame was drawn";
  player.EndDrawing();
}

TEST_F(AviPlayTest, PlayFromTheLastFrameRunsTheWholeMovieAndReportsMissedFrames) {
  MovieSpec spec;
  spec.frames = 8;
  spec.rate = 20;
  ASSERT_TRUE(media_fixtures::WriteMovie(folder.File("q.avi"), spec));
  MoviePlayer player(window.GetHandle(), POINT{0, 0}, "q.avi", 0, 1, 0, 0);
  player.ShowFrame(7);
  std::string box;
  plat::testing::RunStepsWhenIdle({[&] {
    HWND d = plat::testing::OpenDialog();
    box = plat::testing::BoxText(d);
    plat::testing::PressKey(VK_RETURN);
  }});
  const uint64_t t0 = plat::testing::Now();
  player.Play();
  EXPECT_GE(plat::testing::Now() - t0, 8u * 50u) << "eight frames of 50 ms";
  EXPECT_EQ(box, "Missed frames: " + std::to_string(player.lastMissed) + "/8");
  EXPECT_EQ(player.current, 0) << "the last frame drawn was the last one, so the next play starts over";
}

TEST_F(AviPlayTest, AQuitDuringAPlayEndsThePlayAndReachesTheMainLoop) {
  MovieSpec spec;
  spec.frames = 200;
  spec.rate = 10;
  ASSERT_TRUE(media_fixtures::WriteMovie(folder.File("long.avi"), spec));
  MoviePlayer player(window.GetHandle(), POINT{0, 0}, "long.avi", 0, 1, 0, 0);
  player.ShowFrame(0);
  PostQuitMessage(5);
  const uint64_t t0 = plat::testing::Now();
  player.Play();
  EXPECT_LT(plat::testing::Now() - t0, 1000u) << "twenty seconds of movie were not played";
  EXPECT_EQ(RunMainLoop(nullptr), 5u);
}

TEST_F(AviPlayTest, AKeyDuringAPlayStopsItAndIsNotLost) {
  MovieSpec spec;
  spec.frames = 200;
  spec.rate = 10;
  ASSERT_TRUE(media_fixtures::WriteMovie(folder.File("long.avi"), spec));
  MoviePlayer player(window.GetHandle(), POINT{0, 0}, "long.avi", 0, 1, 0, 0);
  player.ShowFrame(0);
  // The key comes 300 ms into the play (input queued before it is flushed at the start).
  SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    plat::testing::SetAutoRun(false);
    plat::testing::KeyDown(VK_SPACE);
    plat::testing::SetAutoRun(true);
  });
  plat::testing::RunStepsWhenIdle({[] { plat::testing::PressKey(VK_RETURN); }});
  const uint64_t t0 = plat::testing::Now();
  player.Play();
  EXPECT_LT(plat::testing::Now() - t0, 1000u);
  // The key that stopped the movie was put back and reached the window after the play.
  plat::testing::RunUntilIdle();
  EXPECT_EQ(window.keys, 1);
}

}  // namespace
