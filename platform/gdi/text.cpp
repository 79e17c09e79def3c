// Text: metrics, extents, TextOut and ExtTextOut, and DrawText's layout.
#include <algorithm>
#include <cmath>
#include <optional>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/colour.h"
#include "platform/gdi/font.h"
#include "platform/gdi/raster.h"

using namespace plat::gdi;

namespace {

// A negative count means the text ends at its null character; null text has length 0 whatever the
// count.
int Length(LPCSTR text, int count) {
  if (!text) return 0;
  return count < 0 ? static_cast<int>(std::strlen(text)) : count;
}

// Device width of a run of text, with the DC's character extra.
int RunWidth(DCObj& d, FontFace& f, const char* s, int n) {
  int w = 0;
  for (int i = 0; i < n; ++i) w += f.GlyphOf(static_cast<uint8_t>(s[i])).advance + d.st.char_extra;
  return w;
}

// Turns a device distance back into logical units: with a window extent of 200 over a viewport
// extent of 100, 10 pixels become 20 units. Extents of opposite sign give a negative result, which
// is why callers that want a size take the absolute value.
int ToLogicalX(const DCObj& d, int dev) {
  if (!d.scaled) return dev;
  return static_cast<int>(std::lround(double(dev) * d.st.wnd_ext.cx / d.st.vp_ext.cx));
}
int ToLogicalY(const DCObj& d, int dev) {
  if (!d.scaled) return dev;
  return static_cast<int>(std::lround(double(dev) * d.st.wnd_ext.cy / d.st.vp_ext.cy));
}

// Draws a string with its cell's top-left at surface point (sx, sy). `clip` (surface
// coordinates) cuts the glyphs and the background when given.
void DrawRun(DCObj& d, FontFace& f, int sx, int sy, const char* s, int n, const INT* dx, const RECT* clip, bool opaque,
             const std::vector<int>* underlined = nullptr) {
  Surface& surf = *d.surf;
  uint32_t fg = DevicePixel(d, d.st.text);
  const TEXTMETRIC& tm = f.tm;
  int total = 0;
  // The full width is needed before the first glyph, for the background and for Touch. An entry in
  // `dx` replaces both the glyph's advance and the character extra.
  for (int i = 0; i < n; ++i) total += dx ? std::abs(ScaleX(d, dx[i])) : f.GlyphOf(static_cast<uint8_t>(s[i])).advance + d.st.char_extra;
  std::optional<Region> extra;
  if (clip) extra = Region::FromRect(*clip);
  if (opaque) {
    Pattern bk;
    bk.solid_px = DevicePixel(d, d.st.bk);
    FillSurfaceRect(d, RECT{sx, sy, sx + total, sy + tm.tmHeight}, bk, 0xF0, extra ? &*extra : nullptr);
  }
  const Region& cl = Clip(d);
  // Every glyph, underline and strike-out pixel goes through here. Put does no bounds check and
  // knows nothing of clipping, so both tests must come before it.
  auto plot = [&](int x, int y) {
    if (clip && (x < clip->left || x >= clip->right || y < clip->top || y >= clip->bottom)) return;
    if (!cl.Contains(x, y)) return;
    surf.Put(x, y, fg);
  };
  int baseline = sy + tm.tmAscent;
  int x = sx;
  for (int i = 0; i < n; ++i) {
    const Glyph& g = f.GlyphOf(static_cast<uint8_t>(s[i]));
    int adv = dx ? std::abs(ScaleX(d, dx[i])) : g.advance + d.st.char_extra;
    // Glyph rows run downwards from g.top pixels above the baseline: with a top of 9, row 0 lands
    // 9 pixels above it and row 9 on it.
    for (int gy = 0; gy < g.h; ++gy)
      for (int gx = 0; gx < g.w; ++gx)
        if (g.bits[static_cast<size_t>(gy) * g.w + gx]) plot(x + g.left + gx, baseline - g.top + gy);
    // Positions in `underlined` count from the start of `s`, so a caller that draws part of a line
    // must shift them first.
    bool under = f.underline || (underlined && std::find(underlined->begin(), underlined->end(), i) != underlined->end());
    if (under) {
      // The row is held to the cell's last one, so a low underline is not lost below the cell. For
      // a 16-pixel cell at sy 0 with baseline 13 and offset 2, the second row would be 16 and is
      // drawn on 15.
      for (int t = 0; t < f.line_thickness; ++t)
        for (int ux = x; ux < x + adv; ++ux) plot(ux, std::min<int>(baseline + f.underline_pos + t, sy + tm.tmHeight - 1));
    }
    if (f.strike) {
      for (int ux = x; ux < x + adv; ++ux) plot(ux, baseline - f.strike_pos);
    }
    x += adv;
  }
  // Put does not record changes, so the run is reported here; without this the glyphs would not be
  // presented. The two extra pixels on each side cover glyphs that reach slightly beyond their
  // advance.
  surf.Touch(sx - 2, sy, sx + total + 2, sy + tm.tmHeight);
}

}  // namespace

