// The program's own embedded resource archive holds the data kit's generated resources, as the
// installation it was built from has them now, beside the resources of the program's script.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "globe/places.h"
#include "platform/testing/testing.h"
#include "platform/vfw/codec.h"
#include "platform/win.h"

namespace {

namespace fs = std::filesystem;

const fs::path kInstall = ORBEL_PROGRAM_INSTALLATION;

std::vector<uint8_t> FileBytes(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

struct Resource {
  const uint8_t* data = nullptr;
  DWORD size = 0;
};

// A resource of the program's own module (the embedded archive).
Resource Program(LPCSTR name, LPCSTR type) {
  HMODULE module = GetModuleHandle(nullptr);
  HRSRC found = FindResource(module, name, type);
  if (!found) return {};
  HGLOBAL loaded = LoadResource(module, found);
  return {static_cast<const uint8_t*>(LockResource(loaded)), SizeofResource(module, found)};
}

// "name TYPE "file"" lines of the kit's script: the file each generated resource was made from.
std::map<std::string, std::string> GeneratedFiles() {
  std::ifstream f(kInstall / "resources" / "orbelgen.rc");
  std::map<std::string, std::string> files;
  std::string text;
  while (std::getline(f, text)) {
    std::istringstream words(text);
    std::string name, type, file;
    if (text.rfind("//", 0) == 0 || !(words >> name >> type >> std::quoted(file))) continue;
    files[type + " " + name] = file;
  }
  return files;
}

TEST(ProgramArchive, HoldsTheGeneratedResourcesAsTheInstallationHasThem) {
  const std::map<std::string, std::string> files = GeneratedFiles();
  ASSERT_FALSE(files.empty()) << "no orbelgen.rc in " << kInstall;
  struct Case {
    const char* key;  // type and name as orbelgen.rc spells them
    LPCSTR name, type;
    size_t fileHeader;  // bytes of the file the compiler drops
  } cases[] = {{"TILE 16100", MAKEINTRESOURCE(16100), "TILE", 0},
               {"RCDATA 16028", MAKEINTRESOURCE(16028), RT_RCDATA, 0},
               {"BITMAP 152", MAKEINTRESOURCE(152), RT_BITMAP, 14},
               {"BITMAP AN_ICON", "AN_ICON", RT_BITMAP, 14},
               {"DIB DIB_PTEXTURE", "DIB_PTEXTURE", "DIB", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    auto file = files.find(c.key);
    ASSERT_NE(file, files.end());
    std::vector<uint8_t> bytes = FileBytes(kInstall / "resources" / file->second);
    ASSERT_GT(bytes.size(), c.fileHeader);
    Resource r = Program(c.name, c.type);
    ASSERT_NE(r.data, nullptr);
    ASSERT_EQ(r.size, bytes.size() - c.fileHeader);
    EXPECT_EQ(std::memcmp(r.data, bytes.data() + c.fileHeader, r.size), 0) << "the archive is older than the file";
  }
  Resource cities = Program(MAKEINTRESOURCE(16028), RT_RCDATA);
  EXPECT_EQ(cities.size, DWORD(kCityCount * 18));
  Resource tiles = Program(MAKEINTRESOURCE(16100), "TILE");
  ASSERT_GE(tiles.size, 4u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(tiles.data), 4), "VMNT");
}

// The program palette as orbelpal.sts gives it (JASC-PAL text), each entry 0x00RRGGBB.
std::vector<uint32_t> ProgramPalette() {
  std::ifstream f(kInstall / "stats" / "orbelpal.sts");
  std::string magic, version;
  int count = 0;
  f >> magic >> version >> count;
  std::vector<uint32_t> colours;
  for (int i = 0, r, g, b; i < count && f >> r >> g >> b; ++i) colours.push_back(uint32_t(r << 16 | g << 8 | b));
  return colours;
}

std::vector<uint32_t> ColourTable(const BITMAPINFOHEADER* h) {
  const auto* q = reinterpret_cast<const uint8_t*>(h) + h->biSize;
  std::vector<uint32_t> colours(h->biClrUsed ? h->biClrUsed : 256);
  for (size_t i = 0; i < colours.size(); ++i)
    colours[i] = uint32_t(q[4 * i + 2] << 16 | q[4 * i + 1] << 8 | q[4 * i]);
  return colours;
}

TEST(ProgramArchive, PicturesAreEightBitInTheProgramPaletteAtTheirSizes) {
  const std::vector<uint32_t> palette = ProgramPalette();
  ASSERT_EQ(palette.size(), 256u);
  struct Case {
    LPCSTR name, type;
    int width, height;
    DWORD compression;
  } cases[] = {{MAKEINTRESOURCE(152), RT_BITMAP, 240, 179, BI_RGB},
               {"AN_ICON", RT_BITMAP, 240, 180, BI_RLE8},
               {"DIB_PTEXTURE", "DIB", 128, 128, BI_RGB}};
  for (const Case& c : cases) {
    SCOPED_TRACE(IS_INTRESOURCE(c.name) ? std::to_string(uintptr_t(c.name)) : std::string(c.name));
    Resource r = Program(c.name, c.type);
    ASSERT_GE(r.size, sizeof(BITMAPINFOHEADER) + 1024);
    const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(r.data);
    EXPECT_EQ(h->biWidth, c.width);
    EXPECT_EQ(h->biHeight, c.height);
    EXPECT_EQ(h->biBitCount, 8);
    EXPECT_EQ(h->biCompression, c.compression);
    EXPECT_EQ(ColourTable(h), palette);
  }
}

// LoadBitmap expands the compressed photograph into what the runs say, and the runs hold a
// picture (lights on a dark ground), not one colour.
TEST(ProgramArchive, CompressedPhotographLoadsAsItsRunsDescribeIt) {
  ASSERT_TRUE(plat::testing::Start());
  Resource r = Program("AN_ICON", RT_BITMAP);
  ASSERT_NE(r.data, nullptr);
  const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(r.data);
  ASSERT_EQ(h->biCompression, DWORD(BI_RLE8));
  const int w = h->biWidth, ht = h->biHeight;
  const size_t bits = h->biSize + 256 * 4;
  ASSERT_LE(bits, r.size);
  std::vector<uint8_t> indices(size_t(w) * size_t(ht), 0);
  ASSERT_TRUE(plat::vfw::DecodeRle8(r.data + bits, r.size - bits, indices.data(), w, ht, w));
  const std::vector<uint32_t> colours = ColourTable(h);

  HBITMAP bitmap = LoadBitmap(GetModuleHandle(nullptr), "AN_ICON");
  ASSERT_NE(bitmap, nullptr);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  int wrong = 0;
  std::set<uint32_t> seen;
  for (int y = 0; y < ht; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t want = colours[indices[size_t(ht - 1 - y) * size_t(w) + size_t(x)]];
      const COLORREF got = GetPixel(memory, x, y);
      seen.insert(want);
      if (RGB(want >> 16 & 0xFF, want >> 8 & 0xFF, want & 0xFF) != got) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(seen.size(), 16u);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);

  HBITMAP photo = LoadBitmap(GetModuleHandle(nullptr), MAKEINTRESOURCE(152));
  ASSERT_NE(photo, nullptr);
  BITMAP info{};
  ASSERT_EQ(GetObject(photo, sizeof info, &info), int(sizeof info));
  EXPECT_EQ(info.bmWidth, 240);
  EXPECT_EQ(info.bmHeight, 179);
  DeleteObject(photo);
  // The city view's cursor is in the program's own script.
  EXPECT_NE(LoadCursor(GetModuleHandle(nullptr), MAKEINTRESOURCE(179)), nullptr);
  plat::testing::Stop();
}

}  // namespace
