// Sound on the virtual clock: WAV files, the mixer, MCI wave devices with their notifications and
// the settings they share with the movie device, wave output buffers and the simple sound player.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/aviwriter.h"
#include "platform/backend/headless/headless.h"
#include "platform/mm/mixer.h"
#include "platform/mm/wav.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/scratch_folder.h"

namespace pt = plat::testing;

namespace {

// One message as the listener window got it, stamped with the virtual time in milliseconds, so
// tests can check when it came as well as what it said.
struct Heard {
  UINT msg;
  WPARAM wp;
  LPARAM lp;
  uint64_t at;
};
// Global because the window procedure is a plain function with no link to the fixture. SetUp
// empties it, and so do tests that check several phases, before each new phase.
std::vector<Heard> g_heard;

// Records the wave and MCI messages and passes the rest on; window creation itself sends messages
// that need the default handling.
LRESULT CALLBACK Listener(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == MM_MCINOTIFY || msg == MM_WOM_OPEN || msg == MM_WOM_DONE || msg == MM_WOM_CLOSE) {
    g_heard.push_back({msg, wp, lp, pt::Now()});
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// WAV fields are little-endian, so the low byte goes first whatever the host's own order.
void Put16(std::vector<uint8_t>& b, uint16_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// A PCM WAV of `ms` milliseconds: a ramp, so samples can be checked.
std::vector<uint8_t> MakeWav(int rate, int channels, int bits, int ms) {
  // Whole frames only, rounded down: 22050 Hz for 500 ms gives 11025 frames, and 11025 Hz for 100
  // ms gives 1102.
  int frames = rate * ms / 1000;
  int align = channels * bits / 8;
  std::vector<uint8_t> data;
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) {
      // Stays between -10000 and 9999. The second channel lies 1000 above the first before
      // wrapping, so swapped channels show: frame 5 is -9815 on the first and -8815 on the second.
      int v = (i * 37 + c * 1000) % 20000 - 10000;
      // WAV stores 8-bit samples unsigned with 128 as silence, so the upper byte of the 16-bit
      // value is shifted up by 128.
      if (bits == 8)
        data.push_back(uint8_t((v >> 8) + 128));
      else
        Put16(data, uint16_t(int16_t(v)));
    }
  // The header is 44 bytes and its layout is relied on below, where tests patch fields by offset:
  // coding at 20, channels at 22, block align at 32, bits at 34 and data size at 40.
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 8 + 16 for the format chunk, 8
  // for the data chunk's header, then the samples. That is 36 for an empty file.
  Put32(b, uint32_t(4 + 8 + 16 + 8 + data.size()));
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, uint16_t(channels));
  Put32(b, uint32_t(rate));
  Put32(b, uint32_t(rate * align));
  Put16(b, uint16_t(align));
  Put16(b, uint16_t(bits));
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, uint32_t(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

void Spit(const std::string& name, const std::vector<uint8_t>& b) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first because the files are written and opened by relative name, so they land in the
    // scratch folder.
    ASSERT_TRUE(folder_.Enter("/tmp/orbel_mm_"));
    ASSERT_TRUE(pt::Start());
    WNDCLASS wc{};
    wc.lpfnWndProc = Listener;
    wc.lpszClassName = "SoundListener";
    RegisterClass(&wc);  // once per start of the layer
    hwnd_ = CreateWindowEx(0, "SoundListener", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(hwnd_);
    g_heard.clear();
    // The sound most tests share: 11025 mono frames of two bytes, 500 ms or 22050 bytes long.
    Spit("half.wav", MakeWav(22050, 1, 16, 500));
  }
  void TearDown() override {
    // Closing a playing device may still post a notification to the window, so sounds are stopped
    // and the queue drained before the window goes. The layer stops after that, and the folder is
    // left last.
    mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0);
    PlaySound(nullptr, nullptr, 0);
    pt::RunUntilIdle();
    DestroyWindow(hwnd_);
    pt::Stop();
    folder_.Leave();
  }

  MCIDEVICEID Open(const char* file, const char* alias = nullptr) {
    MCI_OPEN_PARMS p{};
    p.lpstrElementName = file;
    p.lpstrAlias = alias;
    // EXPECT, because ASSERT cannot be used in a function that returns a value. The parameters
    // start zeroed, so an id the command did not fill in reads as 0.
    EXPECT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT | (alias ? MCI_OPEN_ALIAS : 0), reinterpret_cast<DWORD_PTR>(&p)), 0u);
    return p.wDeviceID;
  }
  MCIERROR Play(MCIDEVICEID id, DWORD flags, DWORD from = 0, DWORD to = 0) {
    // The window is passed in each call but matters only with MCI_NOTIFY; likewise from and to
    // count only when MCI_FROM or MCI_TO is among the flags.
    MCI_PLAY_PARMS p{reinterpret_cast<DWORD_PTR>(hwnd_), from, to};
    return mciSendCommand(id, MCI_PLAY, flags, reinterpret_cast<DWORD_PTR>(&p));
  }
  DWORD_PTR Status(MCIDEVICEID id, DWORD item) {
    MCI_STATUS_PARMS p{};
    p.dwItem = item;
    EXPECT_EQ(mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&p)), 0u);
    return p.dwReturn;
  }
  // Keeps just the MCI codes, in order of arrival, so a test can compare the whole sequence and
  // catch an extra or missing one.
  std::vector<WPARAM> Notifications() {
    std::vector<WPARAM> codes;
    for (const Heard& h : g_heard)
      if (h.msg == MM_MCINOTIFY) codes.push_back(h.wp);
    return codes;
  }

  ScratchFolder folder_;
  HWND hwnd_ = nullptr;
};

