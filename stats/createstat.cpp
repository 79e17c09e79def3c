// The Create Statistic dialog: its two statistic lists and operator buttons, the proposed name
// and units, and the computation of the created statistic over the years and countries both share.
#include "stats/createstat.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "app/cursors.h"
#include "app/errors.h"
#include "app/listbox.h"
#include "app/popuplist.h"
#include "app/program.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"
#include "stats/chart.h"
#include "stats/chartui.h"
#include "stats/statdata.h"
#include "stats/statlists.h"

namespace {

// Runs the dialog that makes a new statistic out of one or two existing ones. Choosing a list row,
// a category or an operator proposes a name and units again, while flags tell the program's own
// changes to the edit fields from the user's typing. OK reads the selections and the texts, then
// computes: the sources are read into private copies, their common years and countries are found,
// and the shared created statistic is filled value by value. Only then is the chart told to select
// it.
enum : int {
  kNameEdit = 1003,
  kUnitsEdit = 1046,
  kFirstList = 1038,
  kSecondList = 1039,
  kFirstOperator = 1040,  // + - * / ^ in order
  kChangeOperator = 1044,
  kFirstCombo = 2001,
  kSecondCombo = 2002,
};
// Indexed by the operator code, so the order has to agree with the codes and with the button ids
// from 1040 up.
constexpr const char* kOperatorTexts[] = {" + ", " - ", " * ", " / ", " ^ "};
constexpr int kFirstListCategory = 1;   // Economic
constexpr int kSecondListCategory = 5;  // People
constexpr const char* kFirstDefault = "Gross National Product";
constexpr const char* kSecondDefault = "Population - Total";
constexpr const char* kCaption = "Create Statistic";

// Finds a value by calendar year instead of by column, and answers no data for a missing country
// or a year off the statistic's grid. With a first year of 1960 and a step of 5, 1970 is column 2,
// while 1972 has none.
float ValueByCountryAndYear(const Statistic& s, int16_t country, int year) {
  const int row = FindStatCountryRow(&s, country);
  if (row < 0 || !s.values || s.yearStep == 0) return kNoData;
  if (year < s.firstYear || (year - s.firstYear) % s.yearStep != 0) return kNoData;
  const int k = (year - s.firstYear) / s.yearStep;
  if (k >= StatYearCount(&s)) return kNoData;
  return StatValue(&s, row, k);
}

// The step must not be 0 here; compute() turns a step of 0 into 1 before it asks.
bool OnGrid(const Statistic& s, int year) {
  return year >= s.firstYear && year <= s.lastYear && (year - s.firstYear) % s.yearStep == 0;
}

// The item data of a list's selected row; -2 without a selection.
LRESULT SelectedItemData(GreyListBox* list) {
  HWND box = list ? list->GetHandle() : nullptr;
  const LRESULT row = box ? SendMessage(box, LB_GETCURSEL, 0, 0) : LB_ERR;
  // LB_GETITEMDATA itself answers -1 on failure, so -2 keeps "nothing selected" apart from "the
  // data could not be read".
  if (row == LB_ERR) return -2;
  return SendMessage(box, LB_GETITEMDATA, WPARAM(row), 0);
}

void SelectedRowText(GreyListBox* list, char* out, size_t size) {
  out[0] = '\0';
  HWND box = list ? list->GetHandle() : nullptr;
  const LRESULT row = box ? SendMessage(box, LB_GETCURSEL, 0, 0) : LB_ERR;
  if (row != LB_ERR) ReadListBoxText(box, static_cast<int>(row), out, size);
}

void SelectExactRow(GreyListBox* list, const char* text) {
  HWND box = list ? list->GetHandle() : nullptr;
  if (!box) return;
  // Starting at -1 searches the whole list from the top. Without an exact match the selection
  // stays as it was.
  const LRESULT row = SendMessage(box, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text));
  if (row != LB_ERR) SendMessage(box, LB_SETCURSEL, WPARAM(row), 0);
}

// Cuts the text to what fits and keeps the terminator: "cdefghij" added to "ab" in a buffer of 8
// gives "abcdefg". The buffer must already hold a terminated string.
void Append(char* out, size_t size, const char* text) {
  size_t have = std::strlen(out);
  for (; *text && have + 1 < size; ++text) out[have++] = *text;
  out[have] = '\0';
}

}  // namespace

