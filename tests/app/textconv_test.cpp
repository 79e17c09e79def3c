#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/textconv.h"

namespace {

TEST(MacToAnsi, TableDeparturesFromThePublishedMappingAreKept) {
  struct Case {
    unsigned char mac, ansi;
  } cases[] = {
      {0x41, 0x41}, {0x07, 0xE1}, {0x0E, 0xE9}, {0x80, 0x80}, {0x81, 0xC2}, {0x8E, 0xE9}, {0x8F, 0xE8},
      {0x94, 0xCE}, {0xA1, 0xBA}, {0xA5, 0x95}, {0xAB, 0xAB}, {0xCE, 0x8C}, {0xD1, 0x2D}, {0xD2, 0x22},
      {0xD3, 0x22}, {0xD4, 0x60}, {0xD5, 0x27}, {0xD8, 0xFF}, {0xE5, 0xE5}, {0xE6, 0xEA}, {0xE7, 0xE1},
      {0xE9, 0xE8}, {0xF1, 0xF2}, {0xF4, 0xF9}, {0xFF, 0xFF}, {0x00, 0x00},
  };
  for (const Case& c : cases) EXPECT_EQ(MacToAnsiChar(c.mac), c.ansi) << std::hex << int(c.mac);
}

TEST(MacToAnsi, StringBufferAndBoundedCopy) {
  char text[] = "\x8E\x8F \xD2quote\xD3 \xA5";
  MacToAnsiString(text);
  EXPECT_STREQ(text, "\xE9\xE8 \"quote\" \x95");

  char record[4] = {0x41, 0x00, 0x42, 0x43};
  EXPECT_EQ(MacToAnsiBuffer(record, 4), 3u);
  EXPECT_EQ(std::string(record, 4), std::string("ABCC"));  // the last byte keeps its old value

  char small[5];
  CopyMacToAnsi("\x87t\x8E long name", small, sizeof small);
  EXPECT_STREQ(small, "\xE1t\xE9 ");
}

TEST(MacToAnsi, OnlyTextsWithoutWindowsLineEndsAreConverted) {
  EXPECT_EQ(IsMacText("a\rb\rc"), 1);
  EXPECT_EQ(IsMacText("a\r\nb"), 0);
  EXPECT_EQ(IsMacText("a\n\rb"), 0);
  EXPECT_EQ(IsMacText("\n"), 1);
  char mac[] = "\x8E\rx";
  EXPECT_EQ(ConvertIfMacText(mac), 3u);
  EXPECT_STREQ(mac, "\xE9\rx");
  char win[] = "\x8E\r\n";
  EXPECT_EQ(ConvertIfMacText(win), 3u);
  EXPECT_STREQ(win, "\x8E\r\n");
  EXPECT_EQ(ConvertIfMacText(nullptr), 0u);
}

TEST(FoldAccents, FoldsLettersKeepsCaseAndOtherBytes) {
  char out[16];
  FoldAccents("\xC9l\xE8ve", out, sizeof out);
  EXPECT_STREQ(out, "Eleve");
  FoldAccents("\xDF\xFF\xD7\xF0\xE6\xD8", out, sizeof out);
  EXPECT_STREQ(out, "B\xFF\xD7\xF0" "aO");
  char tiny[3];
  FoldAccents("\xC0\xC1\xC2\xC3", tiny, sizeof tiny);
  EXPECT_STREQ(tiny, "AA");
  // The sorted-insert order of the list boxes.
  EXPECT_LT(CompareFolded("\xC9gypte", "Espagne"), 0);
  EXPECT_GT(CompareFolded("\xE9" "cosse", "Espagne"), 0);  // lower case still sorts after upper
  EXPECT_EQ(CompareFolded("C\xF4te", "Cote"), 0);
}

TEST(LineEnds, CollapseRepeatsAndRewriteToCR) {
  char out[32];
  EXPECT_EQ(CollapseRepeatedLineEnds(out, sizeof out, "a\r\r\rb"), 3u);
  EXPECT_STREQ(out, "a\rb");
  EXPECT_EQ(CollapseRepeatedLineEnds(out, sizeof out, "a\r\n\r\nb\n\n"), 7u);
  EXPECT_STREQ(out, "a\r\n\r\nb\n");
  char small[3];
  EXPECT_EQ(CollapseRepeatedLineEnds(small, sizeof small, "abcdef"), 2u);
  EXPECT_STREQ(small, "ab");

  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a\r\nb", "a\rb"}, {"a\n\rb", "a\rb"}, {"a\r\n\r\nb", "a\rb"}, {"a\nb", "a\rb"},
      {"a\r\rb", "a\r\rb"}, {"\n\n", "\r\r"}, {"", ""},
  };
  for (const Case& c : cases) {
    char text[16];
    std::strcpy(text, c.in);
    EXPECT_EQ(LineEndsToCR(text), 0);
    EXPECT_STREQ(text, c.out);
  }
}

TEST(WrapTextAtWidth, BreaksAtBlanksWithinWidthPlusOneThenForwards) {
  struct Case {
    const char* in;
    int width;
    int lines;
    const char* out;
  } cases[] = {
      {"the quick brown fox jumps", 9, 3, "the quick\rbrown fox\rjumps"},
      {"supercalifragilistic", 9, 1, "supercalifragilistic"},
      {"abcdefghij and more", 9, 2, "abcdefghij\rand more"},
      {"abcdefghijklm and more", 9, 2, "abcdefghijklm\rand more"},
      {"rock'n'roll is here", 5, 3, "rock'n'roll\ris\rhere"},
      {"caf\xE9\xA0" "au lait", 4, 2, "caf\xE9\xA0" "au\rlait"},
      {"short", 9, 1, "short"},
      {"a\tb c", 1, 3, "a\rb\rc"},
  };
  for (const Case& c : cases) {
    char text[64];
    std::strcpy(text, c.in);
    EXPECT_EQ(WrapTextAtWidth(text, c.width), c.lines) << c.in;
    EXPECT_STREQ(text, c.out) << c.in;
  }
}

// Ten pixels per byte, so a text fits when it has at most width / 10 bytes.
long TenEach(const char*, int n) { return 10L * n; }

TEST(TruncateWithEllipsis, CutsOneByteMoreEachPassUntilItFits) {
  struct Case {
    const char* in;
    int width;
    const char* out;
  } cases[] = {
      {"Portugal", 80, "Portugal"},
      {"Portugal", 100, "Portugal"},
      {"Portugal", 79, "Port..."},
      {"Portugal", 60, "Por..."},
      {"Portugal", 20, "..."},  // even the dots do not fit
      {"", 0, ""},
      {"P", 5, "..."},
  };
  for (const Case& c : cases) {
    char text[32];
    std::strcpy(text, c.in);
    TruncateWithEllipsisMeasured(text, c.width, sizeof text, TenEach);
    EXPECT_STREQ(text, c.out) << c.in << " in " << c.width;
  }
}

TEST(TruncateWithEllipsis, ABufferThatIsAlreadyFullIsNeverOverrun) {
  char full[16];
  std::memset(full, 'x', 15);
  full[15] = '\0';
  TruncateWithEllipsisMeasured(full, 1000, sizeof full, [](const char* t, int) { return std::strchr(t, '.') ? 0L : 2000L; });
  EXPECT_EQ(std::strlen(full), 15u);
  EXPECT_STREQ(full + 12, "...");
  char tiny[3] = "ab";
  TruncateWithEllipsisMeasured(tiny, 0, sizeof tiny, TenEach);
  EXPECT_STREQ(tiny, "ab");  // no room for the dots: left as it is
}

}  // namespace
