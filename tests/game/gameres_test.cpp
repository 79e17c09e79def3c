// The game's resources: the turn comment and movie chosen by the miles of the turn, and the mini
// flags' widths, read within the resources' bounds.
#include <gtest/gtest.h>

#include <string>

#include "app/program.h"
#include "game/gameres.h"
#include "support/game_fixtures.h"

namespace {

// Checks lookups in the program's resources at both ends of their range. The first test reads the
// program's own turn comments and movies, going from miles to a list entry to its text. The other
// two swap in tiny resource scripts through UseResources, so that an index past the data can be
// tried and its refusal seen.
class GameResourcesTest : public game_test::GameTest {};

TEST_F(GameResourcesTest, TheTurnsMilesChooseItsCommentAndMovie) {
  AppInstance = program();
  struct Case {
    long miles;
    const char* comment;
    const char* movie;
  } cases[] = {
      {0, "That wasn't pretty!", "train.avi"},
      {263, "That wasn't pretty!", "train.avi"},     // 263 x 19 / 5000 is just under 1
      {264, "Short flight!", "wingcoll.avi"},
      {2632, "Bon voyage!", "rowboat2.avi"},         // k 10
      {4999, "Fabulous!", "waterski.avi"},
      {5000, "Like a speeding bullet!", "roketman.avi"},
  };
  for (const Case& c : cases) {
    // Each buffer is one byte larger than the length passed, which leaves room for the terminating
    // zero.
    char comment[256], movie[14];
    ASSERT_EQ(LoadScoreIndexedString(comment, 255, kTurnCommentsResource, kTurnStrings, c.miles, kQuestionsPerTurn,
                                     kMilesPerQuestion), 1);
    ASSERT_EQ(LoadScoreIndexedString(movie, 13, kTurnMoviesResource, kTurnStrings, c.miles, kQuestionsPerTurn,
                                     kMilesPerQuestion), 1);
    EXPECT_STREQ(comment, c.comment) << c.miles;
    EXPECT_STREQ(movie, c.movie) << c.miles;
  }
  // Five characters and the terminator fill these six bytes exactly, so a longer copy would
  // overrun the array.
  char cut[6];
  LoadScoreIndexedString(cut, 5, kTurnCommentsResource, kTurnStrings, 0, kQuestionsPerTurn, kMilesPerQuestion);
  EXPECT_STREQ(cut, "That ");
}

TEST_F(GameResourcesTest, AShortListIsReadNoFurtherThanItsEnd) {
  UseResources("27100 RCDATA BEGIN \"first\\0\", \"second\\0\" END\n");
  // The starting text shows that a failed lookup empties the buffer as well as returning 0. 5000
  // miles ask for entry 5000 x 19 / 5000 = 19 of a two-entry list.
  char text[64] = "untouched";
  EXPECT_EQ(LoadScoreIndexedString(text, 63, kTurnCommentsResource, kTurnStrings, 5000, kQuestionsPerTurn,
                                   kMilesPerQuestion), 0);
  EXPECT_STREQ(text, "");
  // 300 x 19 / 5000 is 1.14, cut to entry 1, the last one here.
  EXPECT_EQ(LoadScoreIndexedString(text, 63, kTurnCommentsResource, kTurnStrings, 300, kQuestionsPerTurn,
                                   kMilesPerQuestion), 1);
  EXPECT_STREQ(text, "second");
}

TEST_F(GameResourcesTest, AMiniFlagsWidthComesFromItsEntry) {
  UseResources("27106 RCDATA BEGIN 160, 120, 66 END\n");
  EXPECT_EQ(MiniFlagWidth(GetAppInstance(), 0), 160);
  EXPECT_EQ(MiniFlagWidth(GetAppInstance(), 2), 66);
  // Entries count from 0, so index 3 is the first past the three widths.
  EXPECT_THROW(MiniFlagWidth(GetAppInstance(), 3), ProgramEnded);
  UseResources("");
  EXPECT_THROW(MiniFlagWidth(GetAppInstance(), 0), ProgramEnded);
  EXPECT_TRUE(game_test::Shown(*errors, "MiniFlagWidth - failed to find resource."));
}

}  // namespace
