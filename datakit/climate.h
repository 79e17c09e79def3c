// Mean July and December air temperature and precipitation from marble-qt-data's climate maps
// (Legates and Willmott 1989 with CRU CL 2.0, CC BY-SA 3.0): grey pictures whose values the
// maps' own colour legends calibrate.
#pragma once

#include <string>

#include "datakit/image.h"
#include "datakit/kit.h"

namespace datakit {

struct Climate {
  double julyC, decemberC;      // mean air temperature, degrees Celsius
  double julyMm, decemberMm;    // mean monthly precipitation, mm
};

class ClimateMaps {
 public:
  bool Load(const Kit& kit, std::string* error);
  // The means over a square of about a degree round a point, so that one noisy pixel of the
  // pictures does not decide a caption.
  Climate At(double latitude, double longitude) const;

  // The legends' calibration of a grey value 0..1.
  static double Celsius(double grey);
  static double Millimetres(double grey);

 private:
  EarthImage tempJuly_, tempDec_, precipJuly_, precipDec_;
};

}  // namespace datakit
