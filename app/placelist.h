// The searchable place list beside the globe: a search edit on top and, below it, an owner-drawn
// list box whose rows show a place name after a small icon telling the kind of place. The owner
// fills the list box with the names and sets each row's item data to the place's number; the list
// draws the rows and keeps the edit and the selection in step.
//
// The list box window is neither registered nor subclassed: it is reached only through what the
// frame window routes to the object (owner drawing, measuring, colours, commands). The search
// edit has the list's control id plus 500, by which the frame window colours it through the list.
#pragma once

#include <cstdint>

#include "app/edit.h"
#include "app/listbox.h"

class PlaceList : public OrbelZRW {
 public:
  PlaceList();
  explicit PlaceList(int32_t id);

  HFONT SetFont(HFONT font) override;
  // The search edit's SetBrush, then the list's private copy; the control brush stays.
  HBRUSH SetBrush(HBRUSH brush) override;
  // Takes down the search edit with the list.
  int Destroy() override;
  // Empties the edit and the list.
  void ClearText() override;
  HBRUSH CtlColor(UINT message, HDC dc, LPARAM lParam) override;
  void ShareBrush(HBRUSH like, HBRUSH brush) override;
  // The edit only shares the new brush; the list replaces its own.
  void ReplaceBrush(HBRUSH like, HBRUSH brush) override;
  // The edit above, the list box below; 1 when the list box exists, 0 (after the "oh dear" box)
  // when it cannot be made.
  int CreateW(HWND parent, Rect rect) override;
  using OrbelZRW::CreateW;
  void DrawListItem(DRAWITEMSTRUCT* item) override;

  // The search edit's colour answer (the frame window calls it for the edit).
  HBRUSH EditCtlColor(UINT message, HDC dc, LPARAM lParam);
  // Selects the first row that begins with `text` (case ignored) unless it is selected already;
  // no match leaves the selection. The owner is not notified.
  void selectMatchingRow(const char* text);

  SearchEdit& GetSearchEdit() { return searchEdit; }

  SearchEdit searchEdit;
  // While set, a selected row that is drawn writes its text into the search edit.
  int32_t editFollowsSelection = 1;
};