TEST(Wav, PcmFormatsDecodeToSixteenBits) {
  struct {
    int rate, channels, bits;
  } cases[] = {{8000, 1, 8}, {11025, 2, 8}, {22050, 1, 16}, {44100, 2, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << "/" << c.channels << "/" << c.bits);
    std::vector<uint8_t> b = MakeWav(c.rate, c.channels, c.bits, 100);
    plat::mm::Pcm pcm;
    ASSERT_EQ(plat::mm::ParseWav(b.data(), b.size(), pcm), plat::mm::WavError::None);
    EXPECT_EQ(pcm.rate, c.rate);
    EXPECT_EQ(pcm.channels, c.channels);
    EXPECT_EQ(pcm.frames(), size_t(c.rate / 10));
    // Gives -9815 for mono and -8815 for stereo. Checking the last channel proves that interleaved
    // samples are taken apart in the right order.
    int want = (5 * 37 + 1000 * (c.channels - 1)) % 20000 - 10000;  // frame 5, last channel
    int got = pcm.samples[size_t(5 * c.channels + c.channels - 1)];
    // The 8-bit files lost the low byte of each sample, an error of up to 255; 16-bit samples must
    // be exact.
    EXPECT_NEAR(got, want, c.bits == 8 ? 256 : 0);
  }
}

// Float samples are clamped to full scale; one that is not a number is silence.
TEST(Wav, FloatSamplesOutsideTheScaleAreClamped) {
  const float samples[] = {0.5f, -2.0f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN()};
  // Full scale is 32767 on both sides: 0.5 gives 16383.5, cut to 16383, and -2.0 is held at
  // -32767, not -32768.
  const int16_t want[] = {16383, -32767, 32767, -32767, 0, 0};
  std::vector<uint8_t> b = MakeWav(8000, 1, 16, 0);  // the header of an empty file, made float below
  b[20] = 3;                                          // IEEE float
  b[32] = 4;                                          // block align
  b[34] = 32;                                         // bits
  // Adding to the low byte alone is enough: the empty file's 36 plus 24 bytes of samples makes 60,
  // with no carry.
  b[4] = uint8_t(b[4] + sizeof samples);
  b[40] = uint8_t(sizeof samples);
  b.insert(b.end(), reinterpret_cast<const uint8_t*>(samples), reinterpret_cast<const uint8_t*>(samples) + sizeof samples);
  plat::mm::Pcm pcm;
  ASSERT_EQ(plat::mm::ParseWav(b.data(), b.size(), pcm), plat::mm::WavError::None);
  EXPECT_EQ(pcm.samples, std::vector<int16_t>(std::begin(want), std::end(want)));
}

TEST(Wav, BadFilesAreRefused) {
  std::vector<uint8_t> good = MakeWav(22050, 1, 16, 10);
  // Returns a copy of the good file with one 16-bit field replaced, so each row below has a single
  // fault.
  auto with = [&](size_t at, uint16_t v) {
    std::vector<uint8_t> b = good;
    b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8);
    return b;
  };
  struct {
    const char* what;
    std::vector<uint8_t> bytes;
    plat::mm::WavError want;
  } cases[] = {
      {"empty", {}, plat::mm::WavError::Format},
      {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 30), plat::mm::WavError::Format},
      {"no channels", with(22, 0), plat::mm::WavError::Format},
      {"unknown coding", with(20, 0x55), plat::mm::WavError::Unsupported},
      {"12-bit samples", with(34, 12), plat::mm::WavError::Unsupported},
  };
  for (const auto& c : cases) {
    plat::mm::Pcm pcm;
    EXPECT_EQ(plat::mm::ParseWav(c.bytes.data(), c.bytes.size(), pcm), c.want) << c.what;
  }
  // Cut inside the samples: what is there plays.
  std::vector<uint8_t> cut(good.begin(), good.end() - 100);
  // The header still promises 440 bytes of samples (220 frames), but 100 bytes, or 50 frames, are
  // gone. The decoder must go by what is there and give 170.
  plat::mm::Pcm pcm;
  ASSERT_EQ(plat::mm::ParseWav(cut.data(), cut.size(), pcm), plat::mm::WavError::None);
  EXPECT_EQ(pcm.frames(), size_t(220 - 50));
}

