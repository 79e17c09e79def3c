// Where the layer's settings file lives and how one of its values is read (internal).
#pragma once

#include <string>

namespace plat::backend {

// platform.ini in the Windows directory (plat::kernel::LayerSettingsPath); empty when there is
// none.
std::string SettingsFilePath();

// The value of `key` (any case) in the section [Layer] of the file at `path`, trimmed; empty when
// the file, the section or the key is missing.
std::string ReadLayerSetting(const std::string& path, const char* key);

}  // namespace plat::backend
