// The map pins still to come: the lists' release at exit and the Map Pins dialog. The road passes
// through the release and finds the dialog closed.
#include "features/mappindialog.h"
#include "features/pininfo.h"
#include "support/pending_call.h"

void FreeMapPinLists() {}
HWND GetMapPinDialog() { return nullptr; }
int CloseMapPinDialog() { return 0; }

int MovePinCrossHairs(POINT, BinaryAngle[2]) { PendingCall("MovePinCrossHairs"); }
void ShowPinDialogPosition(const BinaryAngle[2]) { PendingCall("ShowPinDialogPosition"); }
void RedrawPinCrossHairs(int) { PendingCall("RedrawPinCrossHairs"); }
void CommitDraggedMapPin() { PendingCall("CommitDraggedMapPin"); }
