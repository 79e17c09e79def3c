// The Geosphere's and Hydrosphere's colour classes and the lookup of a height's class.
#include "datakit/topickeys.h"

#include "datakit/palette.h"

namespace datakit {

// The classes take the physical globe's relief colours at a height inside them, so that the
// program palette, which holds those colours, shows them without dithering.
const std::vector<KeyClass>& GeoClasses() {
  static const std::vector<KeyClass> classes = {
      {0, 200, ReliefColour(60)},        {200, 500, ReliefColour(380)},     {500, 1000, ReliefColour(800)},
      {1000, 2000, ReliefColour(1500)}, {2000, 3000, ReliefColour(2600)}, {3000, 4500, ReliefColour(3600)},
      {4500, -1, ReliefColour(5600)},
  };
  return classes;
}

const std::vector<KeyClass>& HydroClasses() {
  static const std::vector<KeyClass> classes = {
      {0, 200, ReliefColour(-100)},       {200, 1000, ReliefColour(-500)},    {1000, 2000, ReliefColour(-1500)},
      {2000, 4000, ReliefColour(-3000)}, {4000, 6000, ReliefColour(-5000)}, {6000, -1, ReliefColour(-9000)},
  };
  return classes;
}

int ClassOf(const std::vector<KeyClass>& classes, double metres) {
  for (size_t i = 0; i < classes.size(); ++i)
    if (classes[i].to < 0 || metres < classes[i].to) return int(i);
  return int(classes.size()) - 1;
}

}  // namespace datakit
