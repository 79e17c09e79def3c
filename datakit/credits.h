// The installation's credits ("credits.", shown scrolling in the About box): the program's own
// credits, then every source of the installation with its licence and what it was used for.
// Windows-1252 text with CR LF line ends; after each empty line comes a heading.
#pragma once

#include <string>

#include "datakit/kit.h"

namespace datakit {

// The text in UTF-8, lines ended by LF.
std::string CreditsText();

// UTF-8 to Windows-1252 (characters it lacks transliterated); empty when it cannot convert.
std::string ToWindows1252(const std::string& utf8);

// Writes "credits." at the installation's root, converted.
bool WriteCredits(const Kit& kit, std::string* error);

}  // namespace datakit
