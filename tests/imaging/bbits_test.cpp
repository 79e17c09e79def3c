/*
 * Exercises DIB handling from creation, loading and saving to row addressing, partial copies,
 * flipping and conversion to bitmaps. Small helpers assemble files byte by byte, so a test
 * controls each header field; the file goes into a temporary directory, LoadDibFile returns a
 * global memory handle, and Locked holds it for the test. Pixel access goes through a row table
 * that has to be built from the header first. Tests that capture a bitmap start the platform
 * beforehand and stop it at the end. ErrorTrap collects the message boxes, so a test can tell a
 * quiet refusal, a reported one and a fatal error apart.
 */
#include "imaging/bbits.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testing/gdi_capture.h"
#include "platform/testing/testing.h"
#include "support/error_trap.h"

namespace {

namespace fs = std::filesystem;

// The process id keeps test processes running side by side out of each other's files. Two objects
// alive in one process would share the directory, and the first to go would delete it for both.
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
// Low word first gives little-endian order on any host. A colour 0x00RRGGBB thus lands as blue,
// green, red, reserved, which is the layout of RGBQUAD.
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
  // A negative height, which marks a top-down picture, passes as two's complement: -3 becomes
  // 0xFFFFFFFD.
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

// The result is 14 bytes long. With a bitsOffset of 0 the loader has to find the pixels itself,
// straight after the header, masks and colour table.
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

// Takes over the handle: it is unlocked and freed on destruction, so a test must not free it as
// well. A null handle leaves h null, which tests check before using bits() or colours().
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
  // The table follows the header directly, so this holds only for the 40-byte form.
  const RGBQUAD* colours() const { return reinterpret_cast<const RGBQUAD*>(h + 1); }
};

TEST(NewDib, EightBitsRepeatTheVgaColours) {
  Locked dib(NewDib(8, 10, 3));
  ASSERT_NE(dib.h, nullptr);
  EXPECT_EQ(dib.h->biClrUsed, 256u);
  // A row of 10 pixels is padded to 12 bytes.
  EXPECT_EQ(dib.h->biSizeImage, 12u * 3);
  EXPECT_EQ(dib.colours()[9].rgbRed, 255);  // entry 9: red
  // The 16 colours repeat through the 256 entries, so entry 121 equals entry 9.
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
    // Since 7 is odd, the 120 bytes all differ even after wrapping at 256, and a shifted or
    // swapped byte cannot go unnoticed.
    for (uint32_t i = 0; i < h->biSizeImage; ++i) DibBits(h)[i] = uint8_t(i * 7);
    GlobalUnlock(dib);
  }
  ASSERT_EQ(SaveDibFile(name.c_str(), dib), 1);
  EXPECT_EQ(fs::file_size(name), 14u + 40 + 1024 + 120);
  std::ifstream in(name, std::ios::binary);
  uint8_t head[14];
  in.read(reinterpret_cast<char*>(head), 14);
  // The pixel offset is 14 + 40 + 256 * 4 = 1078; its two low bytes are enough to hold it.
  EXPECT_EQ(head[10] | head[11] << 8, 1078);

  Locked back(LoadDibFile(name.c_str()));
  ASSERT_NE(back.h, nullptr);
  EXPECT_EQ(back.h->biWidth, 10);
  EXPECT_EQ(back.h->biClrUsed, 256u);
  for (int i = 0; i < 120; ++i) ASSERT_EQ(back.bits()[i], uint8_t(i * 7)) << i;
  // Saving leaves the handle with the caller, so it is still freed here.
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
    // Core colours take three bytes each, so the pixels start at 14 + 12 + 768 = 794.
    v = FileHeader(0, uint32_t(14 + 12 + colours.size()));
    v.insert(v.end(), core.begin(), core.end());
    v.insert(v.end(), colours.begin(), colours.end());
    v.insert(v.end(), {9, 8, 7, 6});
    Write(dir.File("core.bmp"), v);
    Locked dib(LoadDibFile(dir.File("core.bmp").c_str()));
    ASSERT_NE(dib.h, nullptr);
    EXPECT_EQ(dib.h->biSize, 40u);
    // A core header has no colour count; 256 follows from the 8 bits. The reserved byte has no
    // source in the file either and has to be set to 0.
    EXPECT_EQ(dib.h->biClrUsed, 256u);
    EXPECT_EQ(dib.colours()[3].rgbBlue, 3);
    EXPECT_EQ(dib.colours()[3].rgbGreen, 252);
    EXPECT_EQ(dib.colours()[3].rgbRed, 7);
    EXPECT_EQ(dib.colours()[3].rgbReserved, 0);
    EXPECT_EQ(dib.bits()[0], 9);
  }
}

