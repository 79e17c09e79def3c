// The high-score table: read from and written to its settings file, a new score put in its place,
// names cut to the column, and the table drawn on the start screen.
#include "game/hiscore.h"

#include <cstring>

#include "app/errors.h"
#include "app/program.h"
#include "platform/crt.h"
#include "platform/win.h"

namespace {

constexpr const char* kCountSection = "NumNames";
constexpr const char* kCountKey = "number_of_names";
constexpr const char* kNamesSection = "Names";
constexpr const char* kScoresSection = "Scores";
// The count a file without a table reads; the table never holds so many, so it is never written.
constexpr int kNoTableStored = 1000;
// Names are read into 22 characters; a default name (string resource n) has at most 21.
constexpr int kNameRead = 22;
constexpr int kDefaultScores[HiScore::kEntries] = {800, 700, 600, 500, 450, 400, 350, 300, 250, 200};

// The table held while Shift and Ctrl are down as the game starts: the next write stores it.
struct BuiltIn {
  const char* name;
  int32_t score;
};
constexpr BuiltIn kShiftControlTable[] = {
    {"Rambler", 10}, {"Drifter", 20}, {"Rover", 30}, {"Trekker", 40}, {"Roamer", 50},
};

constexpr int kNameColumn = 80;
constexpr int kScoreColumn = 240;
constexpr int kNameWidth = 160;   // a wider name is cut
constexpr int kScoreWidth = 50;   // a wider score is cut and counted this wide
constexpr int kScoreChars = 10;

void CopyName(char* field, const char* name) {
  std::strncpy(field, name ? name : "", HiScore::kNameField - 1);
  field[HiScore::kNameField - 1] = 0;
}

void KeyOf(int entry, char* key) { sprintf(key, "Player(%d)", entry); }

int TextWidth(HDC dc, const char* text, int length) {
  SIZE size{0, 0};
  GetTextExtentPoint32(dc, text, length, &size);
  return size.cx;
}

// The characters of a text wider than `limit` that are drawn: its length scaled by
// limit / width, less `less`, never below 0. Multiplying first keeps the scale from falling to 0.
int CutLength(int length, int width, int limit, int less) {
  int kept = static_cast<int>(static_cast<int64_t>(limit) * length / width) - less;
  return kept < 0 ? 0 : kept;
}

}  // namespace

HiScore::HiScore(int x_, int y_, HFONT font_) : x(x_), y(y_), font(font_) {
  clear();
  createHiScoreFont();
  load();
}

void HiScore::createHiScoreFont() {
  HWND window = GetMainWindowHandle();
  HDC dc = GetDC(window);
  if (!dc) {
    ReportError(kErrorOwnText, 0, "HiScore::createHiScoreFont found a NULL HDC.");
    return;
  }
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  ascent = metrics.tmAscent;
  lineHeight = metrics.tmAscent + metrics.tmDescent + metrics.tmExternalLeading;
  SelectObject(dc, old);
  ReleaseDC(window, dc);
}

void HiScore::load() {
  const int stored = static_cast<int>(GetPrivateProfileInt(kCountSection, kCountKey, kNoTableStored, kFileName));
  if (stored == kNoTableStored) {
    resetToDefaults();
    return;
  }
  if (GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) < 0) {
    loadShiftControlTable();
    return;
  }
  // Only the keys the table can hold are read, however large the stored count.
  const int keys = stored < kEntries ? stored : kEntries;
  for (int i = 1; i <= keys; ++i) {
    char key[32];
    KeyOf(i, key);
    char defaultName[kNameRead] = "";
    LoadString(GetAppInstance(), static_cast<UINT>(i), defaultName, kNameRead);
    char name[kNameRead] = "";
    GetPrivateProfileString(kNamesSection, key, defaultName, name, kNameRead, kFileName);
    const int score = static_cast<int>(GetPrivateProfileInt(kScoresSection, key, kDefaultScores[i - 1], kFileName));
    addScore(name, score);
  }
}

void HiScore::loadShiftControlTable() {
  for (const BuiltIn& entry : kShiftControlTable) addScore(entry.name, entry.score);
}

int HiScore::addScore(const char* name, int32_t score) {
  if (score < 1) return 0;
  if (numEntries == kEntries && entries[kEntries - 1].score > score) return 0;
  int place = 0;
  while (place < numEntries && entries[place].score > score) ++place;
  // A full table loses its last entry; the entries from the new place on move down one.
  const int last = numEntries < kEntries ? numEntries : kEntries - 1;
  for (int i = last; i > place; --i) entries[i] = entries[i - 1];
  CopyName(entries[place].name, name);
  entries[place].score = score;
  if (numEntries < kEntries) ++numEntries;
  return place + 1;
}

