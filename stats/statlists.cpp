// Fills the category combos and the statistic lists with abbreviated names, and remembers the
// current category and the last row chosen in each for the whole run.
#include "stats/statlists.h"

#include <cstring>

#include "app/appw.h"
#include "app/errors.h"
#include "app/popuplist.h"
#include "app/program.h"
#include "app/registry.h"
#include "app/textconv.h"
#include "features/miniicons.h"
#include "platform/win.h"
#include "stats/statdata.h"

namespace {

struct CategoryRow {
  const char* name;
  int iconId;
  int startRow;
};
constexpr CategoryRow kCategories[kStatCategoryCount] = {
    {"Agricultural", 316, 35}, {"Economic", 317, 84}, {"Energy", 322, 2},   {"Environmental", 318, 2},
    {"Global", 315, 15},       {"People", 319, 77},   {"Physical", 320, 14}, {"Transport", 321, 3},
};
constexpr int kStartCategory = 1;
constexpr size_t kRowTextSize = 256;

struct ListMemory {
  int rows[kStatCategoryCount];
  int current = kStartCategory;
  ListMemory() {
    for (int i = 0; i < kStatCategoryCount; ++i) rows[i] = kCategories[i].startRow;
  }
};

ListMemory& Memory() {
  static ListMemory memory;
  return memory;
}

bool IsCategory(int category) { return category >= 0 && category < kStatCategoryCount; }

struct Abbreviation {
  const char* phrase;
  const char* shortForm;
};
constexpr Abbreviation kAbbreviations[] = {{"Gross Domestic Product ", "GDP "}, {"Gross National Product ", "GNP "}};

}  // namespace

const char* StatCategoryName(int category) { return IsCategory(category) ? kCategories[category].name : ""; }
int StatCategoryIconId(int category) { return IsCategory(category) ? kCategories[category].iconId : 0; }

void AbbreviateStatName(const char* name, char* out, size_t size) {
  if (size == 0) return;
  for (const Abbreviation& a : kAbbreviations) {
    const size_t n = std::strlen(a.phrase);
    if (std::strncmp(name, a.phrase, n) == 0) {
      const size_t prefix = std::strlen(a.shortForm);
      std::strncpy(out, a.shortForm, size - 1);
      out[size - 1] = '\0';
      if (prefix < size - 1) std::strncat(out, name + n, size - 1 - prefix);
      return;
    }
  }
  std::strncpy(out, name, size - 1);
  out[size - 1] = '\0';
}

void FillStatisticList(int controlId, int category) {
  FillStatisticListBox(GetDlgItem(MainWindowHandle, controlId), category);
}

void FillStatisticListBox(HWND listBox, int category) {
  if (!listBox) return;
  SendMessage(listBox, LB_RESETCONTENT, 0, 0);
  if (!StatShortNamesAvailable()) {
    ReportError(kErrorOwnText, 1, "Cannot lock stats short names in memory");
    return;
  }
  if (!IsCategory(category)) return;
  for (int statNo : GetCategoryStatistics(category)) {
    char converted[kRowTextSize] = "";
    char row[kRowTextSize];
    if (const char* name = GetStatisticShortName(statNo)) CopyMacToAnsi(name, converted, sizeof converted);
    AbbreviateStatName(converted, row, sizeof row);
    const LRESULT index = SendMessage(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    if (index >= 0) SendMessage(listBox, LB_SETITEMDATA, static_cast<WPARAM>(index), statNo);
  }
  InvalidateRect(listBox, nullptr, TRUE);
  UpdateWindow(listBox);

  // A remembered row beyond a short list stands for its last row; an empty list selects nothing.
  const LRESULT count = SendMessage(listBox, LB_GETCOUNT, 0, 0);
  int row = Memory().rows[category];
  if (row >= count) row = static_cast<int>(count) - 1;
  if (row < 0) row = -1;
  SendMessage(listBox, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
  Memory().current = category;
}

int GetStatCategory() { return Memory().current; }

int SetStatListPosition(int row) {
  Memory().rows[Memory().current] = row;
  return row;
}

int GetStatListPosition(int category) { return IsCategory(category) ? Memory().rows[category] : -1; }

void FillStatCategoryCombo(int controlId) { FillStatCategoryComboControl(GetDlgItem(MainWindowHandle, controlId)); }

void FillStatCategoryComboControl(HWND combo) {
  if (!combo) return;
  auto* frame = dynamic_cast<Appw*>(FindWindowObject(MainWindowHandle));
  if (!frame) return;
  auto* control = dynamic_cast<PopupList*>(frame->findControl(GetDlgCtrlID(combo)));
  if (!control) return;
  ShowWindow(combo, SW_HIDE);
  FillCategoryCombo(control);
  ShowWindow(combo, SW_SHOW);
}

void FillCategoryCombo(PopupList* combo) {
  if (!combo) return;
  combo->CbResetContent(CB_RESETCONTENT, 0, 0);
  for (int i = 0; i < kStatCategoryCount; ++i) {
    HBITMAP picture = GetMiniIcon(kCategories[i].iconId);
    combo->addItem(kCategories[i].name, picture, i);
    if (picture) DeleteObject(picture);
    if (i == Memory().current) combo->setCurSel(i);
  }
}

void ResetStatListMemory() { Memory() = ListMemory{}; }
