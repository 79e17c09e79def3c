// LoadJpegFile: libjpeg's output rows mapped through the colour lookup table into an 8-bit DIB, and
// its messages reported.
#include "imaging/jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "app/errors.h"
#include "imaging/bbits.h"
#include "imaging/palette.h"

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

// The decoder is C: an error leaves it through longjmp, so nothing between the jump-back point
// and the decoder's calls holds an object with a destructor.

namespace {

// Rows decoded before they go through the lookup table.
constexpr JDIMENSION kRowsPerBatch = 32;

// The largest picture a JPEG file may make here: far beyond any the program shows.
constexpr uint64_t kMaxPicturePixels = 64u << 20;
// What the decoder may hold for itself (a multi-scan file keeps every coefficient of the
// picture): enough for the largest picture above in the usual sampling.
constexpr long kMaxDecoderMemory = 256L << 20;

// The load in progress (one at a time; the program is single-threaded).
struct JpegLoad {
  HGLOBAL picture;
  uint8_t* pixels;  // the picture's first row in memory while it is being written
  uint32_t stride;
  JDIMENSION rowsWritten;
  JDIMENSION width, height;
  std::jmp_buf jumpBack;
};
JpegLoad load;

void JpegEmitMessage(j_common_ptr info, int level) {
  // Only warnings and the messages at the chosen trace level (0: none) are shown; the decoder
  // calls here for every trace line as well.
  if (level > info->err->trace_level) return;
  char text[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, text);
  ReportError(6, 1, "%s", text);
}

[[noreturn]] void JpegErrorExit(j_common_ptr info) {
  JpegEmitMessage(info, -1);
  std::longjmp(load.jumpBack, 1);
}

void JpegSetColourTable(BITMAPINFOHEADER* header) {
  header->biClrUsed = 256;
  auto* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<uint8_t*>(header) + header->biSize);
  LoadProgramPalette();
  for (int i = 0; i < 256; ++i) {
    if (!TheProgramPalette.logical) {
      table[i] = {0, 0, 0, 0};
      continue;
    }
    const PALETTEENTRY& e = TheProgramPalette.logical->palPalEntry[i];
    table[i] = {e.peBlue, e.peGreen, e.peRed, 0};
  }
}

// Makes the picture once the decoder knows the image size; false when no picture of that size
// can be made here.
bool JpegOutputInit(j_decompress_ptr info) {
  load.width = info->output_width;
  load.height = info->output_height;
  load.rowsWritten = 0;
  if (static_cast<uint64_t>(load.width) * load.height > kMaxPicturePixels) return false;
  load.picture = NewDib(8, static_cast<int>(load.width), static_cast<int>(load.height));
  if (!load.picture) {
    ReportError(2, 0);
    return false;
  }
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(load.picture));
  if (!header) return false;
  JpegSetColourTable(header);
  load.pixels = reinterpret_cast<uint8_t*>(header) + header->biSize + 256 * sizeof(RGBQUAD);
  load.stride = DibStride(header);
  GetPaltable();
  return true;
}

// Rows arrive from the top of the picture down; memory row 0 is its bottom.
void JpegPutPixelRows(JSAMPARRAY rows, JDIMENSION count) {
  const uint8_t* table = GetPaltable();
  // Locals, so that the byte stores into the picture do not make the compiler reload the state.
  const JDIMENSION width = load.width, height = load.height;
  JDIMENSION written = load.rowsWritten;
  for (JDIMENSION r = 0; r < count && written < height; ++r, ++written) {
    uint8_t* out = load.pixels + static_cast<size_t>(load.stride) * (height - 1 - written);
    const JSAMPLE* in = rows[r];
    if (!table) {
      std::memset(out, 0, width);
      continue;
    }
    for (JDIMENSION j = 0; j < width; ++j, in += 3) out[j] = table[PaltableIndex(in[0], in[1], in[2])];
  }
  load.rowsWritten = written;
}

void JpegOutputTerm() {
  if (load.picture && load.pixels) GlobalUnlock(load.picture);
  load.pixels = nullptr;
}

}  // namespace

HGLOBAL LoadJpegFile(const char* path) {
  // Static so that the state survives the jump back from the decoder untouched.
  static FILE* file;
  static jpeg_decompress_struct info;
  static jpeg_error_mgr errors;

  file = fopen(path, "rb");
  if (!file) return NULL;

  load.picture = NULL;
  load.pixels = nullptr;
  info.err = jpeg_std_error(&errors);
  errors.error_exit = JpegErrorExit;
  errors.emit_message = JpegEmitMessage;
  errors.trace_level = 0;
  if (setjmp(load.jumpBack)) {
    // The decoder failed and has shown its message.
    JpegOutputTerm();
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    if (load.picture) GlobalFree(load.picture);
    load.picture = NULL;
    return NULL;
  }
  // The memory manager takes its limit from JPEGMEM when that is set; it is never above ours.
  jpeg_create_decompress(&info);
  if (info.mem->max_memory_to_use <= 0 || info.mem->max_memory_to_use > kMaxDecoderMemory)
    info.mem->max_memory_to_use = kMaxDecoderMemory;
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  // The frame header alone can ask for gigabytes: a picture too large is refused before the
  // decoder sets up its buffers for it.
  bool made = static_cast<uint64_t>(info.image_width) * info.image_height <= kMaxPicturePixels;
  if (made) {
    info.out_color_space = JCS_RGB;
    info.quantize_colors = FALSE;
    jpeg_start_decompress(&info);
    made = info.output_components == 3 && JpegOutputInit(&info);
  }
  if (made) {
    // Rows are decoded a batch at a time and then put through the lookup table together, so
    // that the table's 64 KB stay in the cache while it is used rather than taking turns with
    // the decoder's own working memory.
    const JDIMENSION rowBytes = info.output_width * 3;
    const JDIMENSION step = static_cast<JDIMENSION>(info.rec_outbuf_height);
    const JDIMENSION batch = std::max<JDIMENSION>(step, kRowsPerBatch / step * step);
    JSAMPARRAY rows = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, rowBytes, batch);
    bool more = true;
    while (more && info.output_scanline < info.output_height) {
      JDIMENSION held = 0;
      while (held + step <= batch && info.output_scanline < info.output_height) {
        JDIMENSION got = jpeg_read_scanlines(&info, rows + held, step);
        if (got == 0) {
          more = false;
          break;
        }
        held += got;
      }
      JpegPutPixelRows(rows, held);
    }
    JpegOutputTerm();
    jpeg_finish_decompress(&info);
  }
  jpeg_destroy_decompress(&info);
  std::fclose(file);

  // No warning is ever counted: pictures with data errors the decoder can skip are accepted.
  if (made && load.picture && errors.num_warnings == 0) {
    HGLOBAL picture = load.picture;
    load.picture = NULL;
    return picture;
  }
  ReportError(6, 1, "Cannot read %s.\n", path);
  if (load.picture) GlobalFree(load.picture);
  load.picture = NULL;
  return NULL;
}