TEST(Wav, AdpcmDecodesAsFfmpegDoes) {
  if (std::system("command -v ffmpeg > /dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg command";
  // Files of this process's own: test runs of other checkouts may be writing theirs at once.
  const std::string stem = "/tmp/orbel_adpcm_" + std::to_string(getpid());
  // For each codec ffmpeg encodes a tone and then decodes its own file to raw samples, which serve
  // as the reference.
  for (const char* codec : {"adpcm_ima_wav", "adpcm_ms"}) {
    SCOPED_TRACE(codec);
    std::string cmd = std::string("ffmpeg -v error -y -f lavfi -i sine=frequency=440:duration=0.3:sample_rate=22050 -c:a ") +
                      codec + " " + stem + ".wav && ffmpeg -v error -y -i " + stem + ".wav -f s16le " + stem + ".raw";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    plat::mm::Pcm pcm;
    ASSERT_EQ(plat::mm::LoadWav((stem + ".wav").c_str(), pcm), plat::mm::WavError::None);
    std::ifstream in(stem + ".raw", std::ios::binary);
    std::vector<char> raw{std::istreambuf_iterator<char>(in), {}};
    // Must stop the test on a mismatch, because the comparison below reads raw.size() bytes from
    // both buffers.
    ASSERT_EQ(pcm.samples.size() * 2, raw.size());
    EXPECT_EQ(memcmp(pcm.samples.data(), raw.data(), raw.size()), 0);
    EXPECT_EQ(pcm.rate, 22050);
  }
  std::remove((stem + ".wav").c_str());
  std::remove((stem + ".raw").c_str());
}

TEST(Mixer, ResamplesByLinearInterpolation) {
  int16_t mono[] = {0, 1000, 2000, -2000};
  // At half the mixing rate each source frame makes two output frames, so 4 mono frames become 8
  // stereo ones, 16 values in all.
  plat::mm::StereoBuffer out = plat::mm::Resample(mono, 4, 1, plat::mm::kMixRate / 2);
  ASSERT_EQ(out.size(), 16u);
  // Odd places lie midway between neighbours: 2000 and -2000 give 0. After the last source frame
  // there is no neighbour, so its value is held.
  const int16_t want[] = {0, 500, 1000, 1500, 2000, 0, -2000, -2000};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(out[size_t(2 * i)], want[i]) << i;
    EXPECT_EQ(out[size_t(2 * i + 1)], want[i]) << i;
  }
}

// A full-scale square wave at a quarter of the mixing rate: each step between neighbours spans
// the whole 16-bit range, and the interpolated samples three quarters along it need 64 bits.
TEST(Mixer, ResamplesAFullScaleSquareWaveWithoutOverflow) {
  int16_t square[] = {-32768, 32767, -32768, 32767};
  plat::mm::StereoBuffer out = plat::mm::Resample(square, 4, 1, 11025);
  ASSERT_EQ(out.size(), 32u);
  // Shows the rounding is downward: a quarter of the step up from -32768 is -16384.25, given as
  // -16385, and half of it is -0.5, given as -1. The last source frame is held for its four output
  // frames.
  const int16_t want[] = {-32768, -16385, -1, 16383, 32767, 16383, -1, -16385,
                          -32768, -16385, -1, 16383, 32767, 32767, 32767, 32767};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(out[size_t(2 * i)], want[i]) << i;
    EXPECT_EQ(out[size_t(2 * i + 1)], want[i]) << i;
  }
}

TEST_F(Sound, PlayWithNotifyEndsWhenTheSoundWouldEnd) {
  // The file on disk is "half.wav", so opening it must ignore case and accept the leading ".\".
  MCIDEVICEID id = Open(".\\HALF.WAV");
  ASSERT_NE(id, 0u);
  EXPECT_EQ(Status(id, MCI_STATUS_LENGTH), 500u);
  EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD_PTR(MCI_MODE_STOP));
  uint64_t t0 = pt::Now();
  ASSERT_EQ(Play(id, MCI_NOTIFY), 0u);
  EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD_PTR(MCI_MODE_PLAY));
  pt::AdvanceClock(200);
  EXPECT_NEAR(double(Status(id, MCI_STATUS_POSITION)), 200.0, 1.0);
  // Takes the clock to 600 ms, past the end at 500. The message must carry the time of the end
  // itself, not that of the end of the advance.
  pt::AdvanceClock(400);
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard[0].wp, WPARAM(MCI_NOTIFY_SUCCESSFUL));
  EXPECT_EQ(g_heard[0].lp, LPARAM(id));
  EXPECT_EQ(g_heard[0].at - t0, 500u);
  EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD_PTR(MCI_MODE_STOP));
  // A sound that has played out stays at its end; it does not go back to 0.
  EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 500u);
}

