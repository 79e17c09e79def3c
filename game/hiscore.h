// The quiz game's high-score table: the ten best ratings (tenths of a percent) with the players'
// names, kept in "orbelhi.ini" in the Windows directory and drawn on the game's start screen.
#pragma once

#include <cstdint>

#include "platform/types.h"

class HiScore {
 public:
  static constexpr int kEntries = 10;
  static constexpr int kNameField = 32;
  static constexpr const char* kFileName = "orbelhi.ini";

  struct Entry {
    char name[kNameField];
    int32_t score;
  };

  // Measures the font on the main window's device context and loads the table from its file.
  HiScore(int x, int y, HFONT font);

  // The place 1 to 10 the result takes, or 0 when it is not entered.
  int addScore(const char* name, int32_t score);
  void clear();
  void resetToDefaults();
  void writeToFile();
  void draw(HDC dc);
  void drawHiScoreTableOnBitmapAndWindow(HWND window, HBITMAP backBitmap);
  RECT tableRect() const;

  int count() const { return numEntries; }
  const Entry& entry(int i) const { return entries[i]; }

 private:
  void createHiScoreFont();
  void load();
  void loadShiftControlTable();

  Entry entries[kEntries];
  int x, y;
  int right = 0, bottom = 0;
  HFONT font;
  int ascent = 0;
  int lineHeight = 0;
  int16_t numEntries = 0;
};
