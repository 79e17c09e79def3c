// PNG through libpng, with its errors caught by longjmp so that a bad file is a failure value.
#include "platform/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace plat::backend {
namespace {

// Converts between 0x00RRGGBB pixel arrays and PNG files. Both directions hand libpng a string for
// the message; on an error OnError fills it and jumps back to the setjmp of the running function,
// which destroys the libpng structs and answers false. The file guard is set up before that
// setjmp, so the file is closed on either way out. Writing ignores the top byte of a pixel, and
// reading blends alpha against black.
struct File {
  FILE* f = nullptr;
  ~File() {
    if (f) std::fclose(f);
  }
};

void OnWarning(png_structp, png_const_charp) {}

// libpng requires that an error handler never return, hence the jump. The message is stored first
// because nothing after the jump runs.
void OnError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  if (error) *error = message ? message : "PNG error";
  png_longjmp(png, 1);
}

}  // namespace

// `pitch` counts pixels, not bytes, and may exceed `width`. Opening empties an existing file, so a
// later failure leaves it cut short.
bool WritePng(const std::string& path, const uint32_t* xrgb, int pitch, int width, int height) {
  if (xrgb == nullptr || width <= 0 || height <= 0 || pitch < width) return false;
  File file;
  file.f = std::fopen(path.c_str(), "wb");
  if (!file.f) return false;
  std::string error;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Rows are built before setjmp so that no object with a destructor lives across the jump.
  std::vector<png_byte> rows(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    const uint32_t* src = xrgb + static_cast<size_t>(y) * pitch;
    png_byte* dst = rows.data() + static_cast<size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x) {
      // 0x00112233 becomes the bytes 0x11, 0x22, 0x33, whatever the machine's byte order.
      dst[3 * x + 0] = static_cast<png_byte>(src[x] >> 16);
      dst[3 * x + 1] = static_cast<png_byte>(src[x] >> 8);
      dst[3 * x + 2] = static_cast<png_byte>(src[x]);
    }
  }
  std::vector<png_bytep> row_ptrs(height);
  // These point into `rows`, which must not be resized from here on.
  for (int y = 0; y < height; ++y) row_ptrs[y] = rows.data() + static_cast<size_t>(y) * width * 3;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.f);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 3);
  png_set_rows(png, info, row_ptrs.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  // Flushing here lets a full disk show up as false; the guard's fclose drops its result.
  return std::fflush(file.f) == 0;
}

// `out`, `width` and `height` are written only after the whole image has decoded, so a refused
// file leaves them alone.
bool ReadPng(const std::string& path, std::vector<uint32_t>* out, int* width, int* height,
             std::string* error) {
  std::string local;
  std::string* err = error ? error : &local;
  File file;
  file.f = std::fopen(path.c_str(), "rb");
  if (!file.f) {
    *err = "cannot open " + path;
    return false;
  }
  png_byte sig[8];
  if (std::fread(sig, 1, 8, file.f) != 8 || png_sig_cmp(sig, 0, 8) != 0) {
    *err = path + " is not a PNG file";
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, err, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // Plain buffers owned outside the jump: the rows are freed after png_destroy on either path.
  png_bytep volatile data = nullptr;
  // Both pointers are assigned after setjmp, so without volatile their values would be
  // indeterminate after the jump. Starting at null makes free harmless when the error comes early.
  png_bytepp volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(data);
    std::free(rows);
    return false;
  }
  png_init_io(png, file.f);
  // The signature check has already consumed these eight bytes; libpng must not look for them
  // again.
  png_set_sig_bytes(png, 8);
  // Must precede png_read_info to apply to the header. At the limit the pixel buffer is 16384 *
  // 16384 * 4 bytes, 1 GiB.
  png_set_user_limits(png, 16384, 16384);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info);
  png_uint_32 h = png_get_image_height(png, info);
  // Together these bring palette, grey, 16-bit and transparent images to 8-bit R, G, B, A. They
  // must come before png_read_update_info, which makes the row size below reflect them.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  size_t row_bytes = png_get_rowbytes(png, info);
  if (row_bytes != static_cast<size_t>(w) * 4) png_error(png, "unexpected row layout");
  data = static_cast<png_bytep>(std::malloc(row_bytes * h));
  rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * h));
  if (!data || !rows) png_error(png, "out of memory");
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = data + y * row_bytes;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);

  out->resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < out->size(); ++i) {
    const png_byte* p = data + i * 4;
    unsigned a = p[3];
    // With alpha 128, a channel of 200 becomes 200 * 128 / 255 = 100; alpha 255 leaves it
    // unchanged.
    unsigned r = p[0] * a / 255, g = p[1] * a / 255, b = p[2] * a / 255;
    (*out)[i] = (r << 16) | (g << 8) | b;
  }
  std::free(data);
  std::free(rows);
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

}  // namespace plat::backend
