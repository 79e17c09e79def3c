// The statistics set of the installation: "statdata.sts" and the STATDATA resources, written with
// the statistics' own writer from the catalogue's series.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "datakit/countries.h"
#include "datakit/image.h"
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

// A region whose totals the statistics hold: the CountryIDs its total adds up, as the coder names
// countries, and the last year it stands for (0: every year).
struct StatRegion {
  std::vector<int> members;
  int lastYear = 0;
};
using StatRegions = std::map<int, StatRegion>;

// The regions of the kit's group table that the statistics total: the program's aggregate regions
// the table defines, and the former states the program lists among the countries (the Soviet
// Union to 1991, Yugoslavia to 1991, Czechoslovakia to 1992). Each is expanded to countries, the
// United States and Germany whole; a region holding an empty group is left out.
bool StatisticRegions(const CountryTable& countries, StatRegions* regions, std::string* error);

// Adds to an additive statistic a row for each region its source does not give itself: the
// members' sum in each year where every member has a value, no value in the other years; a
// region without such a year gets no row.
void AddRegionTotals(const StatRegions& regions, statwriter::Series* series);

// The whole set of a profile's entries from loaded tables (by source key): names, units,
// category lists (alphabetical) and the credit; the additive statistics of countries get the
// regions' totals.
bool BuildStatisticSet(const std::vector<StatEntry>& entries, const std::map<std::string, CsvTable>& tables,
                       const CountryCoder& coder, statwriter::Set* set, std::string* error,
                       const StatRegions& regions = {});

// A source's table: the R data set through Rscript, or the npm package's CSV file. False (with a
// message naming the missing or broken source) when it cannot be read.
bool LoadStatSource(const Kit& kit, const StatSource& source, CsvTable* table, std::string* error);

// The entries a profile holds.
std::vector<StatEntry> ProfileStatistics(const Kit& kit);

// Loads the sources (measuring the Physical ones over the countries and the heights grid), builds
// the set and writes it into the installation's stats folder and its resources, appending the
// resource lines to *rc.
bool WriteStatistics(const Kit& kit, const CountryTable& countries, const EarthGrid& elevation, std::string* rc,
                     std::string* error);

}  // namespace datakit
