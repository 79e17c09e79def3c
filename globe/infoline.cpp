// The info line: its font and place, the texts of a place's position and facts or of a measure,
// wrapped and drawn over the background.
#include "globe/infoline.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/errors.h"
#include "app/program.h"
#include "app/textconv.h"
#include "features/prefs.h"
#include "globe/labels.h"
#include "globe/measure.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"

namespace {

// Chooses the text for the selected place or the running measure and paints it into a strip of the
// main window. printDisplayDistanceInfo picks the source, DisplayDistance has ComposeInfoText
// build the string, and OrbelWin::ShowInfoLine compares it with infoLineText before BltTextInfo
// draws. The window keeps the last text, so RepaintInfoLine can restore the strip without
// composing it again. The font handle is shared by the whole file and travels inside InfoLineRect,
// so CreateInfoLineFont has to run before GetInfoLineRect for the strip to use it.
HFONT infoLineFont = nullptr;

// A blank, the terminator or the no-break space (160). The cast keeps 160 from comparing as a
// negative char.
bool IsBreak(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u == ' ' || u == '\0' || u == 160;
}

SIZE Extent(HDC dc, const char* text, int count) {
  SIZE s{};
  GetTextExtentPoint32(dc, text, count, &s);
  return s;
}

// The cast drops the fraction instead of rounding: 1234.9 becomes "1,234".
std::string Whole(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(value));
  return WithThousandsSeparators(buffer);
}

std::string Position(const PlaceInfo* info) {
  char text[64] = "";
  FormatLatLong(text, info->latitude, info->longitude, MetricMeasurementUnits == 1);
  return text;
}

const char* Name(const PlaceInfo* info) { return info->name ? info->name : ""; }

}  // namespace

void CreateInfoLineFont() {
  if (infoLineFont) return;
  // A negative height asks for a character height of 10 pixels; a positive one would be the cell
  // height, with internal leading included.
  infoLineFont = CreateFont(-10, 0, 0, 0, 400, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, "Orbel 10");
}

void DeleteInfoLineFont() {
  if (infoLineFont) DeleteObject(infoLineFont);
  // Back to null, so that a second call does nothing and CreateInfoLineFont can build the font
  // again.
  infoLineFont = nullptr;
}

HFONT GetInfoLineFont() { return infoLineFont; }

InfoLineRect GetInfoLineRect(int32_t mode) {
  // On small screens both strips move up by the caption and menu height; their x stays the same.
  const int shift = SmallScreen ? CaptionMenuHeight : 0;
  const bool globeStrip = (mode >= 2000 && mode <= 2002) || (mode >= 2101 && mode <= 2109) ||
                          (mode >= 2612 && mode <= 2616) || mode == 2618 || mode == 2619;
  if (globeStrip) return InfoLineRect{155, 423 - shift, 216, 14, RGB(255, 255, 255), infoLineFont, 2, 0, 1};
  if (mode == 2006) return InfoLineRect{130, 418 - shift, 345, 34, RGB(0, 0, 0), infoLineFont, 2, -2, 1};
  return InfoLineRect{};
}

