// The Create Statistic dialog: a new statistic from two others, their sum, difference, product or
// quotient for every year and country they share, or the percentage change of the first from each
// year to the next. The result is the created statistic (number -1), with the name and units the
// dialog proposes or the user types, and the current chart shows it at once.
#pragma once

#include <cstdint>

#include "app/framewin.h"

class OrbelWin;
class GreyListBox;
class PopupList;
struct Statistic;

constexpr int kCreateStatisticTemplate = 181;

enum : int {
  kOperatorAdd = 0,
  kOperatorSubtract = 1,
  kOperatorMultiply = 2,
  kOperatorDivide = 3,
  kOperatorChange = 4,
};

// The result of two values by an operator: no data when either is no data, a division by zero, the
// change from 0 to something, or a result that is not a finite number.
float CombineStatValues(int op, float a, float b);

class CreateStatisticDialog : public DlgBox {
 public:
  explicit CreateStatisticDialog(OrbelWin* mainWindow);
  ~CreateStatisticDialog() override;

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  LRESULT ProcessInitDialog(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessCommand(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_DRAWITEM(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_MEASUREITEM(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_DESTROY() override;

  // Builds the created statistic from the chosen statistics; 1 on success.
  int compute();
  int operatorCode() const;
  static const char* operatorText(int code);
  void updateNameAndUnits();

  int firstStatistic() const { return statistic1; }
  int secondStatistic() const { return statistic2; }

 private:
  void message(const char* text);
  void destroyControls();

  GreyListBox* list1 = nullptr;
  GreyListBox* list2 = nullptr;
  PopupList* combo1 = nullptr;
  PopupList* combo2 = nullptr;
  int statistic1 = 0, statistic2 = 0;
  char name[256] = "";
  char units[256] = "";
  int nameSetByProgram = 0, unitsSetByProgram = 0;
  int nameEditedByUser = 0, unitsEditedByUser = 0;
  OrbelWin* mainWindow;
};
