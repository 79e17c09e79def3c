// Comparing pictures with PNG files, pixel by pixel within a tolerance per channel.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/png.h"
#include "platform/testing/testing.h"

namespace plat::testing {

namespace {

// Only the three colour bytes are compared, because the loop ends before shift 24; whatever sits
// in the top byte has no effect. The tolerance is inclusive and applies to each channel by itself:
// with tolerance 2, 0x102030 matches 0x122030 but not 0x132030.
bool Close(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}

std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06X", v & 0xFFFFFFu);
  return buf;
}

// Folder errors go into `ec` instead of being thrown, so a folder that cannot be made shows up as
// a failed write and an empty result. Only the file name of `png_path` is kept, so a later picture
// of the same name goes to the same place.
std::string SaveActual(const std::vector<uint32_t>& pixels, int w, int h, const std::string& png_path) {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::temp_directory_path(ec) / "orbel-actual";
  std::filesystem::create_directories(dir, ec);
  std::filesystem::path out = dir / std::filesystem::path(png_path).filename();
  if (!plat::backend::WritePng(out.string(), pixels.data(), w, w, h)) return "";
  return out.string();
}

}  // namespace

Comparison ComparePixels(const std::vector<uint32_t>& pixels, int w, int h, const std::string& png_path,
                         int tolerance) {
  Comparison c;
  // The loop further down indexes `pixels` by w and h, so the size must match exactly. The cast
  // makes the product a size_t before multiplying. An empty vector from a reader ends here too.
  if (w <= 0 || h <= 0 || pixels.size() != static_cast<size_t>(w) * h) {
    c.message = "nothing to compare (empty picture)";
    return c;
  }
  const char* update = std::getenv("ORBEL_UPDATE_PICTURES");
  const bool may_update = update && std::string(update) == "1";

  std::vector<uint32_t> want;
  int ww = 0, wh = 0;
  std::string error;
  if (!plat::backend::ReadPng(png_path, &want, &ww, &wh, &error)) {
    if (may_update && plat::backend::WritePng(png_path, pixels.data(), w, w, h)) {
      c.same = true;
      c.message = "wrote " + png_path;
      return c;
    }
    std::string actual = SaveActual(pixels, w, h, png_path);
    c.message = error + (actual.empty() ? "" : "; the actual picture is " + actual);
    return c;
  }
  if (ww != w || wh != h) {
    std::ostringstream m;
    m << png_path << " is " << ww << "x" << wh << ", the picture is " << w << "x" << h;
    c.message = m.str();
  } else {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        size_t i = static_cast<size_t>(y) * w + x;
        if (Close(pixels[i], want[i], tolerance)) continue;
        // The increment happens after the test, so only the first mismatch, going row by row from
        // the top, fills in the position and colours; later ones just add to the count.
        if (c.differing++ == 0) {
          c.first_x = x, c.first_y = y;
          c.expected = want[i] & 0xFFFFFFu;
          c.actual = pixels[i] & 0xFFFFFFu;
        }
      }
    if (c.differing == 0) {
      c.same = true;
      return c;
    }
    std::ostringstream m;
    m << c.differing << " pixels differ from " << png_path << "; the first at (" << c.first_x << "," << c.first_y
      << ") is " << Hex(c.actual) << ", expected " << Hex(c.expected);
    c.message = m.str();
  }
  // Both a size mismatch and differing pixels arrive here. After a rewrite `same` is true, though
  // `differing` and the first position keep what was found.
  if (may_update && plat::backend::WritePng(png_path, pixels.data(), w, w, h)) {
    c.same = true;
    c.message = "rewrote " + png_path;
    return c;
  }
  std::string actual = SaveActual(pixels, w, h, png_path);
  if (!actual.empty()) c.message += "; the actual picture is " + actual;
  return c;
}

}  // namespace plat::testing
