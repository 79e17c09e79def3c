// Statistic values as the charts write them: digits cut and never rounded, thousands grouped,
// millions with "M", exponents for the very large and very small, and the value the text stands
// for.
#include "stats/statformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Here shown is the number a reader may take the text for. It is cut separately from the text and
// can keep a digit more.
struct Example {
  double value;
  int digits;
  const char* text;
  double shown;
};

// For example, 98765.4321 with two digits is written "98,000" while shown is 98700, so the two
// columns must not be made to match.
const Example kExamples[] = {
    {0.0, 2, "0.0E+000", 0.0},
    {1e-7, 2, "1.0E-7", 1e-7},
    {-3.2e-7, 2, "-3.2E-7", -3.2e-7},
    {1.5e9, 2, "1.5E+9", 1.5e9},
    {-2.5e10, 2, "-2.5E+10", -2.5e10},
    {1e6, 2, "1.0M", 1e6},
    {1234567, 2, "1.2M", 1234000},
    {12345678, 2, "12.3M", 12345000},
    {123456789, 2, "123M", 123450000},
    {12345678, 1, "12M", 12300000},
    {-1234567, 2, "-1.2M", -1234000},
    {1234.5678, 4, "1,234.5670", 1234.567},
    {1234.5678, 2, "1,200", 1230},
    {1234.5678, 1, "1,000", 1000},
    {-1200, 2, "-1,200", -1200},
    {0.5, 2, "0.5", 0.5},
    {0.0123, 2, "0.01", 0.012},
    {-0.05, 2, "-0.05", -0.05},
    {1, 2, "1.00", 1},
    {5.555, 2, "5.50", 5.5},
    {55.55, 1, "50", 50},
    {99.99, 2, "99.90", 99.9},
    {150, 2, "150", 150},
    {98765.4321, 2, "98,000", 98700},
    {999999, 2, "990,000", 999000},
};

TEST(FormatStatValue, WorkedExamples) {
  for (const Example& e : kExamples) {
    char out[kStatValueTextSize];
    // Filling the buffer first makes a missing end mark show up as trailing x's.
    std::memset(out, 'x', sizeof out);
    double shown = -1;
    const int n = FormatStatValue(e.value, e.digits, out, &shown);
    EXPECT_STREQ(out, e.text) << e.value << " with " << e.digits;
    EXPECT_EQ(n, int(std::strlen(e.text))) << e.value;
    // The tolerance scales with the value, from 1e-7 to 2.5e10; the small fixed part covers an
    // expected 0.
    EXPECT_NEAR(shown, e.shown, std::fabs(e.shown) * 1e-9 + 1e-15) << e.value << " with " << e.digits;
  }
}

TEST(FormatStatValue, CutDigitsNeverRoundUpToTheNextPower) {
  char out[kStatValueTextSize];
  double shown = 0;
  FormatStatValue(3.4e38, 2, out, &shown);  // the largest float: 33 zeros on the way
  EXPECT_STREQ(out, "3.4E+38");
  // Rounding would give 100 here, a number with one more digit before the point.
  FormatStatValue(99.999, 2, out, &shown);
  EXPECT_STREQ(out, "99.90");
  FormatStatValue(999999.99, 4, out, &shown);
  EXPECT_STREQ(out, "999,900");
  // From 1e6 on the text changes to the "M" form, so a value just below must not be lifted over
  // that limit.
  EXPECT_LT(shown, 1e6);
}

TEST(FormatStatValue, ValuesThatAreNotFiniteGiveNoText) {
  // The old text proves that the buffer is emptied; the null pointers show that shown is optional.
  char out[kStatValueTextSize] = "old";
  EXPECT_EQ(FormatStatValue(INFINITY, 2, out, nullptr), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(FormatStatValue(NAN, 2, out, nullptr), 0);
}

TEST(FormatTruncatedValue, GroupsOnlyWhenAsked) {
  char out[kStatValueTextSize];
  double shown = 0;
  FormatTruncatedValue(98765.4321, 6, out, &shown, 0);
  EXPECT_STREQ(out, "98765.432100");
  // Grouping changes the text alone: the digits match those of the ungrouped call above.
  FormatTruncatedValue(98765.4321, 6, out, nullptr, 1);
  EXPECT_STREQ(out, "98,765.432100");
  FormatTruncatedValue(-98765.4321, 2, out, &shown, 1);
  EXPECT_STREQ(out, "-98,000");
}

}  // namespace
