// The info text dialog of the mode (dialog 216).
#pragma once

#include <cstdint>

#include "app/framewin.h"

class OrbelWin;

class InfoDlg : public DlgBox {
 public:
  // Reads the text of the mode and the chart id.
  InfoDlg(OrbelWin* owner, HINSTANCE instance, int32_t mode, int32_t chartId);
  ~InfoDlg() override;
  // Nonzero when a text was read and it is not empty.
  int hasText();
};
