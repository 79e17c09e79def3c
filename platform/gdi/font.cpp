// Fonts: FreeType faces from the program's .fon file, TrueType files and fontconfig, the
// substitutions, and a LOGFONT matched and sized for a DC.
#include "platform/gdi/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_WINFONTS_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/gdi/settings.h"
#include "platform/kernel/hostpath.h"

namespace plat::gdi {

// Finds a font file for a LOGFONT, sizes it for a DC and renders its characters as one-bit glyphs.
// Creating a font only stores the LOGFONT; FaceOf does the work when a DC needs the face, asking
// Match for a file among the added fonts and then from fontconfig, and wrapping it in an FtFace
// that computes the metrics and renders glyphs on demand. The opened FreeType faces are shared
// between sizes through OpenFace's cache, so the size must be set again before each glyph is
// loaded.
uint32_t AnsiToUnicode(uint8_t c) {
  static const uint16_t k80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  // Only 0x80 to 0x9F differ from Unicode: 0x85 takes k80[5], which is 0x2026, while 0xE9 stays
  // 0xE9.
  return c >= 0x80 && c < 0xA0 ? k80[c - 0x80] : c;
}

namespace {

FT_Library Lib() {
  // Initialised once, on first use. A failure is not retried, so callers test the result for null.
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    FT_Init_FreeType(&l);
    return l;
  }();
  return lib;
}

// One face of a file, opened once and shared by every size made from it.
struct FaceFile {
  std::string path;
  long index = 0;
  FT_Face face = nullptr;
  std::string family;
  bool bitmap = false;  // a Windows bitmap font
  bool bold = false, italic = false;
  int fnt_height = 0, fnt_char_height = 0;  // bitmap fonts: cell and character height
  // The FT_Face belongs to this object, which is therefore handed around by shared_ptr and not
  // copied.
  ~FaceFile() {
    if (face) FT_Done_Face(face);
  }
};

// Returns null when the file or index can't be opened. Failures are not cached, so a later call
// tries again, while an opened face stays in the cache for the life of the process.
std::shared_ptr<FaceFile> OpenFace(const std::string& path, long index) {
  // never destroyed: see platform/layer.h
  static auto& cache = *new std::map<std::pair<std::string, long>, std::shared_ptr<FaceFile>>();
  auto key = std::make_pair(path, index);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  FT_Face f = nullptr;
  if (!Lib() || FT_New_Face(Lib(), path.c_str(), index, &f) != 0) return nullptr;
  // A Windows bitmap font's only character map counts codes from its first character and is not
  // a Unicode one, so FreeType leaves it unselected: without it every character would come out
  // as the default one.
  if (!f->charmap && f->num_charmaps > 0) FT_Set_Charmap(f, f->charmaps[0]);
  auto ff = std::make_shared<FaceFile>();
  ff->path = path;
  ff->index = index;
  ff->face = f;
  ff->family = f->family_name ? f->family_name : "";
  ff->bold = (f->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  ff->italic = (f->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  FT_WinFNT_HeaderRec hdr;
  // Only Windows bitmap fonts pass both tests. Their header then replaces the style flags for
  // weight and slant.
  if (!FT_IS_SCALABLE(f) && FT_Get_WinFNT_Header(f, &hdr) == 0) {
    ff->bitmap = true;
    ff->fnt_height = hdr.pixel_height;
    // A cell of 16 with an internal leading of 3 gives a character height of 13, which Match
    // compares with negative LOGFONT heights.
    ff->fnt_char_height = hdr.pixel_height - hdr.internal_leading;
    ff->bold = hdr.weight >= 600;
    ff->italic = hdr.italic != 0;
  }
  cache.emplace(key, ff);
  return ff;
}

// Fonts added with AddFontResource, by file.
struct Added {
  std::string path;
  std::vector<std::shared_ptr<FaceFile>> faces;
};
std::vector<Added>& AddedFonts() {
  static auto& v = *new std::vector<Added>();  // never destroyed: see platform/layer.h
  return v;
}

class FtFace : public FontFace {
 public:
  FtFace(std::shared_ptr<FaceFile> file, const LOGFONT& lf, int height) : file_(std::move(file)) {
    FT_Face f = file_->face;
    device_height = height;
    underline = lf.lfUnderline != 0;
    strike = lf.lfStrikeOut != 0;
    // Bold and italic are imitated only when asked for and not already in the file. Both flags
    // must be set before tm_init, which reads synth_bold_.
    synth_bold_ = lf.lfWeight >= FW_SEMIBOLD && !file_->bold;
    synth_italic_ = lf.lfItalic && !file_->italic;
    tm_init(lf, height);
    (void)f;
  }

  // A glyph is rendered once and its slot never replaced, so the reference holds as long as this
  // face does. A character that fails to render is cached too, and isn't tried again.
  const Glyph& GlyphOf(uint8_t c) override {
    if (cache_[c]) return *cache_[c];
    auto g = std::make_unique<Glyph>();
    Render(c, g.get());
    cache_[c] = std::move(g);
    return *cache_[c];
  }

 private:
  // The FT_Face is shared with other FtFace objects, which may have left it at another size.
  void Size() {
    FT_Face f = file_->face;
    if (file_->bitmap) {
      if (f->num_fixed_sizes > 0) FT_Select_Size(f, 0);
      return;
    }
    // Sizes are in 64ths of a point, and at 72 dpi a point is a pixel: 12.5 pixels per em is
    // passed as 800.
    FT_Set_Char_Size(f, static_cast<FT_F26Dot6>(std::lround(ppem_x_ * 64)), static_cast<FT_F26Dot6>(std::lround(ppem_ * 64)), 72, 72);
  }

  void tm_init(const LOGFONT& lf, int height) {
    FT_Face f = file_->face;
    TEXTMETRIC& t = tm;
    t.tmDigitizedAspectX = t.tmDigitizedAspectY = LogPixels();
    t.tmCharSet = ANSI_CHARSET;
    t.tmItalic = lf.lfItalic ? 1 : 0;
    t.tmUnderlined = lf.lfUnderline ? 1 : 0;
    t.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    face_name = file_->family;
    if (file_->bitmap) {
      FT_WinFNT_HeaderRec h;
      FT_Get_WinFNT_Header(f, &h);
      t.tmHeight = h.pixel_height;
      t.tmAscent = h.ascent;
      t.tmDescent = h.pixel_height - h.ascent;
      t.tmInternalLeading = h.internal_leading;
      t.tmExternalLeading = h.external_leading;
      t.tmAveCharWidth = h.avg_width;
      t.tmMaxCharWidth = h.max_width;
      t.tmWeight = synth_bold_ ? FW_BOLD : h.weight;
      t.tmFirstChar = h.first_char;
      t.tmLastChar = h.last_char;
      // The header counts the default and break characters from the first one: first_char 32 with
      // break_char 0 gives 32, the space.
      t.tmDefaultChar = static_cast<BYTE>(h.first_char + h.default_char);
      t.tmBreakChar = static_cast<BYTE>(h.first_char + h.break_char);
      // Despite its name, TMPF_FIXED_PITCH set means variable pitch, so the header's
      // variable-pitch bit carries straight over. The scalable branch sets it for fonts that are
      // not fixed for the same reason.
      t.tmPitchAndFamily = static_cast<BYTE>((h.pitch_and_family & 0xF0) | ((h.pitch_and_family & 1) ? TMPF_FIXED_PITCH : 0));
      t.tmCharSet = h.charset;
      if (synth_bold_) t.tmOverhang = 1;
      Size();
      return;
    }
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    const TT_HoriHeader* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(f, FT_SFNT_HHEA));
    double upem = f->units_per_EM ? f->units_per_EM : 2048;
    // The OS/2 Windows heights are preferred, and the face's own are used when those are absent or
    // zero. FreeType's descender is negative below the baseline, hence the sign change.
    double asc = os2 && os2->usWinAscent ? os2->usWinAscent : f->ascender;
    double desc = os2 && os2->usWinDescent ? os2->usWinDescent : -f->descender;
    // With no usable heights, 1.1 em stands in, which also keeps the division below from having a
    // zero divisor.
    if (asc + desc <= 0) {
      asc = upem * 0.9;
      desc = upem * 0.2;
    }
    int h = height == 0 ? 16 : height;
    // Negative: the character (em) height; positive: the cell height.
    ppem_ = h < 0 ? -h : h * upem / (asc + desc);
    ppem_x_ = ppem_;
    double scale = ppem_ / upem;
    t.tmAscent = static_cast<LONG>(std::lround(asc * scale));
    t.tmDescent = static_cast<LONG>(std::lround(desc * scale));
    // Taking the descent as the remainder makes tmHeight exactly the cell height asked for,
    // however the ascent was rounded.
    if (h > 0) t.tmDescent = h - t.tmAscent;
    t.tmHeight = t.tmAscent + t.tmDescent;
    t.tmInternalLeading = std::max<LONG>(0, t.tmHeight - static_cast<LONG>(std::lround(ppem_)));
    // The part of the line gap that the Windows heights already cover is taken off: a gap of 100
    // with heights of 1200 against 1150 in hhea leaves 50 units. A negative result is clamped to
    // zero.
    double gap = hhea ? hhea->Line_Gap - ((asc + desc) - (hhea->Ascender - hhea->Descender)) : 0;
    t.tmExternalLeading = std::max<LONG>(0, static_cast<LONG>(std::lround(gap * scale)));
    double avg = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : upem / 2;
    // lfWidth asks for an average character width, so only the horizontal size changes. A width of
    // 6 with an average of 500 in 1000 units gives 12 pixels per em across.
    if (lf.lfWidth > 0) {
      ppem_x_ = lf.lfWidth * upem / avg;
      scale = ppem_x_ / upem;
    }
    t.tmAveCharWidth = static_cast<LONG>(std::lround(avg * scale));
    t.tmMaxCharWidth = static_cast<LONG>(std::lround((f->bbox.xMax - f->bbox.xMin) * scale));
    t.tmWeight = lf.lfWeight ? lf.lfWeight : (os2 ? os2->usWeightClass : FW_NORMAL);
    if (lf.lfWeight == 0 && file_->bold) t.tmWeight = FW_BOLD;
    t.tmFirstChar = 0x1E;
    t.tmLastChar = 0xFF;
    t.tmDefaultChar = 0x1F;
    t.tmBreakChar = 0x20;
    bool fixed = FT_IS_FIXED_WIDTH(f);
    BYTE family = lf.lfPitchAndFamily & 0xF0;
    if (!family) family = fixed ? FF_MODERN : FF_SWISS;
    t.tmPitchAndFamily = static_cast<BYTE>(family | TMPF_TRUETYPE | TMPF_VECTOR | (fixed ? 0 : TMPF_FIXED_PITCH));
    if (synth_bold_) t.tmOverhang = 0;
    // FreeType gives the underline as negative below the baseline, while underline_pos counts
    // downwards. Both it and the thickness are kept to at least one pixel, so the line doesn't
    // vanish at small sizes.
    underline_pos = std::max(1, static_cast<int>(std::lround(-f->underline_position * scale)));
    line_thickness = std::max(1, static_cast<int>(std::lround(f->underline_thickness * scale)));
    strike_pos = static_cast<int>(std::lround(t.tmAscent / 3.0));
    Size();
  }

  void Render(uint8_t c, Glyph* g) {
    FT_Face f = file_->face;
    Size();
    FT_UInt idx = 0;
    // The code is translated only for a Unicode character map. Other maps, and characters not
    // found that way, are looked up by the raw code below.
    if (f->charmap && f->charmap->encoding == FT_ENCODING_UNICODE) idx = FT_Get_Char_Index(f, AnsiToUnicode(c));
    if (!idx) idx = FT_Get_Char_Index(f, c);
    if (!idx && tm.tmDefaultChar != c && !file_->bitmap) idx = 0;  // the face's own missing glyph
    int flags = FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME;
    // On failure the glyph is left as it came in, and GlyphOf caches it like that.
    if (FT_Load_Glyph(f, idx, flags) != 0) return;
    FT_GlyphSlot slot = f->glyph;
    // The strength is in 64ths of a pixel, so this thickens the outline by one pixel. It has to
    // happen before the outline is rendered to a bitmap.
    if (synth_bold_ && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Embolden(&slot->outline, 64);
    if (synth_italic_ && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_GlyphSlot_Oblique(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return;
    // Rounds 64ths to whole pixels: 416 is 6.5 pixels and becomes 7. Imitated bold adds the pixel
    // by which it widens the glyph.
    g->advance = static_cast<int>((slot->advance.x + 32) >> 6) + (synth_bold_ ? 1 : 0);
    const FT_Bitmap& bm = slot->bitmap;
    g->left = slot->bitmap_left;
    g->top = slot->bitmap_top;
    g->w = static_cast<int>(bm.width);
    g->h = static_cast<int>(bm.rows);
    g->bits.assign(static_cast<size_t>(g->w) * g->h, 0);
    for (int y = 0; y < g->h; ++y) {
      // The pitch is signed and can include padding, so rows are stepped by it and not by the
      // width.
      const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
      for (int x = 0; x < g->w; ++x) {
        // In one-bit rows the highest bit is the leftmost pixel: x = 10 is bit 5 of byte 1. Other
        // modes are cut at half intensity.
        bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
        g->bits[static_cast<size_t>(y) * g->w + x] = on;
      }
    }
  }

  std::shared_ptr<FaceFile> file_;
  double ppem_ = 16, ppem_x_ = 16;
  bool synth_bold_ = false, synth_italic_ = false;
  // Indexed by the ANSI code itself, which as a uint8_t can't run past the 256 slots.
  std::array<std::unique_ptr<Glyph>, 256> cache_;
};

// The family that stands for a face name of the platform.
std::string Substitute(const char* face, BYTE pitch_family, LONG weight) {
  struct Sub {
    const char* from;
    const char* to;
  } subs[] = {
      {"Arial", "Liberation Sans"},          {"Helvetica", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"}, {"Times", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},    {"Courier", "Liberation Mono"},
      {"MS Sans Serif", "Liberation Sans"},  {"MS Shell Dlg", "Liberation Sans"},
      {"System", "Liberation Sans"},         {"MS Serif", "Liberation Serif"},
      {"Fixedsys", "Liberation Mono"},       {"Terminal", "Liberation Mono"},
  };
  for (const Sub& s : subs)
    if (strcasecmp(face, s.from) == 0) return s.to;
  // A name not in the table goes to fontconfig as it is. Only an empty name is chosen by pitch and
  // family, which Match relies on when it passes "".
  if (face[0]) return face;
  if ((pitch_family & 3) == FIXED_PITCH || (pitch_family & 0xF0) == FF_MODERN) return "Liberation Mono";
  if ((pitch_family & 0xF0) == FF_ROMAN) return "Liberation Serif";
  return "Liberation Sans";
}

std::shared_ptr<FaceFile> SystemFace(const std::string& family, LONG weight, bool italic) {
  static bool init = [] {
    if (!FcInit()) return false;
    std::atexit(FcFini);  // gives fontconfig's caches back at exit
    return true;
  }();
  if (!init) return nullptr;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, weight >= FW_SEMIBOLD ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  // fontconfig wants both substitutions done on the pattern before it is matched.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcPattern* match = FcFontMatch(nullptr, pat, &res);
  std::shared_ptr<FaceFile> out;
  if (match) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      // The match is fontconfig's closest font, so its family may not be the one asked for. The
      // file name belongs to match and must be used before that is destroyed.
      out = OpenFace(reinterpret_cast<const char*>(file), index);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return out;
}

// The face that best matches a LOGFONT at a device height: added fonts first, then the system's.
// On a printer a bitmap face with no size near the device height gives way to a scalable face of
// the same pitch and family: a 10-pixel face on a 300-dpi page would be unreadably small.
std::shared_ptr<FaceFile> Match(const LOGFONT& lf, int height, bool printer) {
  std::shared_ptr<FaceFile> best;
  int best_score = 1 << 30;
  bool named_bitmap = false;
  for (const Added& a : AddedFonts()) {
    for (const auto& f : a.faces) {
      if (strcasecmp(f->family.c_str(), lf.lfFaceName) != 0) continue;
      int score = 0;
      if (f->bitmap) {
        int want = height < 0 ? -height : height;
        int have = height < 0 ? f->fnt_char_height : f->fnt_height;
        // The tolerance is a fifth of the wanted height, but at least 2 pixels. For a wanted 50 it
        // is 10, so a 10-pixel face, 40 away, is passed over.
        if (printer && height != 0 && std::abs(want - have) > std::max(2, want / 5)) {
          named_bitmap = true;
          continue;
        }
        // Ten points a pixel lets size outweigh style: being one pixel off costs more than wrong
        // weight and slant together, which cost 5.
        score = height == 0 ? 0 : std::abs(want - have) * 10;
      }
      score += ((lf.lfWeight >= FW_SEMIBOLD) != f->bold) ? 3 : 0;
      score += ((lf.lfItalic != 0) != f->italic) ? 2 : 0;
      // The strict comparison keeps the face added first when scores are equal.
      if (score < best_score) {
        best_score = score;
        best = f;
      }
    }
  }
  if (best) return best;
  LONG weight = lf.lfWeight;
  if (named_bitmap) return SystemFace(Substitute("", lf.lfPitchAndFamily, weight), weight, lf.lfItalic != 0);
  // The System font is bold when no weight is given. The test needs the original name, before
  // Substitute replaces it.
  if (strcasecmp(lf.lfFaceName, "System") == 0 && weight == 0) weight = FW_BOLD;
  return SystemFace(Substitute(lf.lfFaceName, lf.lfPitchAndFamily, weight), weight, lf.lfItalic != 0);
}

// A face that draws nothing, for when no font file can be found at all.
class EmptyFace : public FontFace {
 public:
  explicit EmptyFace(int h) {
    // The sign makes no difference here: 20 and -20 both give a height of 20, an ascent of 16 and
    // a descent of 4. Zero becomes 16, as in FtFace.
    tm.tmHeight = h ? std::abs(h) : 16;
    tm.tmAscent = tm.tmHeight * 4 / 5;
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmAveCharWidth = std::max<LONG>(1, tm.tmHeight / 2);
    tm.tmMaxCharWidth = tm.tmHeight;
    glyph_.advance = tm.tmAveCharWidth;
  }
  const Glyph& GlyphOf(uint8_t) override { return glyph_; }

 private:
  Glyph glyph_;
};

}  // namespace

// A font object keeps one face at a time, so a call for a DC with another scale or printer setting
// replaces it. The returned reference must not be kept past such a call.
FontFace& FaceOf(DCObj& dc) {
  FontObj& f = *dc.st.font_obj;
  int height = f.lf.lfHeight;
  if (dc.scaled && height) {
    // The font's height is in logical units: size it in device pixels.
    int s = std::abs(ScaleY(dc, height));
    // The sign is put back because it tells character height from cell height. Zero is left
    // unscaled, since it asks for the default size.
    height = height < 0 ? -s : s;
  }
  if (f.face && f.face->device_height == height && f.face->for_printer == dc.printer) return *f.face;
  auto file = Match(f.lf, height, dc.printer);
  if (file) {
    f.face = std::make_shared<FtFace>(file, f.lf, height);
    f.face->device_height = height;
    f.face->for_printer = dc.printer;
    // A scalable face reports the name the program asked for, not that of its substitute; a bitmap
    // face keeps its family name.
    if (f.lf.lfFaceName[0] && !file->bitmap) f.face->face_name = f.lf.lfFaceName;
  } else {
    f.face = std::make_shared<EmptyFace>(height);
    f.face->device_height = height;
    f.face->face_name = f.lf.lfFaceName;
  }
  return *f.face;
}

}  // namespace plat::gdi

using namespace plat::gdi;

int WINAPI AddFontResource(LPCSTR file) {
  if (!file || !*file) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string path = plat::kernel::FindProgramFile(file);
  // Adding a file again makes no second entry and returns the same face count.
  for (const Added& a : AddedFonts())
    if (a.path == path) return static_cast<int>(a.faces.size());
  FT_Face probe = nullptr;
  // Index -1 makes FreeType check the format and report the number of faces without loading one.
  // The probe must still be released.
  if (!Lib() || FT_New_Face(Lib(), path.c_str(), -1, &probe) != 0) {
    SetError(ERROR_FILE_NOT_FOUND);  // or not a font file
    return 0;
  }
  long n = probe->num_faces;
  FT_Done_Face(probe);
  Added a{path, {}};
  // Faces that fail to open are left out, so the count returned is of usable faces, at most 256.
  for (long i = 0; i < n && i < 256; ++i)
    if (auto f = OpenFace(path, i)) a.faces.push_back(std::move(f));
  if (a.faces.empty()) return 0;
  int count = static_cast<int>(a.faces.size());
  AddedFonts().push_back(std::move(a));
  return count;
}

BOOL WINAPI RemoveFontResource(LPCSTR file) {
  if (!file) return FALSE;
  std::string path = plat::kernel::FindProgramFile(file);
  auto& v = AddedFonts();
  auto it = std::find_if(v.begin(), v.end(), [&](const Added& a) { return a.path == path; });
  if (it == v.end()) return FALSE;
  // Only later matching is affected: OpenFace's cache still holds the faces, and a font already
  // matched to one goes on using it.
  v.erase(it);
  return TRUE;
}

HFONT WINAPI CreateFontIndirect(const LOGFONT* lf) {
  if (!lf) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto f = std::make_shared<FontObj>();
  f->lf = *lf;
  // The caller's name may fill the whole array, and the string comparisons in Match need a
  // terminator.
  f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
  return static_cast<HFONT>(AddObject(f));
}

HFONT WINAPI CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                        DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision, DWORD clip_precision,
                        DWORD quality, DWORD pitch_and_family, LPCSTR face) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strike_out);
  lf.lfCharSet = static_cast<BYTE>(charset);
  lf.lfOutPrecision = static_cast<BYTE>(out_precision);
  lf.lfClipPrecision = static_cast<BYTE>(clip_precision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitch_and_family);
  // Copying at most LF_FACESIZE - 1 characters into the zeroed structure leaves the name
  // terminated. A null face leaves it empty, so pitch and family decide.
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}
