// The layer's audio mixer: every sound that plays (MCI wave devices, wave output, movie sound
// tracks, the simple sound player) is a voice mixed into one 16-bit stereo stream at kMixRate,
// which the backend pulls (SDL's audio thread, or the headless clock as it moves). The volume
// is a gain applied here: the system's mixer is never touched.
//
// Voices only make sound. When a sound ends is worked out by its device from the layer's clock,
// so notifications come at the same virtual time whatever the backend pulled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace plat::mm {

constexpr int kMixRate = 44100;

// Interleaved stereo frames at kMixRate.
using StereoBuffer = std::vector<int16_t>;

// Opens the backend's audio stream on first use; false when there is no audio device.
bool EnsureAudio();

// A fixed sound, played from frame `from` to frame `to` (exclusive) of `data`.
int StartVoice(std::shared_ptr<const StereoBuffer> data, size_t from, size_t to);
// A voice fed piece by piece (wave output): plays what was appended, then waits for more.
int StartStreamVoice();
void AppendToVoice(int voice, const int16_t* stereo, size_t frames);
void ClearVoice(int voice);  // drops what has not played yet
void PauseVoice(int voice, bool paused);
void MuteVoice(int voice, bool muted);
void StopVoice(int voice);

// The program-wide gain: low word left, high word right, 0xFFFF = full.
void SetGain(uint32_t left_right);
uint32_t Gain();

// Mixes `frames` stereo frames into `out` (the backend's pull, and tests).
void MixInto(int16_t* out, int frames);

// Converts interleaved 16-bit samples of `channels` (1 or 2) at `rate` to stereo at kMixRate by
// linear interpolation.
StereoBuffer Resample(const int16_t* samples, size_t frames, int channels, int rate);

}  // namespace plat::mm