BOOL WINAPI GetTextMetrics(HDC dc, LPTEXTMETRIC out) {
  DCObj* d = DC(dc);
  if (!d || !out) return FALSE;
  // A copy, so that the conversion to logical units below leaves the face's own metrics in device
  // pixels for the drawing code.
  TEXTMETRIC tm = FaceOf(*d).tm;
  if (d->scaled) {
    for (LONG* v : {&tm.tmHeight, &tm.tmAscent, &tm.tmDescent, &tm.tmInternalLeading, &tm.tmExternalLeading})
      *v = std::abs(ToLogicalY(*d, *v));
    for (LONG* v : {&tm.tmAveCharWidth, &tm.tmMaxCharWidth, &tm.tmOverhang}) *v = std::abs(ToLogicalX(*d, *v));
  }
  *out = tm;
  return TRUE;
}

BOOL WINAPI GetTextExtentPoint32(HDC dc, LPCSTR text, int count, LPSIZE out) {
  DCObj* d = DC(dc);
  // Null text is accepted with a count of 0; the width is then 0 and the height is still that of
  // the font.
  if (!d || !out || count < 0 || (!text && count > 0)) return FALSE;
  FontFace& f = FaceOf(*d);
  out->cx = std::abs(ToLogicalX(*d, RunWidth(*d, f, text, count)));
  out->cy = std::abs(ToLogicalY(*d, f.tm.tmHeight));
  return TRUE;
}

BOOL WINAPI GetTextExtentPoint(HDC dc, LPCSTR text, int count, LPSIZE out) { return GetTextExtentPoint32(dc, text, count, out); }

DWORD WINAPI GetTextExtent(HDC dc, LPCSTR text, int count) {
  SIZE s;
  if (!GetTextExtentPoint32(dc, text, count, &s)) return 0;
  // The width goes in the low word and the height in the high word, 16 bits each.
  return static_cast<DWORD>(MAKELONG(s.cx, s.cy));
}

// With a null buffer the result counts the terminating null; otherwise it is the number of
// characters copied, without it. A six-letter name and a count of 5 give four letters, a null and
// the result 4.
int WINAPI GetTextFace(HDC dc, int count, LPSTR out) {
  DCObj* d = DC(dc);
  if (!d) return 0;
  const std::string& name = FaceOf(*d).face_name;
  if (!out) return static_cast<int>(name.size()) + 1;
  if (count <= 0) return 0;
  int n = std::min<int>(count - 1, static_cast<int>(name.size()));
  std::memcpy(out, name.data(), n);
  out[n] = 0;
  return n;
}

BOOL WINAPI GetCharWidth(HDC dc, UINT first, UINT last, LPINT widths) {
  DCObj* d = DC(dc);
  if (!d || !widths || last < first || last > 255) return FALSE;
  FontFace& f = FaceOf(*d);
  // Plain advances: the DC's character extra, which the extent functions add, is not included.
  for (UINT c = first; c <= last; ++c) widths[c - first] = std::abs(ToLogicalX(*d, f.GlyphOf(static_cast<uint8_t>(c)).advance));
  return TRUE;
}

