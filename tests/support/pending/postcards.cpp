// The postcards and flags still to come.
#include "features/postcard.h"
#include "support/pending_call.h"

void OpenPostcards() { PendingCall("OpenPostcards"); }
// Unlike the printing releases, this one aborts, so a clean-up path must not reach it, even with
// no pictures loaded.
void FreePostcardPictures() { PendingCall("FreePostcardPictures"); }
int RepaintPostcardPage(HDC, OrbelWin*) { PendingCall("RepaintPostcardPage"); }
void PostcardPageClick(OrbelWin*, int, int) { PendingCall("PostcardPageClick"); }
HCURSOR GetPostcardCursor(OrbelWin*, int, int) { PendingCall("GetPostcardCursor"); }
void SelectFlagFromMenu(OrbelWin*, WPARAM) { PendingCall("SelectFlagFromMenu"); }