// No data on either side gives no data. The arithmetic is done in double, and the result is tested
// once it is a float again. For the change operator a is the earlier value and b the later: 200
// and 250 give 25 percent.
float CombineStatValues(int op, float a, float b) {
  if (IsNoData(a) || IsNoData(b)) return kNoData;
  double r;
  switch (op) {
    case kOperatorAdd: r = double(a) + b; break;
    case kOperatorSubtract: r = double(a) - b; break;
    case kOperatorMultiply: r = double(a) * b; break;
    case kOperatorDivide:
      if (b == 0) return kNoData;
      r = double(a) / b;
      break;
    default:
      // A percentage of 0 does not exist, so growth from 0 is no data, but 0 followed by 0 counts
      // as no change.
      if (a == 0) return b == 0 ? 0.0f : kNoData;
      r = (double(b) - a) * 100 / a;
      break;
  }
  // A result beyond the range of a value (an overflow, 0 times infinity) is no data.
  const float f = static_cast<float>(r);
  return std::isfinite(f) ? f : kNoData;
}

ClassDescriptor CreateStatisticDialog::classDescriptor("CreateStatisticDialog");
const ClassDescriptor& CreateStatisticDialog::isA() const { return classDescriptor; }

CreateStatisticDialog::CreateStatisticDialog(OrbelWin* main)
    : DlgBox(WindowHandle(MainWindowHandle), GetAppInstance(), MAKEINTRESOURCE(kCreateStatisticTemplate)), mainWindow(main) {}

CreateStatisticDialog::~CreateStatisticDialog() {
  delete list1;
  delete list2;
  delete combo1;
  delete combo2;
}

// Destroys the windows only; the control objects live on until the destructor deletes them.
void CreateStatisticDialog::destroyControls() {
  for (Control* c : {static_cast<Control*>(list1), static_cast<Control*>(list2), static_cast<Control*>(combo1),
                     static_cast<Control*>(combo2)})
    if (c && c->GetHandle()) DestroyWindow(c->GetHandle());
}

LRESULT CreateStatisticDialog::Process_DESTROY() {
  destroyControls();
  return DlgBox::Process_DESTROY();
}

// The checked radio button gives the code: the first three buttons by their position, then change.
// Division is the answer for its own button and also when no button is checked.
int CreateStatisticDialog::operatorCode() const {
  HWND dialog = GetHandle();
  for (int i = 0; i < 3; ++i)
    if (IsDlgButtonChecked(dialog, kFirstOperator + i) == BST_CHECKED) return i;
  if (IsDlgButtonChecked(dialog, kFirstOperator + 3) != BST_CHECKED && IsDlgButtonChecked(dialog, kChangeOperator) == BST_CHECKED)
    return kOperatorChange;
  return kOperatorDivide;
}

const char* CreateStatisticDialog::operatorText(int code) {
  return code >= 0 && code <= kOperatorChange ? kOperatorTexts[code] : kOperatorTexts[kOperatorDivide];
}

LRESULT CreateStatisticDialog::ProcessInitDialog(UINT, WPARAM, LPARAM) {
  HWND dialog = GetHandle();
  list1 = new (std::nothrow) GreyListBox(kFirstList);
  list2 = new (std::nothrow) GreyListBox(kSecondList);
  combo1 = new (std::nothrow) PopupList(kFirstCombo);
  combo2 = new (std::nothrow) PopupList(kSecondCombo);
  // The nothrow form answers null instead of throwing. Objects already made stay in their members
  // and are deleted by the destructor.
  if (!list1 || !list2 || !combo1 || !combo2) {
    ReportError(kErrorMemory, 0);
    return 1;
  }
  // Two layouts in pixels, for the system font of large fonts and of small ones.
  const bool large = UsesLargeFonts();
  const Rect first = large ? Rect(16, 72, 246, 234) : Rect(16, 72, 164, 156);
  const Rect second = large ? Rect(352, 72, 246, 234) : Rect(288, 72, 164, 156);
  const bool made = list1->CreateW(dialog, first) == 1 && list2->CreateW(dialog, second) == 1 &&
                    combo1->CreateW(dialog, Rect(first.x + first.width - 100, 48, 100, 16)) &&
                    combo2->CreateW(dialog, Rect(second.x + second.width - 100, 48, 100, 16));
  if (!made || !list1->GetHandle() || !list2->GetHandle() || !combo1->GetHandle() || !combo2->GetHandle()) {
    ReportError(kErrorOwnText, 0, "Error creating windows");
    return 1;
  }
  // This limits what the user can type, not what SetDlgItemText puts in; updateNameAndUnits
  // therefore cuts its texts to the same length itself.
  SendDlgItemMessage(dialog, kNameEdit, EM_LIMITTEXT, kCreatedTextLength, 0);
  SendDlgItemMessage(dialog, kUnitsEdit, EM_LIMITTEXT, kCreatedTextLength, 0);

  FillCategoryCombo(combo1);
  FillCategoryCombo(combo2);
  FillStatisticListBox(list1->GetHandle(), kFirstListCategory);
  FillStatisticListBox(list2->GetHandle(), kSecondListCategory);
  CheckRadioButton(dialog, kFirstOperator, kChangeOperator, kFirstOperator + int{kOperatorDivide});
  nameSetByProgram = unitsSetByProgram = 1;
  combo1->setCurSel(kFirstListCategory);
  combo2->setCurSel(kSecondListCategory);
  SelectExactRow(list1, kFirstDefault);
  SelectExactRow(list2, kSecondDefault);
  // Selecting rows by message sends no LBN_SELCHANGE, so the first proposal has to be asked for
  // here.
  updateNameAndUnits();
  return 1;
}

