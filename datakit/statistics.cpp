// The installation's statistics: each catalogue row read from its R data set (exported by
// Rscript), placed on the program's CountryIDs and written through the statistics writer.
#include "datakit/statistics.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <set>

#include "datakit/countryfacts.h"
#include "datakit/json.h"
#include "datakit/places.h"
#include "datakit/physicalstats.h"
#include "stats/statdata.h"

namespace datakit {

namespace {

// Turns catalogue rows and source tables into the statistics files of an installation.
// WriteStatistics drives the run: it picks the entries for the kit, builds the country coder,
// loads each source once, works out the regions and passes everything to BuildStatisticSet. That
// calls BuildSeries for each entry and, where values can be summed, AddRegionTotals. A country id
// of 0 means "not known" throughout and its figures are dropped, while a broken source, a missing
// column or a statistic without values stops the run with a message.
constexpr int kWorldId = 330, kUnitedStatesId = 320, kGermanyId = 322, kFirstGroupId = 320;

// A cell of the exported table: false for R's NA or an empty cell, and for a cell that is not a
// number (set in *bad).
bool Number(const std::string& cell, double* value, bool* bad) {
  // A missing value is ordinary and leaves *bad alone, so the caller just skips the cell.
  if (cell.empty() || cell == "NA") return false;
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so an old ERANGE would otherwise
  // condemn a good cell.
  errno = 0;
  const double v = std::strtod(cell.c_str(), &end);
  // Rejects text without digits, trailing characters as in "12abc", numbers out of range, and
  // "inf" or "nan", which strtod accepts.
  if (end == cell.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(v)) {
    *bad = true;
    return false;
  }
  *value = v;
  return true;
}

// Counts bytes, not characters; shorter strings come back unchanged.
std::string Cut(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

}  // namespace

// Builds three lookup tables, from alpha-3 codes, alpha-2 codes and names to CountryIDs, and wraps
// them in one function. The function shares ownership of the tables, so it can be copied and used
// after this call returns. It is set only on success.
bool MakeCountryCoder(const Kit& kit, const CountryTable& countries, CountryCoder* coder, std::string* error) {
  const std::filesystem::path json = kit.NpmModule("world-countries") / "countries.json";
  std::map<std::string, std::string> alpha2;
  if (!WorldCountryAlpha3Codes(json, &alpha2, error)) return false;
  // The United States and Germany are held whole by their composites (their country records are
  // the states and the two former Germanys), as the groups name them.
  auto idOf = [&countries](const std::string& iso2) {
    // These two come before the table lookup so that their own records can't win. The comparison
    // expects lower-case codes.
    if (iso2 == "us") return kUnitedStatesId;
    if (iso2 == "de") return kGermanyId;
    const Country* found = countries.FindIso2(iso2);
    return found ? found->id : 0;
  };
  auto byIso3 = std::make_shared<std::map<std::string, int>>();
  auto byIso2 = std::make_shared<std::map<std::string, int>>();
  // Codes without a country record get id 0 and are left out, so they later look the same as
  // unknown codes.
  for (const auto& [iso3, iso2] : alpha2)
    if (const int id = idOf(iso2)) {
      (*byIso3)[iso3] = id;
      // The alpha-2 table is keyed in capitals, as the zones of the grid data are written: "fr" is
      // stored as "FR". The cast matters because toupper is undefined for negative char values.
      std::string upper = iso2;
      for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
      (*byIso2)[upper] = id;
    }
  // A cut-off or changed file would otherwise lose countries silently. The check comes before the
  // world total is added, so it counts countries alone.
  if (byIso3->size() < 150) {
    *error = json.string() + ": too few countries with an alpha-3 code";
    return false;
  }
  (*byIso3)["WLD"] = kWorldId;  // the World Bank's world total
  auto byName = std::make_shared<std::map<std::string, int>>();
  std::map<std::string, std::string> names;
  if (!GapminderCountryCodes(json, &names, error)) return false;
  for (const auto& [name, iso2] : names)
    if (const int id = idOf(iso2)) (*byName)[name] = id;
  // Short names other sources use (the OECD's gasoline data, the European energy data of 1980,
  // whose Germany is the Federal Republic as it then was).
  for (const auto& [alias, name] : {std::pair<const char*, const char*>{"UK", "United Kingdom"},
                                    {"USA", "United States"}, {"WGermany", "Germany"}})
    if (!byName->count(alias) && byName->count(name)) (*byName)[alias] = (*byName)[name];
  *coder = [byIso3, byIso2, byName](StatCodes codes, const std::string& code) {
    if (codes == StatCodes::CountryId) return std::atoi(code.c_str());  // the kit's own measurements
    // Any scheme other than the two ISO ones falls through to the names.
    const std::map<std::string, int>& m = codes == StatCodes::Iso3 ? *byIso3 : codes == StatCodes::Iso2 ? *byIso2 : *byName;
    auto it = m.find(code);
    // Uses find rather than operator[], which would add an entry to the shared table for each
    // unknown code.
    return it == m.end() ? 0 : it->second;
  };
  return true;
}

// Reads one statistic in three stages: the branch for the source's layout fills byCountry through
// put, the range of years is trimmed to those with data, and the values are laid out as a full
// grid of countries by years. Cells are indexed without a check, so each row must be as long as
// the header. *series is written only on success.
bool BuildSeries(const StatEntry& entry, const StatSource& source, const CsvTable& table, const CountryCoder& coder,
                 statwriter::Series* series, std::string* error) {
  // Names the source in error messages, for example "vega-datasets/data/disasters.csv" or "R data
  // set dslabs::gapminder".
  const std::string where = IsNpmSource(source) ? std::string(source.package).substr(4) + "/" + source.dataset
                                                : std::string("R data set ") + source.package + "::" + source.dataset;
  auto column = [&](const std::string& name, int* index) {
    *index = table.Column(name);
    if (*index < 0) *error = where + ": no column " + name + " (statistic " + entry.shortName + ")";
    return *index >= 0;
  };
  // Both maps are ordered, which gives the series ascending ids and makes the first and last key
  // of a country its earliest and latest year.
  std::map<int, std::map<int, double>> byCountry;  // CountryID -> year -> value
  bool bad = false;
  auto inWindow = [&](int year) { return year >= entry.firstYear && year <= entry.lastYear; };
  auto put = [&](int id, int year, double v) {
    // The one gate for values: a known country, a year in the window and on the source's step.
    // With a first year of 1000 and a step of 20, 1020 passes and 1010 does not. emplace keeps the
    // first value if a country and year occur twice.
    if (id != 0 && inWindow(year) && (year - entry.firstYear) % std::max(1, source.yearStep) == 0)
      byCountry[id].emplace(year, v);
  };
  const std::string variable = entry.variable;
  if (source.layout == StatLayout::Wide) {
    // Without an indicator column the variable is the year columns' prefix ("coffee_production_"
    // for coffee_production_2016, ...), and every row is the variable's.
    const bool byPrefix = *source.keyColumn == '\0';
    int code, indicator = -1;
    if (!column(source.codeColumn, &code) || (!byPrefix && !column(source.keyColumn, &indicator))) return false;
    const std::string prefix = byPrefix ? variable : "";
    std::vector<std::pair<size_t, int>> years;
    for (size_t c = 0; c < table.header.size(); ++c) {
      const std::string& h = table.header[c];
      // A header equal to the prefix has no year left in it, hence the test for a strictly longer
      // one. With an empty prefix this skips only blank headers.
      if (h.size() <= prefix.size() || h.compare(0, prefix.size(), prefix) != 0) continue;
      char* end = nullptr;
      const long y = std::strtol(h.c_str() + prefix.size(), &end, 10);
      // Only headers that are a number to the end count as years: "2000" does, and so does
      // "coffee_production_2016" after its prefix, while "country" does not.
      if (*end == '\0') years.emplace_back(c, int(y));
    }
    // Tells a misspelt variable from one that merely has no data: year columns prove the prefix, a
    // matching row proves the indicator.
    bool any = byPrefix ? !years.empty() : false;
    for (const std::vector<std::string>& r : table.rows) {
      if (!byPrefix) {
        if (r[size_t(indicator)] != variable) continue;
        any = true;
      }
      const int id = coder(source.codes, r[size_t(code)]);
      for (const auto& [c, y] : years) {
        double v;
        if (Number(r[c], &v, &bad)) put(id, y, v);
      }
    }
    if (!any) {
      *error = where + (byPrefix ? ": no year columns " + variable : ": no indicator " + variable);
      return false;
    }
  } else if (source.layout == StatLayout::Keyed) {
    int year, name, value;
    if (!column(source.keyColumn, &year) || !column(source.codeColumn, &name) ||
        !column(source.valueColumn ? source.valueColumn : "", &value))
      return false;
    bool any = false;
    for (const std::vector<std::string>& r : table.rows) {
      if (r[size_t(name)] != variable) continue;
      any = true;
      double y, v;
      // The value is read only if the year is usable. These tables have no countries, so
      // everything goes to the world's id.
      if (Number(r[size_t(year)], &y, &bad) && Number(r[size_t(value)], &v, &bad)) put(kWorldId, int(y), v);
    }
    if (!any) {
      *error = where + ": no " + source.codeColumn + " " + variable;
      return false;
    }
  } else if (source.layout == StatLayout::Monthly) {
    int date, value;
    if (!column(source.keyColumn, &date) || !column(variable, &value)) return false;
    std::map<int, std::map<int, double>> months;  // year -> month -> value
    for (const std::vector<std::string>& r : table.rows) {
      const std::string& d = r[size_t(date)];
      int y = 0, m = 0;
      // Reads the year and month and ignores the day: "1958-03-01" gives 1958 and 3. Limiting
      // months to 1-12 is what lets a count of 12 below mean a complete year.
      if (d.size() < 7 || std::sscanf(d.c_str(), "%d-%d", &y, &m) != 2 || m < 1 || m > 12) {
        *error = where + ": " + source.keyColumn + " " + d + " is not a date";
        return false;
      }
      double v;
      if (Number(r[size_t(value)], &v, &bad)) months[y][m] = v;
    }
    for (const auto& [y, byMonth] : months) {
      // A missing month was never stored, so a year with a gap has fewer than 12 entries and is
      // dropped; a mean over part of a year would lean towards its seasons.
      if (byMonth.size() != 12) continue;
      double sum = 0;
      for (const auto& [m, v] : byMonth) sum += v;
      put(kWorldId, y, sum / 12);
    }
  } else {
    // "exp:a": the source gives the logarithm of the figure. "sum:p": the sum of every column
    // named p..., taken only where all of them have a value (a part missing is no total).
    const bool exponential = variable.rfind("exp:", 0) == 0, summed = variable.rfind("sum:", 0) == 0;
    // Both prefixes are four characters long, so one cut serves for either.
    const std::string name = exponential || summed ? variable.substr(4) : variable;
    // For "rgdpe/pop" this is 5, which splits it into "rgdpe" and "pop". Without a slash it is
    // npos, and the substr below then takes the whole name.
    const size_t divide = summed ? std::string::npos : name.find('/');
    // A one-year set has no year column: every row is of its year.
    const bool oneYear = *source.keyColumn == '\0' && source.year != 0;
    int year = -1, denominator = -1, code = -1;
    std::vector<int> numerators;
    if (!oneYear && !column(source.keyColumn, &year)) return false;
    if (summed) {
      for (size_t c = 0; c < table.header.size(); ++c)
        if (table.header[c].rfind(name, 0) == 0) numerators.push_back(int(c));
      if (numerators.empty()) {
        *error = where + ": no columns " + name + "* (statistic " + entry.shortName + ")";
        return false;
      }
    } else if (int numerator; column(name.substr(0, divide), &numerator)) {
      numerators.push_back(numerator);
    } else {
      return false;
    }
    if (divide != std::string::npos && !column(name.substr(divide + 1), &denominator)) return false;
    // A World source leaves code at -1, which sends its rows to the world's id.
    if (source.layout == StatLayout::Long && !column(source.codeColumn, &code)) return false;
    for (const std::vector<std::string>& r : table.rows) {
      // The defaults cover what a source lacks: its fixed year where there is no year column, and
      // a divisor of 1 where there is no division.
      double y = source.year, v = 0, d = 1;
      if (year >= 0 && !Number(r[size_t(year)], &y, &bad)) continue;
      bool all = true;
      // Runs on after a missing part, so that a malformed cell in a later column is still noticed.
      for (int c : numerators) {
        double part;
        if (Number(r[size_t(c)], &part, &bad))
          v += part;
        else
          all = false;
      }
      if (!all) continue;
      // A zero divisor counts as a missing figure, since dividing by it would put an infinity or
      // NaN in the series.
      if (denominator >= 0 && (!Number(r[size_t(denominator)], &d, &bad) || d == 0)) continue;
      put(code < 0 ? kWorldId : coder(source.codes, r[size_t(code)]), int(y), exponential ? std::exp(v / d) : v / d);
    }
  }
  // Checked after all rows: one malformed cell fails the whole statistic, even if its year lies
  // outside the window.
  if (bad) {
    *error = where + ": a value of " + variable + " is not a number";
    return false;
  }
  // Starts the range inside out, so the first year seen sets both ends. An inner map exists only
  // once it holds a value, so begin and rbegin are valid.
  int first = entry.lastYear + 1, last = entry.firstYear - 1;
  for (const auto& [id, years] : byCountry) {
    first = std::min(first, years.begin()->first);
    last = std::max(last, years.rbegin()->first);
  }
  if (byCountry.empty()) {
    *error = where + ": no value of " + variable + " in " + std::to_string(entry.firstYear) + "-" +
             std::to_string(entry.lastYear);
    return false;
  }
  // A source whose figures come every few years (the ice cores' every 20) keeps that step.
  const int step = std::max(1, source.yearStep);
  statwriter::Series s;
  s.identifier = uint32_t(entry.number);
  s.recordName = Cut(entry.shortName, 39);
  // The explicit name comes first, as the grid data's file stem would be "yearly_*". For
  // "data/disasters.csv" the stem gives "disasters".
  const std::string set = source.setName        ? source.setName
                          : IsNpmSource(source) ? std::filesystem::path(source.dataset).stem().string()
                                                : source.dataset;
  // "emaps intensity" just fits in 15 bytes, while "co2-concentration CO2" is cut to
  // "co2-concentrati".
  s.recordText = Cut(set + " " + variable, 15);
  s.firstYear = uint16_t(first);
  s.lastYear = uint16_t(last);
  s.yearStep = uint16_t(step);
  s.shortName = entry.shortName;
  s.longName = std::string(entry.shortName) + " (" + entry.units + ")";
  s.aggregates = entry.aggregates;
  for (const auto& [id, years] : byCountry) {
    s.countryIds.push_back(int16_t(id));
    // Every country gets the same number of values, with kNoData in the gaps; AddRegionTotals
    // finds a value by its position and depends on this. The stored years lie on the step, so
    // counting from the first one meets them all.
    for (int y = first; y <= last; y += step) {
      auto it = years.find(y);
      s.values.push_back(it == years.end() ? kNoData : float(it->second));
    }
  }
  *series = std::move(s);
  return true;
}

// Flattens each group into the countries whose values make up its total. A group without a name,
// or one that can't be fully expanded, is left out rather than reported as an error.
bool StatisticRegions(const CountryTable& countries, StatRegions* regions, std::string* error) {
  std::map<int, std::vector<int16_t>> members;
  std::map<int, std::string> names;
  if (!GroupMemberLists(countries, &members, &names, error)) return false;
  // Leaves: countries and territories, and the composites the coder names whole.
  std::function<bool(int, int, std::vector<int>*)> expand = [&](int id, int depth, std::vector<int>* out) {
    if (id < kFirstGroupId || id == kUnitedStatesId || id == kGermanyId) {
      out->push_back(id);
      return true;
    }
    auto it = members.find(id);
    // The depth limit ends the recursion if groups contain each other. Members gathered before a
    // failure stay in the list, but the caller then drops the region.
    if (it == members.end() || it->second.empty() || depth > 8) return false;
    for (int16_t m : it->second)
      if (!expand(m, depth + 1, out)) return false;
    return true;
  };
  // The last year for which a total is formed; 0 means no limit.
  std::map<int, int> wanted = {{323, 1991}, {324, 1991}, {325, 1992}};
  // The id list ends with the marker 0x8000. emplace leaves the years set above in place if one of
  // those ids turns up again.
  for (const int16_t* id = GetAggregateRegionIds(); *id != int16_t(0x8000); ++id) wanted.emplace(*id, 0);
  StatRegions out;
  for (const auto& [id, lastYear] : wanted) {
    StatRegion r;
    r.lastYear = lastYear;
    if (!names.count(id) || !expand(id, 0, &r.members)) continue;
    // A country reached through two subgroups would be added twice, so the list is sorted and its
    // duplicates removed.
    std::sort(r.members.begin(), r.members.end());
    r.members.erase(std::unique(r.members.begin(), r.members.end()), r.members.end());
    out[id] = std::move(r);
  }
  *regions = std::move(out);
  return true;
}

// Appends a row for each region that has at least one year with figures from all its members.
// Existing rows keep their places, so the positions in row remain right while the series grows.
void AddRegionTotals(const StatRegions& regions, statwriter::Series* series) {
  // Both ends count: 1960-2016 in steps of 1 is 57 values a country, 1000-2000 in steps of 20 is
  // 51.
  const size_t years = (size_t(series->lastYear) - series->firstYear) / series->yearStep + 1;
  std::map<int, size_t> row;
  for (size_t i = 0; i < series->countryIds.size(); ++i) row[series->countryIds[i]] = i;
  for (const auto& [id, region] : regions) {
    if (row.count(id)) continue;  // the source's own figure
    std::vector<float> totals(years, kNoData);
    bool any = false;
    for (size_t j = 0; j < years; ++j) {
      // Years rise with j, so the rest can be skipped and stays kNoData. With a limit of 1991 the
      // value for 1991 is still formed and that for 1992 is not.
      if (region.lastYear && series->firstYear + j * series->yearStep > size_t(region.lastYear)) break;
      double sum = 0;
      bool all = true;
      for (int m : region.members) {
        auto it = row.find(m);
        // A member with no row at all counts as missing, just like a gap in its row.
        const float v = it == row.end() ? kNoData : series->values[it->second * years + j];
        if (IsNoData(v)) {
          all = false;
          break;
        }
        sum += v;
      }
      // A sum over some of the members would look like a real but smaller total, so the year is
      // left empty.
      if (!all) continue;
      totals[j] = float(sum);
      any = true;
    }
    if (!any) continue;
    // The id and its full row of values are added together, which keeps the two lists in step.
    series->countryIds.push_back(int16_t(id));
    series->values.insert(series->values.end(), totals.begin(), totals.end());
  }
}

// Builds the series in the order of the entries and gathers the units, the category lists and the
// credit line around them. tables must already hold each source the entries name. *set is
// untouched on failure.
bool BuildStatisticSet(const std::vector<StatEntry>& entries, const std::map<std::string, CsvTable>& tables,
                       const CountryCoder& coder, statwriter::Set* set, std::string* error, const StatRegions& regions) {
  statwriter::Set out;
  std::set<std::string> used;
  for (const StatEntry& e : entries) {
    const StatSource* source = FindStatSource(e.source);
    auto table = tables.find(e.source);
    if (!source || table == tables.end()) {
      *error = std::string("statistic ") + e.shortName + ": no source " + e.source;
      return false;
    }
    statwriter::Series s;
    if (!BuildSeries(e, *source, table->second, coder, &s, error)) return false;
    // World-wide sources have no member countries to add up, so they are passed over along with
    // the rates and indices.
    if (!e.aggregates && source->codes != StatCodes::None) AddRegionTotals(regions, &s);
    auto unit = std::find(out.units.begin(), out.units.end(), e.units);
    // insert may move the storage, so the iterator it returns replaces the old one. The index
    // stored next is 1-based.
    if (unit == out.units.end()) unit = out.units.insert(out.units.end(), e.units);
    s.unitsIndex = int(unit - out.units.begin()) + 1;
    out.statistics.push_back(std::move(s));
    // Taken after the push, so this is the statistic's 1-based position. The lists refer to
    // positions, so the statistics must keep their order from here on.
    for (int c : e.categories) out.categories[size_t(c)].push_back(int(out.statistics.size()));
    used.insert(e.source);
  }
  // Each list alphabetical by the names it shows.
  for (std::vector<int>& list : out.categories)
    std::stable_sort(list.begin(), list.end(), [&](int a, int b) {
      return out.statistics[size_t(a - 1)].shortName < out.statistics[size_t(b - 1)].shortName;
    });
  // Follows the order of the source table, not that of first use, and names each used source once:
  // "Data: title, licence; title, licence."
  out.credit = "Data:";
  for (const StatSource& s : StatSources())
    if (used.count(s.key)) out.credit += std::string(out.credit == "Data:" ? " " : "; ") + s.title + ", " + s.licence;
  out.credit += ".";
  *set = std::move(out);
  return true;
}

std::vector<StatEntry> ProfileStatistics(const Kit& kit) {
  std::vector<StatEntry> out;
  for (const StatEntry& e : StatCatalogue())
    if (kit.full() || e.inTest) {
      out.push_back(e);
      // Closes the gaps left by skipped rows: "GDP - Gapminder" is 11 in the catalogue but 5 in
      // the test installation.
      out.back().number = int(out.size());
    }
  return out;
}

namespace {

// The yearly JavaScript modules of grid zones ("folder/yearly_*.js"), each holding one line
// `const data = {"ZONE": {"zone": {...}, "carbonIntensity": {"value": V, "unit": U}, ...}, ...};`,
// as one table of zone, year and intensity. A zone named with a dash is part of a country split
// into grids, not the country, and is left out; every figure must be in gCO2eq/kWh.
bool ReadZoneModules(const std::filesystem::path& pattern, CsvTable* table, std::string* error) {
  namespace fs = std::filesystem;
  const std::string name = pattern.filename().string();
  const size_t star = name.find('*');
  const std::string before = name.substr(0, star), after = name.substr(star + 1);
  std::vector<std::pair<int, fs::path>> files;
  std::error_code ec;
  // The error-code forms keep a missing or unreadable folder from throwing; with no files found it
  // ends in the "missing source" message.
  for (fs::directory_iterator it(pattern.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string f = it->path().filename().string();
    // The name must be longer than both parts together, so the star stands for at least one
    // character and the two parts can't overlap.
    if (f.size() <= before.size() + after.size() || f.compare(0, before.size(), before) != 0 ||
        f.compare(f.size() - after.size(), after.size(), after) != 0)
      continue;
    const std::string middle = f.substr(before.size(), f.size() - before.size() - after.size());
    char* stop = nullptr;
    const long year = std::strtol(middle.c_str(), &stop, 10);
    if (*stop == '\0' && year > 1000 && year < 3000) files.emplace_back(int(year), it->path());
  }
  if (files.empty()) {
    *error = "missing source " + pattern.string();
    return false;
  }
  // Directory order is unspecified; sorting by year makes the rows come out the same on every run.
  std::sort(files.begin(), files.end());
  CsvTable out;
  out.header = {"zone", "year", "intensity"};
  for (const auto& [year, file] : files) {
    std::ifstream in(file, std::ios::binary);
    std::string line, data;
    while (std::getline(in, line))
      if (line.rfind("const data = ", 0) == 0) data = line.substr(13);
    while (!data.empty() && (data.back() == ';' || data.back() == '\r' || data.back() == ' ')) data.pop_back();
    // JavaScript's \xHH escapes ("\xC5land Islands") are JSON's \u00HH.
    std::string json;
    for (size_t i = 0; i < data.size(); ++i) {
      if (data[i] == '\\' && i + 1 < data.size()) {
        json += data[i + 1] == 'x' ? std::string("\\u00") : data.substr(i, 2);
        ++i;
      } else {
        json += data[i];
      }
    }
    JsonValue zones;
    std::string why;
    if (json.empty() || !ParseJson(json, &zones, &why) || zones.kind != JsonValue::Kind::Object) {
      *error = "a broken source " + file.string() + ": no data object" + (why.empty() ? "" : " (" + why + ")");
      return false;
    }
    for (const auto& [zone, record] : zones.members) {
      if (zone.find('-') != std::string::npos) continue;
      const JsonValue& intensity = record["carbonIntensity"];
      // A null figure means no data for that zone and year, so the zone is skipped; another kind
      // of value or another unit is an error.
      if (intensity["value"].kind == JsonValue::Kind::Null) continue;
      if (intensity["value"].kind != JsonValue::Kind::Number || intensity["unit"].Text() != "gCO2eq/kWh") {
        *error = "a broken source " + file.string() + ": zone " + zone + " has no carbon intensity in gCO2eq/kWh";
        return false;
      }
      std::ostringstream v;
      // 17 significant digits bring a double back unchanged when Number parses the text again.
      v.precision(17);
      v << intensity["value"].number;
      out.rows.push_back({zone, std::to_string(year), v.str()});
    }
  }
  *table = std::move(out);
  return true;
}

}  // namespace

// Chooses the reader by the kind of source: R data sets through LoadRDataSet, yearly modules by
// their .js extension, and other package files as CSV. Computed sources are refused, as they need
// ComputePhysicalSource.
bool LoadStatSource(const Kit& kit, const StatSource& source, CsvTable* table, std::string* error) {
  if (IsComputedSource(source)) {
    *error = std::string("statistics source ") + source.key + " is measured by the kit, not read";
    return false;
  }
  if (!IsNpmSource(source))
    return LoadRDataSet(kit, source.package, source.dataset, table, error, "",
                        std::string(source.codeColumn) == "rowname");
  const std::filesystem::path file = kit.NpmModule(std::string(source.package).substr(4)) / source.dataset;
  if (file.extension() == ".js") return ReadZoneModules(file, table, error);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *error = "missing source " + file.string();
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // A table with a header but no rows counts as broken too.
  if (!ParseCsv(text.str(), table) || table->rows.empty()) {
    *error = "a broken source " + file.string() + ": not a table";
    return false;
  }
  return true;
}

// Nothing is written until every statistic has been built, so a failure in a source leaves the
// output of this step untouched.
bool WriteStatistics(const Kit& kit, const CountryTable& countries, const EarthGrid& elevation, std::string* rc,
                     std::string* error) {
  const std::vector<StatEntry> entries = ProfileStatistics(kit);
  CountryCoder coder;
  if (!MakeCountryCoder(kit, countries, &coder, error)) return false;
  std::map<std::string, CsvTable> tables;
  for (const StatEntry& e : entries) {
    // Many entries share a source, so each table is loaded for the first of them and reused by the
    // rest.
    if (tables.count(e.source)) continue;
    const StatSource* source = FindStatSource(e.source);
    if (!source) {
      *error = std::string("statistic ") + e.shortName + ": no source " + e.source;
      return false;
    }
    if (IsComputedSource(*source)) {
      if (!ComputePhysicalSource({&kit, &countries, &elevation}, *source, &tables[e.source], error)) return false;
      continue;
    }
    if (!LoadStatSource(kit, *source, &tables[e.source], error)) return false;
  }
  StatRegions regions;
  if (!StatisticRegions(countries, &regions, error)) return false;
  statwriter::Set set;
  if (!BuildStatisticSet(entries, tables, coder, &set, error, regions)) return false;
  if (!statwriter::WriteSet(set, kit.Folder("stats"), kit.Resources(), rc, error)) return false;
  size_t countries_ = 0, totals = 0;
  for (const statwriter::Series& s : set.statistics) {
    countries_ = std::max(countries_, s.countryIds.size());
    // regions.count gives 0 or 1, so this counts the rows that belong to regions, whether summed
    // here or supplied by the source.
    for (int16_t id : s.countryIds) totals += regions.count(id);
  }
  Progress("statdata.sts and STATDATA 26301-26314: " + std::to_string(set.statistics.size()) + " statistics from " +
           std::to_string(tables.size()) + " sources, up to " + std::to_string(countries_) + " countries each, " +
           std::to_string(totals) + " regional totals");
  return true;
}

}  // namespace datakit
