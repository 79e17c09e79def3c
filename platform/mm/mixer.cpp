// The audio mixer: voices started, fed, paused, muted and stopped, and mixed (resampled and
// scaled by the gain) into the stream the backend pulls.
#include "platform/mm/mixer.h"

#include <algorithm>
#include <deque>
#include <map>

#include "platform/backend/backend.h"

namespace plat::mm {

namespace {

struct Voice {
  std::shared_ptr<const StereoBuffer> data;  // fixed sounds
  size_t pos = 0, end = 0;
  bool stream = false;
  std::deque<int16_t> queue;  // stream voices: frames still to play, interleaved
  bool paused = false, muted = false;
};

struct State {
  std::map<int, Voice> voices;
  int next_id = 1;
  uint32_t gain = 0xffffffffu;
  bool audio_open = false;
};

State& S() {
  static auto& s = *new State();  // never destroyed: see platform/layer.h
  return s;
}

// The backend pulls on its own thread (SDL) or while the clock moves (headless); both hold the
// backend's audio lock around the pull, so every change to the voices takes it too.
struct AudioLock {
  AudioLock() { plat::backend::Current().audio_lock(); }
  ~AudioLock() { plat::backend::Current().audio_unlock(); }
};

void Pull(int16_t* out, int frames, void*) { MixInto(out, frames); }

}  // namespace

// The stream is open while any voice exists, so that a layer started again (tests) opens it
// afresh on its backend.
bool EnsureAudio() {
  State& s = S();
  if (s.audio_open) return true;
  s.audio_open = plat::backend::Current().audio_open(kMixRate, 2, Pull, nullptr);
  return s.audio_open;
}

int StartVoice(std::shared_ptr<const StereoBuffer> data, size_t from, size_t to) {
  EnsureAudio();
  AudioLock lock;
  State& s = S();
  Voice v;
  size_t frames = data ? data->size() / 2 : 0;
  v.data = std::move(data);
  v.pos = std::min(from, frames);
  v.end = std::min(to, frames);
  int id = s.next_id++;
  s.voices.emplace(id, std::move(v));
  return id;
}

int StartStreamVoice() {
  EnsureAudio();
  AudioLock lock;
  State& s = S();
  Voice v;
  v.stream = true;
  int id = s.next_id++;
  s.voices.emplace(id, std::move(v));
  return id;
}

void AppendToVoice(int voice, const int16_t* stereo, size_t frames) {
  AudioLock lock;
  auto it = S().voices.find(voice);
  if (it == S().voices.end() || !it->second.stream) return;
  it->second.queue.insert(it->second.queue.end(), stereo, stereo + frames * 2);
}

void ClearVoice(int voice) {
  AudioLock lock;
  auto it = S().voices.find(voice);
  if (it != S().voices.end()) it->second.queue.clear();
}

void PauseVoice(int voice, bool paused) {
  AudioLock lock;
  auto it = S().voices.find(voice);
  if (it != S().voices.end()) it->second.paused = paused;
}

void MuteVoice(int voice, bool muted) {
  AudioLock lock;
  auto it = S().voices.find(voice);
  if (it != S().voices.end()) it->second.muted = muted;
}

void StopVoice(int voice) {
  bool last;
  {
    AudioLock lock;
    S().voices.erase(voice);
    last = S().voices.empty();
  }
  if (last && S().audio_open) {
    plat::backend::Current().audio_close();
    S().audio_open = false;
  }
}

void SetGain(uint32_t left_right) {
  AudioLock lock;
  S().gain = left_right;
}

uint32_t Gain() { return S().gain; }

void MixInto(int16_t* out, int frames) {
  State& s = S();
  std::vector<int32_t> acc(size_t(frames) * 2, 0);
  for (auto it = s.voices.begin(); it != s.voices.end();) {
    Voice& v = it->second;
    if (v.paused) {
      ++it;
      continue;
    }
    if (v.stream) {
      size_t n = std::min(v.queue.size() / 2, size_t(frames));
      if (!v.muted)
        for (size_t i = 0; i < n * 2; ++i) acc[i] += v.queue[i];
      v.queue.erase(v.queue.begin(), v.queue.begin() + long(n * 2));
      ++it;
      continue;
    }
    size_t n = std::min(v.end - std::min(v.pos, v.end), size_t(frames));
    const int16_t* src = v.data->data() + v.pos * 2;
    if (!v.muted)
      for (size_t i = 0; i < n * 2; ++i) acc[i] += src[i];
    v.pos += n;
    // A finished fixed voice stays until its device stops it; it simply adds nothing.
    ++it;
  }
  int32_t gl = int32_t(s.gain & 0xffff), gr = int32_t(s.gain >> 16);
  for (int i = 0; i < frames; ++i) {
    int32_t l = int32_t((int64_t(acc[size_t(2 * i)]) * gl) / 0xffff);
    int32_t r = int32_t((int64_t(acc[size_t(2 * i + 1)]) * gr) / 0xffff);
    out[2 * i] = int16_t(std::clamp(l, -32768, 32767));
    out[2 * i + 1] = int16_t(std::clamp(r, -32768, 32767));
  }
}

StereoBuffer Resample(const int16_t* samples, size_t frames, int channels, int rate) {
  StereoBuffer out;
  if (frames == 0 || rate <= 0 || channels < 1) return out;
  auto sample = [&](size_t i, int c) -> int32_t { return samples[i * size_t(channels) + size_t(std::min(c, channels - 1))]; };
  if (rate == kMixRate) {
    out.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i) out[2 * i] = int16_t(sample(i, 0)), out[2 * i + 1] = int16_t(sample(i, 1));
    return out;
  }
  size_t n = size_t((uint64_t(frames) * kMixRate + uint64_t(rate) - 1) / uint64_t(rate));
  out.resize(n * 2);
  for (size_t j = 0; j < n; ++j) {
    // Position in the source in 1/65536 of a frame.
    uint64_t at = uint64_t(j) * uint64_t(rate) * 65536 / kMixRate;
    size_t i = size_t(at >> 16);
    int64_t frac = int64_t(at & 0xffff);
    size_t k = std::min(i + 1, frames - 1);
    i = std::min(i, frames - 1);
    // A full-scale step (-32768 to 32767) times a fraction near 65536 needs more than 32 bits.
    for (int c = 0; c < 2; ++c) {
      int64_t step = int64_t(sample(k, c)) - sample(i, c);
      out[2 * j + size_t(c)] = int16_t(sample(i, c) + ((step * frac) >> 16));
    }
  }
  return out;
}

}  // namespace plat::mm
