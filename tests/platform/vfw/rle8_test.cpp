// RLE8 coding on its own: round trips of key and delta frames, and hostile input.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/aviwriter.h"
#include "platform/vfw/codec.h"

using plat::vfw::DecodeRle8;
using plat::vfw::EncodeRle8;

namespace {

// Pictures with long runs, noise and stretches in between, of awkward sizes.
std::vector<uint8_t> Picture(int w, int h, int stride, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> p(size_t(stride) * size_t(h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int kind = (x / 9 + y / 3 + int(seed)) % 3;
      p[size_t(y * stride + x)] = kind == 0 ? uint8_t(7) : kind == 1 ? uint8_t(rng()) : uint8_t(x & ~3);
    }
  return p;
}

TEST(Rle8, KeyAndDeltaFramesRoundTrip) {
  for (int w : {1, 2, 3, 13, 300, 600})
    for (int h : {1, 5, 300}) {
      SCOPED_TRACE(testing::Message() << w << "x" << h);
      int stride = (w + 3) & ~3;
      std::vector<uint8_t> a = Picture(w, h, stride, 1), b = Picture(w, h, stride, 1);
      // b differs from a in a few places, some far apart (delta escapes over 255 pixels/rows).
      for (int k = 0; k < 5; ++k) b[size_t((k * 7919) % h) * stride + size_t((k * 104729) % w)] ^= 0x5a;
      std::vector<uint8_t> out(a.size(), 0xcc);
      std::vector<uint8_t> key = EncodeRle8(a.data(), w, h, stride);
      ASSERT_TRUE(DecodeRle8(key.data(), key.size(), out.data(), w, h, stride));
      for (int y = 0; y < h; ++y) ASSERT_TRUE(std::equal(a.begin() + y * stride, a.begin() + y * stride + w, out.begin() + y * stride)) << y;
      std::vector<uint8_t> delta = EncodeRle8(b.data(), w, h, stride, a.data());
      ASSERT_TRUE(DecodeRle8(delta.data(), delta.size(), out.data(), w, h, stride));
      for (int y = 0; y < h; ++y) ASSERT_TRUE(std::equal(b.begin() + y * stride, b.begin() + y * stride + w, out.begin() + y * stride)) << y;
      if (w * h >= 1500) {
        EXPECT_LT(delta.size(), key.size() / 4);
      }
    }
}

TEST(Rle8, HostileDataStaysInsideThePicture) {
  const int w = 6, h = 4, stride = 8;
  std::vector<std::vector<uint8_t>> cases = {
      {255, 1},                        // a run far past the row's end
      {0, 255, 1, 2, 3},               // a literal longer than the data and the row
      {0, 2, 255, 255, 5, 9},          // a delta off the picture, then a run
      {0, 0, 0, 0, 0, 0, 0, 0, 4, 4},  // more lines than the picture has
      {0, 2, 5, 0, 200, 3},            // a run starting at the last column
      {0},                             // cut in the middle of a code
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> pic(size_t(stride * h + 16), 0xee);
    EXPECT_TRUE(DecodeRle8(c.data(), c.size(), pic.data(), w, h, stride));
    for (size_t i = size_t(stride * h); i < pic.size(); ++i) ASSERT_EQ(pic[i], 0xee);
    for (int y = 0; y < h; ++y)
      for (int x = w; x < stride; ++x) ASSERT_EQ(pic[size_t(y * stride + x)], 0xee) << "padding written";
  }
}

}  // namespace
