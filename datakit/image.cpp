// Whole-Earth pictures loaded from PNG and JPEG files and sampled by latitude and longitude, with
// columns wrapping round the date line and rows clamped at the poles.
#include "datakit/image.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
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
  if (x >= 0 && x < w) return x;  // nearly always: no division
  x %= w;
  return x < 0 ? x + w : x;
}

// std::lround of a value within 0 .. 255 without the library call: a double this small keeps its
// fraction exactly, and a half rounds up as lround rounds it away from zero.
long RoundSmall(double v) {
  const long whole = static_cast<long>(v);
  return v - static_cast<double>(whole) >= 0.5 ? whole + 1 : whole;
}

int ClampRow(int y, int h) { return y < 0 ? 0 : (y >= h ? h - 1 : y); }

// Towards the poles a cell of these layouts grows narrow beside its height, and next to the pole
// the cells of a row are slivers meeting in a point: sampled within one row, a view of the pole
// shows each sliver as a streak. Beyond 75.5 degrees a row is sampled as the mean of its columns
// over a window that grows as the cells narrow (to nearly one cell's height on the ground), so
// the pole is one colour from every side; nearer the equator the window is empty and the sample
// is the plain bilinear one.
double PolarWindow(double latitude) {
  if (std::fabs(latitude) < 75.5) return 0;  // 1 / cos(75.5 degrees) is 3.994
  const double c = std::cos(latitude * M_PI / 180);
  return c <= 1e-9 ? 1e9 : std::max(0.0, 1.0 / c - 4.0);
}

// Mean of a row's linear interpolation over columns [x - w / 2, x + w / 2], round the row.
template <class Value>
double LinearRowMean(const Value& value, int width, double x, double w) {
  if (w >= width) {
    double sum = 0;
    for (int i = 0; i < width; ++i) sum += value(i);
    return sum / width;
  }
  const double a = x - w / 2, b = x + w / 2;
  double sum = 0;
  for (int i = int(std::floor(a)); i <= int(std::floor(b)); ++i) {
    const double f0 = std::max(a, double(i)) - i, f1 = std::min(b, double(i + 1)) - i;
    if (f1 <= f0) continue;
    const double p = value(WrapColumn(i, width)), q = value(WrapColumn(i + 1, width));
    sum += p * (f1 - f0) + (q - p) * (f1 * f1 - f0 * f0) / 2;
  }
  return sum / w;
}

// LinearRowMean of the three channels of a row of red, green, blue pixels (`step` bytes apart) in
// one pass, each channel's sum taken in the same order as its own pass would take it.
void LinearRowMean3(const uint8_t* line, size_t step, int width, double x, double w, double out[3]) {
  double sum[3] = {0, 0, 0};
  if (w >= width) {
    for (int i = 0; i < width; ++i)
      for (int k = 0; k < 3; ++k) sum[k] += double(line[size_t(i) * step + size_t(k)]);
    for (int k = 0; k < 3; ++k) out[k] = sum[k] / width;
    return;
  }
  const double a = x - w / 2, b = x + w / 2;
  for (int i = int(std::floor(a)); i <= int(std::floor(b)); ++i) {
    const double f0 = std::max(a, double(i)) - i, f1 = std::min(b, double(i + 1)) - i;
    if (f1 <= f0) continue;
    const uint8_t* p = line + size_t(WrapColumn(i, width)) * step;
    const uint8_t* q = line + size_t(WrapColumn(i + 1, width)) * step;
    for (int k = 0; k < 3; ++k) {
      const double pv = double(p[k]), qv = double(q[k]);
      sum[k] += pv * (f1 - f0) + (qv - pv) * (f1 * f1 - f0 * f0) / 2;
    }
  }
  for (int k = 0; k < 3; ++k) out[k] = sum[k] / w;
}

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
  auto q = [](double v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : RoundSmall(v))); };
  if (const double w = PolarWindow(latitude); w > 0) {
    if (c == 3) {
      double a[3], b[3];
      LinearRowMean3(&pixels[size_t(ya) * size_t(width) * 3], 3, width, x, w, a);
      LinearRowMean3(&pixels[size_t(yb) * size_t(width) * 3], 3, width, x, w, b);
      for (int k = 0; k < 3; ++k) acc[k] = a[k] * (1 - fy) + b[k] * fy;
      return {q(acc[0]), q(acc[1]), q(acc[2])};
    }
    auto row = [&](int py) {
      const uint8_t* line = &pixels[size_t(py) * size_t(width) * size_t(c)];
      return LinearRowMean([&](int px) { return double(line[size_t(px) * size_t(c)]); }, width, x, w);
    };
    const double grey = row(ya) * (1 - fy) + row(yb) * fy;
    return {q(grey), q(grey), q(grey)};
  }
  const double w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
  const size_t row0 = size_t(ya) * size_t(width), row1 = size_t(yb) * size_t(width);
  const uint8_t* p00 = &pixels[(row0 + size_t(xa)) * size_t(c)];
  const uint8_t* p10 = &pixels[(row0 + size_t(xb)) * size_t(c)];
  const uint8_t* p01 = &pixels[(row1 + size_t(xa)) * size_t(c)];
  const uint8_t* p11 = &pixels[(row1 + size_t(xb)) * size_t(c)];
  for (int k = 0; k < 3; ++k) {
    const int at = c == 3 ? k : 0;
    acc[k] = w00 * p00[at];
    acc[k] += w10 * p10[at];
    acc[k] += w01 * p01[at];
    acc[k] += w11 * p11[at];
  }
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
  if (const double w = PolarWindow(latitude); w > 0) {
    auto row = [&](int py) { return LinearRowMean([&](int px) { return v(px, py); }, width, x, w); };
    return row(ya) * (1 - fy) + row(yb) * fy;
  }
  return (v(xa, ya) * (1 - fx) + v(xb, ya) * fx) * (1 - fy) + (v(xa, yb) * (1 - fx) + v(xb, yb) * fx) * fy;
}

double EarthGrid::Sample(double latitude, double longitude) const {
  double x = (longitude - west) / step - 0.5;
  double y = (north - latitude) / step - 0.5;
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  double fx = x - x0, fy = y - y0;
  int xa = WrapColumn(x0, width), xb = WrapColumn(x0 + 1, width);
  int ya = ClampRow(y0, height), yb = ClampRow(y0 + 1, height);
  // Whole-Earth grids only: a window of the Earth keeps its plain sampling.
  if (const double w = PolarWindow(latitude); w > 0 && std::fabs(width * step - 360) < step / 2) {
    auto row = [&](int py) { return LinearRowMean([&](int px) { return double(At(px, py)); }, width, x, w); };
    return row(ya) * (1 - fy) + row(yb) * fy;
  }
  return (At(xa, ya) * (1 - fx) + At(xb, ya) * fx) * (1 - fy) + (At(xa, yb) * (1 - fx) + At(xb, yb) * fx) * fy;
}

double EarthGrid::RowMean(int row, double from, double to) const {
  return datakit::LinearRowMean([&](int px) { return double(At(px, row)); }, width, (from + to) / 2, to - from);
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
