// Natural features no packaged source names: volcanoes and ocean deeps, from the kit's own
// tables of well-known facts, each position checked against the elevation grid in the build.
#pragma once

#include <string>
#include <vector>

#include "datakit/kit.h"
#include "globe/placewriter.h"

namespace datakit {

struct Earth;

struct FeatureFact {
  const char* name;  // UTF-8
  double latitude, longitude;
  int value;         // height or depth in metres
};

const std::vector<FeatureFact>& VolcanoFacts();
const std::vector<FeatureFact>& OceanDepthFacts();

// Empty when every fact agrees with the grid: a volcano stands on land near its place with
// high ground around it, a deep lies in deep water.
std::string CheckFacts(const Earth& earth, const std::vector<FeatureFact>& facts, bool depths);

bool WriteFeatureTables(const Kit& kit, const Earth& earth, std::string* rc, std::string* error);

}  // namespace datakit