// Draws one line, then calls itself for the rest with the top moved below that line. Each further
// call gets a shorter text, so the recursion ends when the text is used up, no line fits or
// nothing can be split off.
void recursiveTextPrint(HDC dc, int left, int top, int right, int bottom, int sideInset, int firstInset, int nextInset,
                        const char* text, int firstLine) {
  if (!text || !*text) return;
  const int length = static_cast<int>(std::strlen(text));
  SIZE whole = Extent(dc, text, length);
  const int x = left + sideInset;
  const int y = top + (firstLine ? firstInset : nextInset);
  const int room = right - left - 2 * sideInset;
  // firstInset is taken off the bottom too, so a negative one adds room. In a strip 14 high with
  // insets 0 and 1 and 12-pixel text, the first line has 14 left; the second would start at 13
  // with 1 left and is dropped.
  if (bottom - firstInset - y < whole.cy) return;  // no further line fits
  if (whole.cx <= room) {
    TextOut(dc, x, y, text, length);
    return;
  }
  // Estimate how much fits from the average width, then walk back to the blank before it,
  // remembering on the way the longest prefix that fits, for a word longer than the line.
  int m = whole.cx > 0 && room > 0 ? static_cast<int>(static_cast<float>(length) * (static_cast<float>(room) /
                                                                                    static_cast<float>(whole.cx)))
                                   : 0;
  if (m > length) m = length;
  // With no room at all there is no estimate to start from, and nothing is drawn.
  if (m <= 0) return;
  int fit = 0;
  // For 60 characters 424 wide and a room of 212, m starts at 30 and steps back until text[m - 1]
  // is a break. fit keeps the first, and so longest, measured prefix that is no wider than the
  // room.
  while (m > 0 && !IsBreak(text[m - 1])) {
    if (fit == 0 && Extent(dc, text, m).cx <= room) fit = m;
    --m;
  }
  int lineLength;
  const char* rest;
  if (m == 0) {
    // Not even one character fits. Going on would pass the same text down again without end.
    if (fit == 0) return;
    // No break before the estimate: the word itself is split after fit characters, and none is
    // dropped.
    lineLength = fit;
    rest = text + fit;
  } else if (m == 1) {
    // Leading blanks: the text from the first other character goes on as a following line.
    const char* start = text;
    while (*start && IsBreak(*start)) ++start;
    // The top is unchanged because nothing was drawn, but firstLine 0 makes the rest use
    // nextInset. At least one blank has been skipped, so the text is shorter.
    recursiveTextPrint(dc, left, top, right, bottom, sideInset, firstInset, nextInset, start, 0);
    return;
  } else {
    // The break at m - 1 is neither drawn nor passed on: with m = 30 the line is characters 0 to
    // 29 exclusive of the last, 29 in all, and the rest starts at 30.
    lineLength = m - 1;
    rest = text + m;
  }
  char* line = static_cast<char*>(std::malloc(static_cast<size_t>(lineLength) + 1));
  if (!line) {
    ReportError(kErrorOwnText, 0, "recursiveTextPrint failed to create 'buff'.");
    return;
  }
  std::memcpy(line, text, static_cast<size_t>(lineLength));
  line[lineLength] = '\0';
  TextOut(dc, x, y, line, lineLength);
  std::free(line);
  recursiveTextPrint(dc, left, y + whole.cy, right, bottom, sideInset, firstInset, nextInset, rest, 0);
}

void DrawInfoText(HDC dc, int left, int top, int right, int bottom, COLORREF colour, HFONT font, int sideInset,
                  int firstInset, int nextInset, const char* text) {
  if (!text || !*text) return;
  // Transparent mode lets the background picture show between the letters. Mode, colour and font
  // are put back at the end, so the caller's DC comes back as it was.
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColour = SetTextColor(dc, colour);
  // A null font leaves the font already selected in the DC in use.
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  recursiveTextPrint(dc, left, top, right, bottom, sideInset, firstInset, nextInset, text, 1);
  if (oldFont) SelectObject(dc, oldFont);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
}

