// The catalogue of the installation's statistics: one row per statistic, in statistic-number
// order, saying what it is called, in which units, which categories list it, whether its values
// compare across regions, and which source column it is read from.
#pragma once

#include <string>
#include <vector>

namespace datakit {

// The categories by combo index, as the statistics mode numbers them.
enum StatCategory : int {
  kAgricultural = 0,
  kEconomic = 1,
  kEnergy = 2,
  kEnvironmental = 3,
  kGlobal = 4,
  kPeople = 5,
  kPhysical = 6,
  kTransport = 7,
};

// How a source lays out its rows.
enum class StatLayout {
  Long,   // one row a country and year: a code column, a year column, one column per variable
  Wide,   // one row a country and indicator: a code column, an indicator column, one column per year
          // (without an indicator column, one row a country and the variable the year columns' prefix)
  World,  // one row a year, the whole world's values (CountryID 330)
  Keyed,  // one row a year and variable, the whole world's: a year column, a column naming the
          // variable (codeColumn) and a value column
  Monthly,  // one row a month, the whole world's: a date column (YYYY-MM-DD) and one column per
            // variable; a year's value is the mean of its months, for years with all twelve
};

// How a source names its countries: ISO alpha-3 or alpha-2 codes, English names (Gapminder's
// spellings and the short names of a few older sets), or the kit's own CountryIDs (its
// measurements).
enum class StatCodes { Iso3, Iso2, GapminderName, CountryId, None };

struct StatSource {
  const char* key;       // how the catalogue's rows name it
  const char* package;   // R package
  const char* dataset;   // R data set
  StatLayout layout;
  StatCodes codes;
  const char* codeColumn;  // country code or name (Long, Wide); "rowname" for an R data set's row names
  const char* keyColumn;   // the year (Long, World) or the indicator (Wide); "" for a one-year set
  const char* title;       // as the credits and the closing note name it
  const char* licence;
  const char* valueColumn = nullptr;  // the values (Keyed)
  int yearStep = 1;                   // the years between two figures; a figure off that grid
                                      // (counted from the entry's first year) is not taken
  int year = 0;                       // a one-year set's year (Long without a year column)
  const char* setName = nullptr;      // how the records' second text names the set, where the
                                      // file or data set name does not
};

// Where a source's table comes from: an R data set (`package`, `dataset`), or a file of an npm
// package in the kit's cache (`package` "npm:NAME", `dataset` the file inside it): a CSV file, or
// yearly JavaScript modules of grid zones ("folder/yearly_*.js", the year in place of the "*"),
// read as one row a zone and year (columns zone, year, intensity).
bool IsNpmSource(const StatSource& source);

struct StatEntry {
  int number;                       // 1-based, the row's place in the catalogue
  std::vector<int> categories;      // StatCategory values
  const char* shortName;            // the list-box name
  const char* units;                // shown in parentheses after the name
  bool aggregates;                  // a share, rate, per-head value or index: compares across regions
  const char* source;               // StatSource::key
  const char* variable;             // column (Long, World, Monthly) or indicator (Wide, Keyed); "a/b"
                                    // divides two columns, "exp:a" takes e to the power of a column,
                                    // "sum:p" adds up every column named p... (Long)
  int firstYear, lastYear;          // the window taken from the source (trimmed to the years with data)
  bool inTest;                      // also in the `test` installation
};

const std::vector<StatSource>& StatSources();
const StatSource* FindStatSource(const std::string& key);
const std::vector<StatEntry>& StatCatalogue();

// Statistics no installable source holds, named so that the closing note and the tests can list
// them; none of them is in the catalogue.
const std::vector<std::string>& StatisticsLeftOut();

}  // namespace datakit
