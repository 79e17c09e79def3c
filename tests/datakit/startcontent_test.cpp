// What the main window reads from its first mode on: the backgrounds, strips, Contents strips,
// scale picture, buttons and sounds of the test installation, opened through the program's own
// path resolver, bitmap loader and WAV reader, and the kit's layouts they were drawn from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "datakit/backgrounds.h"
#include "datakit/buttons.h"
#include "datakit/contents.h"
#include "imaging/bbits.h"
#include "media/filename.h"
#include "platform/mm/wav.h"
#include "platform/win.h"

namespace {

namespace fs = std::filesystem;

const fs::path kInstall = fs::path(ORBEL_BINARY_DIR) / "install";

// The test build keeps a full installation it finds in its place.
bool FullProfile() {
  std::ifstream f(kInstall / "datakit.stamp");
  std::string line;
  std::getline(f, line);
  return line == "profile=full";
}

// A bitmap file of the installation, found by the program's resolver and read by its loader.
struct Picture {
  HGLOBAL dib = nullptr;
  BITMAPINFOHEADER* h = nullptr;
  explicit Picture(const std::string& name) {
    char path[260];
    FileName(name.c_str(), path);
    dib = LoadDibFile(path);
    if (dib) h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  }
  ~Picture() {
    if (dib) {
      GlobalUnlock(dib);
      GlobalFree(dib);
    }
  }
  // Colour of (x, y), top row 0, as 0xRRGGBB.
  uint32_t At(int x, int y) const {
    const uint8_t* row = DibBits(h) + size_t(h->biHeight - 1 - y) * DibStride(h);
    if (h->biBitCount == 24) return uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
    const RGBQUAD& q = reinterpret_cast<const RGBQUAD*>(h + 1)[row[x]];
    return uint32_t(q.rgbRed) << 16 | uint32_t(q.rgbGreen) << 8 | q.rgbBlue;
  }
};

class StartContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(fs::exists(kInstall / "datakit.stamp")) << "build the datakit_test_install target first";
    old_ = fs::current_path();
    fs::current_path(kInstall);
    ResetInstallPaths();
  }
  static void TearDownTestSuite() {
    ResetInstallPaths();
    fs::current_path(old_);
  }
  static inline fs::path old_;
};

TEST_F(StartContent, EveryPictureLoadsAtItsSizeAndDepth) {
  struct Want {
    std::string name;
    int width, height, bits;
  };
  std::vector<Want> want = {{"contents.bmp", 164, 272, 8}, {"cont_hil.bmp", 164, 272, 8}};
  for (const datakit::BackgroundLayout& b : datakit::BackgroundLayouts()) want.push_back({b.file, 640, 480, 8});
  for (const datakit::ScaleLayout& s : datakit::ScaleLayouts())
    want.push_back({s.file, s.piece.width, s.piece.height, 8});
  for (const char* stem : {"envstr", "phystr", "polstr", "othstr"}) {
    want.push_back({std::string(stem) + "8.bmp", 192, 18, 8});
    want.push_back({std::string(stem) + "24.bmp", 192, 18, 24});
  }
  for (const datakit::ButtonFile& f : datakit::ButtonFiles()) want.push_back({f.name, f.width, f.height, 8});
  for (const char* needed : {"bgenv.bmp", "bgphy.bmp", "bgpol.bmp", "scalephy.bmp", "envmpn_u.bmp", "polmpn_d.bmp",
                             "citzot_x.bmp", "phyzin_d.bmp"})
    EXPECT_TRUE(std::any_of(want.begin(), want.end(), [&](const Want& w) { return w.name == needed; })) << needed;
  for (const Want& w : want) {
    SCOPED_TRACE(w.name);
    Picture p(w.name);
    ASSERT_NE(p.h, nullptr);
    EXPECT_EQ(p.h->biWidth, w.width);
    EXPECT_EQ(p.h->biHeight, w.height);
    EXPECT_EQ(p.h->biBitCount, w.bits);
  }
}

TEST_F(StartContent, BackgroundsKeepWhatTheProgramDrawsIntoClear) {
  for (const datakit::BackgroundLayout& b : datakit::BackgroundLayouts()) {
    SCOPED_TRACE(b.file);
    for (const datakit::Area& k : b.kept) EXPECT_FALSE(b.title_box.Meets(k)) << k.x << "," << k.y;
    Picture p(b.file);
    ASSERT_NE(p.h, nullptr);
    // Black under the globe, the small globe and the info line, all the way into their corners.
    for (auto [x, y] : {std::pair{60, 87}, {371, 398}, {215, 240}, {512, 400}, {155, 423}, {370, 436}})
      EXPECT_EQ(p.At(x, y), 0u) << x << "," << y;
  }
  // The list panels in the modes' own colours, exactly (they are palette entries).
  EXPECT_EQ(Picture("bgenv.bmp").At(500, 180), 0xB0A07Bu);
  EXPECT_EQ(Picture("bgphy.bmp").At(420, 95), 0x8D9EB0u);
  EXPECT_EQ(Picture("bgpol.bmp").At(600, 225), 0xB78971u);
}

