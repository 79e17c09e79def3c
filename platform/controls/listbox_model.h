// What a list box holds, apart from its window: rows with their text and item data, the current
// selection, the top row and the row height, and the platform's rules for adding, inserting,
// deleting and finding rows. The LISTBOX window procedure answers the LB_ messages from here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"
#include "platform/types.h"

namespace plat::controls {

class ListBoxModel {
 public:
  struct Row {
    std::string text;   // empty for owner-drawn rows without strings
    ULONG_PTR data = 0;
  };

  // has_strings: the rows keep texts (every list box but an owner-drawn one without
  // LBS_HASSTRINGS, whose "text" is its item data). sorted: LBS_SORT.
  ListBoxModel(bool has_strings, bool sorted) : has_strings_(has_strings), sorted_(sorted) {}

  int Count() const { return static_cast<int>(rows_.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  bool HasStrings() const { return has_strings_; }

  // LB_ADDSTRING: at the end, or in order (without regard to case) when sorted. Answers the index.
  int Add(const char* text_or_data);
  // LB_INSERTSTRING: before `index`; -1 appends; never sorts. LB_ERR past the end.
  int Insert(int index, const char* text_or_data);
  // LB_DELETESTRING: answers the rows left, or LB_ERR.
  int Delete(int index);
  void Reset();

  const Row& At(int index) const { return rows_[static_cast<size_t>(index)]; }
  // LB_GETTEXTLEN of a row (LB_ERR for none); LB_GETTEXT copies text and NUL, or the item data.
  int TextLength(int index) const;
  int CopyText(int index, char* out) const;
  LRESULT Data(int index) const;
  bool SetData(int index, ULONG_PTR data);

  // LB_FINDSTRING / LB_FINDSTRINGEXACT: the first row after `start` whose text begins with (or
  // equals) `text` without regard to case, going on from the top up to `start` itself; -1 (or any
  // start outside the list) searches the whole list from the top. Rows without strings compare
  // their item data with the value given. LB_ERR when none matches.
  int FindString(int start, const char* text, bool exact) const;

  int Selection() const { return selection_; }
  // LB_SETCURSEL: -1 removes the selection (and answers LB_ERR, as the platform does); an index
  // outside the list answers LB_ERR and changes nothing.
  int SetSelection(int index);

  int TopIndex() const { return top_; }
  int SetTopIndex(int index);  // LB_ERR outside the list
  // Keeps the top row so that `index` is one of the `visible` rows shown.
  void ScrollIntoView(int index, int visible);
  // The largest top row that still fills `visible` rows.
  int MaxTop(int visible) const;

  int ItemHeight() const { return item_height_; }
  void SetItemHeight(int height) { item_height_ = height; }

 private:
  int InsertRow(int index, const char* text_or_data);
  bool RowMatches(const Row& row, const char* text, bool exact) const;

  bool has_strings_;
  bool sorted_;
  std::vector<Row> rows_;
  int selection_ = -1;
  int top_ = 0;
  int item_height_ = 16;
};

// The row questions that a list box and a combo box answer alike, each under its own message
// numbers (LB_GETTEXT and CB_GETLBTEXT, ...). The two share OKAY (0) and ERR (-1).
struct RowMessages {
  UINT get_text, get_text_len, get_item_data, set_item_data, find_string, find_string_exact;
};
inline constexpr RowMessages kListBoxRows{LB_GETTEXT, LB_GETTEXTLEN, LB_GETITEMDATA, LB_SETITEMDATA, LB_FINDSTRING,
                                          LB_FINDSTRINGEXACT};
inline constexpr RowMessages kComboBoxRows{CB_GETLBTEXT, CB_GETLBTEXTLEN, CB_GETITEMDATA, CB_SETITEMDATA,
                                           CB_FINDSTRING, CB_FINDSTRINGEXACT};
// Answers one of those questions from the model; nullopt for any other message.
std::optional<LRESULT> RowMessage(ListBoxModel& model, const RowMessages& names, UINT msg, WPARAM wp, LPARAM lp);
// The same as one family of a control's messages (AnswerByFamily), for a state holding the model.
template <const RowMessages& Names, typename State>
std::optional<LRESULT> RowQuestion(HWND, State* s, UINT msg, WPARAM wp, LPARAM lp) {
  return RowMessage(*s->model, Names, msg, wp, lp);
}

}  // namespace plat::controls