TEST_F(Sound, NotificationsAreAbortedSupersededOrKeptAsThePlatformDoes) {
  MCIDEVICEID id = Open("half.wav");
  struct Step {
    const char* what;
    std::vector<WPARAM> want;  // after the step and the clock past the end
  };
  // STOP aborts.
  ASSERT_EQ(Play(id, MCI_NOTIFY | MCI_FROM, 0), 0u);
  pt::AdvanceClock(100);
  mciSendCommand(id, MCI_STOP, 0, 0);
  // Runs past the point where the sound would have ended, so a success wrongly posted after the
  // abort would be caught.
  pt::AdvanceClock(1000);
  EXPECT_EQ(Notifications(), (std::vector<WPARAM>{MCI_NOTIFY_ABORTED})) << "stop";

  // A second PLAY with NOTIFY to the same end supersedes the first; the second succeeds.
  g_heard.clear();
  ASSERT_EQ(Play(id, MCI_NOTIFY | MCI_FROM, 0), 0u);
  pt::AdvanceClock(100);
  // Without MCI_FROM this goes on from 100 ms to the same end at 500, so exactly one success
  // follows the superseded code.
  ASSERT_EQ(Play(id, MCI_NOTIFY), 0u);
  pt::AdvanceClock(1000);
  EXPECT_EQ(Notifications(), (std::vector<WPARAM>{MCI_NOTIFY_SUPERSEDED, MCI_NOTIFY_SUCCESSFUL})) << "same end";

  // A PLAY that moves the end aborts.
  g_heard.clear();
  ASSERT_EQ(Play(id, MCI_NOTIFY | MCI_FROM, 0), 0u);
  // Ends at 300 instead of 500 and asks for no notification itself, so the abort of the first play
  // is the only code expected.
  ASSERT_EQ(Play(id, MCI_TO, 0, 300), 0u);
  pt::AdvanceClock(1000);
  EXPECT_EQ(Notifications(), (std::vector<WPARAM>{MCI_NOTIFY_ABORTED})) << "new end";

  // PAUSE posts nothing and the end moves by the pause; RESUME goes on.
  g_heard.clear();
  uint64_t t0 = pt::Now();
  ASSERT_EQ(Play(id, MCI_NOTIFY | MCI_FROM, 0), 0u);
  pt::AdvanceClock(100);
  MCI_GENERIC_PARMS g{reinterpret_cast<DWORD_PTR>(hwnd_)};
  ASSERT_EQ(mciSendCommand(id, MCI_PAUSE, 0, reinterpret_cast<DWORD_PTR>(&g)), 0u);
  EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD_PTR(MCI_MODE_PAUSE));
  pt::AdvanceClock(1000);
  EXPECT_TRUE(Notifications().empty());
  ASSERT_EQ(mciSendCommand(id, MCI_RESUME, 0, reinterpret_cast<DWORD_PTR>(&g)), 0u);
  pt::AdvanceClock(1000);
  ASSERT_EQ(Notifications(), (std::vector<WPARAM>{MCI_NOTIFY_SUCCESSFUL}));
  // 100 ms played, 1000 ms paused and the remaining 400 ms played make 1500.
  EXPECT_EQ(g_heard.back().at - t0, 1500u);

  // SEEK and CLOSE abort.
  for (UINT cmd : {UINT(MCI_SEEK), UINT(MCI_CLOSE)}) {
    g_heard.clear();
    ASSERT_EQ(Play(id, MCI_NOTIFY | MCI_FROM, 0), 0u);
    MCI_SEEK_PARMS s{0, 0};
    ASSERT_EQ(mciSendCommand(id, cmd, cmd == MCI_SEEK ? MCI_SEEK_TO_START : 0, reinterpret_cast<DWORD_PTR>(&s)), 0u);
    pt::AdvanceClock(1000);
    EXPECT_EQ(Notifications(), (std::vector<WPARAM>{MCI_NOTIFY_ABORTED})) << cmd;
  }
  // A closed device's id must be refused, not taken for some other device.
  EXPECT_EQ(mciSendCommand(id, MCI_PLAY, 0, 0), MCIERR_INVALID_DEVICE_ID);
}

// Music may loop without end, so a program whose only due things are sound ends waits for its
// user: the test's idle hook is asked before the clock moves on, and when it gives the program
// nothing the clock goes to the end as before.
TEST_F(Sound, AProgramWaitingOnlyForASoundAsksTheIdleHookFirst) {
  MCIDEVICEID id = Open(".\\HALF.WAV");
  const uint64_t t0 = pt::Now();
  ASSERT_EQ(Play(id, MCI_NOTIFY), 0u);
  std::vector<uint64_t> asked;
  pt::SetIdleHook([&] {
    asked.push_back(pt::Now() - t0);
    // The first call, at 0 ms, gives the program nothing, so the clock runs on to the sound's end.
    // The second, at 500 ms, posts the quit that ends the message loop.
    if (asked.size() == 1) return false;
    PostQuitMessage(0);
    return true;
  });
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
  // The hook refers to this test's local variables, so it has to be removed before they go out of
  // scope.
  pt::SetIdleHook(nullptr);
  EXPECT_EQ(asked, (std::vector<uint64_t>{0, 500}));
  EXPECT_EQ(Notifications(), (std::vector<WPARAM>{MCI_NOTIFY_SUCCESSFUL}));
}

