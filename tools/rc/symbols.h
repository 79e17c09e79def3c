// The platform's documented constants a script may use without including anything: window,
// dialog and control styles, button ids, virtual keys, menu flags, languages.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace rc {

const std::vector<std::pair<const char*, int64_t>>& BuiltinSymbols();

}  // namespace rc
