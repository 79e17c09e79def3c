// The edit control's text: lines by hard and soft breaks, EM_GETLINE's copy, the limit, the
// selection rules of EM_SETSEL, one-level undo, and EM_FMTLINES.
#include <gtest/gtest.h>

#include <string>

#include "platform/controls/edit_model.h"

using plat::controls::EditModel;

namespace {

// Every character 10 pixels wide.
int Fixed(std::string_view s) { return static_cast<int>(s.size()) * 10; }

// CopyLine reports a count and writes no terminator, so the string is built from that count. Keep
// max within the 128 bytes of buf.
std::string Line(const EditModel& m, long line, int max = 100) {
  char buf[128];
  int n = m.CopyLine(line, buf, max);
  return std::string(buf, static_cast<size_t>(n));
}

}  // namespace

TEST(EditModel, HardBreaksMakeLinesAndGetLineCopiesWithoutBreakOrNul) {
  EditModel m(true, ES_MULTILINE | ES_AUTOHSCROLL);
  m.SetText("first\r\nsecond line\r\n\r\nlast");
  EXPECT_EQ(m.LineCount(), 4);
  EXPECT_EQ(Line(m, 0), "first");
  EXPECT_EQ(Line(m, 1), "second line");
  EXPECT_EQ(Line(m, 2), "");
  EXPECT_EQ(Line(m, 3), "last");
  EXPECT_EQ(Line(m, 4), "");
  EXPECT_EQ(Line(m, 1, 3), "sec");  // the buffer's size bounds the copy
  char guard[8] = "xxxxxxx";
  EXPECT_EQ(m.CopyLine(0, guard, 5), 5);
  EXPECT_EQ(guard[5], 'x');  // nothing written past the count
  EXPECT_EQ(m.LineIndex(1), 7);
  EXPECT_EQ(m.LineIndex(4), -1);
  // The argument is a character index, not a line number; 8 lies inside "second line", which has
  // 11 characters.
  EXPECT_EQ(m.LineLength(8), 11);
  // "second line" ends at 17, its break takes 18 and 19, and the empty line's break 20 and 21, so
  // "last" starts at 22.
  EXPECT_EQ(m.LineFromChar(22), 3);
  EXPECT_EQ(m.LineFromChar(7), 1);
}

TEST(EditModel, WordWrapMakesSoftBreaksThatFmtLinesShows) {
  EditModel m(true, ES_MULTILINE);
  m.SetWrap(100, Fixed);  // ten characters a line
  m.SetText("the quick brown fox jumps\r\nover");
  ASSERT_EQ(m.LineCount(), 4);
  // The blank at the wrap stays at the end of its line and counts towards the ten characters.
  EXPECT_EQ(Line(m, 0), "the quick ");
  EXPECT_EQ(Line(m, 1), "brown fox ");
  EXPECT_EQ(Line(m, 2), "jumps");
  EXPECT_EQ(Line(m, 3), "over");
  EXPECT_EQ(m.FormattedText(), m.Text());
  m.SetFormatLines(true);
  // A soft break shows as \r\r\n and a hard one as \r\n, so a reader can tell them apart.
  EXPECT_EQ(m.FormattedText(), "the quick \r\r\nbrown fox \r\r\njumps\r\nover");
  // A word longer than the line breaks where it stops fitting.
  m.SetText("abcdefghijklmno");
  EXPECT_EQ(Line(m, 0), "abcdefghij");
  EXPECT_EQ(Line(m, 1), "klmno");
}

TEST(EditModel, WordBreakProcDecidesTheDelimiters) {
  EditModel m(true, ES_MULTILINE);
  m.SetWrap(60, Fixed);
  m.SetWordBreakProc([](LPSTR text, int i, int, int code) -> int {
    return code == WB_ISDELIMITER && text[i] == '-';
  });
  m.SetText("aaa-bbb ccc");
  // Six characters fit, but "aaa-bb" would cut a word, so the line ends after the hyphen. The
  // blank is no delimiter here, so "bbb cc" is cut at the width.
  EXPECT_EQ(Line(m, 0), "aaa-");
  EXPECT_EQ(Line(m, 1), "bbb cc");
}