TEST_F(Sound, PlayWithWaitReturnsAtTheEndOnTheClock) {
  MCIDEVICEID id = Open("half.wav", "transition");
  uint64_t t0 = pt::Now();
  ASSERT_EQ(Play(id, MCI_WAIT | MCI_NOTIFY), 0u);
  // MCI_WAIT moves the clock itself, with no AdvanceClock here. The small margin above 500 allows
  // for time that passes while it waits.
  EXPECT_GE(pt::Now() - t0, 500u);
  EXPECT_LT(pt::Now() - t0, 520u);
  // The notification is still posted after a waiting play, and it reaches the listener only when
  // messages are handled.
  pt::RunUntilIdle();
  EXPECT_EQ(Notifications(), (std::vector<WPARAM>{MCI_NOTIFY_SUCCESSFUL}));
  // The alias was given in lower case, so device names are matched without regard to case.
  EXPECT_EQ(mciGetDeviceID("TRANSITION"), id);
}

TEST_F(Sound, OpenFailuresNameTheirCause) {
  // Only the 12-byte RIFF header, with neither a format nor a data chunk, so the file is found but
  // cannot be read as a sound.
  Spit("broken.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
  struct {
    const char* file;
    const char* type;
    MCIERROR want;
  } cases[] = {
      {"nothere.wav", nullptr, MCIERR_FILE_NOT_FOUND},
      {"broken.wav", nullptr, MCIERR_INVALID_FILE},
      {"half.xyz", nullptr, MCIERR_EXTENSION_NOT_FOUND},
      {"half.wav", "cdaudio", MCIERR_INVALID_DEVICE_NAME},
  };
  // "half.xyz" does not exist either, yet the answer is about its extension. The last row shows
  // that an existing sound does not make up for a wrong device type.
  for (const auto& c : cases) {
    MCI_OPEN_PARMS p{};
    p.lpstrElementName = c.file;
    p.lpstrDeviceType = c.type;
    EXPECT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT | (c.type ? MCI_OPEN_TYPE : 0), reinterpret_cast<DWORD_PTR>(&p)), c.want)
        << c.file;
  }
  char text[200];
  EXPECT_TRUE(mciGetErrorString(MCIERR_INVALID_DEVICE_NAME, text, sizeof text));
  EXPECT_GT(strlen(text), 10u);
  // An unknown code must return false, so a caller can tell it from a real message.
  EXPECT_FALSE(mciGetErrorString(99999, text, sizeof text));
}

TEST_F(Sound, TimeFormatsAndOutOfRangePositions) {
  MCIDEVICEID id = Open("half.wav");
  MCI_SET_PARMS set{0, MCI_FORMAT_SAMPLES, 0};
  ASSERT_EQ(mciSendCommand(id, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set)), 0u);
  // The same 500 ms counted in samples, 22050 per second for half a second; in bytes it is twice
  // that, at two bytes a sample.
  EXPECT_EQ(Status(id, MCI_STATUS_LENGTH), 11025u);
  set.dwTimeFormat = MCI_FORMAT_BYTES;
  ASSERT_EQ(mciSendCommand(id, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set)), 0u);
  EXPECT_EQ(Status(id, MCI_STATUS_LENGTH), 22050u);
  set.dwTimeFormat = MCI_FORMAT_FRAMES;
  EXPECT_EQ(mciSendCommand(id, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set)), MCIERR_BAD_TIME_FORMAT);
  // The refused format leaves bytes in force, and 30000 lies beyond the sound's 22050 bytes.
  EXPECT_EQ(Play(id, MCI_FROM, 30000), MCIERR_OUTOFRANGE);
}

