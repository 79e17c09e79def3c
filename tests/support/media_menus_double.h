// A double of the main window's menu helpers that the frame player calls around a play: it
// records the menu paths grayed and enabled and the zoom-item resets.
#pragma once

#include <string>
#include <vector>

namespace media_menus_double {

struct Calls {
  std::vector<std::string> grayed;
  std::vector<std::string> enabled;
  int zoomResets = 0;
};
Calls& Recorded();
void Reset();

}  // namespace media_menus_double
