// WAV files: RIFF 'WAVE' with PCM (8, 16, 24, 32 bits, float), IMA and Microsoft ADPCM (through
// libavcodec), mono or stereo, any rate. Decoded to 16-bit samples at the file's own rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat::mm {

struct Pcm {
  int rate = 0;
  int channels = 0;              // 1 or 2 (more in the file: the first two are kept)
  std::vector<int16_t> samples;  // interleaved
  // The file's own format, for positions in bytes.
  uint32_t avg_bytes_per_sec = 0;
  uint16_t block_align = 0;
  size_t frames() const { return channels ? samples.size() / size_t(channels) : 0; }
};

enum class WavError { None, Open, Format, Unsupported };

// Parses a whole WAV file held in memory.
WavError ParseWav(const uint8_t* data, size_t size, Pcm& out);
// Reads and parses a file by its host path.
WavError LoadWav(const std::string& host_path, Pcm& out);
// Decodes sample data described by a WAVEFORMATEX (PCM or ADPCM).
WavError DecodeWave(const uint8_t* fmt, size_t fmt_size, const uint8_t* data, size_t size, Pcm& out);

}  // namespace plat::mm
