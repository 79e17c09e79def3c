// Makes 8-bit (optionally RLE) and 24-bit packed DIBs in global memory and saves them through the
// program's own writer, under a temporary name that is renamed over the file when complete.
#include "datakit/dibfile.h"

#include <cstring>
#include <system_error>

#include "datakit/kit.h"
#include "imaging/bbits.h"
#include "platform/aviwriter.h"

namespace datakit {

namespace fs = std::filesystem;

namespace {

// A packed DIB in global memory: header, colour table, rows bottom first.
HGLOBAL MakeDib8(const std::vector<uint8_t>& indices, int width, int height, const Palette& palette, bool rle) {
  HGLOBAL dib = NewDib(8, width, height);
  if (!dib) return nullptr;
  auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  auto* table = reinterpret_cast<RGBQUAD*>(h + 1);
  // RGBQUAD stores blue first, then green, red and a reserved zero, so the palette's fields are
  // reordered.
  for (size_t i = 0; i < 256; ++i) table[i] = {palette[i].b, palette[i].g, palette[i].r, 0};
  const uint32_t stride = DibStride(h);
  // DIB rows are padded to a multiple of four bytes, so a width of 5 takes a stride of 8. Starting
  // from zeros gives the padding a fixed value.
  std::vector<uint8_t> rows(size_t(stride) * size_t(height), 0);
  // Turns the picture over, as the DIB keeps its bottom row first: with a height of 3, row 0 of
  // the input goes to row 2.
  for (int y = 0; y < height; ++y)
    std::memcpy(&rows[size_t(height - 1 - y) * stride], &indices[size_t(y) * size_t(width)], size_t(width));
  h->biXPelsPerMeter = h->biYPelsPerMeter = 2835;
  GlobalUnlock(dib);
  if (!rle) {
    std::memcpy(DibBits(static_cast<BITMAPINFOHEADER*>(GlobalLock(dib))), rows.data(), rows.size());
    GlobalUnlock(dib);
    return dib;
  }
  // The encoder reads the same bottom-up, padded rows as the uncompressed case, so the flip above
  // serves both.
  const std::vector<uint8_t> runs = plat::vfw::EncodeRle8(rows.data(), width, height, int(stride));
  const size_t head = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);
  // The block may move, so h and table are stale from here on and the header is locked again
  // through the new handle. When this fails, the old block still exists and has to be freed.
  HGLOBAL sized = GlobalReAlloc(dib, head + runs.size(), GMEM_MOVEABLE);
  if (!sized) {
    GlobalFree(dib);
    return nullptr;
  }
  auto* s = static_cast<BITMAPINFOHEADER*>(GlobalLock(sized));
  s->biCompression = BI_RLE8;
  // The length of run-length data cannot be worked out from width and height, so the header has to
  // carry it.
  s->biSizeImage = DWORD(runs.size());
  std::memcpy(reinterpret_cast<uint8_t*>(s) + head, runs.data(), runs.size());
  GlobalUnlock(sized);
  return sized;
}

HGLOBAL MakeDib24(const Drawing& picture) {
  HGLOBAL dib = NewDib(24, picture.width(), picture.height());
  if (!dib) return nullptr;
  auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  // There is no colour table at 24 bits, and Packed adds biClrUsed entries to the size it copies.
  h->biClrUsed = 0;
  h->biXPelsPerMeter = h->biYPelsPerMeter = 2835;
  const uint32_t stride = DibStride(h);
  uint8_t* bits = DibBits(h);
  std::memset(bits, 0, size_t(stride) * size_t(picture.height()));
  for (int y = 0; y < picture.height(); ++y) {
    uint8_t* row = bits + size_t(picture.height() - 1 - y) * stride;
    for (int x = 0; x < picture.width(); ++x) {
      Rgb c = picture.At(x, y);
      row[3 * x] = c.b, row[3 * x + 1] = c.g, row[3 * x + 2] = c.r;
    }
  }
  GlobalUnlock(dib);
  return dib;
}

// Takes ownership of the handle, which it frees whether or not the write succeeds. A null handle,
// as the makers return on failure, becomes the out-of-memory message.
bool Save(const fs::path& path, HGLOBAL dib, std::string* error) {
  if (!dib) {
    *error = "out of memory for " + path.string();
    return false;
  }
  std::error_code ec;
  // A failure here is not reported by itself; it shows when the file cannot be written.
  fs::create_directories(path.parent_path(), ec);
  const fs::path temporary = path.string() + ".part";
  const bool saved = SaveDibFile(temporary.c_str(), dib) == 1;
  GlobalFree(dib);
  if (!saved || !fs::exists(temporary)) {
    fs::remove(temporary, ec);
    *error = "cannot write " + path.string();
    return false;
  }
  return CommitFile(temporary, path, error);
}

// Takes ownership like Save, and copies the block into the caller's vector before freeing it.
bool Packed(const char* what, HGLOBAL dib, std::vector<uint8_t>* out, std::string* error) {
  if (!dib) {
    *error = std::string("out of memory for ") + what;
    return false;
  }
  auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  // Computed from the header alone, so biClrUsed and biSizeImage must be right before a DIB comes
  // here.
  const size_t size = h->biSize + h->biClrUsed * sizeof(RGBQUAD) + h->biSizeImage;
  out->assign(reinterpret_cast<uint8_t*>(h), reinterpret_cast<uint8_t*>(h) + size);
  GlobalUnlock(dib);
  GlobalFree(dib);
  return true;
}

}  // namespace

bool CommitFile(const fs::path& temporary, const fs::path& path, std::string* error) {
  std::error_code ec;
  // The temporary lies in the same folder as its target in Save, so this is a rename within one
  // file system, and it replaces an existing file.
  fs::rename(temporary, path, ec);
  if (ec) {
    fs::remove(temporary, ec);
    *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

bool SaveBmp8(const fs::path& path, const std::vector<uint8_t>& indices, int width, int height, const Palette& palette,
              std::string* error, bool rle) {
  return Save(path, MakeDib8(indices, width, height, palette, rle), error);
}

bool SaveBmp24(const fs::path& path, const Drawing& picture, std::string* error) {
  return Save(path, MakeDib24(picture), error);
}

bool PackedDib8(const std::vector<uint8_t>& indices, int width, int height, const Palette& palette,
                std::vector<uint8_t>* dib, std::string* error) {
  return Packed("a packed picture", MakeDib8(indices, width, height, palette, false), dib, error);
}

bool PackedDib24(const Drawing& picture, std::vector<uint8_t>* dib, std::string* error) {
  return Packed("a packed picture", MakeDib24(picture), dib, error);
}

}  // namespace datakit