int BltTextInfo(HDC dc, HBITMAP background, const char* text, const InfoLineRect* r) {
  if (!dc) {
    ReportError(kErrorOwnText, 0, "BltTextInfo passed NULL destDC.");
    return 0;
  }
  if (!r) {
    ReportError(kErrorOwnText, 0, "BltTextInfo passed NULL itl*.");
    return 0;
  }
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) {
    ReportError(kErrorOwnText, 0, "BltTextInfo created NULL mem DC.");
    return 0;
  }
  // Made from dc and not from memory: a new memory DC holds a monochrome bitmap, and a bitmap
  // compatible with it would have no colours.
  HBITMAP strip = CreateCompatibleBitmap(dc, r->width, r->height);
  if (!strip) {
    DeleteDC(memory);
    return 0;
  }
  HGDIOBJ oldStrip = SelectObject(memory, strip);
  // A fresh copy of the background under the strip, so that no old text shows through.
  if (background) {
    HDC source = CreateCompatibleDC(dc);
    if (source) {
      HGDIOBJ oldBackground = SelectObject(source, background);
      BitBlt(memory, 0, 0, r->width, r->height, source, r->x, r->y, SRCCOPY);
      SelectObject(source, oldBackground);
      DeleteDC(source);
    }
  }
  if (text && *text)
    DrawInfoText(memory, 0, 0, r->width, r->height, r->colour, r->font, r->sideInset, r->firstInset, r->nextInset,
                 text);
  // The finished strip reaches the window in one copy, which avoids flicker. An empty text still
  // gets here, so it wipes the old line with plain background.
  BitBlt(dc, r->x, r->y, r->width, r->height, memory, 0, 0, SRCCOPY);
  // The strip must be selected out before DeleteObject, since a bitmap still selected into a DC
  // cannot be deleted.
  SelectObject(memory, oldStrip);
  DeleteObject(strip);
  DeleteDC(memory);
  return 1;
}

// Compares and stores in one step, so a second call with the same text answers 0. Null counts as
// the empty text.
int OrbelWin::InfoLineTextChanged(const char* text) {
  if (std::strcmp(infoLineText.str(), text ? text : "") == 0) return 0;
  infoLineText = text ? text : "";
  return 1;
}

void OrbelWin::ShowInfoLine(HDC dc, const char* text) {
  // The flag is tested first, so in a mode without an info line the stored text stays as it was.
  if (!modeParameters.infoLineFlag || !InfoLineTextChanged(text)) return;
  InfoLineRect r = GetInfoLineRect(mode);
  BltTextInfo(dc, backgroundBitmap, infoLineText.str(), &r);
}

// Draws the stored text without the comparison, because the window's pixels are lost though the
// text is the same. A null update rectangle means draw in any case.
void OrbelWin::RepaintInfoLine(HDC dc, const RECT* update) {
  if (!modeParameters.infoLineFlag || infoLineText.length() == 0) return;
  InfoLineRect r = GetInfoLineRect(mode);
  RECT strip = {r.x, r.y, r.x + r.width, r.y + r.height};
  RECT meet;
  if (update && !IntersectRect(&meet, &strip, update)) return;
  BltTextInfo(dc, backgroundBitmap, infoLineText.str(), &r);
}

std::string WithThousandsSeparators(const std::string& number) {
  size_t start = 0;
  while (start < number.size() && (number[start] < '0' || number[start] > '9')) ++start;
  size_t end = start;
  while (end < number.size() && number[end] >= '0' && number[end] <= '9') ++end;
  std::string out = number.substr(0, start);
  for (size_t i = start; i < end; ++i) {
    // A comma goes in where the digits left are a multiple of three. For "-1234" start is 1 and
    // end 5, so it comes at i = 2, giving "-1,234"; i > start prevents one before the first digit.
    // A text without digits comes back unchanged.
    if (i > start && (end - i) % 3 == 0) out += ',';
    out += number[i];
  }
  return out + number.substr(end);
}

