// The quiz game's random numbers: whole numbers and reals in a range and three distinct picks,
// all drawn from the C run time's 15-bit generator, and the seed taken from the clock.
#pragma once

#include "platform/crt.h"

// The formulas below divide by 32767: they need the generator that stops there.
static_assert(RAND_MAX == 32767, "the game's random helpers expect rand() from 0 to 32767");

// a + r (b - a + 1) / 32767, raised to a and lowered to b.
int RandomInRange(int a, int b);
// Three values of [a, b], each different from the others; all three a when b - a is 1 or less.
void RandomThreeDistinct(int a, int b, int* first, int* second, int* third);
// a + (b - a) r / 32767, kept within [a, b].
double RandomFloatInRange(double a, double b);
// srand with the seconds since 1970 of the layer's clock.
void SeedGameRandom();
