// Sounds of the installation: PCM WAV files read and written, the outside tools that make them
// (sox, fluidsynth, espeak-ng) run without a shell, and the bar lines of a MIDI tune.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datakit {

struct Wave {
  int rate = 22050, channels = 1;
  std::vector<int16_t> samples;  // interleaved
  double Seconds() const { return channels && rate ? double(samples.size()) / channels / rate : 0; }
};

bool ReadWave(const std::filesystem::path& path, Wave* wave, std::string* error);
// Written under a temporary name and renamed.
bool WriteWave(const std::filesystem::path& path, const Wave& wave, std::string* error);

// Runs a program found on PATH with these arguments (its output discarded); false and a message
// naming it when it is missing or fails.
bool RunTool(const std::vector<std::string>& argv, std::string* error);

// Peak scaled to `peak` of full scale (a silent wave is left alone).
void Normalise(Wave* wave, double peak);
// Linear fades of the first and last `seconds`.
void FadeEnds(Wave* wave, double in, double out);

// The times in seconds at which the bars of a standard MIDI file begin (from its tempo and
// time-signature events), up to its last event.
bool MidiBarTimes(const std::filesystem::path& path, std::vector<double>* bars, std::string* error);

}  // namespace datakit
