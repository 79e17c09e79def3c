// A movie of the installation read through the program's own movie reader: its frame count, its
// frames as 8-bit pixels (rows top first) and the length of its sound track.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

#include "media/filename.h"
#include "platform/win.h"

namespace kit_test {

// A suite that reads the test installation's movies: the installation's folder is the working
// folder, its paths are looked up afresh and the movie library is open for the suite's length.
class InstalledMovieSuite : public ::testing::Test {
 protected:
  static std::filesystem::path Installation() { return std::filesystem::path(ORBEL_BINARY_DIR) / "install"; }
  static void SetUpTestSuite() {
    ASSERT_TRUE(std::filesystem::exists(Installation() / "datakit.stamp")) << "build the datakit_test_install target first";
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(Installation());
    ResetInstallPaths();
    AVIFileInit();
  }
  static void TearDownTestSuite() {
    AVIFileExit();
    ResetInstallPaths();
    std::filesystem::current_path(old_);
  }
  static inline std::filesystem::path old_;
};

struct Frame {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  std::vector<RGBQUAD> colours;
  uint8_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  int Grey(int x, int y) const {
    const RGBQUAD& c = colours[At(x, y)];
    return (c.rgbRed + c.rgbGreen + c.rgbBlue) / 3;
  }
};

class KitMovie {
 public:
  // A bare name resolves through FileName, as the program opens it.
  explicit KitMovie(const std::string& name) {
    char path[260];
    FileName(name.c_str(), path);
    path_ = path;
    if (AVIStreamOpenFromFile(&stream_, path, streamtypeVIDEO, 0, OF_READ, nullptr) != 0) stream_ = nullptr;
    if (stream_) getter_ = AVIStreamGetFrameOpen(stream_, nullptr);
  }
  ~KitMovie() {
    if (getter_) AVIStreamGetFrameClose(getter_);
    if (stream_) AVIStreamRelease(stream_);
  }
  KitMovie(const KitMovie&) = delete;
  KitMovie& operator=(const KitMovie&) = delete;

  bool open() const { return getter_ != nullptr; }
  const std::string& path() const { return path_; }
  long length() const { return AVIStreamLength(stream_); }
  bool Read(long pos, Frame* f) const {
    auto* dib = static_cast<BITMAPINFOHEADER*>(AVIStreamGetFrame(getter_, pos));
    if (!dib || dib->biBitCount != 8) return false;
    f->width = dib->biWidth;
    f->height = std::abs(dib->biHeight);
    const size_t colours = dib->biClrUsed ? dib->biClrUsed : 256;
    const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(dib) + dib->biSize);
    f->colours.assign(table, table + colours);
    f->colours.resize(256);
    const uint8_t* bits = reinterpret_cast<const uint8_t*>(table + colours);
    const size_t stride = (size_t(f->width) + 3) & ~size_t(3);
    f->pixels.resize(size_t(f->width) * size_t(f->height));
    for (int y = 0; y < f->height; ++y) {
      int src = dib->biHeight > 0 ? f->height - 1 - y : y;
      std::copy_n(bits + size_t(src) * stride, f->width, &f->pixels[size_t(y) * size_t(f->width)]);
    }
    return true;
  }
  // Samples of the sound track, 0 without one.
  long SoundLength() const {
    PAVISTREAM audio = nullptr;
    if (AVIStreamOpenFromFile(&audio, path_.c_str(), streamtypeAUDIO, 0, OF_READ, nullptr) != 0) return 0;
    long n = AVIStreamLength(audio);
    AVIStreamRelease(audio);
    return n;
  }

 private:
  std::string path_;
  PAVISTREAM stream_ = nullptr;
  PGETFRAME getter_ = nullptr;
};

}  // namespace kit_test