// Takes the statistic ids from the lists, with 0 in place of a missing or unreadable selection,
// and writes a proposal into each field the user has not edited.
void CreateStatisticDialog::updateNameAndUnits() {
  const LRESULT first = SelectedItemData(list1), second = SelectedItemData(list2);
  statistic1 = first >= 0 ? static_cast<int>(first) : 0;
  statistic2 = second >= 0 ? static_cast<int>(second) : 0;
  const int op = operatorCode();
  HWND dialog = GetHandle();
  if (!nameEditedByUser) {
    char text[256];
    SelectedRowText(list1, name, sizeof name);
    // The change operator uses only the first statistic, so the name is then that statistic's name
    // alone.
    if (op != kOperatorChange) {
      Append(name, sizeof name, operatorText(op));
      SelectedRowText(list2, text, sizeof text);
      Append(name, sizeof name, text);
    }
    name[kCreatedTextLength] = '\0';
    // The change this makes is the program's, not the user's.
    nameSetByProgram = 1;
    SetDlgItemText(dialog, kNameEdit, name);
    // EN_CHANGE arrives while SetDlgItemText is still running and normally clears the flag
    // already. Clearing it here too makes sure that the next typing counts as the user's.
    nameSetByProgram = 0;
  }
  if (!unitsEditedByUser) {
    if (op == kOperatorChange) {
      std::strcpy(units, "% change");
    } else {
      char text[256];
      // The units are joined the way the names are: "dollars" and "people" under division become
      // "dollars / people".
      GetStatisticUnits(units, sizeof units, statistic1);
      Append(units, sizeof units, operatorText(op));
      GetStatisticUnits(text, sizeof text, statistic2);
      Append(units, sizeof units, text);
    }
    units[kCreatedTextLength] = '\0';
    unitsSetByProgram = 1;
    SetDlgItemText(dialog, kUnitsEdit, units);
    unitsSetByProgram = 0;
  }
}

