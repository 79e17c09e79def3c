// Reads globe frames back out of a built installation's movies and saves them as PNG files.
#include "datakit/pictures.h"

#include <vector>

#include "datakit/kit.h"
#include "platform/png.h"
#include "platform/win.h"

namespace datakit {

namespace {

// Frame `pos` of a movie as 0x00RRGGBB through its own colour table, or through `colours`.
bool ReadFrame(const std::filesystem::path& movie, int pos, const std::vector<uint32_t>* colours,
               std::vector<uint32_t>* rgb, int* width, int* height, std::string* error) {
  PAVISTREAM stream = nullptr;
  // Zero means success here. A failed open leaves no stream to release, so this return can skip
  // the clean-up that the later outcomes share.
  if (AVIStreamOpenFromFile(&stream, movie.c_str(), streamtypeVIDEO, 0, OF_READ, nullptr) != 0) {
    *error = "cannot open " + movie.string();
    return false;
  }
  // The frame comes back as one block owned by the getter: header, colour table, then pixels. A
  // null getter or null frame ends in the same error as a frame of another bit depth.
  PGETFRAME getter = AVIStreamGetFrameOpen(stream, nullptr);
  auto* dib = getter ? static_cast<BITMAPINFOHEADER*>(AVIStreamGetFrame(getter, pos)) : nullptr;
  bool ok = dib && dib->biBitCount == 8;
  if (ok) {
    const int w = dib->biWidth, h = std::abs(dib->biHeight);
    const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(dib) + dib->biSize);
    // A colour count of zero in the header stands for the full 256 entries, so the pixels then
    // begin 1024 bytes after the header.
    const uint8_t* bits = reinterpret_cast<const uint8_t*>(table + (dib->biClrUsed ? dib->biClrUsed : 256));
    // Rows are padded to a multiple of four bytes: a width of 5 takes 8 bytes, a width of 320
    // stays at 320.
    const size_t stride = (size_t(w) + 3) & ~size_t(3);
    rgb->assign(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // A positive height means the bottom row is stored first, so output row 0 is read from
        // stored row h - 1; a negative height is read straight down.
        uint8_t p = bits[size_t(dib->biHeight > 0 ? h - 1 - y : y) * stride + size_t(x)];
        (*rgb)[size_t(y) * size_t(w) + size_t(x)] =
            colours ? (*colours)[p] : (uint32_t(table[p].rgbRed) << 16 | uint32_t(table[p].rgbGreen) << 8 | table[p].rgbBlue);
      }
    *width = w;
    *height = h;
  } else {
    *error = movie.string() + ": no 8-bit frame " + std::to_string(pos);
  }
  // The getter goes only after the pixels are copied out, because its closing frees the frame, and
  // before the stream it reads from.
  if (getter) AVIStreamGetFrameClose(getter);
  AVIStreamRelease(stream);
  return ok;
}

}  // namespace

bool WritePictures(const std::filesystem::path& install, const std::filesystem::path& dir, std::string* error) {
  std::vector<uint8_t> clut;
  // The table needs 16 leading bytes and 255 records of 8, which makes 2056 bytes.
  if (!ReadFile(install / "stats" / "POLICLUT.STS", &clut, error) || clut.size() < 16 + 255 * 8) {
    if (error->empty()) *error = "short POLICLUT.STS";
    return false;
  }
  // Index frames shown in the political colours, the sea dark blue.
  std::vector<uint32_t> political(256, 0x1E3C78);
  // Index 0 has no record and keeps the sea colour. Index 1 starts at byte 16 and index 255 at
  // byte 2048, the last record that the size check covers.
  for (int i = 1; i < 256; ++i) {
    const uint8_t* e = &clut[16 + 8 * size_t(i - 1)];
    political[size_t(i)] = uint32_t(e[2]) << 16 | uint32_t(e[4]) << 8 | e[6];
  }
  struct Shot {
    const char* movie;
    int frame;
    bool political;
    const char* file;
  } shots[] = {{"genv.avi", 71, false, "globe-day.png"},          {"gphys.avi", 71, false, "globe-physical.png"},
               {"gnight.avi", 71, false, "globe-night.png"},       {"gshaded.avi", 71, false, "globe-shaded.png"},
               {"gcountry.avi", 71, true, "globe-countries.png"},  {"genv.avi", 144 + 39, false, "france-day.png"},
               {"gcountry.avi", 144 + 39, true, "france-countries.png"},
               // The Earth-science and story globes, the city view, a time-lapse and a story.
               {"gatmos.avi", 181, false, "atmosphere-north-july.png"}, {"gbios.avi", 26 + 12, false, "biosphere-june.png"},
               {"gcont.avi", 41 * 17, false, "drift-stand-in.png"},     {"gcrust.avi", 71, false, "crust.png"},
               {"ggeo.avi", 71, false, "geosphere.png"},               {"ghydros.avi", 71, false, "hydrosphere.png"},
               {"gtplates.avi", 71, false, "plates.png"},             {"gextinct.avi", 71, false, "extinction.png"},
               {"csanfran.avi", 72, false, "sanfrancisco-3d.png"},    {"tlpseale.avi", 10, false, "sealevel-10m.png"},
               {"stglobal.avi", 150, false, "story-warming.png"},
               // France's postcards (a path below the installation rather than a movie name).
               {"postcard/France/postcard.avi", 1, false, "postcard-france-relief.png"},
               {"postcard/France/postcard.avi", 2, false, "postcard-france-facts.png"}};
  // The AVI library must be started before the first stream is opened and is shut down once at the
  // end, so a failure below leaves the loop with break, not return.
  AVIFileInit();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  bool ok = true;
  for (const Shot& s : shots) {
    std::vector<uint32_t> rgb;
    int width = 0, height = 0;
    const std::string movie = s.movie;
    // A name without a slash is looked up in the avi folder; one with a slash is taken from the
    // installation's root.
    const std::filesystem::path path = movie.find('/') != std::string::npos ? install / movie : install / "avi" / movie;
    if (!ReadFrame(path, s.frame, s.political ? &political : nullptr, &rgb, &width, &height, error) ||
        !plat::backend::WritePng((dir / s.file).string(), rgb.data(), width, width, height)) {
      // ReadFrame fills in its own message on failure, so an empty one here means that the PNG
      // could not be written.
      if (error->empty()) *error = "cannot write " + (dir / s.file).string();
      ok = false;
      break;
    }
  }
  AVIFileExit();
  return ok;
}

}  // namespace datakit