// Audio, and a movie's video, go ON or OFF by exactly one of the two bits: both, or neither, is
// refused by the wave and the movie device alike; a sound device has no video to switch.
TEST_F(Sound, SetOnOrOffTakesExactlyOneOfTheTwoBits) {
  plat::vfw::AviWriter avi;
  plat::vfw::AviVideoOptions video;
  video.width = 4;
  video.height = 4;
  video.palette = {0x000000, 0xFFFFFF};
  ASSERT_TRUE(avi.Create("small.avi", video));
  // Sixteen bytes are one 4 by 4 picture at one palette index per pixel, each pixel using entry 1.
  const std::vector<uint8_t> frame(16, 1);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(avi.AddFrame(frame.data(), 4));
  // The movie is finished here, before the device opens it by name below.
  ASSERT_TRUE(avi.Close());

  const struct {
    DWORD flags;
    MCIERROR wave, movie;
  } cases[] = {
      {MCI_SET_AUDIO | MCI_SET_ON, 0, 0},
      {MCI_SET_AUDIO | MCI_SET_OFF, 0, 0},
      {MCI_SET_AUDIO | MCI_SET_ON | MCI_SET_OFF, MCIERR_MISSING_PARAMETER, MCIERR_MISSING_PARAMETER},
      {MCI_SET_AUDIO, MCIERR_MISSING_PARAMETER, MCIERR_MISSING_PARAMETER},
      {MCI_SET_VIDEO | MCI_SET_OFF, MCIERR_UNSUPPORTED_FUNCTION, 0},
      {MCI_SET_VIDEO | MCI_SET_ON | MCI_SET_OFF, MCIERR_UNSUPPORTED_FUNCTION, MCIERR_MISSING_PARAMETER},
  };
  const MCIDEVICEID wave = Open("half.wav"), movie = Open("small.avi");
  // Both ids must be valid before the loop, or each row would fail for a reason that has nothing
  // to do with its flags.
  ASSERT_TRUE(wave && movie);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
    MCI_SET_PARMS set{};
    EXPECT_EQ(mciSendCommand(wave, MCI_SET, c.flags, reinterpret_cast<DWORD_PTR>(&set)), c.wave);
    EXPECT_EQ(mciSendCommand(movie, MCI_SET, c.flags, reinterpret_cast<DWORD_PTR>(&set)), c.movie);
  }
}

TEST_F(Sound, CommandStrings) {
  char ret[64];
  ASSERT_EQ(mciSendString("open \"half.wav\" type waveaudio alias tune", ret, sizeof ret, nullptr), 0u);
  ASSERT_EQ(mciSendString("status tune length", ret, sizeof ret, nullptr), 0u);
  EXPECT_STREQ(ret, "500");
  ASSERT_EQ(mciSendString("play tune from 100 notify", ret, sizeof ret, hwnd_), 0u);
  ASSERT_EQ(mciSendString("status tune mode", ret, sizeof ret, nullptr), 0u);
  EXPECT_STREQ(ret, "playing");
  // Started from 100, the sound has exactly 400 ms left, so this advance just reaches its end.
  pt::AdvanceClock(400);
  EXPECT_EQ(Notifications(), (std::vector<WPARAM>{MCI_NOTIFY_SUCCESSFUL}));
  ASSERT_EQ(mciSendString("status tune mode", ret, sizeof ret, nullptr), 0u);
  EXPECT_STREQ(ret, "stopped");
  // "500" needs four characters with its terminator, so a buffer of 2 is an overflow error and not
  // a shortened answer.
  EXPECT_EQ(mciSendString("status tune length", ret, 2, nullptr), MCIERR_PARAM_OVERFLOW);
  EXPECT_EQ(mciSendString("fly tune", ret, sizeof ret, nullptr), MCIERR_UNRECOGNIZED_COMMAND);
  EXPECT_EQ(mciSendString("play nobody", ret, sizeof ret, nullptr), MCIERR_INVALID_DEVICE_NAME);
  EXPECT_EQ(mciSendString("open \"half.wav alias x", ret, sizeof ret, nullptr), MCIERR_NO_CLOSING_QUOTE);
  EXPECT_EQ(mciSendString("close tune", ret, sizeof ret, nullptr), 0u);
}

TEST_F(Sound, EachCommandStringReachesItsCommand) {
  char ret[64];
  ASSERT_EQ(mciSendString("open half.wav type waveaudio alias tune", ret, sizeof ret, nullptr), 0u);
  // Each string, what it answers, and the position it leaves ("" where it is not asked).
  const struct {
    const char* command;
    MCIERROR rc;
    const char* position;
  } cases[] = {
      {"seek tune to end", 0, "500"},
      {"SEEK tune to start wait", 0, "0"},
      {"seek tune to 200", 0, "200"},
      {"seek tune 250", MCIERR_MISSING_PARAMETER, "200"},
      {"seek tune to half", MCIERR_BAD_INTEGER, ""},
      {"seek tune to 1 2", MCIERR_EXTRA_CHARACTERS, ""},
      {"set tune time format milliseconds", 0, "200"},
      {"set tune time format fortnights", MCIERR_BAD_TIME_FORMAT, ""},
      {"set tune time", MCIERR_UNRECOGNIZED_KEYWORD, ""},
      {"set tune audio all off", 0, ""},
      {"set tune audio on", 0, ""},
      {"set tune audio", MCIERR_MISSING_PARAMETER, ""},
      {"set tune colour", MCIERR_UNRECOGNIZED_KEYWORD, ""},
      {"play tune from 400 to 300", MCIERR_OUTOFRANGE, ""},
      {"play tune from x", MCIERR_BAD_INTEGER, ""},
      {"play tune sideways", MCIERR_UNRECOGNIZED_KEYWORD, ""},
      {"stop tune now", MCIERR_UNRECOGNIZED_KEYWORD, ""},
      {"stop tune", 0, "200"},
      {"where tune", MCIERR_MISSING_PARAMETER, ""},
      {"put tune window at 1 2 3", MCIERR_BAD_INTEGER, ""},
      {"window tune state", MCIERR_MISSING_PARAMETER, ""},
      {"window tune text", MCIERR_MISSING_STRING_ARGUMENT, ""},
      {"window tune colour", MCIERR_UNRECOGNIZED_KEYWORD, ""},
      {"status tune", MCIERR_MISSING_PARAMETER, ""},
      {"status tune time format", 0, ""},
  };
  // The rows run in order on one device, so a position can depend on the rows before it: "seek
  // tune 250" fails and must leave the 200 set by the row above. Keep that order when adding rows.
  // The where, put and window rows expect an error about the wording, although tune is only a
  // sound.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(mciSendString(c.command, ret, sizeof ret, nullptr), c.rc);
    // An empty position skips the check, for rows where it is of no interest.
    if (*c.position == 0) continue;
    ASSERT_EQ(mciSendString("status tune position", ret, sizeof ret, nullptr), 0u);
    EXPECT_STREQ(ret, c.position);
  }
  // The refused "fortnights" must not have changed the format set before it.
  ASSERT_EQ(mciSendString("status tune time format", ret, sizeof ret, nullptr), 0u);
  EXPECT_STREQ(ret, "milliseconds");
  EXPECT_EQ(mciSendString("close tune", ret, sizeof ret, nullptr), 0u);
}

