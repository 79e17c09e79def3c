// The quiz's countries and their mini flags, from world-countries' UN membership, CLDR's
// territory populations and the postcards' own flag pictures, so that every country the game
// shows has its postcard folder, its flag and its name.
#include "datakit/gamecountries.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "datakit/json.h"
#include "datakit/kit.h"
#include "datakit/movies.h"

namespace datakit {

namespace fs = std::filesystem;

namespace {

// The whole of a source file; a missing one fails the build naming it.
bool ReadText(const fs::path& path, std::string* text, std::string* error) {
  std::vector<uint8_t> bytes;
  // No error string is handed down, so a read that fails for whatever cause is reported as a
  // missing source.
  if (!ReadFile(path, &bytes, nullptr)) {
    *error = "missing source " + path.string();
    return false;
  }
  text->assign(bytes.begin(), bytes.end());
  return true;
}

// Little-endian number of up to four bytes, built from the highest byte down: 36 04 (hex) gives
// 0x0436 = 1078. It checks no bounds, so the caller must know that at + bytes lies within b.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + size_t(i)];
  return v;
}

// An uncompressed 8-bit BMP as the kit writes it: indices top row first.
bool ReadBmp8(const fs::path& path, std::vector<uint8_t>* indices, int* width, int* height, std::string* error) {
  std::vector<uint8_t> b;
  if (!ReadFile(path, &b, error)) return false;
  // 54 bytes are the file header (14) and the info header (40). The size is tested first because
  // the fields read after it, up to byte 33, rely on it.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || Le(b, 28, 2) != 8 || Le(b, 30, 4) != 0) {
    *error = path.string() + ": not an uncompressed 8-bit picture";
    return false;
  }
  const size_t offset = Le(b, 10, 4);
  // The height is signed: a negative one marks a picture stored top row first, which the next
  // check refuses.
  const int w = int(Le(b, 18, 4)), h = int(int32_t(Le(b, 22, 4)));
  // BMP rows are padded to a multiple of four bytes, so a width of 161 takes 164 bytes a row.
  const size_t stride = (size_t(w) + 3) & ~size_t(3);
  if (w <= 0 || h <= 0 || offset + stride * size_t(h) > b.size()) {
    *error = path.string() + ": truncated";
    return false;
  }
  indices->resize(size_t(w) * size_t(h));
  // The file holds the bottom row first, so row y comes from stored row h - 1 - y. Copying w bytes
  // leaves the padding behind.
  for (int y = 0; y < h; ++y)
    std::copy_n(b.begin() + std::ptrdiff_t(offset + stride * size_t(h - 1 - y)), w, indices->begin() + std::ptrdiff_t(size_t(y) * size_t(w)));
  *width = w;
  *height = h;
  return true;
}

}  // namespace

// A 300 x 200 flag gives 80 x 300 / 200 = 120. A 3:1 flag would need 240 and is held at 160, a 1:2
// flag would need 40 and is widened to 66. A height of zero or less gives the full width instead
// of a division by zero.
int MiniFlagWidthFor(int flagWidth, int flagHeight) {
  if (flagHeight <= 0) return kMiniFlagWidth;
  return std::clamp(int(std::lround(double(kMiniFlagHigh) * flagWidth / flagHeight)), 66, kMiniFlagWidth);
}

