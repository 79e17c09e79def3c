// Fuzzes the WAV reader (PCM and ADPCM) and the resampler on any bytes.
#include <cstdint>

#include "platform/mm/mixer.h"
#include "platform/mm/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::mm::Pcm pcm;
  if (plat::mm::ParseWav(data, size, pcm) == plat::mm::WavError::None && pcm.frames() < 200000)
    plat::mm::Resample(pcm.samples.data(), pcm.frames(), pcm.channels, pcm.rate);
  return 0;
}
