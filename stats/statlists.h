// The two steps of choosing a statistic: a category in a combo with a small picture per category,
// then a statistic in a list of that category's short names. The current category and the row last
// chosen in each category are shared by every such pair of controls (the main window's, the
// scatter chart's second pair and the Create Statistic dialog's), for the whole run.
#pragma once

#include <cstdint>

#include "platform/types.h"

class PopupList;

// The category names, by index ("Agricultural" .. "Transport").
const char* StatCategoryName(int category);
// The mini icon of a category.
int StatCategoryIconId(int category);

// Fills the main window's child list box controlId with the category's statistics.
void FillStatisticList(int controlId, int category);
// Fills any list box: one row per statistic of the category, its item data the statistic number,
// then selects the category's remembered row (the last row when the list is shorter, nothing when
// it is empty) and makes the category current.
void FillStatisticListBox(HWND listBox, int category);
int GetStatCategory();
// Stores row as the remembered row of the current category; answers it.
int SetStatListPosition(int row);
// The remembered row of a category (tests and the dialog's set-up read it).
int GetStatListPosition(int category);
// Refills the main window's category combo of that id, keeping the current category selected.
void FillStatCategoryCombo(int controlId);
void FillStatCategoryComboControl(HWND combo);
void FillCategoryCombo(PopupList* combo);
// A short name as the lists show it: "Gross Domestic Product ..." as "GDP ...", "Gross National
// Product ..." as "GNP ...". `out` holds `size` bytes.
void AbbreviateStatName(const char* name, char* out, size_t size);
// Back to the start values: category 1 and the rows 35, 84, 2, 2, 15, 77, 14, 3 (tests).
void ResetStatListMemory();
