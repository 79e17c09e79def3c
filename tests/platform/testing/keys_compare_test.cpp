// Typing characters as keys, and comparing pictures with PNG files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/png.h"
#include "platform/testing/testing.h"

namespace {

using plat::testing::Comparison;
using plat::testing::ComparePixels;
using plat::testing::KeyForChar;

// Checks two helpers of the platform's testing library: KeyForChar, which maps a character to a
// virtual key and a shift state, and ComparePixels, which holds pixels against a PNG file. The
// comparison tests write their own reference pictures into a temporary directory that the fixture
// creates and removes. The fixture also clears ORBEL_UPDATE_PICTURES before and after each test,
// because that variable makes a comparison write the file instead of failing.
TEST(KeyForChar, TypesEachCharacterWithTheUsLayoutsKeyAndShift) {
  struct Case {
    char c;
    int vk;
    bool shift;
  } const cases[] = {
      {'a', 'A', false}, {'Z', 'Z', true},   {'7', '7', false},  {'&', '7', true},   {')', '0', true},
      {' ', 0x20, false}, {'\n', 0x0D, false}, {'\t', 0x09, false}, {'\b', 0x08, false}, {'-', 0xBD, false},
      {'_', 0xBD, true},  {'?', 0xBF, true},   {'"', 0xDE, true},   {'.', 0xBE, false}, {'~', 0xC0, true},
  };
  for (const Case& k : cases) {
    int vk = 0;
    // Starts as the opposite of the expected value, so the check fails if KeyForChar leaves it
    // unwritten.
    bool shift = !k.shift;
    ASSERT_TRUE(KeyForChar(k.c, &vk, &shift)) << k.c;
    EXPECT_EQ(vk, k.vk) << k.c;
    EXPECT_EQ(shift, k.shift) << k.c;
  }
  int vk;
  bool shift;
  EXPECT_FALSE(KeyForChar('\xE9', &vk, &shift)) << "no key of the US layout types e-acute";
  EXPECT_FALSE(KeyForChar('\x01', &vk, &shift));
}

class Compare : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's files.
    dir_ = std::filesystem::temp_directory_path() / ("orbel-compare-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    unsetenv("ORBEL_UPDATE_PICTURES");
  }
  void TearDown() override {
    unsetenv("ORBEL_UPDATE_PICTURES");
    std::filesystem::remove_all(dir_);
  }
  std::string Path(const char* name) { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST_F(Compare, SamePictureMatchesAndADifferenceIsLocatedAndSaved) {
  std::vector<uint32_t> pic = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0xFFFFFF};
  const std::string golden = Path("golden.png");
  ASSERT_TRUE(plat::backend::WritePng(golden, pic.data(), 3, 3, 2));
  EXPECT_TRUE(ComparePixels(pic, 3, 2, golden).same);

  std::vector<uint32_t> off = pic;
  // Index 4 in rows of three is x = 1, y = 1, the first difference in reading order.
  off[4] = 0x828080;  // two steps of red off
  off[5] = 0xFFFF00;
  Comparison c = ComparePixels(off, 3, 2, golden);
  EXPECT_FALSE(c.same);
  EXPECT_EQ(c.differing, 2);
  EXPECT_EQ(c.first_x, 1);
  EXPECT_EQ(c.first_y, 1);
  EXPECT_EQ(c.expected, 0x808080u);
  EXPECT_EQ(c.actual, 0x828080u);
  EXPECT_NE(c.message.find("(1,1)"), std::string::npos) << c.message;
  EXPECT_NE(c.message.find("actual picture"), std::string::npos) << c.message;

  // The grey pixel is off by 0x82 - 0x80 = 2 and passes. The last pixel lacks all its blue and
  // still counts.
  c = ComparePixels(off, 3, 2, golden, 2);
  EXPECT_EQ(c.differing, 1) << "a tolerance of 2 per channel forgives the grey";
}

TEST_F(Compare, MissingOrMisSizedPicturesFailUnlessUpdatingIsAsked) {
  std::vector<uint32_t> pic(4, 0x123456);
  const std::string missing = Path("missing.png");
  Comparison c = ComparePixels(pic, 2, 2, missing);
  EXPECT_FALSE(c.same);
  // A failed comparison must not create the reference, or the next run would pass by itself.
  EXPECT_FALSE(std::filesystem::exists(missing));

  // Four pixels like the 2 by 2 picture and of the same colour, so only the dimensions can tell
  // them apart.
  const std::string wide = Path("wide.png");
  std::vector<uint32_t> row(4, 0x123456);
  ASSERT_TRUE(plat::backend::WritePng(wide, row.data(), 4, 4, 1));
  c = ComparePixels(pic, 2, 2, wide);
  EXPECT_FALSE(c.same);
  EXPECT_NE(c.message.find("4x1"), std::string::npos) << c.message;

  // Four pixels are passed where 3 by 2 needs six.
  EXPECT_FALSE(ComparePixels(pic, 3, 2, wide).same) << "pixel count not matching the size";

  setenv("ORBEL_UPDATE_PICTURES", "1", 1);
  EXPECT_TRUE(ComparePixels(pic, 2, 2, missing).same);
  unsetenv("ORBEL_UPDATE_PICTURES");
  EXPECT_TRUE(ComparePixels(pic, 2, 2, missing).same) << "the written picture now matches";
}

}  // namespace
