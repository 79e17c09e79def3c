// The custom questions file: a line is split into its four fields and converted from the
// Macintosh character set; long fields are cut; short files, bad lines and broken files are
// handled without reading past what is there.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/customqu.h"
#include "game/gamerandom.h"
#include "support/error_trap.h"
#include "support/game_fixtures.h"
#include "support/scratch_folder.h"

namespace {

class CustomQuestionsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch.Enter("/tmp/orbel_customqu_")); }
  void Write(const std::vector<std::string>& lines) {
    std::ofstream out("customqu.txt", std::ios::binary);
    for (const std::string& l : lines) out << l << "\r\n";
  }
  static std::string Line(int i) {
    return "\t\"Question " + std::to_string(i) + "?|Right " + std::to_string(i) + "|Wrong a|Wrong b\"";
  }
  // The line number the reader draws first after srand(seed).
  static int FirstDraw(unsigned seed) {
    srand(seed);
    return rand() % kCustomQuestionLines;
  }
  // Reads a question with the generator seeded; false when none was read.
  bool Read(unsigned seed) {
    srand(seed);
    char* f[4] = {fields[0], fields[1], fields[2], fields[3]};
    return ReadCustomQuestionFile("customqu.txt", f) == 1;
  }
  ScratchFolder scratch;
  ErrorTrap errors;
  char fields[4][kCustomFieldSize] = {};
};

TEST_F(CustomQuestionsTest, AFullFileGivesTheDrawnLineSplitAndConverted) {
  std::vector<std::string> lines;
  for (int i = 0; i < kCustomQuestionLines; ++i) lines.push_back(Line(i));
  const int n = FirstDraw(5);
  // Mac Roman: 0x8E is e acute, 0x9F u diaeresis; the rest of the line after the quote is ignored.
  lines[n] = "\t\"Where is Z\x9Frich?|Switzerland|Caf\x8E|Peru\" trailing words";
  Write(lines);
  ASSERT_TRUE(Read(5));
  EXPECT_STREQ(fields[0], "Where is Z\xFCrich?");
  EXPECT_STREQ(fields[1], "Switzerland");
  EXPECT_STREQ(fields[2], "Caf\xE9");
  EXPECT_STREQ(fields[3], "Peru");
  EXPECT_TRUE(errors.boxes().empty());
}

TEST_F(CustomQuestionsTest, AFieldLongerThanItsBufferIsCut) {
  const std::string longQuestion(400, 'q');
  std::vector<std::string> lines(kCustomQuestionLines, "\t\"" + longQuestion + "|" + std::string(300, 'r') + "|w|x\"");
  Write(lines);
  ASSERT_TRUE(Read(1));
  EXPECT_EQ(std::string(fields[0]), std::string(255, 'q'));
  EXPECT_EQ(std::string(fields[1]), std::string(255, 'r'));
  EXPECT_STREQ(fields[2], "w");
  EXPECT_STREQ(fields[3], "x");
}

TEST_F(CustomQuestionsTest, ALineDrawnPastTheEndOfAShortFileIsTakenModuloItsLength) {
  std::vector<std::string> lines;
  for (int i = 0; i < 10; ++i) lines.push_back(Line(i));
  Write(lines);
  for (unsigned seed : {1u, 2u, 3u, 99u}) {
    const int n = FirstDraw(seed);
    ASSERT_TRUE(Read(seed)) << seed;
    EXPECT_EQ(std::string(fields[0]), "Question " + std::to_string(n % 10) + "?") << seed;
  }
  EXPECT_TRUE(errors.boxes().empty());
}

TEST_F(CustomQuestionsTest, ALineThatIsNotAQuestionIsPassedOver) {
  // Odd lines are broken; whichever line is drawn, the next good one is read.
  std::vector<std::string> lines;
  for (int i = 0; i < 10; ++i) lines.push_back(i % 2 ? "Question " + std::to_string(i) + " without its tab" : Line(i));
  Write(lines);
  for (unsigned seed : {1u, 4u, 8u, 15u, 16u, 23u, 42u}) {
    const int k = FirstDraw(seed) % 10;
    const int good = (k % 2 ? k + 1 : k) % 10;
    ASSERT_TRUE(Read(seed)) << seed;
    EXPECT_EQ(std::string(fields[0]), "Question " + std::to_string(good) + "?") << seed;
  }
  EXPECT_TRUE(errors.boxes().empty());
}

TEST_F(CustomQuestionsTest, AFileWithNoGoodLineEndsTheProgramWithItsMessage) {
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{}, std::vector<std::string>{"no tab here", "\"nor here\"", "\tor here"}}) {
    Write(lines);
    EXPECT_THROW(Read(3), ProgramEnded);
    EXPECT_TRUE(game_test::Shown(errors, "Question data file is corrupt - contact your supplier or re-install."));
  }
}

TEST_F(CustomQuestionsTest, AMissingFileIsAContinuableReport) {
  srand(1);
  char* f[4] = {fields[0], fields[1], fields[2], fields[3]};
  EXPECT_EQ(ReadCustomQuestionFile("nothere.txt", f), 0);
  ASSERT_EQ(errors.boxes().size(), 1u);
  EXPECT_NE(errors.firstText().find("Unable to open file nothere.txt even though it's there."), std::string::npos);
}

}  // namespace
