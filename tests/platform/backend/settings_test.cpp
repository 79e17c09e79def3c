// Choosing the backend and reading the screen settings from the environment and platform.ini.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/sdl2/sdl2.h"

using plat::backend::ParseScreenValue;
using plat::backend::ScreenConfig;
using plat::backend::ScreenSettings;

namespace {

// Feeds text to ParseScreenValue and a platform.ini plus environment variables to ScreenSettings,
// then checks how a backend is selected and how the window scale is chosen. The Settings fixture
// points ORBEL_WINDOWS_DIR at a folder of its own and unsets the other variables, so that settings
// of the machine do not leak into the results. Variables belong to the whole process, so TearDown
// unsets them again.
TEST(ScreenValue, ParsesSizesAndDepthsAndRejectsTheRest) {
  struct Case {
    const char* text;
    bool ok;
    int w, h, bpp;
  };
  // A missing depth gives 32, blanks around the value and a capital X are accepted, and 15 and
  // 8193 are refused as widths. The eleven-digit width does not fit an int and has to be refused,
  // not wrapped to a smaller number.
  const Case cases[] = {
      {"800x600", true, 800, 600, 32},      {"640x480x8", true, 640, 480, 8},
      {" 1024X768x32 ", true, 1024, 768, 32}, {"16x16", true, 16, 16, 32},
      {"640x480x16", true, 640, 480, 16},   {"640x480x15", true, 640, 480, 15},
      {"640x480x24", true, 640, 480, 24},   {"640x480x12", false, 0, 0, 0},
      {"640x480x4", true, 640, 480, 4},
      {"640x480x", false, 0, 0, 0},
      {"640*480", false, 0, 0, 0},          {"x480", false, 0, 0, 0},
      {"8193x600", false, 0, 0, 0},         {"15x600", false, 0, 0, 0},
      {"99999999999x600", false, 0, 0, 0},  {"800x600x32junk", false, 0, 0, 0},
      {"", false, 0, 0, 0},                 {"-800x600", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Made anew for each case: the check on rejected text relies on the default width of 800,
    // which an earlier accepted case would have replaced.
    ScreenConfig cfg;
    EXPECT_EQ(ParseScreenValue(c.text, &cfg), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(cfg.width, c.w) << c.text;
      EXPECT_EQ(cfg.height, c.h) << c.text;
      EXPECT_EQ(cfg.bpp, c.bpp) << c.text;
    } else {
      EXPECT_EQ(cfg.width, 800) << "a rejected value leaves the config alone: " << c.text;
    }
  }
}

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("orbel-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    setenv("ORBEL_WINDOWS_DIR", dir_.c_str(), 1);
    unsetenv("ORBEL_SCREEN");
    unsetenv("ORBEL_SCALE");
  }
  void TearDown() override {
    unsetenv("ORBEL_WINDOWS_DIR");
    unsetenv("ORBEL_SCREEN");
    unsetenv("ORBEL_SCALE");
    std::filesystem::remove_all(dir_);
  }
  // The temporary stream closes at the end of the statement, so the file is complete before
  // ScreenSettings reads it.
  void WriteIni(const std::string& text) { std::ofstream(dir_ / "platform.ini") << text; }
  std::filesystem::path dir_;
};

TEST_F(Settings, DefaultsWithNoFileAndNoEnvironment) {
  ScreenConfig c = ScreenSettings();
  EXPECT_EQ(c.width, 800);
  EXPECT_EQ(c.height, 600);
  EXPECT_EQ(c.bpp, 32);
  EXPECT_EQ(c.scale, 0);
  EXPECT_EQ(c.error, "");
}

TEST_F(Settings, FileIsReadFromItsSectionAndTheEnvironmentWins) {
  // The screen line under the other section must not count, and section and key names match in
  // either case.
  WriteIni("; layer settings\n[Other]\nScreen=320x200\n[layer]\n  screen = 640x480x8\nScale=2\n");
  ScreenConfig c = ScreenSettings();
  EXPECT_EQ(c.width, 640);
  EXPECT_EQ(c.bpp, 8);
  EXPECT_EQ(c.scale, 2);

  setenv("ORBEL_SCREEN", "1024x768", 1);
  setenv("ORBEL_SCALE", "1", 1);
  c = ScreenSettings();
  EXPECT_EQ(c.width, 1024);
  // The variable replaces the file's value whole: the file's depth of 8 does not carry over to a
  // size given without one.
  EXPECT_EQ(c.bpp, 32);
  EXPECT_EQ(c.scale, 1);
}

TEST_F(Settings, MalformedValuesAreNamedAndIgnored) {
  WriteIni("[Layer]\nScreen=huge\nScale=3\n");
  ScreenConfig c = ScreenSettings();
  EXPECT_EQ(c.width, 800);
  EXPECT_EQ(c.scale, 0);
  // Both bad values must appear in the one error text, so the second may not overwrite the first.
  EXPECT_NE(c.error.find("\"huge\""), std::string::npos) << c.error;
  EXPECT_NE(c.error.find("\"3\""), std::string::npos) << c.error;
}

TEST(Backends, SelectKnowsBothNamesAndRefusesOthers) {
  EXPECT_FALSE(plat::backend::Select("x11"));
  EXPECT_FALSE(plat::backend::Select(nullptr));
  ASSERT_TRUE(plat::backend::Select("sdl2"));
  EXPECT_STREQ(plat::backend::Current().name, "sdl2");
  EXPECT_FALSE(plat::backend::Current().is_virtual_clock);
  // The selection lasts beyond the test, so it ends on headless.
  ASSERT_TRUE(plat::backend::Select("headless"));
  EXPECT_STREQ(plat::backend::Current().name, "headless");
  EXPECT_TRUE(plat::backend::Current().is_virtual_clock);
}

TEST(Sdl2Mapping, ScaleIsTwoOnlyWhenTheDisplayHoldsTwiceTheScreenBothWays) {
  using plat::backend::sdl2::ChooseScale;
  // With 0 as the first argument the display decides: twice 800 x 600 is exactly 1600 x 1200, and
  // one pixel less either way gives 1. A 1 or 2 is taken as it stands, even where the doubled
  // screen does not fit.
  EXPECT_EQ(ChooseScale(0, 800, 600, 1600, 1200), 2);
  EXPECT_EQ(ChooseScale(0, 800, 600, 1599, 1200), 1);
  EXPECT_EQ(ChooseScale(0, 800, 600, 2560, 1199), 1);
  EXPECT_EQ(ChooseScale(0, 640, 480, 1280, 1024), 2);
  EXPECT_EQ(ChooseScale(1, 640, 480, 4000, 4000), 1);
  EXPECT_EQ(ChooseScale(2, 800, 600, 1024, 768), 2);
}

}  // namespace
