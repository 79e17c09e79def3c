// The kit's measured Physical tables over the installed sources (the world map's countries, ETOPO5
// and the climate maps), computed once for every test of the program that needs them.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "datakit/countries.h"
#include "datakit/etopo.h"
#include "datakit/kit.h"
#include "datakit/physicalstats.h"
#include "datakit/rdata.h"
#include "datakit/statcatalogue.h"

namespace kit_test {

struct MeasuredSources {
  datakit::Kit kit = datakit::MakeKit(datakit::Profile::Full, "/nonexistent");
  datakit::CountryTable countries;
  datakit::EarthGrid elevation;
  std::map<std::string, datakit::CsvTable> tables;  // by source key
  std::string error;                                // empty when everything loaded
};

inline MeasuredSources LoadMeasured() {
  MeasuredSources m;
  if (!datakit::LoadCountries(m.kit.WorldMap(), &m.countries, &m.error) ||
      !datakit::LoadEtopo(m.kit.ferret / "etopo5.cdf", "ROSE", &m.elevation, &m.error))
    return m;
  for (const datakit::StatSource& s : datakit::StatSources())
    if (datakit::IsComputedSource(s) &&
        !datakit::ComputePhysicalSource({&m.kit, &m.countries, &m.elevation}, s, &m.tables[s.key], &m.error))
      break;
  return m;
}

inline const MeasuredSources& Measured() {
  static const MeasuredSources measured = LoadMeasured();
  return measured;
}

}  // namespace kit_test
