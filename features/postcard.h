// The postcards mode: one country shown as pages in the picture area of the main window. Page 0
// is the flag page (the flag small over the country's texture, growing to a big flag on a white
// page when clicked), the pages after it the country's postcards, one frame of its
// "postcard.avi" each, with their captions in the info line. Countries with several flags get a
// "F&lags" menu. The postcard folders and the black frame also serve the quiz and the pin dialog.
#pragma once

#include <cstddef>
#include <cstdint>

#include "features/textlines.h"
#include "platform/types.h"

class OrbelWin;

// When the postcards mode starts: the country's folder, flag page, movie, Flags menu, buttons and
// pictures. A file the mode cannot have is told in a message and the mode shows what it has.
void OpenPostcards(HINSTANCE instance, OrbelWin* window, int32_t country);
// The same over a folder already found ("postcard\<name>\"; empty for a country without one).
void OpenPostcardFolder(HINSTANCE instance, OrbelWin* window, const char* folderPath);
// The end of the mode takes these down.
void ClosePostcardMovie();
void RemovePostcardButtons(OrbelWin* window);
void FreePostcardPictures();
int HasFlagsMenu();
// Nonzero from the start of an ozone time-line play until it is stopped or closed.
int IsTimeLineMoviePlaying();

// The page of the postcards mode painted again; 0 when the flag page could not be drawn.
int RepaintPostcardPage(HDC dc, OrbelWin* window);
void NextPostcardPage(OrbelWin* window);
void PreviousPostcardPage(OrbelWin* window);
// A click on the page (x, y relative to the page).
void PostcardPageClick(OrbelWin* window, int x, int y);
// The cursor for a point of the main window's client area.
HCURSOR GetPostcardCursor(OrbelWin* window, int x, int y);
HCURSOR GetPostcardCursorNow(OrbelWin* window);
// A command of the Flags menu (3100 + n shows flag n).
void SelectFlagFromMenu(OrbelWin* window, WPARAM command);
void PlayCountryNameSound();

// What the page shows now (tests and the benchmark read it).
struct PostcardPageState {
  int page;        // 0 the flag page, n postcard n
  int pageCount;   // postcards
  int flagNumber;  // 0 without a flag list, else 1 to n
  int bigFlag;     // the flag page shows the big flag
  RECT smallFlag, bigFlagRect;  // page coordinates
};
PostcardPageState GetPostcardPageState();

// The postcard folder of a country by its place name id (RCDATA 27200), cut at its first blank;
// an id not in the table ends the program.
void GetPostcardDirFromNameID(int nameId, char* out);
// "postcard\" + folder + "\".
void MakePostcardFolderPath(char* out, const char* folder);
// A rectangle outline in the black pen, not filled.
void DrawBlackFrame(HDC dc, int left, int top, int right, int bottom);
// A black rectangle outline with its shadow moving from one rectangle to the other over the
// width x height area at (x, y) of the window, in |steps| steps of `delayMs`; the background is
// the white postcard page with `texture`, else what the window shows there.
void ExpandRectangle(OrbelWin* mainWindow, HWND window, int texture, int x, int y, int width, int height,
                     const RECT* from, const RECT* to, int steps, int delayMs);

enum : int {
  kPostcardFolderTable = 27200,
  kPostcardForwardButton = 8,
  kPostcardBackButton = 9,
  kFlagsMenuBase = 3100,
  kPostcardPageX = 59,
  kPostcardPageY = 88,
  kPostcardPageWidth = 416,
  kPostcardPageHeight = 312,
};
