// The dialogs still to come: the video card test (the road passes through it) and the info text.
#include "features/infodlg.h"
#include "features/prefs.h"
#include "support/pending_call.h"

void RunVideoCardTest() {}
int TestGdiStretchBlt() { PendingCall("TestGdiStretchBlt"); }

InfoDlg::InfoDlg(OrbelWin*, HINSTANCE instance, int32_t, int32_t) : DlgBox(WindowHandle(), instance, "216") {
  PendingCall("InfoDlg::InfoDlg");
}
InfoDlg::~InfoDlg() = default;
int InfoDlg::hasText() { PendingCall("InfoDlg::hasText"); }
