// The game's random helpers on the run time's 15-bit generator: every value of a range comes up
// about equally often (the top value too), tiny ranges give their start, and three picks differ.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <stdlib.h>

#include "game/gamerandom.h"
#include "platform/testing/testing.h"

namespace {

TEST(GameRandom, EveryValueOfARangeComesUpAboutEquallyOften) {
  struct Range {
    int a, b;
  } ranges[] = {{0, 2}, {0, 4}, {0, 189}, {-30, 30}, {5, 905}};
  for (const Range& r : ranges) {
    srand(7);
    std::map<int, int> seen;
    const int span = r.b - r.a + 1;
    const int draws = span * 200;
    for (int i = 0; i < draws; ++i) {
      const int v = RandomInRange(r.a, r.b);
      ASSERT_GE(v, r.a);
      ASSERT_LE(v, r.b);
      ++seen[v];
    }
    ASSERT_EQ(static_cast<int>(seen.size()), span) << r.a << ".." << r.b;
    // The top value is as likely as the others, not only drawn when rand() gives 32767.
    EXPECT_GT(seen[r.b], 200 / 2) << r.a << ".." << r.b;
    EXPECT_LT(seen[r.b], 200 * 2) << r.a << ".." << r.b;
  }
}

TEST(GameRandom, ARangeOfOneOrTwoValuesGivesItsStartThreeTimes) {
  for (int b : {3, 4}) {
    int x = -1, y = -1, z = -1;
    RandomThreeDistinct(3, b, &x, &y, &z);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(z, 3);
  }
}

TEST(GameRandom, ThreePicksAreDistinctAndInRange) {
  srand(11);
  std::set<int> firsts;
  for (int i = 0; i < 2000; ++i) {
    int x, y, z;
    RandomThreeDistinct(0, 2, &x, &y, &z);  // the smallest range that has three values
    EXPECT_EQ(std::set<int>({x, y, z}).size(), 3u);
    RandomThreeDistinct(0, 189, &x, &y, &z);
    ASSERT_TRUE(x >= 0 && x <= 189 && y >= 0 && y <= 189 && z >= 0 && z <= 189);
    EXPECT_TRUE(x != y && y != z && x != z);
    firsts.insert(x);
  }
  EXPECT_EQ(firsts.size(), 190u);
}

TEST(GameRandom, RealsStayInTheirRangeAndReachBothEnds) {
  srand(3);
  double low = 100, high = -100;
  for (int i = 0; i < 200000; ++i) {
    const double v = RandomFloatInRange(0, 60);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 60);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  EXPECT_LT(low, 0.01);
  EXPECT_GT(high, 59.99);
}

TEST(GameRandom, TheSeedIsTheLayersClockInSecondsSince1970) {
  setenv("ORBEL_START_TIME", "2001-02-03T04:05:06", 1);
  ASSERT_TRUE(plat::testing::Start());
  SeedGameRandom();
  const int drawn = rand();
  plat::testing::Stop();
  unsetenv("ORBEL_START_TIME");
  srand(981173106u);  // 2001-02-03 04:05:06 UTC
  EXPECT_EQ(drawn, rand());
}

}  // namespace
