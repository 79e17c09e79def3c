// Reads the postcards' country facts from the npm country list, the Gapminder populations and the
// US states' data set, keyed by the country's two-letter code.
#include "datakit/countryfacts.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "datakit/json.h"
#include "datakit/kit.h"
#include "datakit/rdata.h"

namespace datakit {

namespace fs = std::filesystem;

namespace {

// Builds maps of CountryFacts by joining data sets that name countries differently. The
// world-countries list supplies the two-letter codes that everything else is matched to, and each
// loader that needs the list parses it afresh. LoadWorldCountries must fill the map before
// AddGapminderPopulations runs, since the latter updates entries it finds and creates none.
// LoadStateFacts needs neither, as it keys its entries by state name. The loaders return false on
// failure, and a map may then be partly filled.
bool ReadJsonFile(const fs::path& path, JsonValue* value, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "missing source " + path.string();
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The test short-circuits, so the kind and the items are looked at only after a successful
  // parse. Valid JSON that is no array, or an empty array, is refused too, with the general
  // message when the parser left none.
  if (!ParseJson(text.str(), value, error) || value->kind != JsonValue::Kind::Array || value->items.empty()) {
    *error = path.string() + ": " + (error->empty() ? "not a list of countries" : *error);
    return false;
  }
  return true;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string s;
  // The separator depends on the text so far being empty, so {"a", "b"} gives "a, b" and an empty
  // list gives "".
  for (const std::string& p : parts) s += (s.empty() ? "" : ", ") + p;
  return s;
}

}  // namespace

bool LoadWorldCountries(const fs::path& json, std::map<std::string, CountryFacts>* facts, std::string* error) {
  JsonValue all;
  if (!ReadJsonFile(json, &all, error)) return false;
  // Filled in a pass of its own, because a country's borders may name one that comes later in the
  // list.
  std::map<std::string, std::string> nameOf;  // alpha-3 code to common name
  for (const JsonValue& c : all.items) nameOf[c["cca3"].Text()] = c["name"]["common"].Text();
  for (const JsonValue& c : all.items) {
    const std::string iso2 = Lower(c["cca2"].Text());
    // Entries without a two-letter code get no facts, but their names are already in nameOf and
    // can still appear as neighbours.
    if (iso2.size() != 2) continue;
    CountryFacts f;
    std::vector<std::string> capitals, languages, currencies;
    for (const JsonValue& v : c["capital"].items) capitals.push_back(v.Text());
    for (const auto& [code, v] : c["languages"].members) languages.push_back(v.Text());
    // The currency's code is the member's key and its name a field inside, giving for example
    // "Euro (EUR)".
    for (const auto& [code, v] : c["currencies"].members) currencies.push_back(v["name"].Text() + " (" + code + ")");
    for (const JsonValue& b : c["borders"].items)
      if (auto it = nameOf.find(b.Text()); it != nameOf.end()) f.neighbours.push_back(it->second);
    f.capital = Joined(capitals);
    f.languages = Joined(languages);
    f.currency = Joined(currencies);
    (*facts)[iso2] = f;
  }
  // A plausibility check on the finished map, which also counts entries the caller had put there
  // before.
  if (facts->size() < 200) {
    *error = json.string() + ": too few countries";
    return false;
  }
  return true;
}

bool GapminderCountryCodes(const fs::path& worldCountriesJson, std::map<std::string, std::string>* byName,
                           std::string* error) {
  JsonValue all;
  if (!ReadJsonFile(worldCountriesJson, &all, error)) return false;
  // Gapminder's names: the common name first, then the official one, then other spellings;
  // the few it writes its own way by their codes.
  *byName = {{"Congo, Dem. Rep.", "cd"},      {"Congo, Rep.", "cg"},     {"Hong Kong, China", "hk"},
             {"Macao, China", "mo"},          {"Macedonia, FYR", "mk"},  {"Micronesia, Fed. Sts.", "fm"},
             {"St. Lucia", "lc"},             {"St. Vincent and the Grenadines", "vc"},
             {"Turkey", "tr"},                {"West Bank and Gaza", "ps"}};
  // emplace keeps the entry that is already there, so the fixed names above win, then common
  // names, official names and other spellings. Each pass covers all countries before the next
  // begins; in a single pass, one country's alternative spelling could take a name that is the
  // common name of a later country.
  for (int pass = 0; pass < 3; ++pass)
    for (const JsonValue& c : all.items) {
      const std::string iso2 = Lower(c["cca2"].Text());
      if (pass < 2) byName->emplace(c["name"][pass == 0 ? "common" : "official"].Text(), iso2);
      else
        for (const JsonValue& s : c["altSpellings"].items) byName->emplace(s.Text(), iso2);
    }
  return true;
}

bool WorldCountryAlpha3Codes(const fs::path& worldCountriesJson, std::map<std::string, std::string>* alpha2,
                             std::string* error) {
  JsonValue all;
  if (!ReadJsonFile(worldCountriesJson, &all, error)) return false;
  for (const JsonValue& c : all.items) (*alpha2)[c["cca3"].Text()] = Lower(c["cca2"].Text());
  return true;
}

bool AddGapminderPopulations(const Kit& kit, const fs::path& worldCountriesJson,
                             std::map<std::string, CountryFacts>* facts, std::string* error) {
  std::map<std::string, std::string> byName;
  if (!GapminderCountryCodes(worldCountriesJson, &byName, error)) return false;
  CsvTable t;
  if (!LoadRDataSet(kit, "dslabs", "gapminder", &t, error)) return false;
  const int country = t.Column("country"), year = t.Column("year"), population = t.Column("population");
  if (country < 0 || year < 0 || population < 0) {
    *error = "R data set dslabs::gapminder: no country, year or population column";
    return false;
  }
  for (const std::vector<std::string>& r : t.rows) {
    // Cells are text, so the year is compared as a string, and R's missing value "NA" is skipped
    // before strtod would read it as 0.
    if (r[size_t(year)] != "2015" || r[size_t(population)] == "NA") continue;
    auto code = byName.find(r[size_t(country)]);
    if (code == byName.end()) continue;
    auto f = facts->find(code->second);
    // A country missing from the caller's map is passed over, so run on an empty map this adds
    // nothing and still returns true.
    if (f == facts->end()) continue;
    f->second.population = std::lround(std::strtod(r[size_t(population)].c_str(), nullptr));
    f->second.populationYear = 2015;
    f->second.populationSource = "Gapminder";
  }
  return true;
}

bool LoadStateFacts(const Kit& kit, const std::vector<GazetteerCity>& gazetteer,
                    std::map<std::string, CountryFacts>* facts, std::string* error) {
  CsvTable x77, names;
  if (!LoadRDataSet(kit, "datasets", "state", &x77, error, "state.x77") ||
      !LoadRDataSet(kit, "datasets", "state", &names, error, "state.name"))
    return false;
  const int population = x77.Column("Population");
  // The two tables have no shared key and are paired by row number below, so both must have
  // exactly fifty rows and the names a single column.
  if (population < 0 || x77.rows.size() != 50 || names.rows.size() != 50 || names.header.size() != 1) {
    *error = "R data sets datasets::state.x77 and state.name: not the fifty states";
    return false;
  }
  for (size_t i = 0; i < 50; ++i) {
    CountryFacts& f = (*facts)[names.rows[i][0]];
    // The column counts thousands: a cell of 3615 becomes 3,615,000.
    f.population = std::lround(std::strtod(x77.rows[i][size_t(population)].c_str(), nullptr) * 1000);
    f.populationYear = 1975;
    f.populationSource = "US Census estimate, R state.x77";
  }
  // Matches on the state's full name, the same key as above. An admin name outside the fifty would
  // add an entry that has a capital and a population of 0.
  for (const GazetteerCity& c : gazetteer)
    if (c.iso2 == "US" && c.capital == "admin") (*facts)[c.admin].capital = c.name;
  return true;
}

}  // namespace datakit