TEST(EditModel, LimitHoldsForTypingAndReplaceButNotForSetText) {
  EditModel m(false, 0);
  m.SetLimit(5);
  for (char c : std::string("abcdefg")) m.TypeChar(c);
  EXPECT_EQ(m.Text(), "abcde");
  EXPECT_TRUE(m.HitLimit());
  m.SetSel(1, 3);
  m.ReplaceSel("WXYZ", true);
  EXPECT_EQ(m.Text(), "aWXde");  // two characters freed: two of the four fit
  m.SetText("longer than five");
  EXPECT_EQ(m.Text(), "longer than five");
  EXPECT_FALSE(m.Modified());
}

TEST(EditModel, SetSelRules) {
  EditModel m(false, 0);
  m.SetText("abcdef");
  // An end of -1 means the end of the text, positions past it clamp to 6, and a reversed pair is
  // put in order: {99, 1} becomes 1 to 6.
  struct Case {
    long start, end;
    size_t sel_start, sel_end;
  } cases[] = {{0, -1, 0, 6}, {2, 4, 2, 4}, {4, 2, 2, 4}, {3, 99, 3, 6}, {99, 1, 1, 6}};
  for (const Case& c : cases) {
    m.SetSel(c.start, c.end);
    EXPECT_EQ(m.SelStart(), c.sel_start) << c.start << "," << c.end;
    EXPECT_EQ(m.SelEnd(), c.sel_end) << c.start << "," << c.end;
  }
  m.SetSel(1, 3);
  m.SetSel(-1, 0);  // deselects, caret stays
  EXPECT_EQ(m.SelStart(), m.SelEnd());
  EXPECT_EQ(m.Caret(), 3u);
}

TEST(EditModel, UserEditsSetModifiedAndUndoSwapsBack) {
  EditModel m(false, 0);
  m.SetText("hello");
  m.SetSel(5, 5);
  m.TypeChar('!');
  EXPECT_TRUE(m.Modified());
  // There is one level of undo, so a second Undo restores what the first took away.
  EXPECT_TRUE(m.Undo());
  EXPECT_EQ(m.Text(), "hello");
  EXPECT_TRUE(m.Undo());
  EXPECT_EQ(m.Text(), "hello!");
  m.SetSel(0, 1);
  // With a selection, backspace deletes just the selected "h".
  m.DeleteBack();
  EXPECT_EQ(m.Text(), "ello!");
  m.SetSel(4, 4);
  m.DeleteForward();
  EXPECT_EQ(m.Text(), "ello");
}

TEST(EditModel, ReadOnlyRefusesTheUserButNotTheProgram) {
  EditModel m(true, ES_MULTILINE | ES_READONLY);
  m.SetText("fixed");
  m.SetSel(0, -1);
  EXPECT_FALSE(m.TypeChar('x'));
  EXPECT_FALSE(m.Paste("y"));
  EXPECT_FALSE(m.ClearSelection());
  EXPECT_EQ(m.Text(), "fixed");
  // The refused edits left the selection over all five characters, so the whole text is replaced.
  EXPECT_TRUE(m.ReplaceSel("set", false));
  EXPECT_EQ(m.Text(), "set");
}

TEST(EditModel, SingleLinePasteKeepsTheFirstLineAndBackspaceEatsWholeBreaks) {
  EditModel single(false, 0);
  single.Paste("one\r\ntwo");
  EXPECT_EQ(single.Text(), "one");
  EditModel multi(true, ES_MULTILINE);
  multi.Paste("one\r\ntwo");
  // Position 5 is just behind the break, after three letters and \r\n.
  multi.SetSel(5, 5);
  multi.DeleteBack();
  EXPECT_EQ(multi.Text(), "onetwo");
}

TEST(EditModel, StyleFiltersApplyToTypedText) {
  EditModel upper(false, ES_UPPERCASE);
  upper.Paste("Fr");
  EXPECT_EQ(upper.Text(), "FR");
  EditModel number(false, ES_NUMBER);
  number.TypeChar('4');
  EXPECT_FALSE(number.TypeChar('x'));
  EXPECT_EQ(number.Text(), "4");
}

TEST(EditModel, LineLengthOfSelectionCountsTheUnselectedRest) {
  EditModel m(true, ES_MULTILINE | ES_AUTOHSCROLL);
  m.SetText("abcdef\r\nghij");
  m.SetSel(2, 10);  // "cdef\r\ngh" selected: "ab" and "ij" remain
  // The second line starts at 8, so the selection ends two characters into it; the count covers
  // both lines it touches.
  EXPECT_EQ(m.LineLength(-1), 4);
}
