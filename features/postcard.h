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

// The postcard folder of a country by its place name id (RCDATA 27200), cut at its first blank;
// an id not in the table ends the program.
void GetPostcardDirFromNameID(int nameId, char* out);
// "postcard\" + folder + "\".
void MakePostcardFolderPath(char* out, const char* folder);
// A rectangle outline in the black pen, not filled.
void DrawBlackFrame(HDC dc, int left, int top, int right, int bottom);
