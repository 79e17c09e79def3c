// The help's HTML rendition ("help\3dorbel\index.html" and its pages, which the platform's help
// engine opens for "3dorbel.hlp"): the contents, a page per group of modes built from the modes'
// info texts, the menus and keys, the data sources and licences, and what the installation does
// not show. Plain HTML in UTF-8, no scripts.
#pragma once

#include <string>
#include <vector>

#include "datakit/kit.h"

namespace datakit {

struct HelpPage {
  std::string file;   // "index.html"
  std::string title;
  std::string html;
};
std::vector<HelpPage> HelpPages();

bool WriteHelp(const Kit& kit, std::string* error);

}  // namespace datakit
