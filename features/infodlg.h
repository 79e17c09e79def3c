// The info text dialog of the mode (dialog 216): every mode has a text file in the installation,
// named by a string resource, and the statistics mode one per chart kind.
#pragma once

#include <cstdint>
#include <cstdio>

#include "app/framewin.h"
#include "features/textlines.h"

class OrbelWin;

class InfoDlg : public DlgBox {
 public:
  // Reads the text of the mode and the chart id.
  InfoDlg(OrbelWin* owner, HINSTANCE instance, int32_t mode, int32_t chartId);
  ~InfoDlg() override;

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  // Nonzero when a text was read and it is not empty.
  int hasText();
  LRESULT ProcessInitDialog(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  char* text = nullptr;  // kInfoTextBytes on the heap, or none
};

enum : int {
  kInfoDialogTemplate = 216,
  kInfoTextEdit = 1050,
  kInfoTextBytes = 20480,
};

// The string resource naming the info text of a mode (for the statistics mode, of its chart id
// 13-16); 0 for a mode without a text.
int InfoTextIdForMode(int mode, int chartId);