LRESULT CreateStatisticDialog::ProcessCommand(UINT message, WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  HWND dialog = GetHandle();
  // Clears the edited flags before proposing, so a new selection or operator replaces even a name
  // or units typed by hand.
  auto proposeAgain = [&] {
    nameSetByProgram = unitsSetByProgram = 1;
    nameEditedByUser = unitsEditedByUser = 0;
    updateNameAndUnits();
    return 1;
  };
  if (code == EN_CHANGE && (id == kNameEdit || id == kUnitsEdit)) {
    int& setByProgram = id == kNameEdit ? nameSetByProgram : unitsSetByProgram;
    int& edited = id == kNameEdit ? nameEditedByUser : unitsEditedByUser;
    // The flag covers one notification: a change by the program uses it up, and a change without
    // it marks the field as edited.
    if (setByProgram)
      setByProgram = 0;
    else
      edited = 1;
    return 1;
  }
  if ((id == kFirstList || id == kSecondList) && code == LBN_SELCHANGE) return proposeAgain();
  if (id >= kFirstOperator && id <= kChangeOperator && code == BN_CLICKED) {
    // The change operator needs no second statistic, so its list and category box are hidden until
    // another operator is chosen.
    const int show = id == kChangeOperator ? SW_HIDE : SW_SHOW;
    if (list2 && list2->GetHandle()) ShowWindow(list2->GetHandle(), show);
    if (combo2 && combo2->GetHandle()) ShowWindow(combo2->GetHandle(), show);
    return proposeAgain();
  }
  if ((id == kFirstCombo || id == kSecondCombo) && code == CBN_SELCHANGE) {
    PopupList* combo = id == kFirstCombo ? combo1 : combo2;
    GreyListBox* list = id == kFirstCombo ? list1 : list2;
    if (combo && list) {
      auto* item = dynamic_cast<PopItem*>(combo->itemAt(combo->getCurSel()));
      // Without a selected category the item is null and the list keeps its contents.
      if (item) FillStatisticListBox(list->GetHandle(), item->value);
    }
    return proposeAgain();
  }
  // The whole wParam is compared, so this matches only a notification code of 0, which a button
  // click or the Enter key sends.
  if (wParam == IDOK) {
    const LRESULT first = SelectedItemData(list1), second = SelectedItemData(list2);
    // The two codes come from SelectedItemData: -2 is no selection, -1 a row whose data could not
    // be read.
    if (first == -2 || second == -2) {
      ReportError(kErrorOwnText, 1, "Invalid selections");
    } else if (first == -1 || second == -1) {
      ReportError(kErrorOwnText, 1, "Internal error reading stat IDs from list boxes");
    } else {
      statistic1 = static_cast<int>(first);
      statistic2 = static_cast<int>(second);
      nameEditedByUser = unitsEditedByUser = 0;
      // The fields are read back so that whatever the user typed last is used, not the proposal
      // kept in the members.
      GetDlgItemText(dialog, kNameEdit, name, sizeof name);
      GetDlgItemText(dialog, kUnitsEdit, units, sizeof units);
      name[kCreatedTextLength] = units[kCreatedTextLength] = '\0';
      if (compute())
        if (HWND list = MainWindowChild(kStatisticListId)) SendMessage(list, LB_SETCURSEL, WPARAM(-1), 0);
    }
    // Ends the dialog whatever compute() answered; it comes last because the message boxes of
    // compute() use the dialog as their owner.
    End(IDOK);
    return 1;
  }
  return DlgBox::ProcessCommand(message, wParam, lParam);
}

LRESULT CreateStatisticDialog::Process_DRAWITEM(UINT, WPARAM, LPARAM lParam) {
  auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
  if (!item) return 0;
  switch (item->CtlID) {
    case kFirstList: return list1 ? list1->OREDrawImage(item) : 0;
    case kSecondList: return list2 ? list2->OREDrawImage(item) : 0;
    case kFirstCombo: return combo1 ? combo1->OREDrawImage(item) : 0;
    case kSecondCombo: return combo2 ? combo2->OREDrawImage(item) : 0;
    default: return DefProc(WM_DRAWITEM, 0, lParam);
  }
}

// Windows can send this while an owner-drawn control is still being created. ProcessInitDialog
// therefore stores all four objects in their members before it calls CreateW on the first.
LRESULT CreateStatisticDialog::Process_MEASUREITEM(UINT message, WPARAM wParam, LPARAM lParam) {
  auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
  if (!measure) return 0;
  Control* c = nullptr;
  switch (measure->CtlID) {
    case kFirstList: c = list1; break;
    case kSecondList: c = list2; break;
    case kFirstCombo: c = combo1; break;
    case kSecondCombo: c = combo2; break;
  }
  return c ? c->MeasureItem(message, wParam, measure) : 0;
}

void CreateStatisticDialog::message(const char* text) {
  MessageBox(GetHandle(), text, kCaption, MB_OK | MB_ICONERROR);
}

