// The Windows 95 warning dialog's procedure: its Yes and No, and the check box that writes its
// setting at once.
#include "app/win95warning.h"

#include "platform/win.h"

namespace {
constexpr int kShowAgainBox = 1053;
}

INT_PTR CALLBACK Windows95WarningDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      // Focus is moved by hand to control 1, so the 0 returned below keeps the dialog manager from
      // choosing another.
      SetFocus(GetDlgItem(dialog, 1));
      CheckDlgButton(dialog, kShowAgainBox, BST_CHECKED);
      RECT desktop{}, box{};
      GetWindowRect(GetDesktopWindow(), &desktop);
      GetWindowRect(dialog, &box);
      // Half the space left over centres the box: an 800-wide desktop and a 300-wide box give x =
      // 250.
      const int x = (desktop.right - desktop.left - (box.right - box.left)) / 2;
      const int y = (desktop.bottom - desktop.top - (box.bottom - box.top)) / 2;
      SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOSIZE);
      return 0;  // the focus is set here
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case 1:
        case 6:
          // The pairs 1/6 and 2/7 each fold into one result, so the caller only has to tell 6 from
          // 7.
          EndDialog(dialog, 6);
          return 1;
        case 2:
        case 7:
          EndDialog(dialog, 7);
          return 1;
        case kShowAgainBox:
          // The high word is the notification code. 0 is BN_CLICKED; other notifications write
          // nothing.
          if (HIWORD(wParam) == 0)
            WritePrivateProfileString("Windows 95", "WarningDialog",
                                      IsDlgButtonChecked(dialog, kShowAgainBox) ? "1" : "0", ".\\orbel.ini");
          return 1;
      }
      return 0;
  }
  return 0;
}
