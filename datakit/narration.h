// The modes' narrations, spoken by espeak-ng (English) from the modes' info texts: what the mode
// shows, what it does not show and where its data come from. Mono 16-bit 22,050 Hz; the test
// installation speaks the first sentence only.
#pragma once

#include <string>

#include "datakit/kit.h"

namespace datakit {

// The words spoken for one info text in the full installation.
std::string SpokenText(const std::string& infoText);

bool WriteNarrations(const Kit& kit, std::string* error);

}  // namespace datakit
