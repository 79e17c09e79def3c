// Video decoders behind the frame getters: uncompressed DIBs and RLE8 are decoded here; every
// other compression goes to libavcodec. A decoder turns one chunk of the stream into a Picture:
// 8-bit palette indices or 24-bit blue-green-red, bottom row first, rows padded to 4 bytes, as a
// DIB holds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat::vfw {

constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3;

inline int DibStride(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// RGBQUAD as a little-endian 32-bit value: blue in the low byte, then green, red, reserved.
inline uint32_t Quad(uint8_t r, uint8_t g, uint8_t b) { return uint32_t(b) | uint32_t(g) << 8 | uint32_t(r) << 16; }

// The stream's format (strf, a BITMAPINFOHEADER and its colour table), taken apart.
struct VideoFormat {
  int width = 0, height = 0;  // height > 0
  bool top_down = false;      // biHeight was negative
  int bits = 0;
  uint32_t compression = 0;
  uint32_t handler = 0;                 // strh fccHandler
  std::vector<uint32_t> palette;        // colour table (RGBQUAD values)
  std::vector<uint32_t> masks;          // BI_BITFIELDS red, green, blue masks
  std::vector<uint8_t> extradata;       // bytes after the header
};
// Parses a BITMAPINFOHEADER with its colour table; false for a header that is not one.
bool ParseVideoFormat(const uint8_t* p, size_t size, uint32_t handler, VideoFormat& out);

struct Picture {
  int width = 0, height = 0;
  int bits = 0;  // 8 or 24
  std::vector<uint8_t> pixels;
  std::vector<uint32_t> palette;  // 8 bits: the colours of the indices
  int stride() const { return DibStride(width, bits); }
  void Reset(int w, int h, int b) {
    width = w;
    height = h;
    bits = b;
    pixels.assign(size_t(stride()) * size_t(h), 0);
  }
};

class Decoder {
 public:
  virtual ~Decoder() = default;
  // Decodes one chunk onto `pic`, which holds the previous frame for codecs that send changes
  // only. `key` says the chunk starts afresh. False: the chunk could not be decoded.
  virtual bool Decode(const uint8_t* data, size_t size, bool key, Picture& pic) = 0;
  // The palette changed in the stream (a palette-change chunk, or a seek back to the start).
  virtual void SetPalette(const std::vector<uint32_t>& palette) { (void)palette; }
  // Forget reference frames (before decoding from a key frame after a jump).
  virtual void Flush() {}
  virtual int OutputBits() const = 0;  // 8 or 24
  // Every frame decodes by itself: no need to go back to a key frame.
  virtual bool IntraOnly() const = 0;
};

// The decoder for a format, or null when nothing can decode it (AVIERR_NOCOMPRESSOR).
std::unique_ptr<Decoder> MakeDecoder(const VideoFormat& format);
std::unique_ptr<Decoder> MakeDibDecoder(const VideoFormat& format);
std::unique_ptr<Decoder> MakeRle8Decoder(const VideoFormat& format);
std::unique_ptr<Decoder> MakeLavcDecoder(const VideoFormat& format);

// RLE8 (BI_RLE8): decodes `data` onto an 8-bit bottom-up picture. Runs, deltas and literals
// that would leave the picture are cut at its edge; data that ends early leaves the rest as it
// was. Answers false only for an empty picture.
bool DecodeRle8(const uint8_t* data, size_t size, uint8_t* pixels, int width, int height, int stride);
// EncodeRle8, its counterpart, is declared with the AVI writer (platform/aviwriter.h).

// Maps a 24-bit colour to the nearest entry of a palette through a 15-bit lookup table.
class PaletteMapper {
 public:
  explicit PaletteMapper(const std::vector<uint32_t>& palette);
  uint8_t Map(uint8_t r, uint8_t g, uint8_t b) const { return table_[(r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)]; }

 private:
  std::vector<uint8_t> table_;
};

// A palette of 256 colours for true-colour sources shown at 8 bits without a palette of their
// own: the 20 static colours, a 6x6x6 colour cube and greys.
std::vector<uint32_t> DefaultPalette();

}  // namespace plat::vfw