// Answers 1 when a statistic was created, else 0. The years and countries are settled before the
// shared created statistic is touched, so a refusal with a message leaves the earlier one as it
// was.
int CreateStatisticDialog::compute() {
  // Every way out ends the busy cursor and frees both private statistics.
  struct Work {
    Statistic a{}, b{};
    Work() { BeginBusyCursor(); }
    ~Work() {
      FreeStatisticArrays(&a);
      FreeStatisticArrays(&b);
      EndBusyCursor();
    }
  } work;
  const int op = operatorCode();
  if (statistic1 == statistic2 && op == kOperatorDivide) {
    message("Dividing a statistic by itself is a pointless exercise, as every value will become one.");
    return 0;
  }
  if (statistic1 == statistic2 && op == kOperatorSubtract) {
    message("Subtracting a statistic from itself is a pointless exercise, as every value will become zero.");
    return 0;
  }
  Statistic& a = work.a;
  Statistic& b = work.b;
  if (!ReadStatistic(statistic1, &a)) return 0;
  // For the change operator b is not read and stays all zero.
  if (op != kOperatorChange && !ReadStatistic(statistic2, &b)) return 0;
  // With a step of 0 the year loop for the change operator would not advance, and OnGrid would
  // divide by zero.
  if (a.yearStep == 0) a.yearStep = 1;
  if (b.yearStep == 0) b.yearStep = 1;

  std::vector<int> years;
  std::vector<int16_t> countries;
  int first = 0, last = 0, step = 1;
  if (op == kOperatorChange) {
    // The first year has nothing before it to compare with, so the result starts one step later:
    // 1960 to 1980 by 5 gives the four years 1965 to 1980.
    for (int y = a.firstYear + a.yearStep; y <= a.lastYear; y += a.yearStep) years.push_back(y);
    if (years.empty()) {
      message("You can't calculate the change from year to year for a one-year statistic");
      return 0;
    }
    countries.assign(a.countryIds, a.countryIds + a.countryCount);
    first = a.firstYear + a.yearStep;
    last = a.lastYear;
    step = a.yearStep;
  } else {
    const int from = a.firstYear < b.firstYear ? a.firstYear : b.firstYear;
    const int to = a.lastYear > b.lastYear ? a.lastYear : b.lastYear;
    // Tries every year of the combined span and keeps those both statistics have. 1960 to 1990 by
    // 5 with 1950 to 1990 by 10 leaves 1960, 1970, 1980 and 1990.
    for (int y = from; y <= to; ++y)
      if (OnGrid(a, y) && OnGrid(b, y)) years.push_back(y);
    if (years.empty()) {
      message("These statistics have no years in common");
      return 0;
    }
    // Common countries keep the order they have in the first statistic.
    for (int i = 0; i < a.countryCount; ++i)
      if (FindStatCountryRow(&b, a.countryIds[i]) >= 0) countries.push_back(a.countryIds[i]);
    if (countries.empty()) {
      message("These statistics have no countries in common");
      return 0;
    }
    first = years.front();
    last = years.back();
    // The years shared by two evenly spaced series are evenly spaced too, so the first gap holds
    // for them all. A single year gets 1, which keeps the step from being 0.
    step = years.size() > 1 ? years[1] - years[0] : 1;
  }

  Statistic* created = GetCreatedStatistic();
  FreeStatisticArrays(created);
  created->firstYear = static_cast<uint16_t>(first);
  created->lastYear = static_cast<uint16_t>(last);
  created->yearStep = static_cast<uint16_t>(step);
  // Stays 0 until the ids have been copied, so the count does not promise ids that are not there
  // yet.
  created->countryCount = 0;
  // The count is worked out from the years and step just stored, so those have to be set first.
  const int yearCount = StatYearCount(created);
  const size_t valueCount = size_t(yearCount) * countries.size();
  created->countryIds = static_cast<int16_t*>(AllocStatisticArray(countries.size() * sizeof(int16_t)));
  created->values = static_cast<float*>(AllocStatisticArray(valueCount * sizeof(float)));
  if ((!countries.empty() && !created->countryIds) || (valueCount && !created->values)) {
    FreeStatisticArrays(created);
    EndBusyCursor();
    ReportError(kErrorMemory, 0);
    BeginBusyCursor();  // the work's own end follows
    return 0;
  }
  // An empty vector may have a null data pointer, which memcpy must not be given. The list can be
  // empty only for the change operator, since the other branch refuses it above.
  if (!countries.empty()) std::memcpy(created->countryIds, countries.data(), countries.size() * sizeof(int16_t));
  created->countryCount = static_cast<uint16_t>(countries.size());

  for (size_t c = 0; c < countries.size(); ++c) {
    // Values are stored country by country: with 4 years, the second year of the third country is
    // at 2 * 4 + 1 = 9.
    float* row = created->values + c * size_t(yearCount);
    const int16_t id = countries[c];
    if (op == kOperatorChange) {
      // Each value is compared with the one before it: 200, 250, 225 give 25 and -10. A year
      // without data makes both its own change and the following one no data, because it becomes
      // the previous value.
      float previous = ValueByCountryAndYear(a, id, a.firstYear);
      for (int k = 0; k < yearCount; ++k) {
        const float now = ValueByCountryAndYear(a, id, first + k * step);
        row[k] = CombineStatValues(op, previous, now);
        previous = now;
      }
    } else {
      for (int k = 0; k < yearCount; ++k) {
        const int y = first + k * step;
        row[k] = CombineStatValues(op, ValueByCountryAndYear(a, id, y), ValueByCountryAndYear(b, id, y));
      }
    }
  }
  SetCreatedStatisticName(name);
  SetCreatedStatisticUnits(units);
  // Comes last, so that the chart finds the values, name and units complete.
  if (mainWindow && mainWindow->chart) mainWindow->chart->selectStatistic(-1);
  return 1;
}
