// The shared text loader: line ends, the Macintosh texts, the limit and its box, a missing file;
// and the word-break procedure's delimiters.
#include "features/pintext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/app_frame_fixture.h"
#include "support/error_trap.h"
#include "support/scratch_folder.h"

namespace {

std::string Converted(const std::string& bytes, int limit, int* clipped = nullptr) {
  char* text = TextFromFileBytes(bytes.data(), bytes.size(), limit, clipped);
  std::string result = text ? text : "(null)";
  std::free(text);
  return result;
}

TEST(PinText, EveryLineEndBecomesOnePairAndOnlyCarriageReturnTextsAreMacintosh) {
  struct Case {
    std::string bytes;
    int limit;
    std::string text;
    int clipped;
  };
  const Case cases[] = {
      {"Caf\x8E\r\nx", 100, "Caf\x8E\r\nx", 0},        // CR LF: this system's text already
      {"Caf\x8E\nx\n", 100, "Caf\x8E\r\nx\r\n", 0},    // LF only: not converted either
      {"Caf\x8E\rx\r", 100, "Caf\xE9\r\nx\r\n", 0},    // CR only: Macintosh
      {"a\n\rb\r\r", 100, "a\r\nb\r\n\r\n", 0},        // LF CR is one end, CR CR two
      {"Caf\x8E", 100, "Caf\x8E", 0},                   // no line end says nothing of the set
      {"abcdef", 5, "abcd", 1},                         // limit - 1 characters
      {"abc\ndef", 5, "abc", 1},                        // a pair that would not fit ends the text
      {"abc\r\n", 6, "abc\r\n", 0},                     // just fits
      {"", 10, "", 0},
  };
  for (const Case& c : cases) {
    int clipped = -1;
    EXPECT_EQ(Converted(c.bytes, c.limit, &clipped), c.text) << c.bytes;
    EXPECT_EQ(clipped, c.clipped) << c.bytes;
  }
}

class PinTextFiles : public app_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    ASSERT_TRUE(folder.Enter("/tmp/orbel_pintext_"));
  }
  void TearDown() override {
    folder.Leave();
    FrameworkTest::TearDown();
  }
  ScratchFolder folder;
};

TEST_F(PinTextFiles, ALongTextIsCutWithItsBoxAndAMissingOneIsTold) {
  std::ofstream("long.txt", std::ios::binary) << std::string(40000, 'w');
  ErrorTrap trap;
  char* text = LoadUpTextFile("long.txt", 30000);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text).size(), 29999u);
  std::free(text);
  ASSERT_EQ(trap.boxes().size(), 1u);
  EXPECT_EQ(trap.boxes()[0].text, "Sorry, the file long.txt is too large for this display.");
  EXPECT_EQ(trap.boxes()[0].caption, "Clipping the file. Please try a smaller text file.");

  EXPECT_EQ(LoadUpTextFile("gone.txt", 30000), nullptr);
  ASSERT_EQ(trap.boxes().size(), 2u);
  EXPECT_EQ(trap.boxes()[1].text, "Text file : gone.txt appears to be missing.");
  EXPECT_EQ(trap.boxes()[1].caption, "Text file information");

  std::ofstream("fits.txt", std::ios::binary) << std::string(29999, 'w');
  text = LoadUpTextFile("fits.txt", 30000);
  ASSERT_NE(text, nullptr);
  std::free(text);
  EXPECT_EQ(trap.boxes().size(), 2u) << "a text that fits is not clipped";
}

TEST_F(PinTextFiles, APictureLoadsThroughTheJpegBitmapSwapOrAsADibUnderItsOwnName) {
  ASSERT_TRUE(app_test::WriteSolidBmp("map.dib", 6, 4, RGB(0, 0, 255)));
  ASSERT_TRUE(app_test::WriteSolidBmp("flag.bmp", 5, 3, RGB(255, 0, 0)));
  const struct {
    const char* name;
    int width;  // 0: none
  } cases[] = {
      {"map.dib", 6},
      {"MAP.DIB", 6},       // the name's case does not matter
      {"flag.jpg", 5},      // no JPEG: the bitmap beside it
      {"flag.bmp", 5},
      {"nomap.dib", 0},     // a missing one is told, not looked for under another ending
  };
  ErrorTrap trap;
  size_t boxes = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HBITMAP bitmap = LoadUpImageFile(c.name);
    if (!c.width) {
      EXPECT_EQ(bitmap, nullptr);
      ASSERT_EQ(trap.boxes().size(), ++boxes);
      EXPECT_EQ(trap.boxes().back().text, std::string("Image file : ") + c.name + " appears to be missing.");
      continue;
    }
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, c.width);
    DeleteObject(bitmap);
    EXPECT_EQ(trap.boxes().size(), boxes);
  }
}

TEST(PinText, TheWordBreakProcedureBreaksAtBlanksAndLineFeeds) {
  char text[] = "one two\nthree";
  const int length = static_cast<int>(sizeof text - 1);
  EXPECT_EQ(EditWordBreakProc(text, 3, length, WB_ISDELIMITER), 1);
  EXPECT_EQ(EditWordBreakProc(text, 2, length, WB_ISDELIMITER), 0);
  EXPECT_EQ(EditWordBreakProc(text, 7, length, WB_ISDELIMITER), 1);
  EXPECT_EQ(EditWordBreakProc(text, 4, length, WB_RIGHT), 7);
  EXPECT_EQ(EditWordBreakProc(text, 9, length, WB_RIGHT), 9) << "no break after it: the position";
  EXPECT_EQ(EditWordBreakProc(text, 6, length, WB_LEFT), 3);
}

}  // namespace
