// The list box's rows: item data through inserts and deletes, the selection's bookkeeping, and
// the prefix and exact searches with their wrap-around.
#include <gtest/gtest.h>

#include <string>

#include "platform/controls.h"
#include "platform/controls/listbox_model.h"

using plat::controls::ListBoxModel;

namespace {

// The first constructor argument makes the rows hold strings, so the names must be real text.
// Sorting is fixed before the first Add.
ListBoxModel Places(std::initializer_list<const char*> names, bool sorted = false) {
  ListBoxModel m(true, sorted);
  for (const char* n : names) m.Add(n);
  return m;
}

// CopyText is given no buffer size, so a row's text and its terminator must fit in 64 bytes. The
// "<err>" result keeps a bad index apart from an empty row.
std::string TextOf(const ListBoxModel& m, int i) {
  char buf[64];
  return m.CopyText(i, buf) == LB_ERR ? "<err>" : std::string(buf);
}

}  // namespace

TEST(ListBoxModel, ItemDataFollowsItsRowThroughInsertsAndDeletes) {
  ListBoxModel m = Places({"Rome", "Paris", "Rabat"});
  for (int i = 0; i < 3; ++i) m.SetData(i, 100 + i);
  EXPECT_EQ(m.Insert(1, "Oslo"), 1);
  // Position -1 appends: four rows exist by now, so the new one is row 4.
  EXPECT_EQ(m.Insert(-1, "Lima"), 4);
  EXPECT_EQ(m.Insert(6, "Nowhere"), LB_ERR);
  EXPECT_EQ(m.Data(0), 100);
  EXPECT_EQ(m.Data(1), 0);  // a new row starts with data 0
  EXPECT_EQ(m.Data(2), 101);
  EXPECT_EQ(m.Data(3), 102);
  // Delete answers how many rows remain, here four of five.
  EXPECT_EQ(m.Delete(0), 4);
  EXPECT_EQ(TextOf(m, 1), "Paris");
  EXPECT_EQ(m.Data(1), 101);
  EXPECT_EQ(m.Delete(9), LB_ERR);
  EXPECT_EQ(m.Data(9), LB_ERR);
  EXPECT_FALSE(m.SetData(-1, 5));
}

TEST(ListBoxModel, SelectionMovesWithInsertsAndIsDroppedWithItsRow) {
  ListBoxModel m = Places({"a", "b", "c", "d"});
  EXPECT_EQ(m.SetSelection(2), 2);
  // A row inserted above the selection pushes it from 2 to 3, so "c" stays selected.
  m.Insert(0, "z");
  EXPECT_EQ(m.Selection(), 3);
  m.Delete(1);
  EXPECT_EQ(m.Selection(), 2);
  // This deletes the selected row itself, and no neighbour inherits the selection.
  m.Delete(2);
  EXPECT_EQ(m.Selection(), -1);
  // -1 clears and still answers LB_ERR; an index past the end changes nothing.
  m.SetSelection(0);
  EXPECT_EQ(m.SetSelection(7), LB_ERR);
  EXPECT_EQ(m.Selection(), 0);
  EXPECT_EQ(m.SetSelection(-1), LB_ERR);
  EXPECT_EQ(m.Selection(), -1);
}

TEST(ListBoxModel, FindStringSearchesAfterStartAndWraps) {
  ListBoxModel m = Places({"Rome", "Paris", "Rabat", "rabbit"});
  // The search begins at the row after start and tries start itself last: {0, "ROME"} passes rows
  // 1 to 3 and wraps to 0. A start of 99 begins at the top, and an empty prefix matches the first
  // row tried.
  struct Case {
    int start;
    const char* text;
    bool exact;
    int found;
  } cases[] = {
      {-1, "r", false, 0},      {1, "r", false, 2},      {2, "R", false, 3},
      {3, "r", false, 0},       {0, "ROME", false, 0},   {0, "pa", false, 1},
      {-1, "x", false, LB_ERR}, {-1, "", false, 0},      {99, "rab", false, 2},
      {-1, "RABAT", true, 2},   {2, "rabat", true, 2},   {-1, "Rab", true, LB_ERR},
      {-1, "Romes", false, LB_ERR},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m.FindString(c.start, c.text, c.exact), c.found) << c.start << " '" << c.text << "' " << c.exact;
  }
  EXPECT_EQ(ListBoxModel(true, false).FindString(-1, "a", false), LB_ERR);
}

TEST(ListBoxModel, SortedListAddsInOrderWithoutRegardToCase) {
  ListBoxModel m = Places({"delta", "Alpha", "charlie", "Bravo"}, true);
  EXPECT_EQ(TextOf(m, 0), "Alpha");
  EXPECT_EQ(TextOf(m, 1), "Bravo");
  EXPECT_EQ(TextOf(m, 3), "delta");
  // Inserting by position never sorts.
  m.Insert(0, "zulu");
  // By sorting, "zulu" would have come last.
  EXPECT_EQ(TextOf(m, 0), "zulu");
}

TEST(ListBoxModel, OwnerDrawnRowsWithoutStringsKeepAndFindTheirData) {
  ListBoxModel m(false, false);
  // Without strings the pointer argument is itself the item data and must not be read as text.
  m.Add(reinterpret_cast<const char*>(uintptr_t{42}));
  m.Add(reinterpret_cast<const char*>(uintptr_t{7}));
  EXPECT_EQ(m.Data(1), 7);
  EXPECT_EQ(m.FindString(-1, reinterpret_cast<const char*>(uintptr_t{7}), false), 1);
  ULONG_PTR out = 0;
  // The copy is the data value, so the destination needs room for a ULONG_PTR.
  EXPECT_EQ(m.CopyText(0, reinterpret_cast<char*>(&out)), static_cast<int>(sizeof(ULONG_PTR)));
  EXPECT_EQ(out, 42u);
}

TEST(ListBoxModel, TopRowStaysInsideTheList) {
  ListBoxModel m = Places({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
  m.ScrollIntoView(7, 4);
  // Row 7 becomes the last of four visible rows: 7 - 4 + 1 = 4.
  EXPECT_EQ(m.TopIndex(), 4);
  m.ScrollIntoView(2, 4);
  // A row above the visible ones becomes the top row.
  EXPECT_EQ(m.TopIndex(), 2);
  EXPECT_EQ(m.SetTopIndex(10), LB_ERR);
  EXPECT_EQ(m.MaxTop(4), 6);
  // The top starts at the last row, so deleting down to three rows must pull it back.
  m.SetTopIndex(9);
  while (m.Count() > 3) m.Delete(m.Count() - 1);
  EXPECT_LT(m.TopIndex(), m.Count());
}
