// The quiz's countries: RCDATA 27105 (the 190 most populous member states of the United Nations
// that have a postcard folder and a flag), RCDATA 27106 (the widths of their mini flags) and
// "game\miniflag.avi" (a 160 x 80 frame a country: its flag 80 high at the left).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "datakit/kit.h"
#include "datakit/palette.h"
#include "datakit/places.h"
#include "datakit/postcards.h"

namespace datakit {

constexpr int kGameCountryCount = 190;
constexpr int kMiniFlagWidth = 160, kMiniFlagHigh = 80;

// The width of a mini flag 80 high for a flag picture of that size: 80 x its aspect, 66 to 160.
int MiniFlagWidthFor(int flagWidth, int flagHeight);

// Territory populations of CLDR's supplementalData.xml by upper-case alpha-2 code.
bool LoadCldrPopulations(const std::filesystem::path& xml, std::map<std::string, long>* population,
                         std::string* error);

// The countries, most populous first (ties by name): UN members (`unMembers`, lower-case alpha-2)
// with a population, a postcard folder and a flag (`hasFlag`); fewer than 190 fails.
bool ChooseGameCountries(const std::vector<PostcardFolder>& folders, const std::set<std::string>& unMembers,
                         const std::map<std::string, long>& population, const std::set<int>& hasFlag,
                         std::vector<const PostcardFolder*>* chosen, std::string* error);

// Writes the two resources (appending their lines to *rc) and the movie from the postcards'
// flag pictures, which WritePostcards has written.
bool WriteGameCountries(const Kit& kit, const std::vector<CountryPlace>& places, const Palette& palette,
                        const ColourIndexer& indexer, std::string* rc, std::string* error);

}  // namespace datakit
