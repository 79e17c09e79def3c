#include "support/media_fixtures.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/program.h"
#include "app/registry.h"
#include "platform/aviwriter.h"
#include "platform/win.h"

namespace fs = std::filesystem;

namespace media_fixtures {

int16_t SoundSample(int i) { return static_cast<int16_t>(1000 + (i % 2000)); }

bool WriteMovie(const std::string& hostPath, const MovieSpec& spec) {
  plat::vfw::AviVideoOptions video;
  video.width = spec.width;
  video.height = spec.height;
  video.bits = 8;
  video.rate = spec.rate;
  for (int i = 0; i < 256; ++i) video.palette.push_back(static_cast<uint32_t>(i * 0x010101));
  plat::vfw::AviAudioOptions audio;
  audio.channels = 1;
  audio.bits = 16;
  audio.rate = spec.soundRate;
  plat::vfw::AviWriter writer;
  if (!writer.Create(hostPath, video, spec.soundRate ? &audio : nullptr)) return false;
  std::vector<uint8_t> frame(static_cast<size_t>(spec.width) * spec.height);
  std::vector<int16_t> pcm;
  const int perFrame = spec.frames ? (spec.soundSamples + spec.frames - 1) / spec.frames : 0;
  int written = 0;
  for (int f = 0; f < spec.frames; ++f) {
    std::fill(frame.begin(), frame.end(), static_cast<uint8_t>(f + 1));
    if (!writer.AddFrame(frame.data(), spec.width)) return false;
    if (spec.soundRate && written < spec.soundSamples) {
      pcm.clear();
      for (int i = 0; i < perFrame && written < spec.soundSamples; ++i) pcm.push_back(SoundSample(written++));
      if (!writer.AddAudio(pcm.data(), pcm.size() * sizeof(int16_t))) return false;
    }
  }
  return writer.Close();
}

bool WriteCountingMovie(const std::string& hostPath, int width, int height, int frames, uint32_t rate) {
  plat::vfw::AviVideoOptions video;
  video.width = width;
  video.height = height;
  video.bits = 8;
  video.rate = rate;
  for (int i = 0; i < 256; ++i) video.palette.push_back(static_cast<uint32_t>(i * 0x010101));
  plat::vfw::AviWriter writer;
  if (!writer.Create(hostPath, video)) return false;
  std::vector<uint8_t> frame(static_cast<size_t>(width) * height);
  const size_t half = static_cast<size_t>(width) * (height / 2);
  for (int f = 0; f < frames; ++f) {
    std::fill(frame.begin(), frame.begin() + half, static_cast<uint8_t>(f % 250 + 1));
    std::fill(frame.begin() + half, frame.end(), static_cast<uint8_t>(f / 250 + 1));
    if (!writer.AddFrame(frame.data(), width)) return false;
  }
  return writer.Close();
}

int CountingFrameNumber(uint32_t topPixel, uint32_t bottomPixel) {
  const int low = static_cast<int>(topPixel & 0xFF), high = static_cast<int>(bottomPixel & 0xFF);
  if (low == 0 || high == 0) return -1;
  return (high - 1) * 250 + low - 1;
}

TempFolder::TempFolder() {
  static std::atomic<int> serial{0};
  old_ = fs::current_path().string();
  dir_ = (fs::temp_directory_path() / ("orbel-media-" + std::to_string(getpid()) + "-" + std::to_string(serial++)))
             .string();
  fs::create_directories(dir_);
  fs::current_path(dir_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  fs::current_path(old_, ec);
  fs::remove_all(dir_, ec);
}

bool PlainWindow::Make(int x, int y, int width, int height) {
  RegisterObjectWindowClass();
  return createWindow("WOBJClass", "movie", WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr, nullptr, GetAppInstance(),
                      nullptr) != 0;
}

}  // namespace media_fixtures
