#include "imaging/bbits.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/error_trap.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("orbel-bbits-" + std::to_string(::getpid()));
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  std::string File(const char* name) const { return (path / name).string(); }
};

void Put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, uint16_t(x));
  Put16(v, uint16_t(x >> 16));
}

// An 8-bit info header with the given fields; colours and pixels are appended by the caller.
std::vector<uint8_t> InfoHeader(int32_t width, int32_t height, uint16_t bits, uint32_t sizeImage, uint32_t clrUsed,
                                uint32_t compression = 0) {
  std::vector<uint8_t> v;
  Put32(v, 40);
  Put32(v, uint32_t(width));
  Put32(v, uint32_t(height));
  Put16(v, 1);
  Put16(v, bits);
  Put32(v, compression);
  Put32(v, sizeImage);
  Put32(v, 0);
  Put32(v, 0);
  Put32(v, clrUsed);
  Put32(v, 0);
  return v;
}

std::vector<uint8_t> FileHeader(uint32_t size, uint32_t bitsOffset) {
  std::vector<uint8_t> v = {'B', 'M'};
  Put32(v, size);
  Put32(v, 0);
  Put32(v, bitsOffset);
  return v;
}

void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct Locked {
  HGLOBAL handle;
  BITMAPINFOHEADER* h;
  explicit Locked(HGLOBAL handle) : handle(handle), h(static_cast<BITMAPINFOHEADER*>(GlobalLock(handle))) {}
  ~Locked() {
    if (handle) {
      GlobalUnlock(handle);
      GlobalFree(handle);
    }
  }
  uint8_t* bits() const { return DibBits(h); }
  const RGBQUAD* colours() const { return reinterpret_cast<const RGBQUAD*>(h + 1); }
};

TEST(NewDib, EightBitsRepeatTheVgaColours) {
  Locked dib(NewDib(8, 10, 3));
  ASSERT_NE(dib.h, nullptr);
  EXPECT_EQ(dib.h->biClrUsed, 256u);
  EXPECT_EQ(dib.h->biSizeImage, 12u * 3);
  EXPECT_EQ(dib.colours()[9].rgbRed, 255);  // entry 9: red
  EXPECT_EQ(dib.colours()[9 + 16 * 7].rgbRed, 255);
  EXPECT_EQ(dib.colours()[7].rgbGreen, 192);
  Locked mono(NewDib(1, 8, 8));
  EXPECT_EQ(mono.h->biClrUsed, 2u);
  EXPECT_EQ(mono.colours()[1].rgbBlue, 255);
}

TEST(DibFiles, SaveAndLoadRoundTripWithTheFileLayout) {
  TempDir dir;
  std::string name = dir.File("ten.bmp");
  HGLOBAL dib = NewDib(8, 10, 10);
  {
    auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    for (uint32_t i = 0; i < h->biSizeImage; ++i) DibBits(h)[i] = uint8_t(i * 7);
    GlobalUnlock(dib);
  }
  ASSERT_EQ(SaveDibFile(name.c_str(), dib), 1);
  EXPECT_EQ(fs::file_size(name), 14u + 40 + 1024 + 120);
  std::ifstream in(name, std::ios::binary);
  uint8_t head[14];
  in.read(reinterpret_cast<char*>(head), 14);
  EXPECT_EQ(head[10] | head[11] << 8, 1078);

  Locked back(LoadDibFile(name.c_str()));
  ASSERT_NE(back.h, nullptr);
  EXPECT_EQ(back.h->biWidth, 10);
  EXPECT_EQ(back.h->biClrUsed, 256u);
  for (int i = 0; i < 120; ++i) ASSERT_EQ(back.bits()[i], uint8_t(i * 7)) << i;
  GlobalFree(dib);
}

TEST(DibFiles, HeaderFormsReadAsInfoHeaders) {
  TempDir dir;
  // A bare DIB (no "BM" header) whose biSizeImage is 0: a 101-pixel row has a stride of 104.
  {
    std::vector<uint8_t> v = InfoHeader(101, 2, 8, 0, 2);
    for (int i = 0; i < 2; ++i) Put32(v, 0x00112233u * uint32_t(i + 1));
    for (int i = 0; i < 208; ++i) v.push_back(uint8_t(i));
    Write(dir.File("bare.dib"), v);
    Locked dib(LoadDibFile(dir.File("bare.dib").c_str()));
    ASSERT_NE(dib.h, nullptr);
    EXPECT_EQ(dib.h->biSizeImage, 208u);
    EXPECT_EQ(dib.bits()[0], 0);
    EXPECT_EQ(dib.bits()[207], 207);
  }
  // A 12-byte core header with 8 bits: widened to 40 bytes and 4-byte colours, blue first.
  {
    std::vector<uint8_t> v;
    std::vector<uint8_t> core;
    Put32(core, 12);
    Put16(core, 4);
    Put16(core, 1);
    Put16(core, 1);
    Put16(core, 8);
    std::vector<uint8_t> colours;
    for (int i = 0; i < 256; ++i) colours.insert(colours.end(), {uint8_t(i), uint8_t(255 - i), 7});
    v = FileHeader(0, uint32_t(14 + 12 + colours.size()));
    v.insert(v.end(), core.begin(), core.end());
    v.insert(v.end(), colours.begin(), colours.end());
    v.insert(v.end(), {9, 8, 7, 6});
    Write(dir.File("core.bmp"), v);
    Locked dib(LoadDibFile(dir.File("core.bmp").c_str()));
    ASSERT_NE(dib.h, nullptr);
    EXPECT_EQ(dib.h->biSize, 40u);
    EXPECT_EQ(dib.h->biClrUsed, 256u);
    EXPECT_EQ(dib.colours()[3].rgbBlue, 3);
    EXPECT_EQ(dib.colours()[3].rgbGreen, 252);
    EXPECT_EQ(dib.colours()[3].rgbRed, 7);
    EXPECT_EQ(dib.colours()[3].rgbReserved, 0);
    EXPECT_EQ(dib.bits()[0], 9);
  }
}