// Only what cannot be held safely is refused, and with a message saying why; a file too short to
// hold a header is no bitmap and is refused quietly.
TEST(DibFiles, MalformedFilesAreRefusedNotTrusted) {
  TempDir dir;
  // The extra bytes keep a case from being just a header. "No pixels in the file" goes without
  // them, so its pixels would begin exactly where the file ends, at byte 54.
  auto withBits = [](std::vector<uint8_t> v) {
    v.resize(v.size() + 64, 0);
    return v;
  };
  // A null "says" expects a refusal without a message. The huge picture needs 30000 * 90000 =
  // 2,700,000,000 bytes, more than a signed 32-bit size can hold, and its negative height must
  // count by magnitude.
  struct Case {
    const char* what;
    std::vector<uint8_t> header;
    const char* says;
  } cases[] = {
      {"zero width", withBits(InfoHeader(0, 4, 8, 0, 0)), "size (0 x 4)"},
      {"zero height", withBits(InfoHeader(4, 0, 8, 0, 0)), "size (4 x 0)"},
      {"odd bit count", withBits(InfoHeader(4, 4, 7, 0, 0)), "depth (7 bits)"},
      {"too many colours", withBits(InfoHeader(4, 4, 8, 0, 300)), "colour count (300)"},
      {"run lengths of the wrong depth", withBits(InfoHeader(4, 4, 4, 16, 0, 1)), "compression (1)"},
      {"an unknown compression", withBits(InfoHeader(4, 4, 24, 16, 0, 4)), "compression (4)"},
      {"huge picture", withBits(InfoHeader(30000, -30000, 24, 0, 0)), "are too many"},
      {"no pixels in the file", InfoHeader(4, 4, 24, 0, 0), "past the end of the file"},
      {"short header", {1, 2, 3}, nullptr},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> v = FileHeader(0, 0);
    v.insert(v.end(), c.header.begin(), c.header.end());
    Write(dir.File("bad.bmp"), v);
    ErrorTrap trap;
    HGLOBAL dib = LoadDibFile(dir.File("bad.bmp").c_str());
    EXPECT_EQ(dib, nullptr) << c.what;
    if (dib) GlobalFree(dib);
    if (!c.says) {
      EXPECT_TRUE(trap.boxes().empty()) << c.what;
      continue;
    }
    ASSERT_EQ(trap.boxes().size(), 1u) << c.what;
    EXPECT_NE(trap.firstText().find("the bitmap cannot be read"), std::string::npos) << trap.firstText();
    EXPECT_NE(trap.firstText().find(c.says), std::string::npos) << trap.firstText();
  }
  // A missing file is also refused quietly.
  ErrorTrap trap;
  EXPECT_EQ(LoadDibFile(dir.File("missing.bmp").c_str()), nullptr);
  EXPECT_TRUE(trap.boxes().empty());
}

