// The statistics set of the installation: "statdata.sts" and the STATDATA resources, written with
// the statistics' own writer.
#pragma once

#include <string>

#include "datakit/kit.h"

namespace datakit {

// Writes the set into the installation's stats folder and its resources, appending the resource
// lines to *rc. Until the kit has series of its own the set holds no statistics: the program then
// opens the statistics mode on empty lists and the charts' messages.
bool WriteStatistics(const Kit& kit, std::string* rc, std::string* error);

}  // namespace datakit