BOOL WINAPI ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
  DCObj* d = DC(dc);
  if (!d || (count && !text)) return FALSE;
  FontFace& f = FaceOf(*d);
  int n = static_cast<int>(std::min<UINT>(count, 1 << 20));
  UINT align = d->st.text_align;
  // With TA_UPDATECP the x and y arguments are ignored and the text starts at the current
  // position.
  POINT at = (align & TA_UPDATECP) ? d->st.cur : POINT{x, y};
  POINT dev = ToDevice(*d, at.x, at.y);
  int sx = dev.x + d->org_x, sy = dev.y + d->org_y;
  int width = 0;
  // Must follow the same rule as the total in DrawRun, or aligned text would be shifted away from
  // where its width says it belongs.
  for (int i = 0; i < n; ++i) width += dx ? std::abs(ScaleX(*d, dx[i])) : f.GlyphOf(static_cast<uint8_t>(text[i])).advance + d->st.char_extra;
  switch (align & TA_CENTER) {
    case TA_RIGHT: sx -= width; break;
    case TA_CENTER: sx -= width / 2; break;
  }
  // TA_BASELINE contains the TA_BOTTOM bit, so the full value is compared first; testing the
  // single bit first would treat baseline text as bottom-aligned.
  if ((align & TA_BASELINE) == TA_BASELINE) sy -= f.tm.tmAscent;
  else if (align & TA_BOTTOM) sy -= f.tm.tmHeight;
  RECT r{};
  if (rect) r = ToSurfaceRect(*d, rect->left, rect->top, rect->right, rect->bottom);
  if (rect && (options & ETO_OPAQUE)) {
    Pattern bk;
    bk.solid_px = DevicePixel(*d, d->st.bk);
    FillSurfaceRect(*d, r, bk, 0xF0);
  }
  bool clipped = rect && (options & ETO_CLIPPED);
  // When ETO_OPAQUE has already filled the rectangle, the run's own background is left out, so
  // nothing is filled beyond the rectangle.
  DrawRun(*d, f, sx, sy, text, n, dx, clipped ? &r : nullptr, d->st.bk_mode == OPAQUE && !(rect && (options & ETO_OPAQUE)));
  if (align & TA_UPDATECP) {
    int w = std::abs(ToLogicalX(*d, width));
    // The current position is in logical units, hence the conversion. It moves right past
    // left-aligned text, moves left by the width for right-aligned text and stays put for centred
    // text.
    d->st.cur.x += (align & TA_CENTER) == TA_RIGHT ? -w : (align & TA_CENTER) == TA_CENTER ? 0 : w;
  }
  return TRUE;
}

BOOL WINAPI TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
  // Checked before the cast, which would turn a negative count into a huge one.
  if (count < 0) return FALSE;
  return ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

namespace {

struct Line {
  std::string text;
  std::vector<int> underlined;  // positions of mnemonic characters
  // In device pixels; filled in only after all lines have been split.
  int width = 0;
};

// Width of a string in device pixels with tabs expanded from `x0`.
int MeasureTabs(DCObj& d, FontFace& f, const std::string& s, bool tabs, int tab_px) {
  int w = 0;
  for (char c : s) {
    if (c == '\t' && tabs) {
      // Moves to the next stop strictly beyond w: with stops every 40 pixels, 35 goes to 40 and 40
      // goes to 80. `tab_px` must not be 0.
      w = (w / tab_px + 1) * tab_px;
      continue;
    }
    w += f.GlyphOf(static_cast<uint8_t>(c)).advance + d.st.char_extra;
  }
  return w;
}

}  // namespace

