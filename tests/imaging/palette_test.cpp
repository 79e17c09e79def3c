/*
 * Tests the loading of the program palette and its lookup table, and the turning of a colour index
 * into a pixel. The fixture writes both files into a folder of its own and makes that the working
 * folder. The loaded palette is global state, so it is reset before and after each test. Damaged
 * files are expected to end the program with a message.
 */
#include "imaging/palette.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/bbits.h"
#include "media/filename.h"
#include "support/error_trap.h"

namespace {

namespace fs = std::filesystem;

// A working folder with stats\orbelpal.sts and stats\paltable.sts as the installation has them.
struct PaletteFiles : ::testing::Test {
  fs::path old, dir;
  void SetUp() override {
    old = fs::current_path();
    // The process id keeps test processes running at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("orbel-palette-" + std::to_string(getpid()));
    fs::create_directories(dir / "stats");
    fs::current_path(dir);
    ResetInstallPaths();
    ResetProgramPalette();
  }
  void TearDown() override {
    ResetProgramPalette();
    // Step out of the folder before removing it.
    fs::current_path(old);
    fs::remove_all(dir);
  }
  // Entry i is (i, 255 - i, i / 2), except the colours the program names by index.
  void WritePalette(const std::string& firstLine = "JASC-PAL", const char* lineEnd = "\r\n") {
    std::ofstream f(dir / "stats" / "orbelpal.sts", std::ios::binary);
    f << firstLine << lineEnd << "0100" << lineEnd << "256" << lineEnd;
    for (int i = 0; i < 256; ++i) {
      int r = i, g = 255 - i, b = i / 2;
      if (i == 0) r = g = b = 0;
      if (i == 251) r = 255, g = 255, b = 0;
      f << r << ' ' << g << ' ' << b << lineEnd;
    }
  }
  void WriteTable(size_t size) {
    std::vector<uint8_t> table(size);
    // 251 does not divide 256, so entries 256 apart differ: entry 0 holds 0, entry 256 holds 5.
    for (size_t k = 0; k < size; ++k) table[k] = uint8_t(k % 251);
    std::ofstream(dir / "stats" / "paltable.sts", std::ios::binary)
        .write(reinterpret_cast<const char*>(table.data()), std::streamsize(size));
  }
};

TEST_F(PaletteFiles, LoadsOnceWithReservedFlagsInTheMiddle) {
  WritePalette();
  LoadProgramPalette();
  ASSERT_NE(TheProgramPalette.handle, nullptr);
  const PALETTEENTRY* e = TheProgramPalette.logical->palPalEntry;
  EXPECT_EQ(e[9].peFlags, 0);
  EXPECT_EQ(e[10].peFlags, PC_RESERVED);
  EXPECT_EQ(e[245].peFlags, PC_RESERVED);
  EXPECT_EQ(e[246].peFlags, 0);
  EXPECT_EQ(e[100].peGreen, 155);
  HPALETTE first = TheProgramPalette.handle;
  // With the file gone, a second read could not succeed.
  fs::remove(dir / "stats" / "orbelpal.sts");
  LoadProgramPalette();  // neither rereads the file nor makes a second palette
  EXPECT_EQ(TheProgramPalette.handle, first);

  uint8_t slots[8] = {0, 0, 0, 0xAA, 0, 0, 0, 0xBB};
  // Five entries are asked for from 254 on, but the palette ends at 255, so two are copied.
  EXPECT_EQ(GetProgramPaletteEntries(254, 5, slots), 2);
  EXPECT_EQ(slots[0], 254);
  EXPECT_EQ(slots[3], 0xAA);  // the fourth byte is left alone
}

TEST_F(PaletteFiles, ACorruptFirstLineStopsTheProgram) {
  // The right signature with one character more: a comparison of the prefix alone would accept it.
  WritePalette("JASC-PAL2");
  ErrorTrap trap;
  EXPECT_THROW(LoadProgramPalette(), ProgramEnded);
  EXPECT_NE(trap.firstText().find("Corrupt palette file"), std::string::npos);
}

TEST_F(PaletteFiles, LookupTableMustBeWhole) {
  // One byte short of an entry for each 16-bit pixel value.
  WriteTable(65535);
  ErrorTrap trap;
  EXPECT_THROW(GetPaltable(), ProgramEnded);
  EXPECT_NE(trap.firstText().find("Error reading lookup table"), std::string::npos);
}

TEST_F(PaletteFiles, IndexToPixelByDepth) {
  EXPECT_EQ(PaltableIndex(255, 0, 0), 0xF800);
  EXPECT_EQ(PaltableIndex(255, 255, 255), 0xFFFF);
  // The channels keep 5, 6 and 5 bits: 8, 4, 8 become 1, 1, 1, packed as 0x0800 + 0x0020 + 0x0001.
  EXPECT_EQ(PaltableIndex(8, 4, 8), 0x0821);

  WritePalette();
  WriteTable(65536);
  LoadProgramPalette();
  BITMAPINFOHEADER deep = {40, 1, 1, 1, 24};
  EXPECT_EQ(ColourIndexToDibPixel(&deep, 251), 0x00FFFFu);
  // Entry 12 is (12, 243, 6), yet the bare index comes back: this one is not looked up in the
  // palette.
  EXPECT_EQ(ColourIndexToDibPixel(&deep, 12), 12u);
  EXPECT_EQ(ColourIndexToDibPixel(&deep, -1), 0xFFFFFFu);
  // Entry 100 packs to 12 << 11 | 38 << 5 | 6 = 25798, and 25798 % 251 makes the expected pixel
  // 196.
  BITMAPINFOHEADER eight = {40, 1, 1, 1, 8};
  EXPECT_EQ(ColourIndexToDibPixel(&eight, -1), 255u);
  // Entry 100 is (100, 155, 50): its lookup-table byte, which this table makes k % 251.
  EXPECT_EQ(ColourIndexToDibPixel(&eight, 100), DWORD(PaltableIndex(100, 155, 50) % 251));
}

}  // namespace
