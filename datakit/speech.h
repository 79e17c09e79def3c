// Narration spoken by espeak-ng (English) for the movies' sound tracks: 16-bit mono PCM at the
// synthesiser's 22,050 Hz.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

constexpr int kSpeechRate = 22050;

// Runs a program (no shell) and waits for it; its output is thrown away. False and a message
// naming the program when it is missing or fails.
bool RunTool(const std::vector<std::string>& argv, std::string* error);

// The samples of a 16-bit mono PCM WAV file's data.
bool ReadWavSamples(const std::vector<uint8_t>& file, std::vector<int16_t>* samples, int* rate, std::string* error);

bool Speak(const std::string& text, std::vector<int16_t>* samples, std::string* error);

}  // namespace datakit
