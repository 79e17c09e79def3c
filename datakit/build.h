// The whole installation, product by product.
#pragma once

#include <string>

#include "datakit/kit.h"

namespace datakit {

// The version of what the kit makes; a stamp with another version means the folder is stale.
constexpr const char* kKitVersion = "2";

// Zoom levels of the main table rendered into the globe movies in each profile.
int RenderedLevels(const Kit& kit);

// 0 on success; on failure a message on standard error and 1.
int BuildInstallation(const Kit& kit);

}  // namespace datakit
