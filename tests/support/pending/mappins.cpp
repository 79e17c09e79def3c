// The Map Pins dialog still to come: the road finds it closed.
#include "features/mappindialog.h"
#include "support/pending_call.h"

HWND GetMapPinDialog() { return nullptr; }
int CloseMapPinDialog() { return 0; }

int MovePinCrossHairs(POINT, BinaryAngle[2]) { PendingCall("MovePinCrossHairs"); }
void ShowPinDialogPosition(const BinaryAngle[2]) { PendingCall("ShowPinDialogPosition"); }
void RedrawPinCrossHairs(int) { PendingCall("RedrawPinCrossHairs"); }
void CommitDraggedMapPin() { PendingCall("CommitDraggedMapPin"); }
