// Whole-Earth pictures in the plate carrée layout the sources use (north up, columns from 180 W
// eastward): loading them and sampling them at a latitude and longitude.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datakit {

struct Rgb {
  uint8_t r, g, b;
};

// channels 1 (grey) or 3 (red, green, blue), rows top first.
struct EarthImage {
  int width = 0, height = 0, channels = 3;
  std::vector<uint8_t> pixels;

  // Bilinear, longitudes wrapping round the date line; degrees.
  Rgb Sample(double latitude, double longitude) const;
  double SampleGrey(double latitude, double longitude) const;  // channel 0, 0..255
};

// A picture with an alpha channel (red, green, blue, alpha per pixel), rows top first.
struct RgbaImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
};
bool LoadPng(const std::filesystem::path& path, RgbaImage* image, std::string* error);

// Reads a JPEG file; false and a message when it cannot.
bool LoadJpeg(const std::filesystem::path& path, EarthImage* image, std::string* error);

// A grid of values over the Earth (plate carrée, row 0 at the north edge), sampled bilinearly.
struct EarthGrid {
  int width = 0, height = 0;
  double north = 90, west = -180, step = 1;  // degrees; cell (0, 0) has its centre at north - step / 2
  std::vector<float> values;

  double Sample(double latitude, double longitude) const;
  float At(int column, int row) const { return values[size_t(row) * size_t(width) + size_t(column)]; }
  // Mean of row `row`'s linear interpolation between column positions `from` and `to` (from <
  // to, cell centres at whole numbers), round the row.
  double RowMean(int row, double from, double to) const;
};

}  // namespace datakit
