// Small installations and movies that the imaging tests write for themselves: a working folder
// with a grey program palette and its lookup table, and AVI movies whose pixels say which frame
// and which place they come from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/win.h"

namespace imaging_fixtures {

// Entry i of the grey palette is (i, i, i); the lookup table gives, for each 5-6-5 colour, the
// grey nearest its average brightness, so that shading and blending answer predictable indices.
uint8_t GreyOf565(uint16_t key);

// A temporary working folder holding stats\orbelpal.sts and stats\paltable.sts (grey palette and
// table), made current for the test; palette, table and install paths are forgotten around it.
class GreyInstall {
 public:
  GreyInstall();
  ~GreyInstall();
  GreyInstall(const GreyInstall&) = delete;
  GreyInstall& operator=(const GreyInstall&) = delete;
  const std::filesystem::path& dir() const { return dir_; }
  std::string File(const std::string& name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path old_, dir_;
};

// pixel(frame, x, y) -> the 8-bit value, or 0x00RRGGBB for 24 bits; y = 0 is the top row.
using PixelFunction = std::function<uint32_t(int frame, int x, int y)>;
// Writes an uncompressed movie; 8-bit movies get the grey palette. False when it cannot be written.
bool WriteMovie(const std::string& hostPath, int width, int height, int bits, int frames, const PixelFunction& pixel,
                const std::vector<uint32_t>& palette = {});

// Writes a JPEG file (no chroma subsampling, so that flat areas decode to their colour); rgb(x, y)
// gives 0x00RRGGBB. False when it cannot be written.
bool WriteJpeg(const std::string& hostPath, int width, int height, const std::function<uint32_t(int x, int y)>& rgb,
               bool progressive = false, int quality = 100);

// A locked packed DIB that frees itself.
struct OwnedDib {
  HGLOBAL handle = NULL;
  BITMAPINFOHEADER* header = nullptr;
  explicit OwnedDib(HGLOBAL h);
  ~OwnedDib();
  OwnedDib(const OwnedDib&) = delete;
  OwnedDib& operator=(const OwnedDib&) = delete;
  // Picture row y (0 = top) of an 8-bit DIB.
  uint8_t* Row(int y) const;
  uint8_t At(int x, int y) const { return Row(y)[x]; }
};

}  // namespace imaging_fixtures
