// The statistics the installation holds, each a column of an installable data set (or a figure
// the kit measures over the country outlines), with its name and units as the source defines them.
#include "datakit/statcatalogue.h"

#include <string>

namespace datakit {

// Holds the hand-written tables that say which statistics exist and where their figures come from,
// and hands them out as constant lists that live as long as the program. A catalogue row names its
// source by key, and FindStatSource resolves that key when the figures are loaded and when a
// series is built. Build turns the rows into entries, taking each number from the row's place, so
// the order of the rows is part of the data. No file is read here; a mistyped key or column shows
// up only when the statistics are built.
const std::vector<StatSource>& StatSources() {
  // Built on the first call and shared from then on. The trailing fields of a row may be left out
  // and take the defaults of StatSource: no value column, a step of 1 year, no fixed year, no set
  // name. They are positional, so a row that needs a later one must spell out those before it, as
  // EuroEnergy writes nullptr and 1 to reach its year 1980.
  static const std::vector<StatSource> sources = {
      {"pwt9", "pwt9", "pwt9.1", StatLayout::Long, StatCodes::Iso3, "isocode", "year",
       "Penn World Table 9.1 (Feenstra, Inklaar and Timmer, Groningen Growth and Development Centre)", "CC BY 4.0"},
      {"pwt7", "pwt", "pwt7.1", StatLayout::Long, StatCodes::Iso3, "isocode", "year",
       "Penn World Table 7.1 (Heston, Summers and Aten, University of Pennsylvania)", "GPL-2 (R package pwt)"},
      {"gapminder", "dslabs", "gapminder", StatLayout::Long, StatCodes::GapminderName, "country", "year",
       "Gapminder, as packaged in R's dslabs", "CC BY 4.0"},
      {"wbpop", "tidyr", "world_bank_pop", StatLayout::Wide, StatCodes::Iso3, "country", "indicator",
       "World Bank, World Development Indicators, as packaged in R's tidyr (world_bank_pop)", "CC BY 4.0"},
      {"tempcarbon", "dslabs", "temp_carbon", StatLayout::World, StatCodes::None, "", "year",
       "NOAA global temperature anomalies and CDIAC carbon emissions, as packaged in R's dslabs", "public domain"},
      {"ghg", "dslabs", "greenhouse_gases", StatLayout::Keyed, StatCodes::None, "gas", "year",
       "Greenhouse gas concentrations of the Law Dome ice core, Antarctica (MacFarling Meure et al. 2006, via NOAA), as "
       "packaged in R's dslabs",
       "public domain", "concentration", 20},
      {"maunaloa", "npm:vega-datasets", "data/co2-concentration.csv", StatLayout::Monthly, StatCodes::None, "", "Date",
       "Carbon dioxide at Mauna Loa (Scripps CO2 Program), as packaged in the npm package vega-datasets", "CC BY 4.0"},
      {"disasters", "npm:vega-datasets", "data/disasters.csv", StatLayout::Keyed, StatCodes::None, "Entity", "Year",
       "EM-DAT (CRED, UCLouvain) deaths from natural disasters, processed by Our World in Data, as packaged in the npm "
       "package vega-datasets",
       "CC BY 4.0 (Our World in Data; EM-DAT terms of use)", "Deaths"},
      {"coffee", "spData", "coffee_data", StatLayout::Wide, StatCodes::GapminderName, "name_long", "",
       "International Coffee Organization estimates of coffee production, as packaged in R's spData", "CC0 (R package spData)"},
      // New tuberculosis cases by method of diagnosis, one column a sex and age group.
      {"who", "tidyr", "who", StatLayout::Long, StatCodes::Iso3, "iso3", "year",
       "World Health Organization, Global Tuberculosis Report, as packaged in R's tidyr (who)", "MIT (R package tidyr)"},
      // One file a year, 2021-2025, of every grid zone's mean carbon intensity in gCO2eq/kWh (the
      // unit each figure carries); the zones of a country split into grids are not the country's.
      {"gridintensity", "npm:@tgwf/co2", "dist/esm/data/electricity-maps/yearly_*.js", StatLayout::Long,
       StatCodes::Iso2, "zone", "year",
       "Electricity Maps yearly grid carbon intensity, as packaged in the npm package @tgwf/co2 (Green Web Foundation)",
       "ODbL 1.0 (Electricity Maps)", nullptr, 1, 0, "emaps"},
      // The 20 European countries' energy consumption of 1980, the countries the set's row names.
      {"euroenergy", "AER", "EuroEnergy", StatLayout::Long, StatCodes::GapminderName, "rowname", "",
       "European energy consumption data of 1980 (Baltagi 2002), as packaged in R's AER", "GPL-2 (R package AER)",
       nullptr, 1, 1980},
      {"oecdgas", "AER", "OECDGas", StatLayout::Long, StatCodes::GapminderName, "country", "year",
       "OECD gasoline consumption data (Baltagi 2002), as packaged in R's AER", "GPL-2 (R package AER)"},
      // Measured by the kit over the Natural Earth country outlines (the world map of QGIS).
      {"outlines", "computed", "outlines", StatLayout::Long, StatCodes::CountryId, "id", "year",
       "Natural Earth 1:10m country outlines (QGIS world map, 2020), areas and coasts on a sphere of 6371 km", "public domain"},
      {"etopo5", "computed", "etopo5", StatLayout::Long, StatCodes::CountryId, "id", "year",
       "NOAA ETOPO5 heights (5-minute cells) within those outlines, lakes and sea left out, highest with the kit's "
       "summit table",
       "public domain"},
      {"climate", "computed", "climate", StatLayout::Long, StatCodes::CountryId, "id", "year",
       "Legates and Willmott (1989) and CRU CL 2.0 (1961-1990) monthly means, marble-qt-data's 10-minute climate maps, "
       "within those outlines",
       "CC BY-SA 3.0"},
      {"glaciers", "computed", "glaciers", StatLayout::Long, StatCodes::CountryId, "id", "year",
       "Natural Earth 1:50m glaciated areas (marble-qt-data) on ETOPO5's 5-minute cells within those outlines",
       "public domain"},
  };
  return sources;
}

// The search starts and ends at position 0, so this tests the prefix alone: "npm:vega-datasets"
// passes, "dslabs" and "computed" do not. Callers rely on it before they strip the four characters
// of "npm:" to get the package's name.
bool IsNpmSource(const StatSource& source) { return std::string(source.package).rfind("npm:", 0) == 0; }

// A linear search that compares the text of the keys, not their addresses. The result points into
// the shared table, so it stays valid and must not be freed. An unknown key gives nullptr, which
// the callers turn into a "no source" error.
const StatSource* FindStatSource(const std::string& key) {
  // The first match wins, so keys have to be unique; a second source under the same key could not
  // be reached from here.
  for (const StatSource& s : StatSources())
    if (key == s.key) return &s;
  return nullptr;
}

namespace {

// Copies the table below into StatEntry records and numbers them on the way. It runs once, for the
// static list in StatCatalogue, so its cost and its copies of the category lists don't recur.
std::vector<StatEntry> Build() {
  // A StatEntry without its number, so that nobody types numbers by hand and they can have neither
  // gaps nor duplicates. The rows are filled by position, so a field added or moved here has to be
  // added or moved in each row and in the copy at the end of Build.
  struct Row {
    // The values index the set's category lists directly, so they must be StatCategory values. A
    // row with two, such as the carbon intensity of electricity, is one statistic shown in two
    // lists.
    std::vector<int> categories;
    // Shown in full in the list box and sorted on within a category; the record name made from it
    // is cut to 39 bytes, so names should differ before that point.
    const char* shortName;
    // Compared as text when the set is built: rows with the same spelling share one entry in the
    // list of units, while a different spacing or abbreviation makes a new one.
    const char* units;
    // False lets BuildStatisticSet add the members' values into regional totals, so it suits only
    // figures that can be summed. Life expectancy is true, because countries at 70 and 80 years
    // would otherwise give a region 150. It makes no difference to sources without country codes,
    // which get no totals.
    bool aggregates;
    // Has to equal the key of a StatSource exactly. Rows with the same key share one loaded table.
    const char* source;
    // How this is read depends on the source's layout. In the Long tables "rgdpe/pop" divides one
    // column by another, "exp:cars" raises e to the column's value and "sum:new_sp_" adds up the
    // columns that begin with new_sp_. In wbpop it is matched against the indicator column, in
    // disasters against the Entity column, and in coffee it is the part of the column names before
    // the year.
    const char* variable;
    // Both ends are included, and years outside are dropped without an error. The first year also
    // anchors the source's step: the ice core rows start at 1000 with a step of 20 and so take
    // 1000, 1020 and on to 2000. Starting them at 1010 would take 1010 and 1030 and pass over
    // 1020.
    int first, last;
    // ProfileStatistics keeps just the rows with true here when the kit is not a full one, and
    // numbers them afresh, so a statistic's number can differ between the two installations.
    bool inTest;
  };
  // One-element lists for the rows that belong to a single category. A row for several categories,
  // or for energy, writes its list in place.
  const std::vector<int> E = {kEconomic}, P = {kPeople}, G = {kGlobal}, T = {kTransport}, A = {kAgricultural},
                         Ph = {kPhysical};
  // The place of a row is its number, so inserting or removing one in the middle shifts the number
  // of every row after it; a row added at the end leaves the others as they were. Rows of one
  // category need not stand together, since the lists shown to the user are gathered and sorted by
  // name later. That is why a second group of People rows can follow Energy.
  const std::vector<Row> rows = {
      // People.
      {P, "Population - Total", "persons", false, "gapminder", "population", 1960, 2016, true},
      {P, "Life Expectancy at Birth", "years", true, "gapminder", "life_expectancy", 1960, 2016, true},
      {P, "Infant Mortality Rate", "per 1000 live births", true, "gapminder", "infant_mortality", 1960, 2016, true},
      {P, "Fertility Rate", "births per woman", true, "gapminder", "fertility", 1960, 2016, true},
      {P, "Population - Urban", "persons", false, "wbpop", "SP.URB.TOTL", 2000, 2017, false},
      {P, "Population Growth - Urban", "% a year", true, "wbpop", "SP.URB.GROW", 2000, 2017, false},
      {P, "Population Growth", "% a year", true, "wbpop", "SP.POP.GROW", 2000, 2017, false},
      {P, "Persons Engaged", "millions", false, "pwt9", "emp", 1950, 2017, false},
      {P, "Hours Worked - per Person Engaged", "hours a year", true, "pwt9", "avh", 1950, 2017, false},
      {P, "Human Capital Index", "index", true, "pwt9", "hc", 1950, 2017, false},
      // Economic: the Penn World Table 9.1.
      {E, "GDP - Gapminder", "2000 $US", false, "gapminder", "gdp", 1960, 2016, true},
      {E, "Real GDP - Expenditure Side", "Mil 2011 $US PPP", false, "pwt9", "rgdpe", 1950, 2017, false},
      {E, "Real GDP - Output Side", "Mil 2011 $US PPP", false, "pwt9", "rgdpo", 1950, 2017, false},
      {E, "Real GDP - National Prices", "Mil 2011 $US", false, "pwt9", "rgdpna", 1950, 2017, false},
      {E, "Real GDP - per Person", "2011 $US PPP", true, "pwt9", "rgdpe/pop", 1950, 2017, false},
      {E, "GDP - Current PPPs, Expenditure", "Mil 2011 $US PPP", false, "pwt9", "cgdpe", 1950, 2017, false},
      {E, "GDP - Current PPPs, Output", "Mil 2011 $US PPP", false, "pwt9", "cgdpo", 1950, 2017, false},
      {E, "Consumption - Current PPPs", "Mil 2011 $US PPP", false, "pwt9", "ccon", 1950, 2017, false},
      {E, "Domestic Absorption - Current PPPs", "Mil 2011 $US PPP", false, "pwt9", "cda", 1950, 2017, false},
      {E, "Capital Stock - Current PPPs", "Mil 2011 $US PPP", false, "pwt9", "cn", 1950, 2017, false},
      {E, "Capital Services - Current PPPs", "USA = 1", true, "pwt9", "ck", 1950, 2017, false},
      {E, "Consumption - National Prices", "Mil 2011 $US", false, "pwt9", "rconna", 1950, 2017, false},
      {E, "Domestic Absorption - National Prices", "Mil 2011 $US", false, "pwt9", "rdana", 1950, 2017, false},
      {E, "Capital Stock - National Prices", "Mil 2011 $US", false, "pwt9", "rnna", 1950, 2017, false},
      {E, "Capital Services - National Prices", "2011 = 1", true, "pwt9", "rkna", 1950, 2017, false},
      {E, "Total Factor Productivity", "USA = 1", true, "pwt9", "ctfp", 1950, 2017, false},
      {E, "Total Factor Productivity - Welfare", "USA = 1", true, "pwt9", "cwtfp", 1950, 2017, false},
      {E, "TFP - National Prices", "2011 = 1", true, "pwt9", "rtfpna", 1950, 2017, false},
      {E, "TFP - Welfare, National Prices", "2011 = 1", true, "pwt9", "rwtfpna", 1950, 2017, false},
      {E, "Labour Share of GDP", "fraction", true, "pwt9", "labsh", 1950, 2017, false},
      {E, "Internal Rate of Return - Real", "fraction", true, "pwt9", "irr", 1950, 2017, false},
      {E, "Depreciation Rate of Capital", "fraction", true, "pwt9", "delta", 1950, 2017, false},
      {E, "Exchange Rate", "currency per $US", true, "pwt9", "xr", 1950, 2017, false},
      {E, "Price Level - Consumption", "USA 2011 = 1", true, "pwt9", "pl_con", 1950, 2017, false},
      {E, "Price Level - Domestic Absorption", "USA 2011 = 1", true, "pwt9", "pl_da", 1950, 2017, false},
      {E, "Price Level - GDP Output Side", "USA 2011 = 1", true, "pwt9", "pl_gdpo", 1950, 2017, false},
      {E, "Price Level - Household Consumption", "USA 2011 = 1", true, "pwt9", "pl_c", 1950, 2017, false},
      {E, "Price Level - Capital Formation", "USA 2011 = 1", true, "pwt9", "pl_i", 1950, 2017, false},
      {E, "Price Level - Government Consumption", "USA 2011 = 1", true, "pwt9", "pl_g", 1950, 2017, false},
      {E, "Price Level - Exports", "USA 2011 = 1", true, "pwt9", "pl_x", 1950, 2017, false},
      {E, "Price Level - Imports", "USA 2011 = 1", true, "pwt9", "pl_m", 1950, 2017, false},
      {E, "Price Level - Capital Stock", "USA 2011 = 1", true, "pwt9", "pl_n", 1950, 2017, false},
      {E, "Price Level - Capital Services", "USA = 1", true, "pwt9", "pl_k", 1950, 2017, false},
      {E, "Share of GDP - Household Consumption", "fraction", true, "pwt9", "csh_c", 1950, 2017, false},
      {E, "Share of GDP - Capital Formation", "fraction", true, "pwt9", "csh_i", 1950, 2017, false},
      {E, "Share of GDP - Government Consumption", "fraction", true, "pwt9", "csh_g", 1950, 2017, false},
      {E, "Share of GDP - Merchandise Exports", "fraction", true, "pwt9", "csh_x", 1950, 2017, false},
      {E, "Share of GDP - Merchandise Imports", "fraction", true, "pwt9", "csh_m", 1950, 2017, false},
      {E, "Share of GDP - Residual Trade", "fraction", true, "pwt9", "csh_r", 1950, 2017, false},
      // Economic: the Penn World Table 7.1.
      {E, "Openness to Trade", "%", true, "pwt7", "openc", 1950, 2010, false},
      {E, "Consumption Share of GDP", "%", true, "pwt7", "kc", 1950, 2010, false},
      {E, "Government Share of GDP", "%", true, "pwt7", "kg", 1950, 2010, false},
      {E, "Investment Share of GDP", "%", true, "pwt7", "ki", 1950, 2010, false},
      {E, "GDP per Person - Chain Series", "2005 $US PPP", true, "pwt7", "rgdpch", 1950, 2010, false},
      {E, "GDP per Worker", "2005 $US PPP", true, "pwt7", "rgdpwok", 1950, 2010, false},
      // Global.
      {G, "Temperature Anomaly - Global", "deg C", true, "tempcarbon", "temp_anomaly", 1880, 2018, true},
      {G, "Temperature Anomaly - Land", "deg C", true, "tempcarbon", "land_anomaly", 1880, 2018, false},
      {G, "Temperature Anomaly - Ocean", "deg C", true, "tempcarbon", "ocean_anomaly", 1880, 2018, false},
      {G, "Carbon Emissions - Fossil Fuels", "Mil metric tons C", false, "tempcarbon", "carbon_emissions", 1751, 2014,
       true},
      // Global: greenhouse gases in the air, from ice cores every 20 years and at Mauna Loa.
      {G, "Carbon Dioxide - Ice Cores", "ppm", true, "ghg", "CO2", 1000, 2000, true},
      {G, "Methane - Ice Cores", "ppb", true, "ghg", "CH4", 1000, 2000, false},
      {G, "Nitrous Oxide - Ice Cores", "ppb", true, "ghg", "N2O", 1000, 2000, false},
      {G, "Carbon Dioxide - Mauna Loa", "ppm", true, "maunaloa", "CO2", 1958, 2020, true},
      // Global: deaths from natural disasters, a year with none recorded left without a value.
      {G, "Deaths - Natural Disasters", "persons", false, "disasters", "All natural disasters", 1900, 2017, true},
      {G, "Deaths - Droughts", "persons", false, "disasters", "Drought", 1900, 2017, false},
      {G, "Deaths - Earthquakes", "persons", false, "disasters", "Earthquake", 1900, 2017, false},
      {G, "Deaths - Epidemics", "persons", false, "disasters", "Epidemic", 1900, 2017, false},
      {G, "Deaths - Extreme Temperature", "persons", false, "disasters", "Extreme temperature", 1900, 2017, false},
      {G, "Deaths - Extreme Weather", "persons", false, "disasters", "Extreme weather", 1900, 2017, false},
      {G, "Deaths - Floods", "persons", false, "disasters", "Flood", 1900, 2017, false},
      {G, "Deaths - Landslides", "persons", false, "disasters", "Landslide", 1900, 2017, false},
      {G, "Deaths - Dry Mass Movements", "persons", false, "disasters", "Mass movement (dry)", 1900, 2017, false},
      {G, "Deaths - Volcanic Activity", "persons", false, "disasters", "Volcanic activity", 1900, 2017, false},
      {G, "Deaths - Wildfires", "persons", false, "disasters", "Wildfire", 1900, 2017, false},
      // Transport: the stock of cars per person (the source gives its logarithm).
      {T, "Cars - per Person", "cars per person", true, "oecdgas", "exp:cars", 1960, 1978, false},
      // Agricultural.
      {A, "Coffee Production", "thousand 60 kg bags", false, "coffee", "coffee_production_", 2016, 2017, true},
      // Energy: electricity's carbon intensity (also Environmental) and the energy consumed.
      {{kEnergy, kEnvironmental}, "Electricity - Carbon Intensity", "gCO2eq/kWh", true, "gridintensity", "intensity",
       2021, 2025, true},
      {{kEnergy}, "Energy Consumption - Total", "Mil kg coal equivalent", false, "euroenergy", "energy", 1980, 1980,
       false},
      // People: new tuberculosis cases notified, all sexes and ages.
      {P, "Tuberculosis - New Smear-Positive Cases", "cases", false, "who", "sum:new_sp_", 1980, 2013, false},
      {P, "Tuberculosis - New Smear-Negative Cases", "cases", false, "who", "sum:new_sn_", 1980, 2013, false},
      {P, "Tuberculosis - New Extrapulmonary Cases", "cases", false, "who", "sum:new_ep_", 1980, 2013, false},
      {P, "Tuberculosis - Relapses", "cases", false, "who", "sum:newrel_", 1980, 2013, false},
      // Physical: measured over each country's outline.
      {Ph, "Area - Total", "sq km", false, "outlines", "area", 2020, 2020, true},
      {Ph, "Coastline - Length", "km", false, "outlines", "coast", 2020, 2020, false},
      {Ph, "Elevation - Mean", "m", true, "etopo5", "mean", 1988, 1988, false},
      {Ph, "Elevation - Highest", "m", true, "etopo5", "highest", 1988, 1988, false},
      {Ph, "Temperature - July Mean", "deg C", true, "climate", "temp_july", 1990, 1990, false},
      {Ph, "Temperature - December Mean", "deg C", true, "climate", "temp_dec", 1990, 1990, false},
      {Ph, "Precipitation - July", "mm", true, "climate", "precip_july", 1990, 1990, false},
      {Ph, "Precipitation - December", "mm", true, "climate", "precip_dec", 1990, 1990, false},
      {Ph, "Glaciated Area - Share", "%", true, "glaciers", "share", 2020, 2020, false},
  };
  // Grows by one entry a row, and its size serves as the counter for the numbers.
  std::vector<StatEntry> out;
  // The size is read before the entry is added, so the first row gets 0 + 1 = 1 and the number is
  // always one more than the index. The values go in by position; the two years are both plain
  // integers, so swapping them would compile and leave a window that no year fits.
  for (const Row& r : rows)
    out.push_back({int(out.size()) + 1, r.categories, r.shortName, r.units, r.aggregates, r.source, r.variable, r.first,
                   r.last, r.inTest});
  return out;
}

}  // namespace

// The whole catalogue, whatever the profile of the kit. Code that builds an installation should go
// through ProfileStatistics, whose numbers match the set being written; the numbers here match
// only when every row is taken.
const std::vector<StatEntry>& StatCatalogue() {
  // Initialised once, even if several threads make the first call together. The entries outlive
  // the rows they were copied from: the categories are copied and the texts are pointers to string
  // literals, which last as long as the program.
  static const std::vector<StatEntry> catalogue = Build();
  return catalogue;
}

// A list kept by hand beside the catalogue, with nothing here to tie the two together. When a
// source is found for one of these statistics and a row is added, its name has to be taken out
// here as well.
const std::vector<std::string>& StatisticsLeftOut() {
  static const std::vector<std::string> names = {"Gross National Product", "Land Area - Arable", "CFC Emissions",
                                                 "CO2 Emissions - per Capita", "Energy - Exports",
                                                 "Automobiles - Total Number"};
  return names;
}

}  // namespace datakit