void HiScore::clear() {
  std::memset(entries, 0, sizeof entries);
  numEntries = 0;
}

void HiScore::resetToDefaults() {
  clear();
  for (int i = 1; i <= kEntries; ++i) {
    char name[kNameRead] = "";
    LoadString(GetAppInstance(), static_cast<UINT>(i), name, kNameRead);
    addScore(name, kDefaultScores[i - 1]);
  }
}

void HiScore::writeToFile() {
  // Keys past the count stay in the file; the count says how many are read.
  char value[32];
  sprintf(value, "%d", static_cast<int>(numEntries));
  WritePrivateProfileString(kCountSection, kCountKey, value, kFileName);
  for (int i = 1; i <= numEntries; ++i) {
    char key[32];
    KeyOf(i, key);
    WritePrivateProfileString(kNamesSection, key, entries[i - 1].name, kFileName);
    sprintf(value, "%d", static_cast<int>(entries[i - 1].score));
    WritePrivateProfileString(kScoresSection, key, value, kFileName);
  }
}

void HiScore::draw(HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ old = SelectObject(dc, font);
  int lineY = y + ascent;
  SetTextColor(dc, RGB(255, 0, 0));
  TextOut(dc, x, lineY, "High Scores", 11);
  lineY += lineHeight;
  SetTextColor(dc, RGB(255, 255, 255));
  int lastScoreWidth = 0;
  for (int i = 0; i < numEntries; ++i) {
    char text[32];
    const int placeLength = sprintf(text, "%d", i + 1);
    TextOut(dc, x, lineY, text, placeLength);

    const char* name = entries[i].name;
    int nameLength = static_cast<int>(strnlen(name, kNameField - 1));
    const int nameWidth = TextWidth(dc, name, nameLength);
    if (nameWidth > kNameWidth - 1) nameLength = CutLength(nameLength, nameWidth, kNameWidth, 1);
    TextOut(dc, x + kNameColumn, lineY, name, nameLength);

    const int32_t score = entries[i].score;
    if (score / 10 >= 100)
      std::strcpy(text, "100%");
    else
      _snprintf(text, kScoreChars, "%.1f%%", score / 10.0);
    text[kScoreChars] = 0;
    int scoreLength = static_cast<int>(std::strlen(text));
    lastScoreWidth = TextWidth(dc, text, scoreLength);
    if (lastScoreWidth > kScoreWidth - 1) {
      scoreLength = CutLength(scoreLength, lastScoreWidth, kScoreWidth, 0);
      lastScoreWidth = kScoreWidth;
    }
    TextOut(dc, x + kScoreColumn, lineY, text, scoreLength);
    lineY += lineHeight;
  }
  right = x + kScoreColumn + lastScoreWidth;
  bottom = lineY;
  SelectObject(dc, old);
}

void HiScore::drawHiScoreTableOnBitmapAndWindow(HWND window, HBITMAP backBitmap) {
  HDC destDC = GetDC(window);
  if (!destDC) {
    ReportError(kErrorOwnText, 0, "HiScore::drawHiScoreTableOnBitmapAndWindow() - got NULL destDC.");
    return;
  }
  HDC compDC = CreateCompatibleDC(destDC);
  if (!compDC) {
    ReleaseDC(window, destDC);
    ReportError(kErrorOwnText, 0, "HiScore::drawHiScoreTableOnBitmapAndWindow() - got NULL compDC.");
    return;
  }
  if (!backBitmap) {
    DeleteDC(compDC);
    ReleaseDC(window, destDC);
    ReportError(kErrorOwnText, 0, "HiScore::drawHiScoreTableOnBitmapAndWindow - got NULL backBitmap.");
    return;
  }
  HGDIOBJ old = SelectObject(compDC, backBitmap);
  draw(compDC);
  const RECT r = tableRect();
  BitBlt(destDC, r.left, r.top, r.right - r.left, r.bottom - r.top, compDC, r.left, r.top, SRCCOPY);
  SelectObject(compDC, old);
  DeleteDC(compDC);
  ReleaseDC(window, destDC);
}

RECT HiScore::tableRect() const { return RECT{x, y, right + 5, bottom}; }
