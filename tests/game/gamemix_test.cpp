// The game mix file: written from the globe's geometry and read back, and refused with a message
// when its row count or a row does not fit the 312 x 312 globe frame.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/gamemix.h"
#include "support/error_trap.h"
#include "support/game_fixtures.h"
#include "support/globe_view_fixture.h"
#include "support/scratch_folder.h"

namespace {

class GameMixTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch.Enter("/tmp/orbel_gamemix_")); }
  static void WriteRows(const std::string& header, int rows, const std::string& row, int badRow = -1,
                        const std::string& bad = "") {
    std::ofstream out("gamemix.sts");
    out << header << "\n";
    for (int i = 0; i < rows; ++i) out << (i == badRow ? bad : row) << "\n";
  }
  // Loads the file, expecting the program to end with a message holding `text`.
  void ExpectRefused(const std::string& text) {
    EXPECT_THROW(LoadGameMixFileAt("gamemix.sts"), ProgramEnded) << text;
    EXPECT_TRUE(game_test::Shown(errors, text)) << text;
  }
  ScratchFolder scratch;
  ErrorTrap errors;
};

TEST_F(GameMixTest, TheFileMadeFromTheGlobeIsReadBackRowForRow) {
  globe_view_fixture::View view;
  CreateAndWriteGameMixFile(&view.record, "gamemix.sts");
  int32_t* table = LoadGameMixFileAt("gamemix.sts");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table[0], 312);
  EXPECT_EQ(table[1], 0);
  // The disc is round and centred: the top and bottom rows miss it, the middle row is widest and
  // each row's run is centred on the frame's middle.
  const int32_t* rows = table + 2;
  EXPECT_EQ(rows[0], -1);
  EXPECT_EQ(rows[1], -1);
  EXPECT_EQ(rows[2 * 311], -1);
  int widest = 0;
  for (int i = 0; i < 312; ++i) {
    const int start = rows[2 * i], length = rows[2 * i + 1];
    if (start < 0) continue;
    EXPECT_NEAR(start + length / 2.0, 156, 1.5) << "row " << i;
    widest = std::max(widest, length);
  }
  EXPECT_GT(widest, 250);
  EXPECT_EQ(rows[2 * 156 + 1], widest);
  FreeGameMixTable(table);
  EXPECT_TRUE(errors.boxes().empty());
}

TEST_F(GameMixTest, AFileThatDoesNotFitTheFrameIsRefusedWithItsMessage) {
  struct Case {
    const char* header;
    int rows;
    int badRow;
    const char* bad;
    const char* message;
  } cases[] = {
      {"100 0", 100, -1, "", "globeMixLookupTable unequal in height to globe."},
      {"2000000000 0", 0, -1, "", "globeMixLookupTable unequal in height to globe."},
      {"", 0, -1, "", "LoadGameMixFile - fscanf on first line found EOF."},
      {"312 0", 200, -1, "", "LoadGameMixFile - fscanf on line : 200 found EOF."},
      {"312 0", 312, 17, "-2 5", "row 17 of gamemix.sts"},
      {"312 0", 312, 40, "312 0", "row 40 of gamemix.sts"},
      {"312 0", 312, 41, "300 13", "row 41 of gamemix.sts"},
      {"312 0", 312, 42, "10 -5", "row 42 of gamemix.sts"},
      {"312 0", 312, 43, "ten twelve", "row 43 of gamemix.sts"},
  };
  for (const Case& c : cases) {
    WriteRows(c.header, c.rows, "-1 -1", c.badRow, c.bad);
    ExpectRefused(c.message);
  }
  WriteRows("312 0", 312, "0 312");
  int32_t* table = LoadGameMixFileAt("gamemix.sts");
  EXPECT_NE(table, nullptr);
  FreeGameMixTable(table);
}

TEST_F(GameMixTest, AMissingFileEndsTheProgramNamingIt) {
  EXPECT_THROW(LoadGameMixFileAt("nofile.sts"), ProgramEnded);
  ASSERT_FALSE(errors.boxes().empty());
  EXPECT_NE(errors.firstText().find("LoadGameMixFile - failed to open : nofile.sts"), std::string::npos);
}

}  // namespace
