// PNG files of 0x00RRGGBB images: the layer's screenshots, the pictures tests compare with, and
// the data kit's pictures. Not a platform call: a C++ interface of the layer for its tools and tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat::backend {

// Writes width x height pixels (pitch in pixels, top row first) as an 8-bit RGB PNG.
bool WritePng(const std::string& path, const uint32_t* xrgb, int pitch, int width, int height);

// Reads a PNG of any colour type and depth into 0x00RRGGBB pixels (alpha dropped after
// compositing on black). Answers false for a missing or malformed file, or one larger than
// 16384 pixels a side; `error` then says why.
bool ReadPng(const std::string& path, std::vector<uint32_t>* out, int* width, int* height,
             std::string* error = nullptr);

}  // namespace plat::backend