// Scans the text for tags rather than parsing XML. The space in "<territory " keeps out longer
// element names that begin the same way. Entries are added to whatever the map holds, a later one
// replacing an earlier one of the same code.
bool LoadCldrPopulations(const fs::path& xml, std::map<std::string, long>* population, std::string* error) {
  std::string text;
  if (!ReadText(xml, &text, error)) return false;
  // Each <territory type="XX" ... population="N" ...> element, within its own tag.
  for (size_t at = text.find("<territory "); at != std::string::npos; at = text.find("<territory ", at + 1)) {
    const size_t end = text.find('>', at);
    if (end == std::string::npos) break;
    const std::string tag = text.substr(at, end - at);
    auto attribute = [&](const std::string& name) {
      // The leading space stops a match at the end of a longer attribute name. The value starts
      // after the space, the name, the equals sign and the quote, hence name.size() + 3.
      const size_t v = tag.find(" " + name + "=\"");
      if (v == std::string::npos) return std::string();
      const size_t from = v + name.size() + 3, to = tag.find('"', from);
      return to == std::string::npos ? std::string() : tag.substr(from, to - from);
    };
    const std::string code = attribute("type"), count = attribute("population");
    // Numeric region codes such as 001 and elements without a plain whole-number population are
    // passed over, not treated as errors.
    if (code.size() != 2 || !std::isupper(static_cast<unsigned char>(code[0])) ||
        !std::isupper(static_cast<unsigned char>(code[1])) || count.empty() ||
        count.find_first_not_of("0123456789") != std::string::npos || count.size() > 12)
      continue;
    (*population)[code] = std::stol(count);
  }
  if (population->size() < 200) {
    *error = xml.string() + ": too few territories with a population";
    return false;
  }
  return true;
}

// The chosen pointers point into `folders`, which must therefore outlive them and not be resized.
// On failure *chosen keeps its old content.
bool ChooseGameCountries(const std::vector<PostcardFolder>& folders, const std::set<std::string>& unMembers,
                         const std::map<std::string, long>& population, const std::set<int>& hasFlag,
                         std::vector<const PostcardFolder*>* chosen, std::string* error) {
  std::vector<std::pair<long, const PostcardFolder*>> ranked;
  for (const PostcardFolder& f : folders) {
    if (!f.place || f.place->iso2.empty() || !unMembers.count(f.place->iso2) || !hasFlag.count(f.place->id)) continue;
    // Places and `unMembers` use lower-case codes, the population map upper-case ones.
    std::string upper = f.place->iso2;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    auto p = population.find(upper);
    if (p != population.end() && p->second > 0) ranked.emplace_back(p->second, &f);
  }
  // The name settles equal populations, so the result does not hang on how std::sort leaves equal
  // elements.
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second->place->name < b.second->place->name;
  });
  if (ranked.size() < size_t(kGameCountryCount)) {
    *error = "the quiz's countries: only " + std::to_string(ranked.size()) +
             " UN members have a population, a postcard and a flag, not " + std::to_string(kGameCountryCount);
    return false;
  }
  chosen->clear();
  for (size_t i = 0; i < size_t(kGameCountryCount); ++i) chosen->push_back(ranked[i].second);
  return true;
}