TEST_F(StartContent, MetricScaleDiffersFromItsBackgroundOnlyInTheLabels) {
  for (const datakit::ScaleLayout& s : datakit::ScaleLayouts()) {
    SCOPED_TRACE(s.file);
    Picture scale(s.file);
    Picture background(datakit::BackgroundLayouts()[size_t(s.backgroundIndex)].file);
    ASSERT_NE(scale.h, nullptr);
    ASSERT_NE(background.h, nullptr);
    int outside = 0, inside = 0;
    for (int y = 0; y < s.piece.height; ++y)
      for (int x = 0; x < s.piece.width; ++x) {
        const bool differs = scale.At(x, y) != background.At(x, y);
        const bool label = datakit::Area{x, y, 1, 1}.Meets(s.labels);
        (label ? inside : outside) += differs;
      }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, 50);  // the metre labels are not the foot labels
  }
}

TEST_F(StartContent, ContentsStripsShowTheSelectedBandsOtherwise) {
  Picture normal("contents.bmp"), selected("cont_hil.bmp");
  ASSERT_NE(normal.h, nullptr);
  ASSERT_NE(selected.h, nullptr);
  int bottom = 0;
  for (const datakit::ContentsBand& b : datakit::ContentsBands()) {
    SCOPED_TRACE(b.name);
    EXPECT_EQ(b.y, bottom);  // bands follow each other down the strip
    bottom = b.y + b.height;
    int differ = 0;
    for (int y = b.y; y < b.y + b.height; ++y)
      for (int x = 0; x < 164; ++x) differ += normal.At(x, y) != selected.At(x, y);
    EXPECT_GT(differ, 164 * b.height / 2);
    // The white check marks go at x 5-12: the strip is dark there.
    const uint32_t c = normal.At(8, b.y + b.height / 2);
    EXPECT_LT((c >> 16) + (c >> 8 & 255) + (c & 255), 3u * 96);
  }
  EXPECT_EQ(bottom, 272);
}

TEST_F(StartContent, SoundsHaveTheirFormatsAndLengths) {
  struct Want {
    const char* name;
    int channels;
    double least, most;  // seconds
  };
  const bool full = FullProfile();  // the test installation's music is a few bars
  const double least = full ? 30 : 6, most = full ? 60 : 12;
  const Want want[] = {{"trans.wav", 1, 0.1, 0.4},       {"quizsnd0.wav", 1, 0.2, 1.0},
                       {"quizsnd4.wav", 1, 0.2, 1.0},    {"quizsnd5.wav", 1, 0.2, 1.0},
                       {"quizsnd9.wav", 1, 0.2, 1.0},    {"musicenv.wav", 2, least, most},
                       {"musicphy.wav", 2, least, most}, {"musicpol.wav", 2, least, most}};
  for (const Want& w : want) {
    SCOPED_TRACE(w.name);
    char path[260];
    FileName(w.name, path);
    plat::mm::Pcm pcm;
    ASSERT_EQ(plat::mm::LoadWav((kInstall / "sounds" / w.name).string(), pcm), plat::mm::WavError::None);
    EXPECT_NE(std::string(path).find("sounds"), std::string::npos);
    EXPECT_EQ(pcm.rate, 22050);
    EXPECT_EQ(pcm.channels, w.channels);
    EXPECT_EQ(pcm.block_align, 2 * w.channels);  // 16-bit samples
    const double seconds = double(pcm.frames()) / pcm.rate;
    EXPECT_GE(seconds, w.least);
    EXPECT_LE(seconds, w.most);
    int peak = 0;
    for (int16_t s : pcm.samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 2000);  // audible
  }
  for (const char* midi : {"musicenv.mid", "musicphy.mid", "musicpol.mid"})
    EXPECT_TRUE(fs::exists(kInstall / "sounds" / midi)) << midi << " ships beside its recording";
}

TEST_F(StartContent, ProgramArchiveHoldsTheHiddenPictureAndTheWindowIcon) {
  HMODULE module = GetModuleHandle(nullptr);
  HRSRC stup = FindResource(module, "DIB_BMP_STUP", "DIB");
  ASSERT_NE(stup, nullptr);
  const auto* h = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, stup)));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->biWidth, 62);
  EXPECT_EQ(h->biHeight, 62);
  EXPECT_EQ(h->biBitCount, 24);
  EXPECT_GE(SizeofResource(module, stup), 40u + 62u * 188u);
  EXPECT_NE(LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(223)), nullptr);
}

}  // namespace
