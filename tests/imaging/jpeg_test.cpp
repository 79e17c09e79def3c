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

extern "C" {
#include <jpeglib.h>
}

namespace {

using imaging_fixtures::GreyInstall;
using imaging_fixtures::GreyOf565;
using imaging_fixtures::OwnedDib;

// Red over white: eight rows of each, so that no block mixes the two.
uint32_t RedOverWhite(int, int y) { return y < 8 ? 0xFF0000 : 0xFFFFFF; }

// A small 4:4:4 file with one scan per component, so that the decoder must keep every
// coefficient of the picture until the last scan; its frame header then declares width x height.
std::vector<uint8_t> NonInterleavedJpeg(uint16_t width, uint16_t height) {
  jpeg_compress_struct c;
  jpeg_error_mgr e;
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = c.image_height = 16;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  for (int i = 0; i < 3; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  static jpeg_scan_info scans[3];
  for (int i = 0; i < 3; ++i) scans[i] = {1, {i, 0, 0, 0}, 0, 63, 0, 0};
  c.scan_info = scans;
  c.num_scans = 3;
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(16 * 3, 128);
  for (int y = 0; y < 16; ++y) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::vector<uint8_t> bytes(out, out + size);
  free(out);
  // SOF0: marker, length, precision, height, width.
  for (size_t i = 0; i + 9 < bytes.size(); ++i) {
    if (bytes[i] != 0xFF || bytes[i + 1] != 0xC0) continue;
    bytes[i + 5] = uint8_t(height >> 8);
    bytes[i + 6] = uint8_t(height);
    bytes[i + 7] = uint8_t(width >> 8);
    bytes[i + 8] = uint8_t(width);
    break;
  }
  return bytes;
}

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

// A few hundred bytes can declare a picture whose whole-image buffers take gigabytes: the size is
// refused from the header, before the decoder sets anything up, and a picture within the size
// limit still finds the decoder's memory bounded.
TEST_F(JpegFiles, AHugeFrameIsRefusedFromItsHeader) {
  struct Case {
    uint16_t width, height;
    const char* message;
  } cases[] = {
      {56081, 23817, "Cannot read "},                // 1.3 billion pixels
      {8192, 8192, "Backing store not supported"},  // at the size limit, 384 MB of coefficients
  };
  for (const Case& c : cases) {
    std::string path = install.File("huge.jpg");
    std::vector<uint8_t> bytes = NonInterleavedJpeg(c.width, c.height);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ErrorTrap trap;
    EXPECT_EQ(LoadJpegFile(path.c_str()), nullptr) << c.width;
    ASSERT_EQ(trap.boxes().size(), 1u) << c.width;
    EXPECT_EQ(trap.firstText().rfind(c.message, 0), 0u) << trap.firstText();
  }
  // The same file at a size that fits decodes.
  std::string path = install.File("small.jpg");
  std::vector<uint8_t> bytes = NonInterleavedJpeg(16, 16);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  ErrorTrap trap;
  OwnedDib dib(LoadJpegFile(path.c_str()));
  EXPECT_NE(dib.header, nullptr);
  EXPECT_TRUE(trap.boxes().empty());
}

}  // namespace