// The forms a user's picture may come in: each loads as the file has it, the platform draws it,
// and the operations that address rows refuse the ones whose rows they cannot address.
TEST(DibFiles, CompressedBitFieldAndTopDownFilesLoadAndDraw) {
  ASSERT_TRUE(plat::testing::Start());
  // Colours are written 0xRRGGBB, the form in which captured pixels are compared.
  const uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, K = 0, W = 0xFFFFFF;
  auto table = [](std::vector<uint8_t>& v, std::vector<uint32_t> rgb) {
    for (uint32_t c : rgb) Put32(v, c);
  };
  auto masks565 = [](std::vector<uint8_t>& v) {
    Put32(v, 0xF800);
    Put32(v, 0x07E0);
    Put32(v, 0x001F);
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> dib;          // header, masks, colours and pixels
    std::vector<uint32_t> picture;     // 4 x 3, top row first
    bool rowsAddressable;
    const char* refusal;
  };
  std::vector<Case> cases;
  {  // RLE8: the bottom row one run, the middle row a pixel, a delta and a pixel, the top row absolute.
    std::vector<uint8_t> v = InfoHeader(4, 3, 8, 0, 4, 1);
    table(v, {K, R, G, B});
    // Traced: 4,1 is a run of four R; 0,0 ends the row; 1,2 is one G; 0,2,2,0 moves two columns
    // right; 1,3 is one B; 0,4 announces four literal pixels; 0,1 ends the picture. The two
    // skipped pixels come out black.
    v.insert(v.end(), {4, 1, 0, 0, 1, 2, 0, 2, 2, 0, 1, 3, 0, 0, 0, 4, 1, 2, 3, 1, 0, 1});
    cases.push_back({"RLE8 with a delta", v, {R, G, B, R, G, K, K, B, R, R, R, R}, false, "run-length"});
  }
  {  // RLE4: pairs of nibbles, then an absolute run of four.
    std::vector<uint8_t> v = InfoHeader(4, 3, 4, 0, 16, 2);
    table(v, {K, R, G, B, W, W, W, W, W, W, W, W, W, W, W, W});
    // 4, 0x12 alternates its nibbles into 1 2 1 2, so the bottom row is R G R G. The literal
    // nibbles 3 3 2 1 give B B G R above it.
    v.insert(v.end(), {4, 0x12, 0, 0, 0, 4, 0x33, 0x21, 0, 0, 4, 0x11, 0, 1});
    cases.push_back({"RLE4", v, {R, R, R, R, B, B, G, R, R, G, R, G}, false, "run-length"});
  }
  {  // 5-6-5 bit fields after a 40-byte header; rows of 8 bytes, the bottom one first.
    std::vector<uint8_t> v = InfoHeader(4, 3, 16, 0, 0, 3);
    masks565(v);
    for (uint16_t p : {0xF800, 0xF800, 0xF800, 0xF800, 0x0000, 0xFFFF, 0x0000, 0xFFFF, 0x07E0, 0x001F, 0xF800, 0x07E0})
      Put16(v, p);
    cases.push_back({"5-6-5", v, {G, B, R, G, K, W, K, W, R, R, R, R}, true, nullptr});
  }
  {  // Top-down 24 bits: the first row in the file is the top one.
    std::vector<uint8_t> v = InfoHeader(4, -3, 24, 0, 0);
    // Bytes go out blue first, and 4 * 3 = 12 bytes per row need no padding.
    for (uint32_t p : {R, G, B, W, K, K, K, K, B, G, R, K}) v.insert(v.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16)});
    cases.push_back({"top-down", v, {R, G, B, W, K, K, K, K, B, G, R, K}, false, "top down"});
  }
  {  // One bit per pixel with four colours in the table: only the first two are used.
    std::vector<uint8_t> v = InfoHeader(4, 3, 1, 0, 4);
    table(v, {R, B, G, W});
    // The top four bits are the pixels: 0x50 is 0101, or R B R B. The pixels start after all four
    // table entries; counting only the two that one bit can reach would begin reading 8 bytes too
    // early.
    for (uint8_t row : {0x50, 0xF0, 0xA0}) v.insert(v.end(), {row, 0, 0, 0});
    cases.push_back({"a colour count larger than the depth", v, {B, R, B, R, B, B, B, B, R, B, R, B}, true, nullptr});
  }
  TempDir dir;
  for (const Case& c : cases) {
    std::vector<uint8_t> v = FileHeader(uint32_t(14 + c.dib.size()), 0);
    v.insert(v.end(), c.dib.begin(), c.dib.end());
    Write(dir.File("form.bmp"), v);
    ErrorTrap trap;
    HGLOBAL handle = LoadDibFile(dir.File("form.bmp").c_str());
    ASSERT_NE(handle, nullptr) << c.what;
    EXPECT_TRUE(trap.boxes().empty()) << c.what << ": " << trap.firstText();
    HBITMAP bitmap = BitmapHandleFromDibHandle(handle, NULL, DIB_RGB_COLORS, 0);
    ASSERT_NE(bitmap, nullptr) << c.what;
    plat::testing::Capture shot;
    ASSERT_TRUE(plat::testing::CaptureBitmap(bitmap, &shot));
    ASSERT_EQ(shot.width, 4);
    ASSERT_EQ(shot.height, 3);
    EXPECT_EQ(shot.pixels, c.picture) << c.what;
    DeleteObject(bitmap);

    // From here the handle belongs to dib, which frees it at the end of the pass.
    Locked dib(handle);
    std::vector<uint8_t*> rows(3, nullptr);
    if (c.rowsAddressable) {
      if (dib.h->biBitCount == 16) {
        EXPECT_EQ(BuildDibRowTable(dib.h, rows.data()), 1);
        EXPECT_EQ(GetDibPixel(dib.h, rows.data(), 1, 0), 0x001Fu) << c.what;  // the stored word
      }
    } else {
      // A refusal returns 0 and leaves the rows null. GetDibPixel must then answer 0 without
      // following the null row, and without adding a second message.
      EXPECT_EQ(BuildDibRowTable(dib.h, rows.data()), 0) << c.what;
      EXPECT_EQ(rows[0], nullptr);
      EXPECT_EQ(GetDibPixel(dib.h, rows.data(), 0, 0), 0u);
      ASSERT_EQ(trap.boxes().size(), 1u) << c.what;
      EXPECT_NE(trap.firstText().find("BuildDibRowTable - "), std::string::npos) << trap.firstText();
      EXPECT_NE(trap.firstText().find(c.refusal), std::string::npos) << trap.firstText();
      // The partial copy reports under its own name and returns null instead of ending the
      // program; its message is the last box, after the one from the row table.
      if (dib.h->biBitCount == 8) {
        EXPECT_EQ(CreatePartDIBCopy(dib.h, 0, 0, 4, 2), nullptr);
        EXPECT_NE(trap.boxes().back().text.find("CreatePartDIBCopy - "), std::string::npos);
      }
    }
  }
  // Masks inside a later header (here a 56-byte one) are kept after the 40 bytes it becomes.
  std::vector<uint8_t> later = InfoHeader(1, 1, 16, 0, 0, 3);
  // Overwrites the low byte of the size field. The 40 bytes, three colour masks and the alpha mask
  // add up to 56.
  later[0] = 56;
  masks565(later);
  Put32(later, 0);  // the alpha mask
  // Pure green under the 5-6-5 masks. Read as plain 5-5-5 the same word would carry a little red,
  // so the comparison below fails if the masks are lost.
  Put16(later, 0x07E0);
  Put16(later, 0);
  std::vector<uint8_t> file = FileHeader(0, uint32_t(14 + 56));
  file.insert(file.end(), later.begin(), later.end());
  Write(dir.File("v3.bmp"), file);
  Locked dib(LoadDibFile(dir.File("v3.bmp").c_str()));
  ASSERT_NE(dib.h, nullptr);
  EXPECT_EQ(dib.h->biSize, 40u);
  HBITMAP bitmap = BitmapHandleFromDib(dib.h, NULL, DIB_RGB_COLORS, 0);
  plat::testing::Capture shot;
  ASSERT_TRUE(plat::testing::CaptureBitmap(bitmap, &shot));
  EXPECT_EQ(shot.At(0, 0), G);
  DeleteObject(bitmap);
  plat::testing::Stop();
}

