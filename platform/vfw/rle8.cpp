// RLE8 frames: the run-length coding of 8-bit DIBs. In a movie a frame may carry only what
// changed since the one before (delta escapes, an early end of picture), so the decoder works
// on the previous frame and the getters go back to a key frame after a jump.
#include <algorithm>
#include <cstring>

#include "platform/aviwriter.h"
#include "platform/vfw/codec.h"

namespace plat::vfw {

bool DecodeRle8(const uint8_t* data, size_t size, uint8_t* pixels, int width, int height, int stride) {
  if (width <= 0 || height <= 0) return false;
  int x = 0, y = 0;
  size_t i = 0;
  while (i + 1 < size && y < height) {
    uint8_t count = data[i], value = data[i + 1];
    i += 2;
    if (count > 0) {
      int n = std::min<int>(count, width - x);
      if (n > 0) memset(pixels + size_t(y) * size_t(stride) + size_t(x), value, size_t(n));
      x += count;
      continue;
    }
    switch (value) {
      case 0:  // end of line
        x = 0;
        ++y;
        break;
      case 1:  // end of picture
        return true;
      case 2:  // delta: move right and up
        if (i + 1 >= size) return true;
        x += data[i];
        y += data[i + 1];
        i += 2;
        break;
      default: {  // a literal run, padded to a whole word
        size_t n = value;
        size_t avail = std::min(n, size - i);
        if (x < width) {
          size_t fit = std::min<size_t>(avail, size_t(width - x));
          memcpy(pixels + size_t(y) * size_t(stride) + size_t(x), data + i, fit);
        }
        x += int(n);
        i += n + (n & 1);
        break;
      }
    }
  }
  return true;
}

namespace {

// One row: runs of two or more equal bytes as encoded runs, other stretches as literal runs
// (at least three bytes, as the format wants; shorter ones go as runs of one).
void EncodeRow(const uint8_t* row, int from, int to, std::vector<uint8_t>& out) {
  int x = from;
  while (x < to) {
    int run = 1;
    while (x + run < to && run < 255 && row[x + run] == row[x]) ++run;
    if (run >= 2) {
      out.push_back(uint8_t(run));
      out.push_back(row[x]);
      x += run;
      continue;
    }
    // Literal: up to the next pair of equal bytes.
    int lit = 1;
    while (x + lit < to && lit < 255 && !(x + lit + 1 < to && row[x + lit] == row[x + lit + 1])) ++lit;
    if (lit < 3) {
      for (int k = 0; k < lit; ++k) {
        out.push_back(1);
        out.push_back(row[x + k]);
      }
    } else {
      out.push_back(0);
      out.push_back(uint8_t(lit));
      out.insert(out.end(), row + x, row + x + lit);
      if (lit & 1) out.push_back(0);
    }
    x += lit;
  }
}

}  // namespace

std::vector<uint8_t> EncodeRle8(const uint8_t* pixels, int width, int height, int stride, const uint8_t* previous) {
  std::vector<uint8_t> out;
  out.reserve(size_t(width) * size_t(height) / 4 + 16);
  if (!previous) {
    for (int y = 0; y < height; ++y) {
      EncodeRow(pixels + size_t(y) * size_t(stride), 0, width, out);
      if (y + 1 < height) out.insert(out.end(), {0, 0});
    }
    out.insert(out.end(), {0, 1});
    return out;
  }
  // Delta frame. (cx, cy) is where the decoder stands; unchanged stretches are skipped.
  int cx = 0, cy = 0;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels + size_t(y) * size_t(stride);
    const uint8_t* old = previous + size_t(y) * size_t(stride);
    int x = 0;
    while (x < width) {
      while (x < width && row[x] == old[x]) ++x;
      if (x >= width) break;
      int end = x;
      // A changed stretch ends at the next run of at least 8 unchanged pixels.
      int same = 0;
      while (end + same < width && same < 8) {
        if (row[end + same] == old[end + same]) {
          ++same;
        } else {
          end += same + 1;
          same = 0;
        }
      }
      // Move the decoder to (x, y): delta escapes go right and up only.
      while (cy < y || cx != x) {
        if (cx > x) {  // a new line puts it back at column 0
          out.insert(out.end(), {0, 0});
          cx = 0;
          ++cy;
          continue;
        }
        int dy = std::min(255, y - cy);
        int dx = std::min(255, x - cx);
        if (dy == 0 && dx == 0) break;
        out.insert(out.end(), {0, 2, uint8_t(dx), uint8_t(dy)});
        cx += dx;
        cy += dy;
      }
      EncodeRow(row, x, end, out);
      cx = end;
      x = end;
    }
  }
  out.insert(out.end(), {0, 1});
  return out;
}

namespace {

class Rle8Decoder final : public Decoder {
 public:
  explicit Rle8Decoder(const VideoFormat& f) : f_(f) {}
  int OutputBits() const override { return 8; }
  bool IntraOnly() const override { return false; }
  bool Decode(const uint8_t* data, size_t size, bool key, Picture& pic) override {
    if (pic.width != f_.width || pic.height != f_.height || pic.bits != 8) {
      pic.Reset(f_.width, f_.height, 8);
    } else if (key) {
      std::fill(pic.pixels.begin(), pic.pixels.end(), 0);
    }
    return DecodeRle8(data, size, pic.pixels.data(), pic.width, pic.height, pic.stride());
  }

 private:
  VideoFormat f_;
};

}  // namespace

std::unique_ptr<Decoder> MakeRle8Decoder(const VideoFormat& format) {
  if (format.bits != 8) return nullptr;
  return std::make_unique<Rle8Decoder>(format);
}

}  // namespace plat::vfw
