// Writes AVI files: one video stream (uncompressed DIB frames, RLE8, or PNG pictures through
// libavcodec) and an optional PCM sound track, with an idx1 index so that any frame can be found
// at once; and the RLE8 encoder it uses. The data kit builds the movies and run-length pictures of
// the installation with them, and tests write their small fixtures with them. Not a platform
// call: a C++ interface of the layer for its tools and tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace plat::vfw {

enum class AviCodec {
  Raw,   // uncompressed DIB rows ('00db'), 8, 16, 24 or 32 bits
  Rle8,  // BI_RLE8, lossless; with key_interval > 1 the frames between key frames carry changes only
  Png,   // a PNG picture per frame ('MPNG'), lossless and compact; 8 or 24 bits
};

struct AviVideoOptions {
  int width = 0, height = 0;
  int bits = 8;
  AviCodec codec = AviCodec::Raw;
  uint32_t rate = 15, scale = 1;  // frames per second = rate / scale
  std::vector<uint32_t> palette;  // 8 bits: the colour table (0x00RRGGBB), up to 256 entries
  int key_interval = 1;           // RLE8: a key frame every n frames
  std::string name;               // stream name (strn), optional
};

struct AviAudioOptions {
  int channels = 1;
  int rate = 22050;
  int bits = 16;  // 8 (unsigned) or 16 (signed)
};

class AviWriter {
 public:
  AviWriter();
  ~AviWriter();  // closes the file if Close was not called
  AviWriter(const AviWriter&) = delete;
  AviWriter& operator=(const AviWriter&) = delete;

  bool Create(const std::string& host_path, const AviVideoOptions& video, const AviAudioOptions* audio = nullptr);
  // One frame: `rows` top row first, each `stride` bytes apart, width × bits / 8 bytes used.
  bool AddFrame(const uint8_t* rows, int stride);
  // Colours first .. first + n - 1 of the palette change from the next frame on ('##pc').
  bool ChangePalette(int first, const std::vector<uint32_t>& colours);
  // Interleaved PCM samples in the sound track's format.
  bool AddAudio(const void* pcm, size_t bytes);
  // Writes the index and the final sizes. False when any write failed.
  bool Close();

  const std::string& error() const { return error_; }
  int frames() const { return frames_; }

 private:
  struct IndexEntry {
    uint32_t id, flags, offset, size;
  };
  struct PngEncoder;

  bool Fail(const std::string& why);
  bool WriteChunk(uint32_t id, const void* data, size_t size, uint32_t flags);
  bool Write(const void* data, size_t size);
  bool WriteAt(uint64_t pos, const void* data, size_t size);
  std::vector<uint8_t> Headers() const;

  std::FILE* file_ = nullptr;
  AviVideoOptions video_;
  bool has_audio_ = false;
  AviAudioOptions audio_;
  uint64_t movi_pos_ = 0;  // the 'movi' fourcc
  uint64_t audio_bytes_ = 0;
  uint32_t max_chunk_ = 0;
  int frames_ = 0;
  std::vector<IndexEntry> index_;
  std::vector<uint8_t> previous_;  // RLE8: the last frame, bottom-up
  std::vector<uint32_t> palette_now_;
  std::unique_ptr<PngEncoder> png_;
  std::string error_;
  bool failed_ = false;
};

// Encodes an 8-bit bottom-up picture as BI_RLE8. With `previous` (same size) the result is a delta
// frame: pixels equal to the previous frame's are skipped with delta escapes.
std::vector<uint8_t> EncodeRle8(const uint8_t* pixels, int width, int height, int stride,
                                const uint8_t* previous = nullptr);

}  // namespace plat::vfw