TEST(DibFiles, ACutFileKeepsItsRowsAndBlanksTheRest) {
  TempDir dir;
  std::vector<uint8_t> v = FileHeader(0, 14 + 40 + 8);
  auto h = InfoHeader(4, 4, 8, 16, 2);
  v.insert(v.end(), h.begin(), h.end());
  Put32(v, 0);
  Put32(v, 0xFFFFFF);
  // Six of the 16 declared bytes: the bottom row and half of the next. Bytes 6 to 15 must read 0
  // and not whatever the memory held.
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
  // The largest value is 7 * 16 + 15 = 127, so each pixel keeps a distinct byte.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) PutDibPixel(dib.h, rows.data(), x, y, DWORD(y * 16 + x));
  ErrorTrap trap;
  // Columns 2 to 6 are five wide and round up to 8. The added columns hold real source pixels:
  // copy (7, 2) is source (9, 3), value 57.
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
  // An empty rectangle yields null without a message, whereas a corner off the source, as with
  // left = 16 below, is fatal.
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
  // Unlike PAVIPutPixel, this takes blue in the low byte, so the value reads back unchanged.
  // Column 2 starts at byte 6.
  PutDibPixel(dib.h, rows.data(), 2, 0, 0x00A1B2C3);
  EXPECT_EQ(GetDibPixel(dib.h, rows.data(), 2, 0), 0x00A1B2C3u);
  EXPECT_EQ(rows[0][6], 0xC3);  // blue first in memory

  Locked deep(NewDib(32, 2, 2));
  ErrorTrap trap;
  // The depth in the header itself is changed to 8, so whoever uses this DIB afterwards sees the
  // altered value.
  BuildDibRowTable(deep.h, rows.data());
  EXPECT_EQ(deep.h->biBitCount, 8);
  ASSERT_EQ(trap.boxes().size(), 1u);
  EXPECT_NE(trap.firstText().find("Unexpected DIB depth in bbits.c (32), pretend it was 8?"), std::string::npos);
}

