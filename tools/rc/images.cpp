// BITMAP, ICON and CURSOR from their files: a bitmap loses its file header; an icon or cursor
// file becomes one group directory plus one image resource per picture in it.
#include "tools/rc/compiler.h"

namespace rc {

namespace {

uint16_t U16At(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) { return uint32_t(U16At(b, at)) | uint32_t(U16At(b, at + 2)) << 16; }

}  // namespace

void Compiler::Bitmap(Cursor& c, const ResId& name, const Location& where) {
  SkipLoadOptions(c);
  std::string path = ResolveFile(c, "the bitmap");
  std::vector<uint8_t> file = pp_.ReadFile(path);
  constexpr size_t kFileHeader = 14;
  if (file.size() < kFileHeader + 12 || file[0] != 'B' || file[1] != 'M')
    throw Error(where, "'" + path + "' is not a bitmap file");
  uint32_t header = U32At(file, kFileHeader);
  if (header < 12 || header > file.size() - kFileHeader) throw Error(where, "'" + path + "' has a damaged bitmap header");
  Add(ResId::Number(kRtBitmap), name, language_, std::vector<uint8_t>(file.begin() + kFileHeader, file.end()), where);
}

void Compiler::IconOrCursor(Cursor& c, const ResId& name, bool cursor, const Location& where) {
  SkipLoadOptions(c);
  std::string path = ResolveFile(c, cursor ? "the cursor" : "the icon");
  std::vector<uint8_t> file = pp_.ReadFile(path);
  const char* what = cursor ? "cursor" : "icon";
  auto bad = [&](const std::string& why) { return Error(where, "'" + path + "' is not a usable " + what + " file: " + why); };
  if (file.size() < 6) throw bad("too short");
  if (U16At(file, 0) != 0 || U16At(file, 2) != (cursor ? 2 : 1)) throw bad("wrong file signature");
  size_t count = U16At(file, 4);
  if (count == 0) throw bad("no images");
  if (file.size() < 6 + 16 * count) throw bad("directory runs past the end of the file");

  Bytes group;
  group.U16(0);
  group.U16(cursor ? 2 : 1);
  group.U16(uint32_t(count));
  for (size_t i = 0; i < count; ++i) {
    size_t e = 6 + 16 * i;
    uint8_t w = file[e], h = file[e + 1], colors = file[e + 2];
    uint16_t planes_or_hotx = U16At(file, e + 4), bits_or_hoty = U16At(file, e + 6);
    uint32_t size = U32At(file, e + 8), offset = U32At(file, e + 12);
    if (size == 0 || offset > file.size() || size > file.size() - offset) throw bad("image " + std::to_string(i + 1) + " lies outside the file");
    std::vector<uint8_t> image(file.begin() + offset, file.begin() + offset + size);
    // A DIB image tells its own planes and depth; PNG images keep the directory's.
    bool dib = size >= 40 && U32At(image, 0) >= 40;
    uint16_t& next = cursor ? next_cursor_id_ : next_icon_id_;
    if (next == 0) throw Error(where, std::string("too many ") + what + " images");
    uint16_t image_id = next++;
    if (cursor) {
      Bytes img;
      img.U16(planes_or_hotx);
      img.U16(bits_or_hoty);
      img.Append(image);
      int32_t dib_w = dib ? int32_t(U32At(image, 4)) : w;
      int32_t dib_h = dib ? int32_t(U32At(image, 8)) : h * 2;
      group.U16(uint16_t(dib_w));
      group.U16(uint16_t(dib_h));
      group.U16(dib ? U16At(image, 12) : 1);
      group.U16(dib ? U16At(image, 14) : 1);
      group.U32(uint32_t(img.size()));
      group.U16(image_id);
      Add(ResId::Number(kRtCursor), ResId::Number(image_id), language_, std::move(img.b), where);
    } else {
      group.U8(w);
      group.U8(h);
      group.U8(colors);
      group.U8(0);
      group.U16(planes_or_hotx ? planes_or_hotx : (dib ? U16At(image, 12) : 1));
      group.U16(bits_or_hoty ? bits_or_hoty : (dib ? U16At(image, 14) : 32));
      group.U32(size);
      group.U16(image_id);
      Add(ResId::Number(kRtIcon), ResId::Number(image_id), language_, std::move(image), where);
    }
  }
  Add(ResId::Number(cursor ? kRtGroupCursor : kRtGroupIcon), name, language_, std::move(group.b), where);
}

}  // namespace rc
