// Natural features no packaged source names: mountains, volcanoes and ocean deeps, from the kit's own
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
const std::vector<FeatureFact>& MountainFacts();  // a value of 0: the height the grid gives
const std::vector<FeatureFact>& OceanDepthFacts();
const std::vector<FeatureFact>& SeaLakeFacts();  // value: area in km²
// The seas' and lakes' value: a size rank from 20 (50 km² or less) to 100 (the Pacific).
int SizeRank(int areaKm2);
// Lakes and the inland seas, whose surface lies above or below sea level inside the land.
bool IsInlandWater(const std::string& name);
// The lakes and the Caspian Sea, whose areas rank them; the Aral Sea is left out, as its area in
// the table is the one it had before it shrank.
std::vector<FeatureFact> RankedLakeFacts();

// Empty when every fact agrees with the grid: a volcano stands on land or high ground near its
// place, a mountain's grid summit keeps a fifth of its height, a deep lies in deep water,
// a sea or lake label lies in water or on a country's ground (lakes lie inside countries), a
// river's label lies on land or by a coast or delta and its length is 100-7000 km.
enum class FactKind { Volcano, Mountain, Depth, Water, River };
std::string CheckFacts(const Earth& earth, const std::vector<FeatureFact>& facts, FactKind kind);

bool WriteFeatureTables(const Kit& kit, const Earth& earth, std::string* rc, std::string* error);

}  // namespace datakit
