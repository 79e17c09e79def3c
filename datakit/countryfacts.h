// The facts a postcard's fact card shows beside what the kit computes from the outlines and the
// heights: capital, languages, currency and neighbours from npm world-countries (ODbL 1.0), the
// population of 2015 from Gapminder (R package dslabs) and, for the US states, the population of
// 1975 and the capital from R's state.x77 and the city gazetteer.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "datakit/kit.h"
#include "datakit/places.h"

namespace datakit {

struct CountryFacts {
  std::string capital, languages, currency;  // UTF-8, "" when the source has none
  std::vector<std::string> neighbours;       // common names of the countries it borders
  long population = 0;                       // 0 when no source has it
  int populationYear = 0;
  std::string populationSource;
};

// By lower-case alpha-2 code, from world-countries' countries.json; a missing or damaged file
// fails naming it.
bool LoadWorldCountries(const std::filesystem::path& json, std::map<std::string, CountryFacts>* facts,
                        std::string* error);
// ISO alpha-3 codes to lower-case alpha-2 codes, from world-countries.
bool WorldCountryAlpha3Codes(const std::filesystem::path& worldCountriesJson, std::map<std::string, std::string>* alpha2,
                             std::string* error);
// Gapminder's country names (R package dslabs) to lower-case alpha-2 codes, from world-countries'
// names and spellings.
bool GapminderCountryCodes(const std::filesystem::path& worldCountriesJson, std::map<std::string, std::string>* byName,
                           std::string* error);
// Adds Gapminder's population of 2015 to the countries it can name.
bool AddGapminderPopulations(const Kit& kit, const std::filesystem::path& worldCountriesJson,
                             std::map<std::string, CountryFacts>* facts, std::string* error);
// The US states by name: population of 1975 (state.x77) and capital (the gazetteer's state
// capitals).
bool LoadStateFacts(const Kit& kit, const std::vector<GazetteerCity>& gazetteer,
                    std::map<std::string, CountryFacts>* facts, std::string* error);

}  // namespace datakit