TEST(DibFiles, MalformedFilesAreRefusedNotTrusted) {
  TempDir dir;
  struct Case {
    const char* what;
    std::vector<uint8_t> header;
  } cases[] = {
      {"zero width", InfoHeader(0, 4, 8, 0, 0)},
      {"negative height", InfoHeader(4, -4, 8, 0, 0)},
      {"odd bit count", InfoHeader(4, 4, 7, 0, 0)},
      {"too many colours", InfoHeader(4, 4, 8, 0, 300)},
      {"more colours than bits allow", InfoHeader(4, 4, 4, 0, 17)},
      {"compressed rows", InfoHeader(4, 4, 8, 16, 0, 1)},
      {"huge picture", InfoHeader(30000, 30000, 24, 0, 0)},
      {"short header", {1, 2, 3}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> v = FileHeader(0, 0);
    v.insert(v.end(), c.header.begin(), c.header.end());
    Write(dir.File("bad.bmp"), v);
    HGLOBAL dib = LoadDibFile(dir.File("bad.bmp").c_str());
    EXPECT_EQ(dib, nullptr) << c.what;
    if (dib) GlobalFree(dib);
  }
  EXPECT_EQ(LoadDibFile(dir.File("missing.bmp").c_str()), nullptr);
}

TEST(DibFiles, ACutFileKeepsItsRowsAndBlanksTheRest) {
  TempDir dir;
  std::vector<uint8_t> v = FileHeader(0, 14 + 40 + 8);
  auto h = InfoHeader(4, 4, 8, 16, 2);
  v.insert(v.end(), h.begin(), h.end());
  Put32(v, 0);
  Put32(v, 0xFFFFFF);
  v.insert(v.end(), {1, 1, 1, 1, 1, 1});
  Write(dir.File("cut.bmp"), v);
  Locked dib(LoadDibFile(dir.File("cut.bmp").c_str()));
  ASSERT_NE(dib.h, nullptr);
  EXPECT_EQ(dib.bits()[5], 1);
  EXPECT_EQ(dib.bits()[6], 0);
  EXPECT_EQ(dib.bits()[15], 0);
}

TEST(PartCopy, WidthRoundsUpToFourAndPixelsComeFromTheTop) {
  Locked dib(NewDib(8, 16, 8));
  std::vector<uint8_t*> rows(8);
  BuildDibRowTable(dib.h, rows.data());
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) PutDibPixel(dib.h, rows.data(), x, y, DWORD(y * 16 + x));
  ErrorTrap trap;
  BITMAPINFOHEADER* copy = CreatePartDIBCopy(dib.h, 2, 1, 7, 4);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->biWidth, 8);
  EXPECT_EQ(copy->biHeight, 3);
  EXPECT_EQ(copy->biClrUsed, 256u);
  std::vector<uint8_t*> copyRows(3);
  BuildDibRowTable(copy, copyRows.data());
  EXPECT_EQ(GetDibPixel(copy, copyRows.data(), 0, 0), DWORD(1 * 16 + 2));
  EXPECT_EQ(GetDibPixel(copy, copyRows.data(), 7, 2), DWORD(3 * 16 + 9));
  GlobalFree(copy);
  EXPECT_EQ(CreatePartDIBCopy(dib.h, 3, 3, 3, 3), nullptr);
  EXPECT_TRUE(trap.boxes().empty());
  EXPECT_THROW(CreatePartDIBCopy(dib.h, 16, 0, 20, 4), ProgramEnded);
  EXPECT_NE(trap.firstText().find("CreatePartDIBCopy - required rect (left,top) not on source DIB."), std::string::npos);
}

TEST(RowTables, TopRowFirstAndUnexpectedDepthsPretendEight) {
  Locked dib(NewDib(24, 3, 2));
  std::vector<uint8_t*> rows(2);
  BuildDibRowTable(dib.h, rows.data());
  EXPECT_EQ(rows[1], dib.bits());       // the bottom row is first in memory
  EXPECT_EQ(rows[0], dib.bits() + 12);  // 3 pixels * 3 bytes, padded to 12
  PutDibPixel(dib.h, rows.data(), 2, 0, 0x00A1B2C3);
  EXPECT_EQ(GetDibPixel(dib.h, rows.data(), 2, 0), 0x00A1B2C3u);
  EXPECT_EQ(rows[0][6], 0xC3);  // blue first in memory

  Locked deep(NewDib(32, 2, 2));
  ErrorTrap trap;
  BuildDibRowTable(deep.h, rows.data());
  EXPECT_EQ(deep.h->biBitCount, 8);
  ASSERT_EQ(trap.boxes().size(), 1u);
  EXPECT_NE(trap.firstText().find("Unexpected DIB depth in bbits.c (32), pretend it was 8?"), std::string::npos);
}

TEST(Flip, EightBitPicturesTurnUpsideDown) {
  Locked dib(NewDib(8, 4, 3));
  for (int r = 0; r < 3; ++r) std::memset(dib.bits() + 4 * r, r + 1, 4);
  FlipDib8(dib.h);
  EXPECT_EQ(dib.bits()[0], 3);
  EXPECT_EQ(dib.bits()[4], 2);
  EXPECT_EQ(dib.bits()[8], 1);
}

}  // namespace