// Chooses the countries, scales their flags, then writes the movie and the two resources. Entry n
// of the ids, entry n of the widths and frame n of the movie belong to the same country, so the
// three must stay in step.
bool WriteGameCountries(const Kit& kit, const std::vector<CountryPlace>& places, const Palette& palette,
                        const ColourIndexer& indexer, std::string* rc, std::string* error) {
  std::string text;
  const fs::path json = kit.NpmModule("world-countries") / "countries.json";
  JsonValue all;
  if (!ReadText(json, &text, error)) return false;
  // The parser's message is empty when the text is valid JSON but not an array, so that case gets
  // its own wording.
  if (!ParseJson(text, &all, error) || all.kind != JsonValue::Kind::Array) {
    *error = json.string() + ": " + (error->empty() ? "not a list of countries" : *error);
    return false;
  }
  std::set<std::string> unMembers;
  for (const JsonValue& c : all.items)
    if (c["unMember"].boolean) unMembers.insert(Lower(c["cca2"].Text()));
  std::map<std::string, long> population;
  if (!LoadCldrPopulations(kit.cache / "pkgroot" / "unicode-cldr-core" /
                               "usr/share/unicode/cldr/common/supplemental/supplementalData.xml",
                           &population, error))
    return false;
  // The flags drawn from the flag sources (not the card a postcard shows where none is installed).
  std::set<int> hasFlag;
  // A place that fails one of these tests is not in hasFlag and so cannot enter the quiz.
  for (const CountryPlace& p : places)
    if (p.id > 51 && !p.iso2.empty() && fs::exists(kit.NpmModule("svg-country-flags") / "svg" / (p.iso2 + ".svg")))
      hasFlag.insert(p.id);
  // Held until the end of the function because `chosen` points into it.
  const std::vector<PostcardFolder> folders = PostcardFolders(places);
  std::vector<const PostcardFolder*> chosen;
  if (!ChooseGameCountries(folders, unMembers, population, hasFlag, &chosen, error)) return false;

  // Each flag 80 high, from the postcard's flag picture (2 x 2 samples a pixel, in the palette).
  std::vector<std::vector<uint8_t>> frames;
  std::vector<uint8_t> ids, widths;
  for (const PostcardFolder* f : chosen) {
    std::vector<uint8_t> flag;
    int w = 0, h = 0;
    if (!ReadBmp8(kit.Folder("postcard") / f->folder / "flag.bmp", &flag, &w, &h, error)) return false;
    const int mw = MiniFlagWidthFor(w, h);
    // Frames share one width; the columns right of the flag's own width mw stay black, and the
    // widths resource tells where the flag ends.
    std::vector<uint8_t> frame(size_t(kMiniFlagWidth) * kMiniFlagHigh, uint8_t(kIndexBlack));
    for (int y = 0; y < kMiniFlagHigh; ++y)
      for (int x = 0; x < mw; ++x) {
        // Samples lie a quarter and three quarters into the pixel. For a 240 x 160 picture (mw
        // 120), x = 10 reads columns 20 and 21. The colours are averaged as RGB, since palette
        // indices cannot be averaged; four sums of at most 255 give at most 1020, so a quarter
        // fits a byte.
        int r = 0, g = 0, b = 0;
        for (int j = 0; j < 2; ++j)
          for (int i = 0; i < 2; ++i) {
            const int sx = std::min(w - 1, int((x + (i + 0.5) / 2) * w / mw));
            const int sy = std::min(h - 1, int((y + (j + 0.5) / 2) * h / kMiniFlagHigh));
            // The picture's own colour table is not read: its indices must refer to this same
            // palette.
            const Rgb c = palette[flag[size_t(sy) * size_t(w) + size_t(sx)]];
            r += c.r, g += c.g, b += c.b;
          }
        frame[size_t(y) * kMiniFlagWidth + size_t(x)] = indexer({uint8_t(r / 4), uint8_t(g / 4), uint8_t(b / 4)});
      }
    frames.push_back(std::move(frame));
    PutLe16(ids, uint16_t(f->place->id));
    PutLe16(widths, uint16_t(mw));
  }
  MovieSpec spec{kit.Folder("game") / "miniflag.avi", kMiniFlagWidth, kMiniFlagHigh, kGameCountryCount,
                 plat::vfw::AviCodec::Rle8, PaletteWords(palette)};
  // The frames are finished by now, so the callback just copies them.
  if (!WriteMovie(spec, 1, [&](int n, uint8_t* px) { std::copy(frames[size_t(n)].begin(), frames[size_t(n)].end(), px); },
                  error))
    return false;
  // The script lines are appended after both files are written, so a failure leaves *rc as it was.
  if (!WriteFile(kit.Resources() / "game27105.bin", ids, error) ||
      !WriteFile(kit.Resources() / "game27106.bin", widths, error))
    return false;
  *rc += "27105 RCDATA \"game27105.bin\"\r\n27106 RCDATA \"game27106.bin\"\r\n";
  Progress("RCDATA 27105, 27106 and game\\miniflag.avi: the quiz's " + std::to_string(kGameCountryCount) +
           " countries, " + chosen.front()->place->name + " to " + chosen.back()->place->name);
  return true;
}

}  // namespace datakit
