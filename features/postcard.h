// The postcard and flag pages as the imaging and media code see them.
#pragma once

#include "platform/types.h"

class OrbelWin;

void OpenPostcards();
void FreePostcardPictures();
// Nonzero from the start of an ozone time-line play until it is stopped or closed.
int IsTimeLineMoviePlaying();

// The page of the postcards mode painted again; 0 when the flag page could not be drawn.
int RepaintPostcardPage(HDC dc, OrbelWin* window);
// A click on the page (x, y relative to the page).
void PostcardPageClick(OrbelWin* window, int x, int y);
HCURSOR GetPostcardCursor(OrbelWin* window, int x, int y);
// A command of the Flags menu (3100-3200).
void SelectFlagFromMenu(OrbelWin* window, WPARAM command);
