#include "imaging/jpeg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "support/error_trap.h"
#include "support/imaging_fixtures.h"

namespace {

using imaging_fixtures::GreyInstall;
using imaging_fixtures::GreyOf565;
using imaging_fixtures::OwnedDib;

// Red over white: eight rows of each, so that no block mixes the two.
uint32_t RedOverWhite(int, int y) { return y < 8 ? 0xFF0000 : 0xFFFFFF; }

struct JpegFiles : ::testing::Test {
  GreyInstall install;
};

TEST_F(JpegFiles, DecodesIntoTheProgramPaletteTopRowLast) {
  std::string path = install.File("pic.jpg");
  ASSERT_TRUE(imaging_fixtures::WriteJpeg(path, 101, 16, RedOverWhite));
  ErrorTrap trap;
  OwnedDib dib(LoadJpegFile(path.c_str()));
  ASSERT_NE(dib.header, nullptr);
  EXPECT_TRUE(trap.boxes().empty());
  EXPECT_EQ(dib.header->biBitCount, 8);
  EXPECT_EQ(dib.header->biWidth, 101);
  EXPECT_EQ(dib.header->biHeight, 16);
  EXPECT_EQ(dib.header->biClrUsed, 256u);
  EXPECT_EQ(DibStride(dib.header), 104u);
  const auto* table = reinterpret_cast<const RGBQUAD*>(dib.header + 1);
  for (int i : {0, 17, 255}) {
    EXPECT_EQ(table[i].rgbRed, i);
    EXPECT_EQ(table[i].rgbBlue, i);
  }
  const uint8_t red = GreyOf565(0xF800), white = GreyOf565(0xFFFF);
  ASSERT_NE(red, white);
  uint8_t* lastInMemory = DibBits(dib.header) + 104 * 15;
  EXPECT_EQ(lastInMemory[0], red);
  EXPECT_EQ(lastInMemory[100], red);
  EXPECT_EQ(DibBits(dib.header)[50], white);
  EXPECT_EQ(dib.At(7, 7), red);
  EXPECT_EQ(dib.At(7, 8), white);
}

TEST_F(JpegFiles, AMissingFileIsQuietAndABadOneShowsTheDecodersMessage) {
  ErrorTrap trap;
  EXPECT_EQ(LoadJpegFile(install.File("none.jpg").c_str()), nullptr);
  EXPECT_TRUE(trap.boxes().empty());

  std::string path = install.File("bad.jpg");
  std::ofstream(path) << "BM this is no picture";
  EXPECT_EQ(LoadJpegFile(path.c_str()), nullptr);
  ASSERT_EQ(trap.boxes().size(), 1u);  // the decoder's message, and no second one
  EXPECT_EQ(trap.firstText().rfind("Not a JPEG file: starts with 0x42 0x4d", 0), 0u) << trap.firstText();
}

TEST_F(JpegFiles, ACutFileIsAcceptedAfterTheDecodersWarning) {
  std::string path = install.File("cut.jpg");
  ASSERT_TRUE(imaging_fixtures::WriteJpeg(path, 32, 32, [](int x, int y) { return uint32_t(x * 8) << 16 | uint32_t(y * 8); }));
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  bytes.resize(bytes.size() * 2 / 3);
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
  ErrorTrap trap;
  OwnedDib dib(LoadJpegFile(path.c_str()));
  EXPECT_NE(dib.header, nullptr);
  ASSERT_FALSE(trap.boxes().empty());
  EXPECT_NE(trap.firstText().find("Premature end of JPEG file"), std::string::npos) << trap.firstText();
}

TEST_F(JpegFiles, TheMemoryLimitComesFromTheEnvironment) {
  // A progressive picture needs whole-image buffers; a limit too small for them is an error.
  std::string path = install.File("prog.jpg");
  ASSERT_TRUE(imaging_fixtures::WriteJpeg(path, 256, 256, [](int x, int y) { return uint32_t(x ^ y) * 0x010101u; }, true));
  {
    ErrorTrap trap;
    OwnedDib dib(LoadJpegFile(path.c_str()));
    EXPECT_NE(dib.header, nullptr);
  }
  setenv("JPEGMEM", "1K", 1);
  ErrorTrap trap;
  HGLOBAL limited = LoadJpegFile(path.c_str());
  unsetenv("JPEGMEM");
  EXPECT_EQ(limited, nullptr);
  EXPECT_EQ(trap.boxes().size(), 1u);
  EXPECT_NE(trap.firstText().find("Backing store not supported"), std::string::npos) << trap.firstText();
}

}  // namespace