TEST(Flip, EightBitPicturesTurnUpsideDown) {
  Locked dib(NewDib(8, 4, 3));
  // Four 8-bit pixels need no padding, so row r starts at 4 * r. With three rows the outer two
  // trade places and the middle one stays.
  for (int r = 0; r < 3; ++r) std::memset(dib.bits() + 4 * r, r + 1, 4);
  FlipDib8(dib.h);
  EXPECT_EQ(dib.bits()[0], 3);
  EXPECT_EQ(dib.bits()[4], 2);
  EXPECT_EQ(dib.bits()[8], 1);
}

}  // namespace

// The page is filled while writable and then made read-only, so a conversion that patched the
// header or colours in place would crash here instead of passing unnoticed.
TEST(DibBitmaps, APictureInReadOnlyMemoryBecomesABitmapWithoutBeingWritten) {
  ASSERT_TRUE(plat::testing::Start());
  // A program's embedded resources are read-only: a packed 2 x 2 picture on a read-only page.
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* memory = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(memory, MAP_FAILED);
  std::vector<uint8_t> packed = InfoHeader(2, 2, 8, 8, 2);
  Put32(packed, 0x0000FF);
  Put32(packed, 0xFF0000);
  // Rows are padded to four bytes, bottom row first. Index 1 is red, so red belongs at (0, 1) and
  // (1, 0), on the diagonal, which also shows a picture turned upside down.
  packed.insert(packed.end(), {1, 0, 0, 0, 0, 1, 0, 0});
  std::memcpy(memory, packed.data(), packed.size());
  ASSERT_EQ(mprotect(memory, page, PROT_READ), 0);
  HBITMAP bitmap = BitmapHandleFromDib(static_cast<BITMAPINFOHEADER*>(memory), NULL, DIB_RGB_COLORS, 0);
  ASSERT_NE(bitmap, nullptr);
  plat::testing::Capture shot;
  ASSERT_TRUE(plat::testing::CaptureBitmap(bitmap, &shot));
  // The mask compares the colour alone and ignores the top byte.
  EXPECT_EQ(shot.At(0, 1) & 0xFFFFFF, 0xFF0000u) << "the bottom row's first pixel";
  EXPECT_EQ(shot.At(1, 0) & 0xFFFFFF, 0xFF0000u);
  DeleteObject(bitmap);
  munmap(memory, page);
  plat::testing::Stop();
}
