// The statistics set of the installation: "statdata.sts" and the STATDATA resources, written with
// the statistics' own writer from the catalogue's series.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "datakit/countries.h"
#include "datakit/kit.h"
#include "datakit/rdata.h"
#include "datakit/statcatalogue.h"
#include "stats/statwriter.h"

namespace datakit {

// Maps a source's country code or name to a CountryID; 0 for one the program has no place for.
using CountryCoder = std::function<int(StatCodes codes, const std::string& code)>;

// The coder of the kit's country table: ISO alpha-3 through world-countries' codes (and the World
// Bank's "WLD" as the world, 330), Gapminder's names through their spellings.
bool MakeCountryCoder(const Kit& kit, const CountryTable& countries, CountryCoder* coder, std::string* error);

// One statistic from its source's table: the countries with at least one value, by CountryID,
// the years trimmed to those with data inside the entry's window, NA as "no data". False (with
// a message naming the source and column) when the table lacks a column the entry reads or no
// value at all is left.
bool BuildSeries(const StatEntry& entry, const StatSource& source, const CsvTable& table, const CountryCoder& coder,
                 statwriter::Series* series, std::string* error);

// The whole set of a profile's entries from loaded tables (by source key): names, units,
// category lists (alphabetical) and the credit.
bool BuildStatisticSet(const std::vector<StatEntry>& entries, const std::map<std::string, CsvTable>& tables,
                       const CountryCoder& coder, statwriter::Set* set, std::string* error);

// A source's table: the R data set through Rscript, or the npm package's CSV file. False (with a
// message naming the missing or broken source) when it cannot be read.
bool LoadStatSource(const Kit& kit, const StatSource& source, CsvTable* table, std::string* error);

// The entries a profile holds.
std::vector<StatEntry> ProfileStatistics(const Kit& kit);

// Loads the sources, builds the set and writes it into the installation's stats folder and its
// resources, appending the resource lines to *rc.
bool WriteStatistics(const Kit& kit, const CountryTable& countries, std::string* rc, std::string* error);

}  // namespace datakit
