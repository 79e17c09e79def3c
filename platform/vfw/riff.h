// The AVI RIFF parser: reads the headers and the index of an AVI file once, so that any sample of
// any stream can then be read at once by its position. The movie data itself stays on disk.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat::vfw {

constexpr uint32_t FourCC(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

inline uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
inline uint64_t Get64(const uint8_t* p) { return uint64_t(Get32(p)) | uint64_t(Get32(p + 4)) << 32; }
inline void Put16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
inline void Put32(uint8_t* p, uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i)); }

// A file read by position (pread), shared by every stream of one AVI file.
class ReadFile {
 public:
  ~ReadFile();
  static std::shared_ptr<ReadFile> Open(const std::string& host_path);
  bool Read(uint64_t offset, void* out, size_t size) const;  // all of it, or false
  uint64_t size() const { return size_; }

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
};

constexpr uint32_t kIndexKeyFrame = 0x10;  // AVIIF_KEYFRAME
constexpr uint32_t kIndexNoTime = 0x100;   // AVIIF_NOTIME: a chunk that takes no time (palette change)

struct ChunkRef {
  uint64_t offset = 0;  // of the chunk's data, after its 8-byte header
  uint32_t size = 0;
  bool key = false;
};

// A palette change ('##pc' chunk): applies from `frame` on.
struct PaletteChange {
  uint32_t frame = 0;
  ChunkRef chunk;
};

struct StreamData {
  // strh, as stored
  uint32_t type = 0, handler = 0, flags = 0;
  uint16_t priority = 0, language = 0;
  uint32_t initial_frames = 0, scale = 0, rate = 0, start = 0, length = 0;
  uint32_t suggested_buffer = 0, quality = 0, sample_size = 0;
  int16_t frame_left = 0, frame_top = 0, frame_right = 0, frame_bottom = 0;
  std::vector<uint8_t> format;  // strf
  std::string name;             // strn

  // From the index: the data chunks in order (one per sample when sample_size is 0), and for
  // streams with a fixed sample size the first sample of each chunk.
  std::vector<ChunkRef> chunks;
  std::vector<uint64_t> first_sample;  // chunks.size() + 1 entries (last: total samples)
  std::vector<PaletteChange> palette_changes;

  // Samples the index holds: chunk count for video, bytes / sample size for fixed-size streams.
  uint64_t IndexedSamples() const;
  // The chunk holding sample n (fixed-size streams), or -1.
  int64_t ChunkOfSample(uint64_t n) const;
};

struct AviData {
  // avih
  uint32_t usec_per_frame = 0, max_bytes_per_sec = 0, flags = 0, total_frames = 0;
  uint32_t initial_frames = 0, stream_count = 0, suggested_buffer = 0, width = 0, height = 0;
  std::vector<StreamData> streams;
  bool used_odml_index = false;
  bool scanned_movi = false;  // no usable index: the movie list was walked chunk by chunk
};

// Failure reasons (AVIERR_ codes through plat::kernel::AviErrorOf).
enum class ParseError { None, Open, Read, Format };

// Reads the headers and index. Guards every size against the file's real length; a file that
// cannot be made sense of answers an error, never a partial stream table with wild offsets.
ParseError ParseAvi(const ReadFile& file, AviData& out);

}  // namespace plat::vfw
