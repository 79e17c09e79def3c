// The rivers of the installation's place tables: a table of well-known facts of the kit's own (no
// packaged source names rivers), each label point checked against the elevation grid in the build.
#pragma once

#include <vector>

#include "datakit/features.h"

namespace datakit {

// Name, a label point on the river's course in its middle reach, and the length in km as it is
// usually given. Names are unique; rivers that share a name carry their country or region.
const std::vector<FeatureFact>& RiverFacts();

}  // namespace datakit
