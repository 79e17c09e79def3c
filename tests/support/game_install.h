// A small installation of the quiz game for its tests, written once per suite into a folder of
// its own: the mini flags (190 frames of 160 x 80), a ten-line questions file, the game's movies
// (a few frames each), its ten sounds, the mix file made from the test globe, a grey program
// palette with its lookup table, an 8-bit game background, the physical globe's movie and three postcard folders; beside it a resource script
// with the program's own resources, the place tables and the game's country, flag-width and
// postcard-folder tables (190 countries over the three folders).
#pragma once

#include <string>

namespace game_test {

constexpr int kTestGameCountries = 190;
// The CountryID of entry k of the test RCDATA 27105 and its place name.
int TestCountryId(int k);
std::string TestCountryName(int k);
// The width of mini flag k (RCDATA 27106): 66 to 160.
int TestFlagWidth(int k);
// Mini flag k's grey level, and the game background's pixel at (x, y) (a grey level).
int TestFlagGrey(int k);
int TestBackgroundGrey(int x, int y);

struct GameInstall {
  // Writes the installation into `dir` (made if need be); answers false when a file fails.
  static bool Write(const std::string& dir);
  // The resource script lines of the installation's tables (files written into `dir`).
  static std::string ResourceLines(const std::string& dir);
};

}  // namespace game_test
