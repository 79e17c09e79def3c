// The climate maps loaded as grey pictures, and their grey values turned into degrees and
// millimetres through the legends' calibration points.
#include "datakit/climate.h"

#include <cmath>

namespace datakit {

namespace {

struct Node {
  double grey, value;
};

// The temperature maps are linear in grey between their legend's ends, -69 and 42 degrees (checked
// against known climates: Yakutsk in December, Singapore, London, Vostok in July). The
// precipitation maps follow the stops of their colour ramp (precipcolors.leg), which the labels
// of the theme's legend sit on.
constexpr Node kTemperature[] = {{0.0, -69}, {1.0, 42}};
constexpr Node kPrecipitation[] = {{0.0, 0},   {0.04, 10},  {0.16, 40},  {0.25, 63},  {0.35, 89},
                                   {0.50, 127}, {0.75, 256}, {0.87, 512}, {0.93, 1024}, {1.0, 1024}};

template <size_t N>
double Calibrate(const Node (&nodes)[N], double g) {
  if (g <= nodes[0].grey) return nodes[0].value;
  for (size_t i = 1; i < N; ++i)
    if (g <= nodes[i].grey)
      return nodes[i - 1].value + (nodes[i].value - nodes[i - 1].value) * (g - nodes[i - 1].grey) / (nodes[i].grey - nodes[i - 1].grey);
  return nodes[N - 1].value;
}

}  // namespace

double ClimateMaps::Celsius(double grey) { return Calibrate(kTemperature, grey); }
double ClimateMaps::Millimetres(double grey) { return Calibrate(kPrecipitation, grey); }

bool ClimateMaps::Load(const Kit& kit, std::string* error) {
  const auto maps = kit.marble / "maps/earth";
  return LoadJpeg(maps / "temp-july/temp-july.jpg", &tempJuly_, error) &&
         LoadJpeg(maps / "temp-dec/temp-dec.jpg", &tempDec_, error) &&
         LoadJpeg(maps / "precip-july/precip-july.jpg", &precipJuly_, error) &&
         LoadJpeg(maps / "precip-dec/precip-dec.jpg", &precipDec_, error);
}

Climate ClimateMaps::At(double lat, double lon) const {
  // Each value is calibrated before it is averaged: the legends' scales are far from linear.
  auto value = [&](const EarthImage& image, double (*calibrate)(double)) {
    double sum = 0;
    int n = 0;
    for (double dy = -0.5; dy <= 0.5; dy += 0.25)
      for (double dx = -0.5; dx <= 0.5; dx += 0.25) {
        sum += calibrate(image.SampleGrey(lat + dy, lon + dx / std::max(0.2, std::cos(lat * M_PI / 180))) / 255.0);
        ++n;
      }
    return sum / n;
  };
  return {value(tempJuly_, Celsius), value(tempDec_, Celsius), value(precipJuly_, Millimetres),
          value(precipDec_, Millimetres)};
}

}  // namespace datakit
