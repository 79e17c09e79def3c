// The map pins still to come: the lists' release at exit, the pin list's caption, the pin files and
// the Map Pins dialog. The road passes through the release, keeps the caption it is given and finds
// the dialog closed.
#include "features/mappindialog.h"
#include "features/pininfo.h"
#include "support/pending_call.h"

#include <string>

namespace {
std::string caption;
bool captionSet = false;
}  // namespace

void FreeMapPinLists() {}
HWND GetMapPinDialog() { return nullptr; }
int CloseMapPinDialog() { return 0; }
void SetComboMenuText(const char* text) {
  caption = text ? text : "";
  captionSet = true;
}
const char* GetComboMenuText() { return captionSet ? caption.c_str() : nullptr; }
// The pins have no files: a selected pin leaves the Edit menu's pin items as they are.
char* GetPinFileNames(int) { return nullptr; }

int MovePinCrossHairs(POINT, BinaryAngle[2]) { PendingCall("MovePinCrossHairs"); }
void ShowPinDialogPosition(const BinaryAngle[2]) { PendingCall("ShowPinDialogPosition"); }
void RedrawPinCrossHairs(int) { PendingCall("RedrawPinCrossHairs"); }
void CommitDraggedMapPin() { PendingCall("CommitDraggedMapPin"); }
int LoadMapPinFile(const char*) { PendingCall("LoadMapPinFile"); }
int IsUserPin(int) { PendingCall("IsUserPin"); }
int IsAppPin(int) { PendingCall("IsAppPin"); }
int IsNullPinFileName(const char*) { PendingCall("IsNullPinFileName"); }
