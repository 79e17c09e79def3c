// Uncompressed DIB frames (1, 4, 8, 16, 24 and 32 bits, bottom-up or top-down) and the shared
// format parsing and palette helpers.
#include <algorithm>
#include <cstring>

#include "platform/vfw/codec.h"
#include "platform/vfw/riff.h"

namespace plat::vfw {

// Reads a bitmap header into a VideoFormat, picks a decoder for it and unpacks uncompressed frames
// into bottom-up pictures of palette indices or blue-green-red pixels. ParseVideoFormat comes
// first and bounds the dimensions that later size calculations rely on. MakeDecoder then chooses
// by compression and depth, and DibDecoder prepares its colour masks once and uses them for every
// row. PaletteMapper and DefaultPalette stand beside that path and help reduce true colour to 256
// entries.
bool ParseVideoFormat(const uint8_t* p, size_t size, uint32_t handler, VideoFormat& out) {
  out = VideoFormat{};
  if (size < 40) return false;
  uint32_t header = Get32(p);
  if (header < 40 || header > size) return false;
  int32_t w = int32_t(Get32(p + 4)), h = int32_t(Get32(p + 8));
  // The lower bound on the height also keeps the negation below from overflowing.
  if (w <= 0 || h == 0 || w > 16384 || h > 16384 || h < -16384) return false;
  out.width = w;
  out.top_down = h < 0;
  out.height = h < 0 ? -h : h;
  out.bits = Get16(p + 14);
  out.compression = Get32(p + 16);
  out.handler = handler;
  uint32_t used = Get32(p + 32);
  size_t pos = header;
  if (out.compression == kBiBitfields && size >= pos + 12) {
    for (int i = 0; i < 3; ++i) out.masks.push_back(Get32(p + pos + 4 * i));
    // After a 40-byte header the three masks come before the colour table, so the table starts 12
    // bytes later.
    if (header == 40) pos += 12;
  }
  if (out.bits <= 8 && out.bits > 0) {
    size_t count = used ? used : (size_t(1) << out.bits);
    // A used count of 0 means a full table, 16 entries at 4 bits. The count is then cut to the
    // bytes present: 60 bytes after the header hold at most 15 colours.
    count = std::min<size_t>({count, 256, (size - pos) / 4});
    for (size_t i = 0; i < count; ++i) out.palette.push_back(Get32(p + pos + 4 * i) & 0xffffffu);
  }
  out.extradata.assign(p + std::min<size_t>(40, size), p + size);
  return true;
}

// Fills one entry for each 15-bit colour, so Map is a single lookup. With an empty palette every
// colour maps to index 0.
PaletteMapper::PaletteMapper(const std::vector<uint32_t>& palette) : table_(32768, 0) {
  if (palette.empty()) return;
  for (int i = 0; i < 32768; ++i) {
    // Spreads 5 bits over the full range: 0 stays 0, 16 becomes 131 and 31 becomes 255.
    int r = ((i >> 10) & 31) * 255 / 31, g = ((i >> 5) & 31) * 255 / 31, b = (i & 31) * 255 / 31;
    int best = 0, best_d = 1 << 30;
    for (size_t k = 0; k < palette.size() && k < 256; ++k) {
      int pr = int((palette[k] >> 16) & 0xff), pg = int((palette[k] >> 8) & 0xff), pb = int(palette[k] & 0xff);
      // Squared distance with green weighted most and blue least. Its maximum, 585225, is far
      // below the starting best_d, so the first entry is always taken as a candidate.
      int d = (r - pr) * (r - pr) * 3 + (g - pg) * (g - pg) * 4 + (b - pb) * (b - pb) * 2;
      // Strictly less, so of equally near colours the lowest index wins.
      if (d < best_d) {
        best_d = d;
        best = int(k);
      }
    }
    table_[size_t(i)] = uint8_t(best);
  }
}

std::vector<uint32_t> DefaultPalette() {
  static const uint8_t kStatic[20][3] = {
      {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
      {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
      {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
      {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
  std::vector<uint32_t> pal(256, 0);
  // The static colours are split between the two ends, indices 0 to 9 and 246 to 255.
  for (int i = 0; i < 10; ++i) pal[size_t(i)] = Quad(kStatic[i][0], kStatic[i][1], kStatic[i][2]);
  for (int i = 0; i < 10; ++i) pal[size_t(246 + i)] = Quad(kStatic[10 + i][0], kStatic[10 + i][1], kStatic[10 + i][2]);
  // The cube's 216 colours take indices 10 to 225, in steps of 51 per channel.
  int k = 10;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) pal[size_t(k++)] = Quad(uint8_t(r * 51), uint8_t(g * 51), uint8_t(b * 51));
  // The 20 places left, 226 to 245, get greys from 8 up to 165.
  for (int i = 0; k < 246; ++i, ++k) {
    uint8_t v = uint8_t(8 + i * 240 / 29);
    pal[size_t(k)] = Quad(v, v, v);
  }
  return pal;
}

namespace {

// The position of the lowest set bit: 0x7c00 gives 10. An empty mask gives 0 instead of looping
// forever.
int MaskShift(uint32_t m) {
  int s = 0;
  while (m && !(m & 1)) {
    m >>= 1;
    ++s;
  }
  return s;
}
// Length of the run of ones that starts at the lowest set bit: 0x7c00 gives 5, an empty mask 0.
int MaskBits(uint32_t m) {
  m >>= MaskShift(m);
  int n = 0;
  while (m & 1) {
    m >>= 1;
    ++n;
  }
  return n;
}
// Widens a channel to 8 bits by repeating its top bits below, so full intensity stays full: 31 in
// 5 bits gives 248 | 7 = 255. Wider channels keep their top 8 bits, and a channel without a mask
// is 0.
uint8_t Expand(uint32_t v, int bits) {
  if (bits <= 0) return 0;
  if (bits >= 8) return uint8_t(v >> (bits - 8));
  return uint8_t((v << (8 - bits)) | (v >> std::max(0, 2 * bits - 8)));
}

class DibDecoder final : public Decoder {
 public:
  explicit DibDecoder(const VideoFormat& f) : f_(f) {
    // Five bits per channel is the layout for 16 bits without masks; 32 bits uses a byte each.
    // Masks from the format replace either.
    uint32_t r = 0x7c00, g = 0x03e0, b = 0x001f;
    if (f.bits == 32) r = 0xff0000, g = 0xff00, b = 0xff;
    if (f.compression == kBiBitfields && f.masks.size() == 3) r = f.masks[0], g = f.masks[1], b = f.masks[2];
    masks_[0] = r, masks_[1] = g, masks_[2] = b;
    for (int i = 0; i < 3; ++i) shift_[i] = MaskShift(masks_[i]), width_[i] = MaskBits(masks_[i]);
  }

  int OutputBits() const override { return f_.bits <= 8 ? 8 : 24; }
  bool IntraOnly() const override { return true; }

  // Each chunk is a whole picture, so `key` does not matter. A chunk that is too short is refused
  // before any row is copied; extra bytes at its end are ignored. The picture's palette is left to
  // the caller.
  bool Decode(const uint8_t* data, size_t size, bool key, Picture& pic) override {
    int out_bits = OutputBits();
    if (pic.width != f_.width || pic.height != f_.height || pic.bits != out_bits) pic.Reset(f_.width, f_.height, out_bits);
    int in_stride = DibStride(f_.width, f_.bits);
    if (size < size_t(in_stride) * size_t(f_.height)) return false;
    int out_stride = pic.stride();
    for (int y = 0; y < f_.height; ++y) {
      // Output is bottom row first, so a top-down source is read backwards: with height 4, output
      // row 0 comes from source row 3.
      const uint8_t* src = data + size_t(f_.top_down ? f_.height - 1 - y : y) * size_t(in_stride);
      uint8_t* dst = pic.pixels.data() + size_t(y) * size_t(out_stride);
      Row(src, dst);
    }
    return true;
  }

 private:
  void Row(const uint8_t* src, uint8_t* dst) const {
    int w = f_.width;
    switch (f_.bits) {
      case 8:
        memcpy(dst, src, size_t(w));
        return;
      case 4:
        // The high half of a byte is the left pixel: 0x3A gives 3, then 10.
        for (int x = 0; x < w; ++x) dst[x] = (x & 1) ? (src[x / 2] & 15) : (src[x / 2] >> 4);
        return;
      case 1:
        // The highest bit is the leftmost pixel.
        for (int x = 0; x < w; ++x) dst[x] = (src[x / 8] >> (7 - (x & 7))) & 1;
        return;
      case 24:
        memcpy(dst, src, size_t(w) * 3);
        return;
      case 16:
      case 32:
        for (int x = 0; x < w; ++x) {
          uint32_t v = f_.bits == 16 ? Get16(src + 2 * x) : Get32(src + 4 * x);
          // The masks are kept red first and pixels are stored blue first, hence the reversed
          // indices.
          dst[3 * x + 0] = Expand((v & masks_[2]) >> shift_[2], width_[2]);
          dst[3 * x + 1] = Expand((v & masks_[1]) >> shift_[1], width_[1]);
          dst[3 * x + 2] = Expand((v & masks_[0]) >> shift_[0], width_[0]);
        }
        return;
      default:
        return;
    }
  }

  VideoFormat f_;
  uint32_t masks_[3];
  int shift_[3], width_[3];
};

}  // namespace

// Admits just the depths that Row handles, so its default case is not reached. Masks are accepted
// for 16 and 32 bits alone.
std::unique_ptr<Decoder> MakeDibDecoder(const VideoFormat& format) {
  switch (format.bits) {
    case 1:
    case 4:
    case 8:
    case 24:
      if (format.compression != kBiRgb) return nullptr;
      break;
    case 16:
    case 32:
      if (format.compression != kBiRgb && format.compression != kBiBitfields) return nullptr;
      break;
    default:
      return nullptr;
  }
  return std::make_unique<DibDecoder>(format);
}

// An uncompressed format that MakeDibDecoder refuses yields null and is not passed on to
// libavcodec, whereas RLE8 at a depth other than 8 is.
std::unique_ptr<Decoder> MakeDecoder(const VideoFormat& format) {
  if (format.compression == kBiRgb || format.compression == kBiBitfields) return MakeDibDecoder(format);
  if (format.compression == kBiRle8 && format.bits == 8) return MakeRle8Decoder(format);
  return MakeLavcDecoder(format);
}

}  // namespace plat::vfw
