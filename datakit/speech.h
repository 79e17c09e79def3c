// Narration spoken by espeak-ng (English) for the movies' sound tracks: 16-bit mono PCM at the
// synthesiser's 22,050 Hz.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

constexpr int kSpeechRate = 22050;

bool Speak(const std::string& text, std::vector<int16_t>* samples, std::string* error);

}  // namespace datakit
