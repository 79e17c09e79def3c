// Screenshots written as PNG and read back, and bad files refused.
#include "platform/png.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Writes small images with WritePng and reads them back with ReadPng, comparing pixel by pixel,
// then checks that a missing, foreign or cut-short file and an unusable target path make the calls
// return false. The process id in each temporary name keeps test programs that run at the same
// time from overwriting each other's files.
std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + name)).string();
}

TEST(Png, RoundTripKeepsEveryPixelAndIgnoresThePitchPadding) {
  const int w = 5, h = 3, pitch = 7;
  std::vector<uint32_t> img(pitch * h, 0x00FF00FF);  // padding columns in magenta
  // The largest x and y give 200 in red and in green and 6 in blue, so no channel spills into the
  // next: pixel (4,2) is 0xC8C806.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img[y * pitch + x] = static_cast<uint32_t>((x * 50) << 16 | (y * 100) << 8 | (x + y));
  std::string path = TempPath("-round.png");
  ASSERT_TRUE(plat::backend::WritePng(path, img.data(), pitch, w, h));

  std::vector<uint32_t> back;
  int bw = 0, bh = 0;
  ASSERT_TRUE(plat::backend::ReadPng(path, &back, &bw, &bh));
  ASSERT_EQ(bw, w);
  ASSERT_EQ(bh, h);
  // The image read back is packed without padding: pixel (2,1) is at 1*5+2 = 7 in back but at
  // 1*7+2 = 9 in img.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) EXPECT_EQ(back[y * w + x], img[y * pitch + x]) << x << "," << y;
  std::remove(path.c_str());
}

TEST(Png, MissingTruncatedAndForeignFilesAreFailures) {
  std::vector<uint32_t> out;
  int w = 0, h = 0;
  std::string error;
  EXPECT_FALSE(plat::backend::ReadPng(TempPath("-none.png"), &out, &w, &h, &error));
  EXPECT_FALSE(error.empty());

  std::string foreign = TempPath("-foreign.png");
  std::ofstream(foreign) << "BM this is a bitmap, not a PNG";
  EXPECT_FALSE(plat::backend::ReadPng(foreign, &out, &w, &h, &error));

  // A good file cut in the middle of its image data.
  std::vector<uint32_t> img(64 * 64);
  // Scattered values compress badly, so the image data fills most of the file and half the length
  // falls inside it.
  for (size_t i = 0; i < img.size(); ++i) img[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
  std::string cut = TempPath("-cut.png");
  ASSERT_TRUE(plat::backend::WritePng(cut, img.data(), 64, 64, 64));
  std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
  // Emptied so that the text checked below can only come from this call.
  error.clear();
  EXPECT_FALSE(plat::backend::ReadPng(cut, &out, &w, &h, &error));
  EXPECT_FALSE(error.empty());

  EXPECT_FALSE(plat::backend::WritePng("/nonexistent-dir/x.png", img.data(), 64, 64, 64));
  EXPECT_FALSE(plat::backend::WritePng(cut, img.data(), 10, 64, 64)) << "pitch narrower than the width";
  std::remove(foreign.c_str());
  std::remove(cut.c_str());
}

}  // namespace
