// The list box's rows: adding in order, inserting, deleting, finding by prefix, the selection
// and the top row; and the row questions the list box and the combo box answer alike.
#include "platform/controls/listbox_model.h"

#include <cstring>

#include "platform/controls.h"
#include "platform/kernel/cp1252.h"

namespace plat::controls {
namespace {

// Keeps a vector of rows plus a selection and a top index into it. Add picks a position and Insert
// checks one; both hand it to InsertRow, which shifts the selection, while Delete repairs both
// indexes. A row carries either text or a caller's value, and has_strings_ decides which one is
// stored, copied and matched. RowMessage maps a control's own message numbers onto these methods.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  return plat::kernel::EqualNoCase1252(text.substr(0, prefix.size()), prefix);
}

}  // namespace

// The index must already lie in 0..Count(). A selection at or after the new row moves down with
// its row: with row 2 selected, inserting at 1 or 2 makes it 3. No selection (-1) stays as it is.
int ListBoxModel::InsertRow(int index, const char* text_or_data) {
  Row row;
  if (has_strings_) {
    row.text = text_or_data ? text_or_data : "";
  } else {
    row.data = reinterpret_cast<ULONG_PTR>(text_or_data);
  }
  rows_.insert(rows_.begin() + index, std::move(row));
  if (selection_ >= index) ++selection_;
  return index;
}

int ListBoxModel::Add(const char* text_or_data) {
  int index = Count();
  // Rows without strings have no text to sort by, so they are appended even when sorted_ is set.
  if (sorted_ && has_strings_) {
    std::string_view text = text_or_data ? text_or_data : "";
    // After every row that sorts before or equal to the new text.
    index = 0;
    while (index < Count() && plat::kernel::CompareNoCase1252(rows_[static_cast<size_t>(index)].text, text) <= 0) ++index;
  }
  return InsertRow(index, text_or_data);
}

int ListBoxModel::Insert(int index, const char* text_or_data) {
  if (index == -1) index = Count();
  if (index < 0 || index > Count()) return LB_ERR;
  return InsertRow(index, text_or_data);
}

int ListBoxModel::Delete(int index) {
  if (!Valid(index)) return LB_ERR;
  rows_.erase(rows_.begin() + index);
  // Deleting the selected row leaves no selection; a selection further down follows its row up.
  if (selection_ == index) {
    selection_ = -1;
  } else if (selection_ > index) {
    --selection_;
  }
  // The top row may now be past the end: three rows with top_ 2 become two rows with top_ 1.
  if (top_ > 0 && top_ >= Count()) top_ = Count() > 0 ? Count() - 1 : 0;
  return Count();
}

void ListBoxModel::Reset() {
  rows_.clear();
  selection_ = -1;
  top_ = 0;
}

int ListBoxModel::TextLength(int index) const {
  if (!Valid(index)) return LB_ERR;
  if (!has_strings_) return static_cast<int>(sizeof(ULONG_PTR));
  return static_cast<int>(At(index).text.size());
}

int ListBoxModel::CopyText(int index, char* out) const {
  if (!Valid(index)) return LB_ERR;
  if (!has_strings_) {
    ULONG_PTR data = At(index).data;
    // Raw bytes without a NUL, as many as TextLength gives; a null out only asks for the size.
    if (out) std::memcpy(out, &data, sizeof data);
    return static_cast<int>(sizeof data);
  }
  const std::string& text = At(index).text;
  // The NUL is copied but not counted, so out needs room for TextLength plus one.
  if (out) std::memcpy(out, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size());
}

LRESULT ListBoxModel::Data(int index) const {
  if (!Valid(index)) return LB_ERR;
  return static_cast<LRESULT>(At(index).data);
}

bool ListBoxModel::SetData(int index, ULONG_PTR data) {
  if (!Valid(index)) return false;
  rows_[static_cast<size_t>(index)].data = data;
  return true;
}

bool ListBoxModel::RowMatches(const Row& row, const char* text, bool exact) const {
  if (!has_strings_) return row.data == reinterpret_cast<ULONG_PTR>(text);
  std::string_view wanted = text ? text : "";
  if (exact) return plat::kernel::EqualNoCase1252(row.text, wanted);
  return StartsWithNoCase(row.text, wanted);
}

int ListBoxModel::FindString(int start, const char* text, bool exact) const {
  int n = Count();
  if (n == 0) return LB_ERR;
  if (has_strings_ && text == nullptr) return LB_ERR;
  // With -1 the first step lands on row 0. With four rows and start 2 the order is 3, 0, 1, 2, so
  // start itself comes last.
  if (start < 0 || start >= n) start = -1;
  for (int step = 1; step <= n; ++step) {
    int i = (start + step) % n;
    if (RowMatches(rows_[static_cast<size_t>(i)], text, exact)) return i;
  }
  return LB_ERR;
}

int ListBoxModel::SetSelection(int index) {
  if (index == -1) {
    selection_ = -1;
    return LB_ERR;
  }
  if (!Valid(index)) return LB_ERR;
  selection_ = index;
  return index;
}

int ListBoxModel::SetTopIndex(int index) {
  if (!Valid(index)) return LB_ERR;
  top_ = index;
  return LB_OKAY;
}

int ListBoxModel::MaxTop(int visible) const {
  if (visible < 1) visible = 1;
  int max_top = Count() - visible;
  return max_top > 0 ? max_top : 0;
}

void ListBoxModel::ScrollIntoView(int index, int visible) {
  if (!Valid(index)) return;
  if (visible < 1) visible = 1;
  if (index < top_) top_ = index;
  // With top_ 0 and five visible rows, index 7 gives top_ 3, which shows rows 3 to 7.
  if (index >= top_ + visible) top_ = index - visible + 1;
}

std::optional<LRESULT> RowMessage(ListBoxModel& model, const RowMessages& names, UINT msg, WPARAM wp, LPARAM lp) {
  const int index = static_cast<int>(wp);
  if (msg == names.get_text) return model.CopyText(index, reinterpret_cast<char*>(lp));
  if (msg == names.get_text_len) return model.TextLength(index);
  if (msg == names.get_item_data) return model.Data(index);
  if (msg == names.set_item_data) return model.SetData(index, static_cast<ULONG_PTR>(lp)) ? LB_OKAY : LB_ERR;
  if (msg == names.find_string || msg == names.find_string_exact)
    return model.FindString(static_cast<int>(static_cast<int32_t>(wp)), reinterpret_cast<const char*>(lp),
                            msg == names.find_string_exact);
  return std::nullopt;
}

}  // namespace plat::controls
