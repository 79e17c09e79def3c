// Small movies for the media tests: 8-bit frames whose pixels carry the frame number, with an
// optional 16-bit mono sound track of a known ramp, and a window object that takes the wave-out
// notifications through the framework's router.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "app/window.h"

namespace media_fixtures {

struct MovieSpec {
  int width = 32, height = 24;
  int frames = 10;
  uint32_t rate = 15;        // frames per second
  int soundRate = 0;         // samples per second of the sound track; 0: no sound track
  int soundSamples = 0;      // length of the sound track
};

// The value of sound sample i of a fixture's track (never 0, so silence is told apart).
int16_t SoundSample(int i);
// Pixels of frame f are f + 1 (palette index), so a screen read tells the frame shown.
bool WriteMovie(const std::string& hostPath, const MovieSpec& spec);
// For movies of more frames than one pixel value tells apart: the top half of frame f is
// f % 250 + 1, the bottom half f / 250 + 1 (a grey palette, so the screen's blue byte is the
// value). CountingFrameNumber turns the two screen pixels back into f (-1 for a pixel of 0).
bool WriteCountingMovie(const std::string& hostPath, int width, int height, int frames, uint32_t rate);
int CountingFrameNumber(uint32_t topPixel, uint32_t bottomPixel);

// A mono 16-bit PCM wave file of `samples` samples at `rate`, sample i being sample(i). Inline, so
// that the benchmarks' road content writes its sounds with it too.
inline bool WriteWave(const std::string& hostPath, int rate, int samples, const std::function<int16_t(int)>& sample) {
  FILE* f = std::fopen(hostPath.c_str(), "wb");
  if (!f) return false;
  auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  const uint32_t data = static_cast<uint32_t>(samples) * 2;
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + data);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(data);
  for (int i = 0; i < samples; ++i) {
    const int16_t v = sample(i);
    std::fwrite(&v, 2, 1, f);
  }
  return std::fclose(f) == 0;
}
// The same with the samples of SoundSample.
inline bool WriteWave(const std::string& hostPath, int rate, int samples) {
  return WriteWave(hostPath, rate, samples, SoundSample);
}

// A temporary folder made current for the test and removed after it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string File(const std::string& name) const { return dir_ + "/" + name; }

 private:
  std::string old_, dir_;
};

// A plain top-level window object, made visible at the given place.
class PlainWindow : public WindowObject {
 public:
  bool Make(int x, int y, int width, int height);
};

}  // namespace media_fixtures
