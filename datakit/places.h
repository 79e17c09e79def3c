// The place tables of the installation: the cities (from the city gazetteer, chosen by
// population around the record numbers the program names), the country, territory and group
// records with their click table, territory boxes and member lists.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "datakit/countries.h"
#include "datakit/kit.h"
#include "globe/placewriter.h"

namespace datakit {

struct Earth;

// A city as the gazetteer gives it, before selection.
struct GazetteerCity {
  std::string name;     // UTF-8
  std::string ascii;    // the name without diacritics
  std::string country;  // English name of the country
  std::string iso2;     // upper case
  std::string admin;    // first-order division
  std::string capital;  // "primary", "admin", "minor" or ""
  double latitude = 0, longitude = 0;
  long population = 0;
};

bool LoadGazetteer(const std::filesystem::path& json, std::vector<GazetteerCity>* cities, std::string* error);

// The names the program knows its cities by, where they differ from today's English names.
std::string ProgramCityName(const GazetteerCity& city);

// UTF-8 to Macintosh Roman; characters it lacks come from `fallback` (plain ASCII).
std::string ToMacRoman(const std::string& utf8, const std::string& fallback);

// A city the program names by number, with the record number it must have.
struct AnchorCity {
  int number;
  const char* name;
};
const std::vector<AnchorCity>& AnchorCities();

// The 3315 cities in record (alphabetical) order, each anchor at its number; `error` when the
// gazetteer cannot fill an interval between anchors.
bool SelectCities(const std::vector<GazetteerCity>& gazetteer, const CountryTable& countries,
                  std::vector<placewriter::Place>* cities, std::string* error);

// Orders names the way the places list shows them: letters without regard to case.
bool NameLess(const std::string& a, const std::string& b);

// Where the country records put each country (the picons and postcards go there too).
struct CountryPlace {
  int id;
  std::string name;  // UTF-8
  std::string iso2;  // lower case, empty when none
  double latitude, longitude;
  int nameIndex = 0;  // the record's index in the country name list
};

// The member lists of every group by its CountryID (countries, territories and other groups, as
// the place tables hold them; empty where no group is kept), and the groups' names. False when a
// group names a country the table lacks.
bool GroupMemberLists(const CountryTable& countries, std::map<int, std::vector<int16_t>>* members,
                      std::map<int, std::string>* names, std::string* error);

// Writes every place resource into the kit's resources folder and appends their lines to `rc`;
// `places` gets the countries and territories with their record positions.
bool WritePlaceTables(const Kit& kit, const Earth& earth, std::string* rc, std::vector<CountryPlace>* places,
                      std::string* error);

}  // namespace datakit
