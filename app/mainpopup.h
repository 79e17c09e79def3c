// The main window's subject list (the list above the places list): a popup list that adds nothing
// of its own, kept as a class of its own so the main window names what it holds.
#pragma once

#include <cstdint>

#include "app/popuplist.h"

class MainWindowPopupList : public PopupList {
 public:
  MainWindowPopupList() = default;
  explicit MainWindowPopupList(int32_t id) : PopupList(id) {}
  MainWindowPopupList(int32_t id, int32_t first, int32_t second) : PopupList(id, first, second) {}
  ~MainWindowPopupList() override = default;
};
