// The program palette and its colour lookup table. The palette keeps the platform's twenty
// static colours and the entries the program names by number, holds a grey ramp, the political
// colours and the relief colours, and fills the rest with the colours of the Earth imagery.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "datakit/image.h"

namespace datakit {

using Palette = std::array<Rgb, 256>;

// Entries the program uses by number.
constexpr int kIndexBlack = 0, kIndexGreen = 47, kIndexStrip = 61, kIndexNoData = 70, kIndexNoCountry = 168,
              kIndexRed = 249, kIndexLightGrey = 7, kIndexYellow = 251, kIndexWhite = 255;
// The shaded-globe chart takes entry 125 as the true-colour "no country" colour, which must look
// like the 8-bit one (kIndexNoCountry).
constexpr int kIndexTrueColourNoCountry = 125;

// The political map's colours, neighbours told apart by taking different ones.
constexpr int kPoliticalColours = 8;
const std::array<Rgb, kPoliticalColours>& PoliticalColours();

// The relief colour of a height or depth in metres (physical globe).
Rgb ReliefColour(double metres);

// True for the entries whose colour is fixed whatever the imagery (static colours and named ones).
bool IsFixedEntry(int index);

// samples: colours of the pictures the palette must serve; only their distribution matters.
Palette BuildProgramPalette(std::vector<Rgb> samples);

// "orbelpal.sts": the JASC-PAL text, lines ended by CR LF as the program's text files have them.
std::string PaletteFileText(const Palette& palette);

// "paltable.sts": byte k = the nearest entry to the 5-6-5 colour k under the program's weights.
std::vector<uint8_t> BuildLookupTable(const Palette& palette);

// Nearest palette entry of any 24-bit colour under the same weights, through a cache of 6 bits
// per channel (the colour lookup table keeps 5-6-5; movies deserve a little more).
class ColourIndexer {
 public:
  explicit ColourIndexer(const Palette& palette);
  uint8_t operator()(Rgb c) const { return cache_[(size_t(c.r >> 2) << 12) | (size_t(c.g >> 2) << 6) | (c.b >> 2)]; }

 private:
  std::vector<uint8_t> cache_;
};

// The 256 colours as 0x00RRGGBB for the movie writer's colour table.
std::vector<uint32_t> PaletteWords(const Palette& palette);

}  // namespace datakit