std::string ComposeInfoText(const PlaceInfo* start, const PlaceInfo* end, double distance) {
  const bool metric = MetricMeasurementUnits == 1;
  std::string text;
  if (!start || (distance != 0.0 && !end)) return text;
  if (distance != 0.0) {
    // The distance is an angle in radians, so times the radius it is an arc in kilometres. 1000 km
    // divided by 1.609344 reads "621 miles".
    double length = distance * kEarthRadius;
    if (!metric) length /= kKilometresPerMile;
    text = Whole(length) + (metric ? " km" : " miles") + " from " + Name(start) + " to ";
    if (end->type == -1)
      text += "?" + Position(end);
    else
      text += Name(end);
    return text;
  }
  // Rivers and seas get no position, so their text starts with the two blanks before the facts or
  // the name.
  if (start->type != RIVERS && start->type != SEAS_LAKES) text = Position(start);
  // A value of 0 counts as unknown and adds no fact.
  if (start->value != 0) {
    const double value = start->value;
    switch (start->type) {
      case CITIES:
        text += "  Pop: " + Whole(value);
        break;
      case MOUNTAINS:
      case VOLCANOES:
        // Heights are held in metres: 8848 gives "8,848 m" or, times 3.280839895 and cut, "29,028
        // ft.".
        text += "  Height: " + (metric ? Whole(value) + " m" : Whole(value * kFeetPerMetre) + " ft.");
        break;
      case OCEAN_DEPTHS:
        text += "  Depth: " + (metric ? Whole(value) + " m" : Whole(value * kFeetPerMetre) + " ft.");
        break;
      case RIVERS:
        // River lengths up to 100 are left out; 101 is the first one shown.
        if (start->value > 100)
          text += "  Length: " + (metric ? Whole(value) + " km" : Whole(value / kKilometresPerMile) + " miles");
        break;
      default:
        break;
    }
  }
  return text + "  " + Name(start);
}

void DisplayDistance(HWND window, HINSTANCE places, const PlaceInfo* start, const PlaceInfo* end, double distance) {
  if (!start) {
    ReportError(kErrorOwnText, 0, "DisplayDistance - found startInfo to be NULL.");
    return;
  }
  // The same conditions under which ComposeInfoText returns an empty text; caught here, they are
  // reported and the line on screen stays as it is.
  if (distance != 0.0 && !end) {
    ReportError(kErrorOwnText, 0, "DisplayDistance - found endInfo to be NULL.");
    return;
  }
  std::string text = ComposeInfoText(start, end, distance);
  if (!MainWindowObject) return;
  HDC dc = GetDC(window);
  MainWindowObject->ShowInfoLine(dc, text.c_str());
  if (dc) ReleaseDC(window, dc);
}

void printDisplayDistanceInfo(PlaceQueue* queue, DistMeasure* measure, HWND window, HINSTANCE places) {
  QueuedPlace* selected = FindSelectedQueuedPlace(queue);
  // Nothing selected and nothing measured: the empty text clears the strip, and does so just once,
  // as ShowInfoLine skips a repeat.
  if (!selected && !measure) {
    if (!MainWindowObject) return;
    HDC dc = GetDC(window);
    MainWindowObject->ShowInfoLine(dc, "");
    if (dc) ReleaseDC(window, dc);
    return;
  }
  // A measure takes precedence over a selected place. Until it has an end, distance 0 makes the
  // line show the facts of its origin.
  if (measure) {
    PlaceInfo start = {measure->originType, measure->originName, measure->originLatitude, measure->originLongitude,
                       static_cast<uint32_t>(measure->originValue)};
    if (!measure->hasEnd()) {
      DisplayDistance(window, places, &start, nullptr, 0.0);
      return;
    }
    PlaceInfo end = {measure->endType, measure->endName, measure->endLatitude, measure->endLongitude, 0};
    DisplayDistance(window, places, &start, &end, measure->getDistance());
    return;
  }
  const PlaceRecord* record = getPlaceRecordFromPlaceID(places, selected->number, selected->type);
  if (!record) {
    ReportError(kErrorOwnText, 0, "printDisplayDistanceInfo - found NULL PlaceRecord.");
    return;
  }
  // Must outlive the DisplayDistance call below, because PlaceInfo holds only a pointer to the
  // name.
  char name[256];
  const char* stored = GetPlaceName(places, selected->number, selected->type);
  CopyMacToAnsi(stored ? stored : "", name, sizeof name);
  PlaceInfo start = {selected->type, name, record->latitude, record->longitude, static_cast<uint32_t>(record->value)};
  DisplayDistance(window, places, &start, nullptr, 0.0);
}