// Works in device pixels on a copy of the text: prefixes are removed first, the rest is split into
// lines, and the lines are measured. Then either the rectangle is resized (DT_CALCRECT) or the
// lines are drawn through DrawRun. The result is the text height in logical units.
int WINAPI DrawTextEx(HDC dc, LPSTR text, int count, LPRECT rect, UINT format, LPDRAWTEXTPARAMS params) {
  DCObj* d = DC(dc);
  if (!d || !rect) return 0;
  int n = Length(text, count);
  FontFace& f = FaceOf(*d);
  const TEXTMETRIC& tm = f.tm;
  bool tabs = format & DT_EXPANDTABS;
  // DT_TABSTOP carries the number of characters per tab in bits 8 to 15 of the format; a positive
  // iTabLength in `params` overrides it.
  int tab_chars = (format & DT_TABSTOP) ? ((format >> 8) & 0xFF) : 8;
  if (params && params->iTabLength > 0) tab_chars = params->iTabLength;
  // Kept at 1 or more because it is used as a divisor for the tab stops.
  int tab_px = std::max<int>(1, tab_chars * tm.tmAveCharWidth);
  RECT box = ToSurfaceRect(*d, rect->left, rect->top, rect->right, rect->bottom);
  if (params) {
    box.left += ScaleX(*d, params->iLeftMargin);
    box.right -= ScaleX(*d, params->iRightMargin);
  }
  int box_w = box.right - box.left;

  // Mnemonic prefixes: "&x" underlines x, "&&" is one ampersand.
  std::string plain;
  std::vector<int> marks;
  for (int i = 0; i < n; ++i) {
    char c = text[i];
    // An ampersand that ends the text has nothing to mark and is kept as an ordinary character.
    if (c == '&' && !(format & DT_NOPREFIX) && i + 1 < n) {
      ++i;
      // Taken before the character is appended, so the mark is its index in `plain`: "Sa&ve" gives
      // "Save" with mark 2.
      if (text[i] != '&' && !(format & DT_HIDEPREFIX)) marks.push_back(static_cast<int>(plain.size()));
      plain += text[i];
      continue;
    }
    plain += c;
  }
  if (format & DT_PREFIXONLY) plain.assign(plain.size(), ' ');

  // Lines, then words when the text wraps.
  std::vector<Line> lines;
  auto add_line = [&](size_t from, size_t to) {
    Line l;
    l.text = plain.substr(from, to - from);
    // Marks index the whole text; each line keeps its own, counted from the line's start.
    for (int m : marks)
      if (m >= static_cast<int>(from) && m < static_cast<int>(to)) l.underlined.push_back(m - static_cast<int>(from));
    lines.push_back(std::move(l));
  };
  if (format & DT_SINGLELINE) {
    add_line(0, plain.size());
  } else {
    size_t start = 0;
    // Runs one step past the last character so that the final line is closed too. Empty text
    // therefore gives one empty line, and so does whatever follows a trailing line break.
    for (size_t i = 0; i <= plain.size(); ++i) {
      if (i < plain.size() && plain[i] != '\n' && plain[i] != '\r') continue;
      size_t end = i;
      if (format & DT_WORDBREAK) {
        size_t s = start;
        while (true) {
          // The longest run of whole words from s that fits.
          size_t fit = s, j = s;
          while (j < end) {
            size_t word_end = j;
            while (word_end < end && plain[word_end] == ' ') ++word_end;
            while (word_end < end && plain[word_end] != ' ') ++word_end;
            // The first word of a line is taken even when it is too wide, so each pass makes
            // progress. With 10 pixels a character and a box of 50, "one two three" breaks before
            // "two" (70 pixels) and before "three" (90), giving three lines.
            if (MeasureTabs(*d, f, plain.substr(s, word_end - s), tabs, tab_px) > box_w && fit > s) break;
            fit = word_end;
            j = word_end;
            if (MeasureTabs(*d, f, plain.substr(s, fit - s), tabs, tab_px) > box_w) break;
          }
          // Reached only when the paragraph is empty, where s equals end; one empty line is then
          // added.
          if (fit <= s) fit = end;
          // Blanks at the break are cut from the line, so they do not count in its width when it
          // is centred or right-aligned.
          size_t trim = fit;
          while (trim > s && plain[trim - 1] == ' ') --trim;
          add_line(s, trim);
          s = fit;
          while (s < end && plain[s] == ' ') ++s;
          if (s >= end) break;
        }
      } else {
        add_line(start, end);
      }
      // A carriage return followed by a line feed is one break, not two.
      if (i < plain.size() && plain[i] == '\r' && i + 1 < plain.size() && plain[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  int line_h = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  int max_w = 0;
  for (Line& l : lines) {
    l.width = MeasureTabs(*d, f, l.text, tabs, tab_px);
    max_w = std::max(max_w, l.width);
  }
  int total_h = static_cast<int>(lines.size()) * line_h;
  int y = box.top;
  if (format & DT_SINGLELINE) {
    // Vertical placement applies to single-line text only: a 16-pixel font in a 40-pixel box
    // starts 12 pixels below the top.
    if (format & DT_VCENTER) y = box.top + (box.bottom - box.top - tm.tmHeight) / 2;
    else if (format & DT_BOTTOM) y = box.bottom - tm.tmHeight;
  }
  int result = ToLogicalY(*d, total_h);
  // For centred or bottom-placed text the height counts from the top of the box to the end of the
  // text: 12 pixels above plus 16 of text give 28.
  if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) result = ToLogicalY(*d, y - box.top + total_h);

  // Nothing is drawn. The left and top edges stay, and the right edge also makes room for the
  // margins that were taken off the box above.
  if (format & DT_CALCRECT) {
    int w = (format & DT_SINGLELINE) || !lines.empty() ? max_w : 0;
    rect->right = rect->left + std::abs(ToLogicalX(*d, w)) + (params ? params->iLeftMargin + params->iRightMargin : 0);
    rect->bottom = rect->top + std::abs(ToLogicalY(*d, total_h));
    if (params) params->uiLengthDrawn = static_cast<UINT>(n);
    return std::abs(result);
  }
  const RECT* clip = (format & DT_NOCLIP) ? nullptr : &box;
  for (const Line& l : lines) {
    int x = box.left;
    if (format & DT_CENTER) x = box.left + (box_w - l.width) / 2;
    else if (format & DT_RIGHT) x = box.right - l.width;
    // Draw the pieces between tabs at their stops.
    int pos = 0;
    size_t a = 0;
    // `pos` is the piece's offset from the line's start. The test allows a == size, so a line
    // ending in a tab closes with an empty piece.
    while (a <= l.text.size()) {
      size_t b = tabs ? l.text.find('\t', a) : std::string::npos;
      if (b == std::string::npos) b = l.text.size();
      std::vector<int> under;
      for (int m : l.underlined)
        if (m >= static_cast<int>(a) && m < static_cast<int>(b)) under.push_back(m - static_cast<int>(a));
      DrawRun(*d, f, x + pos, y, l.text.data() + a, static_cast<int>(b - a), nullptr, clip, d->st.bk_mode == OPAQUE,
              &under);
      pos += MeasureTabs(*d, f, l.text.substr(a, b - a), false, tab_px);
      if (b >= l.text.size()) break;
      // The same rounding as in MeasureTabs, so the pieces fill exactly the width that was used to
      // align the line.
      pos = (pos / tab_px + 1) * tab_px;
      a = b + 1;
    }
    y += line_h;
  }
  if (params) params->uiLengthDrawn = static_cast<UINT>(n);
  return std::abs(result);
}

int WINAPI DrawText(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
  // The cast is harmless to a constant string because DrawTextEx only reads the text.
  return DrawTextEx(dc, const_cast<LPSTR>(text), count, rect, format, nullptr);
}

LONG WINAPI TabbedTextOut(HDC dc, int x, int y, LPCSTR text, int count, int tab_count, const INT* tabs, int tab_origin) {
  DCObj* d = DC(dc);
  if (!d || count < 0 || (!text && count)) return 0;
  FontFace& f = FaceOf(*d);
  int default_tab = 8 * f.tm.tmAveCharWidth;
  int pos = x;
  int a = 0;
  int k = 0;
  while (a <= count) {
    int b = a;
    while (b < count && text[b] != '\t') ++b;
    TextOut(dc, pos, y, text + a, b - a);
    SIZE sz{};
    GetTextExtentPoint32(dc, text + a, b - a, &sz);
    pos += sz.cx;
    if (b >= count) break;
    int next = 0;
    if (tab_count > 0 && tabs) {
      while (k < tab_count && tab_origin + tabs[k] <= pos) ++k;
      next = k < tab_count ? tab_origin + tabs[k] : pos + (tab_count == 1 ? tabs[0] : default_tab);
    } else {
      // Without a list, stops lie at multiples of the default from the origin: origin 0, default
      // 56 and position 60 give 112.
      next = tab_origin + ((pos - tab_origin) / default_tab + 1) * default_tab;
    }
    pos = next;
    a = b + 1;
  }
  // The low word is the distance advanced from x, tabs included.
  return MAKELONG(pos - x, f.tm.tmHeight);
}
