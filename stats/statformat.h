// The one way the charts write a statistic value: a chosen number of leading digits, cut and never
// rounded, thousands grouped with commas, a million and more in millions ("12.3M"), and very large
// and very small values in exponent form. Besides the text each call hands back the value the
// text stands for, by which callers place labels and ticks.
#pragma once

// The texts fit 32 bytes; every output buffer holds at least that many.
constexpr int kStatValueTextSize = 32;

// digits: the precision (the charts use 1 and 2 for axis labels, 4 for ranking rows, 6 after a
// country's name). Answers the text's length; *shown (when given) receives the shown value.
int FormatStatValue(double value, int digits, char* out, double* shown);
int FormatGroupedValue(double value, int digits, char* out, double* shown);
// The cutting routine: `digits` significant digits of the value, grouped when `group` is nonzero.
// Clears the first 30 characters of out. A value that is not finite gives "" and 0.
int FormatTruncatedValue(double value, int digits, char* out, double* shown, int group);