TEST_F(Sound, WaveOutBuffersComeBackInOrderWhenPlayed) {
  // 10000 mono samples a second make 10 samples a millisecond, so the times and positions below
  // are easy to work out.
  WAVEFORMATEX wf{WAVE_FORMAT_PCM, 1, 10000, 20000, 2, 16, 0};
  HWAVEOUT out = nullptr;
  ASSERT_EQ(waveOutOpen(&out, WAVE_MAPPER, &wf, reinterpret_cast<DWORD_PTR>(hwnd_), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
  std::vector<int16_t> pcm(3000, 1000);  // 3 × 100 ms
  WAVEHDR h[3] = {};
  uint64_t t0 = pt::Now();
  for (int i = 0; i < 3; ++i) {
    h[i].lpData = reinterpret_cast<LPSTR>(pcm.data() + 1000 * i);
    h[i].dwBufferLength = 2000;
    // A buffer must be prepared before it is written; the same write succeeds once the header has
    // been prepared.
    EXPECT_EQ(waveOutWrite(out, &h[i], sizeof h[i]), WAVERR_UNPREPARED);
    ASSERT_EQ(waveOutPrepareHeader(out, &h[i], sizeof h[i]), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(out, &h[i], sizeof h[i]), MMSYSERR_NOERROR);
  }
  // Refused while the buffer is still queued, since the device may still read from it.
  EXPECT_EQ(waveOutUnprepareHeader(out, &h[0], sizeof h[0]), WAVERR_STILLPLAYING);
  pt::AdvanceClock(150);
  MMTIME t{TIME_SAMPLES, {}};
  ASSERT_EQ(waveOutGetPosition(out, &t, sizeof t), MMSYSERR_NOERROR);
  // 150 ms at 10 samples a millisecond, counted across buffers: all of the first and half of the
  // second.
  EXPECT_EQ(t.u.sample, 1500u);
  // Paused for 200 ms: the rest ends that much later.
  waveOutPause(out);
  pt::AdvanceClock(200);
  waveOutRestart(out);
  pt::AdvanceClock(1000);
  std::vector<uint64_t> done;
  ASSERT_GE(g_heard.size(), 4u);
  EXPECT_EQ(g_heard[0].msg, UINT(MM_WOM_OPEN));
  for (const Heard& e : g_heard)
    if (e.msg == MM_WOM_DONE) {
      EXPECT_EQ(reinterpret_cast<HWAVEOUT>(e.wp), out);
      // The number already handed back is the index of the next one expected, so this checks the
      // order as well as the pointer.
      EXPECT_EQ(reinterpret_cast<LPWAVEHDR>(e.lp), &h[done.size()]);
      done.push_back(e.at - t0);
    }
  // The first ends at 100. The second was due at 200, but the pause from 150 to 350 moves it to
  // 400, and the third follows 100 ms later.
  EXPECT_EQ(done, (std::vector<uint64_t>{100, 400, 500}));
  for (auto& hdr : h) EXPECT_TRUE(hdr.dwFlags & WHDR_DONE);
  t.wType = TIME_BYTES;
  waveOutGetPosition(out, &t, sizeof t);
  EXPECT_EQ(t.u.cb, 6000u);

  // Reset hands back what is queued at once.
  g_heard.clear();
  // The headers are still prepared from before, so they can be written again as they are.
  for (auto& hdr : h) ASSERT_EQ(waveOutWrite(out, &hdr, sizeof hdr), MMSYSERR_NOERROR);
  // Closing is refused while buffers are queued. The reset returns them, after which they can be
  // unprepared and the device closed.
  EXPECT_EQ(waveOutClose(out), WAVERR_STILLPLAYING);
  ASSERT_EQ(waveOutReset(out), MMSYSERR_NOERROR);
  pt::RunUntilIdle();
  EXPECT_EQ(g_heard.size(), 3u);
  for (auto& hdr : h) ASSERT_EQ(waveOutUnprepareHeader(out, &hdr, sizeof hdr), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
  pt::RunUntilIdle();
  EXPECT_EQ(g_heard.back().msg, UINT(MM_WOM_CLOSE));
  EXPECT_EQ(waveOutClose(out), MMSYSERR_INVALHANDLE);
  WAVEFORMATEX adpcm{WAVE_FORMAT_IMA_ADPCM, 1, 22050, 11100, 256, 4, 0};
  EXPECT_EQ(waveOutOpen(&out, WAVE_MAPPER, &adpcm, 0, 0, CALLBACK_NULL), WAVERR_BADFORMAT);
}

TEST_F(Sound, TheVolumeIsAGainOnWhatThePlayerMixes) {
  DWORD saved = 0;
  // The volume outlives the test's own device, so it is saved here and put back at the end.
  ASSERT_EQ(waveOutGetVolume(nullptr, &saved), MMSYSERR_NOERROR);
  // The low word is the left side and the high word the right, each from 0 to 0xFFFF.
  ASSERT_EQ(waveOutSetVolume(nullptr, 0x80008000u), MMSYSERR_NOERROR);  // half, both sides
  DWORD v = 0;
  waveOutGetVolume(nullptr, &v);
  EXPECT_EQ(v, 0x80008000u);
  // The address of a local variable stands for a handle that no open returned; it must be refused
  // and not taken for the default device.
  EXPECT_EQ(waveOutSetVolume(reinterpret_cast<HWAVEOUT>(&v), 0), MMSYSERR_INVALHANDLE);

  WAVEFORMATEX wf{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
  HWAVEOUT out = nullptr;
  ASSERT_EQ(waveOutOpen(&out, WAVE_MAPPER, &wf, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  std::vector<int16_t> pcm(44100 / 10 * 2);
  // The two sides differ in size and sign, so a swap or a mix of the channels could not pass.
  for (size_t i = 0; i < pcm.size(); i += 2) pcm[i] = 10000, pcm[i + 1] = -8000;
  WAVEHDR h{};
  h.lpData = reinterpret_cast<LPSTR>(pcm.data());
  h.dwBufferLength = DWORD(pcm.size() * 2);
  waveOutPrepareHeader(out, &h, sizeof h);
  // Captures at the sound's own rate. The take that follows throws away what was captured before
  // the write, so the samples read later belong to this sound.
  plat::backend::headless::SetAudioCapture(44100);
  plat::backend::headless::TakeCapturedAudio();
  ASSERT_EQ(waveOutWrite(out, &h, sizeof h), MMSYSERR_NOERROR);
  pt::AdvanceClock(50);
  std::vector<int16_t> heard = plat::backend::headless::TakeCapturedAudio();
  ASSERT_GE(heard.size(), 200u);
  // Index 100 is the left sample of frame 50 and 101 its right one. Half of 10000 and -8000 is
  // expected, within 2 for rounding and for 0x8000 being not quite half of 0xFFFF.
  EXPECT_NEAR(heard[100], 5000, 2);
  EXPECT_NEAR(heard[101], -4000, 2);
  // Brings the total to 150 ms, past the end of the 100 ms buffer, so it is no longer playing when
  // it is unprepared.
  pt::AdvanceClock(100);
  waveOutUnprepareHeader(out, &h, sizeof h);
  waveOutClose(out);
  waveOutSetVolume(nullptr, saved);
}

TEST_F(Sound, SimplePlayerSyncAsyncAndStop) {
  uint64_t t0 = pt::Now();
  EXPECT_TRUE(sndPlaySound("half.wav", SND_SYNC));
  // The synchronous call returns only after the clock has moved through the 500 ms sound, while
  // the asynchronous one below returns almost at once.
  EXPECT_GE(pt::Now() - t0, 500u);
  EXPECT_FALSE(sndPlaySound("nothere.wav", SND_ASYNC | SND_NODEFAULT));
  t0 = pt::Now();
  EXPECT_TRUE(PlaySound("half.wav", nullptr, SND_ASYNC | SND_FILENAME));
  EXPECT_LT(pt::Now() - t0, 5u);
  // With SND_NOSTOP a sound already playing wins and the new one is refused. The null name below
  // stops it, and the same call then succeeds.
  EXPECT_FALSE(PlaySound("half.wav", nullptr, SND_ASYNC | SND_NOSTOP));  // still playing
  EXPECT_TRUE(sndPlaySound(nullptr, 0));
  EXPECT_TRUE(PlaySound("half.wav", nullptr, SND_ASYNC | SND_NOSTOP));  // stopped: may play
}

}  // namespace
