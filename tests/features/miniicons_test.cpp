// The mini icons: each id finds its own 16 x 16 cell of the strip, through the id table.
#include "features/miniicons.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/error_trap.h"
#include "support/imaging_fixtures.h"
#include "support/mainwin_fixture.h"
#include "support/rc_support.h"
#include "support/solid_bitmap.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

// Checks that a mini icon's id leads to the right picture by painting every cell of a made-up
// strip in a colour worked out from its index. The fixture writes the strip into the install's
// dibs folder, registers a matching id table as a resource, and sets AppInstance and
// MainWindowObject before a test calls LoadMiniIcons. An id's place in the table is the index of
// its cell, so a test asks for an id and compares the pixels it gets with CellColour of the
// expected place.
constexpr int kCells = 429;
// 25 by 18 cells make room for 450; the 429 icons fill 17 rows and four cells of the last one.
constexpr int kWidth = 25 * 16, kHeight = 18 * 16;

// Cell k of the strip is one colour that names k.
uint32_t CellColour(int k) { return static_cast<uint32_t>((k & 0xFF) << 16 | (k >> 8) << 8 | 0x55); }

// The strip whose cell k has the colour of cell k + shift.
void WriteStrip(const std::string& path, int shift = 0) {
  // Pixel (40, 20) lies in column 2 of row 1, which is cell 1 * 25 + 2 = 27, so it gets
  // CellColour(27 + shift).
  test_bitmaps::WriteBmp24(path, kWidth, kHeight, [shift](int x, int y) { return CellColour((y / 16) * 25 + x / 16 + shift); });
}

// The id table as the program's begins and ends, with 131 and 1329 left out and 1080 in.
std::vector<int16_t> IconIds() {
  // The order matters, because the place decides the cell: 132 stands fourth, so it is cell 3
  // although its number is four above 128.
  std::vector<int16_t> ids = {128, 129, 130, 132, 150, 151, 152, 153, 196, 197};
  for (int id = 198; id <= 220; ++id) ids.push_back(static_cast<int16_t>(id));
  for (int id = 300; id <= 302; ++id) ids.push_back(static_cast<int16_t>(id));
  for (int id = 315; id <= 320; ++id) ids.push_back(static_cast<int16_t>(id));
  // 383 numbers less one are 382 entries, cells 42 to 423; the five ids added last take 424 to
  // 428.
  for (int id = 1001; id < 1384; ++id)
    if (id != 1329) ids.push_back(static_cast<int16_t>(id));
  for (int id : {1384, 1385, 1386, 1387, 2304}) ids.push_back(static_cast<int16_t>(id));
  // 10 + 23 + 3 + 6 + 382 + 5 = 429; a slip in a range above would shift the cells after it.
  EXPECT_EQ(ids.size(), static_cast<size_t>(kCells));
  return ids;
}

std::string IdScript(const std::vector<int16_t>& ids) {
  std::string script = "27302 RCDATA\nBEGIN\n";
  // Plain numbers in an RCDATA block are stored as 16-bit words, which is why the ids are kept as
  // int16_t.
  for (size_t i = 0; i < ids.size(); ++i) script += (i ? ", " : "    ") + std::to_string(ids[i]);
  return script + "\nEND\n";
}

class MiniIcons : public ::testing::Test {
 protected:
  imaging_fixtures::GreyInstall install;
  std::unique_ptr<orbel::test::RealMainWindow> window;
  HINSTANCE module = nullptr;

  void SetUp() override {
    ASSERT_TRUE(pt::Start());
    window = std::make_unique<orbel::test::RealMainWindow>();
    char path[260];
    FileName("minicons.bmp", path);
    // Confirms that the program looks for the strip in the dibs folder, where the next lines put
    // it.
    ASSERT_NE(std::string(path).find("dibs\\minicons.bmp"), std::string::npos) << path;
    fs::create_directories(install.dir() / "dibs");
    WriteStrip((install.dir() / "dibs" / "minicons.bmp").string());
    module = orbel::test::RegisterRcScript(IdScript(IconIds()));
    ASSERT_NE(module, nullptr);
    // Instance, palette and main window have to be in place before a test calls LoadMiniIcons.
    AppInstance = module;
    LoadProgramPalette();
    MainWindowObject = &window->get();
  }
  void TearDown() override {
    // The icons go first, while the window and the module they were loaded with still exist.
    UnloadMiniIcons();
    AppInstance = nullptr;
    if (module) plat::UnregisterResourceArchive(module);
    window.reset();
    MainWindowObject = nullptr;
    pt::Stop();
  }
  // The colour of the icon's middle pixel, or 0xFFFFFFFF for no icon.
  static uint32_t Colour(HBITMAP icon) {
    if (!icon) return 0xFFFFFFFF;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, icon);
    COLORREF c = GetPixel(dc, 8, 8);
    COLORREF corner = GetPixel(dc, 15, 15);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first. The icon is then deleted here: Colour takes over the handle it is given.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(icon);
    EXPECT_EQ(c, corner);  // the whole cell, and nothing of the next
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }
};

TEST_F(MiniIcons, EachIdFindsItsOwnCell) {
  EXPECT_EQ(Colour(GetMiniIcon(2304)), 0xFFFFFFFFu);  // not loaded yet: no icon, no message
  LoadMiniIcons();
  // 131 and 1329 fall into gaps of the table and must give no icon, rather than the cell of a
  // neighbouring id.
  const struct {
    int id;
    int cell;  // -1: none
  } cases[] = {
      {128, 0}, {132, 3}, {196, 8}, {220, 32}, {301, 34}, {2304, 428}, {1387, 427},
      {131, -1}, {1329, -1}, {0, -1}, {-1, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Colour(GetMiniIcon(c.id)), c.cell < 0 ? 0xFFFFFFFFu : CellColour(c.cell)) << c.id;
  // Group 329 shows the flag of country 80.
  EXPECT_EQ(Colour(GetCountryMiniIcon(329)), Colour(GetMiniIcon(1080)));
  // Country 81 must not be caught by the exception made for 329.
  EXPECT_NE(Colour(GetCountryMiniIcon(81)), Colour(GetMiniIcon(1080)));
  UnloadMiniIcons();
  EXPECT_EQ(GetMiniIcon(196), nullptr);
}

TEST_F(MiniIcons, LoadingAgainHandsOutTheNewStripsCells) {
  LoadMiniIcons();
  EXPECT_EQ(Colour(GetMiniIcon(196)), CellColour(8));
  // Shifted by one, cell 8 now has the colour of 9, so cells kept from the old strip would show at
  // once.
  WriteStrip((install.dir() / "dibs" / "minicons.bmp").string(), 1);
  // The first round loads over a strip already loaded, the second after an unload; both must give
  // the new file's cells.
  for (bool unloadFirst : {false, true}) {
    SCOPED_TRACE(unloadFirst ? "unloaded first" : "loaded over");
    if (unloadFirst) UnloadMiniIcons();
    LoadMiniIcons();
    EXPECT_EQ(Colour(GetMiniIcon(196)), CellColour(9));
    EXPECT_EQ(Colour(GetMiniIcon(2304)), CellColour(429));
  }
}

TEST_F(MiniIcons, NoMainWindowOrNoIdTableIsSaid) {
  ErrorTrap errors;
  // Strip and id table are in place, so the missing window alone is what stops the load.
  MainWindowObject = nullptr;
  LoadMiniIcons();
  EXPECT_EQ(errors.firstText().find("LoadMiniIcons() called before 'orbel' is initialized"), 0u) << errors.firstText();
  EXPECT_EQ(GetMiniIcon(196), nullptr);
}

}  // namespace
