// Whole-Earth pictures loaded from PNG and JPEG files and sampled by latitude and longitude, with
// columns wrapping round the date line and rows clamped at the poles.
#include "datakit/image.h"

#include <jpeglib.h>
#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>

namespace datakit {

namespace {

struct JpegErrors {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info) {
  auto* e = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, e->message);
  std::longjmp(e->jump, 1);
}

// Column and row positions of a point in a whole-Earth raster of w x h cells.
void CellPosition(double latitude, double longitude, int w, int h, double* x, double* y) {
  *x = (longitude + 180.0) / 360.0 * w - 0.5;
  *y = (90.0 - latitude) / 180.0 * h - 0.5;
}

int WrapColumn(int x, int w) {
  x %= w;
  return x < 0 ? x + w : x;
}

int ClampRow(int y, int h) { return y < 0 ? 0 : (y >= h ? h - 1 : y); }

}  // namespace

Rgb EarthImage::Sample(double latitude, double longitude) const {
  double x, y;
  CellPosition(latitude, longitude, width, height, &x, &y);
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  double fx = x - x0, fy = y - y0;
  int xa = WrapColumn(x0, width), xb = WrapColumn(x0 + 1, width);
  int ya = ClampRow(y0, height), yb = ClampRow(y0 + 1, height);
  double acc[3] = {0, 0, 0};
  const int c = channels;
  auto add = [&](int px, int py, double w) {
    const uint8_t* p = &pixels[(size_t(py) * size_t(width) + size_t(px)) * size_t(c)];
    for (int k = 0; k < 3; ++k) acc[k] += w * p[c == 3 ? k : 0];
  };
  add(xa, ya, (1 - fx) * (1 - fy));
  add(xb, ya, fx * (1 - fy));
  add(xa, yb, (1 - fx) * fy);
  add(xb, yb, fx * fy);
  auto q = [](double v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : std::lround(v))); };
  return {q(acc[0]), q(acc[1]), q(acc[2])};
}

double EarthImage::SampleGrey(double latitude, double longitude) const {
  double x, y;
  CellPosition(latitude, longitude, width, height, &x, &y);
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  double fx = x - x0, fy = y - y0;
  int xa = WrapColumn(x0, width), xb = WrapColumn(x0 + 1, width);
  int ya = ClampRow(y0, height), yb = ClampRow(y0 + 1, height);
  auto v = [&](int px, int py) { return double(pixels[(size_t(py) * size_t(width) + size_t(px)) * size_t(channels)]); };
  return (v(xa, ya) * (1 - fx) + v(xb, ya) * fx) * (1 - fy) + (v(xa, yb) * (1 - fx) + v(xb, yb) * fx) * fy;
}

double EarthGrid::Sample(double latitude, double longitude) const {
  double x = (longitude - west) / step - 0.5;
  double y = (north - latitude) / step - 0.5;
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  double fx = x - x0, fy = y - y0;
  int xa = WrapColumn(x0, width), xb = WrapColumn(x0 + 1, width);
  int ya = ClampRow(y0, height), yb = ClampRow(y0 + 1, height);
  return (At(xa, ya) * (1 - fx) + At(xb, ya) * fx) * (1 - fy) + (At(xa, yb) * (1 - fx) + At(xb, yb) * fx) * fy;
}

bool LoadPng(const std::filesystem::path& path, RgbaImage* image, std::string* error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    *error = path.string() + ": " + png.message;
    return false;
  }
  png.format = PNG_FORMAT_RGBA;
  if (png.width == 0 || png.height == 0 || png.width > 8192 || png.height > 8192) {
    png_image_free(&png);
    *error = path.string() + ": unreasonable picture size";
    return false;
  }
  image->width = int(png.width);
  image->height = int(png.height);
  image->pixels.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, image->pixels.data(), 0, nullptr)) {
    *error = path.string() + ": " + png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}

bool LoadJpeg(const std::filesystem::path& path, EarthImage* image, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    *error = "cannot open " + path.string() + " (run scripts/setup)";
    return false;
  }
  jpeg_decompress_struct info;
  JpegErrors errors;
  info.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = OnJpegError;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    std::fclose(f);
    *error = path.string() + ": " + errors.message;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, f);
  jpeg_read_header(&info, TRUE);
  info.out_color_space = info.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_start_decompress(&info);
  image->width = static_cast<int>(info.output_width);
  image->height = static_cast<int>(info.output_height);
  image->channels = info.output_components;
  image->pixels.assign(size_t(image->width) * size_t(image->height) * size_t(image->channels), 0);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &image->pixels[size_t(info.output_scanline) * size_t(image->width) * size_t(image->channels)];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::fclose(f);
  return true;
}

}  // namespace datakit
