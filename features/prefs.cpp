// The preferences read from and written to the settings file, and the Preferences dialog that
// shows and changes them.
#include "features/prefs.h"

#include <cstdio>
#include <iterator>

#include "imaging/stretch.h"
#include "platform/win.h"

// Keeps the program's choices in globals, loads them from and saves them to the settings file, and
// lets a dialog edit copies of them. ReadPreferences fills the globals and WritePreferences saves
// them, both under the same key texts. The dialog copies four globals and a delay argument when it
// is built, fills its controls from those copies, and changes the copies as buttons are clicked.
// Nothing in the dialog code assigns the globals, so they keep their values until other code
// copies the choices back.
int FlyingGlobeMovements = 0;
int FlyingGlobeZooms = 0;
int ContinuousSlaveUpdate = 0;
int ContinuousGridlinesUpdate = 0;
int MetricMeasurementUnits = 0;
int PiconDelay = 10;

namespace {

constexpr const char* kSection = "Preferences";
// The leading ".\" ties the file to the current directory; the profile functions look for a bare
// file name in the Windows directory instead.
constexpr const char* kSettingsFile = ".\\orbel.ini";
constexpr int kDefaultPiconDelay = 10;
constexpr int kLongestPiconDelay = 1000;

// A switch counts as on only when it is stored as 1.
int ReadSwitch(const char* key) { return GetPrivateProfileInt(kSection, key, 0, kSettingsFile) == 1 ? 1 : 0; }

// The rows of the delay list and the seconds each stands for.
struct DelayRow {
  const char* text;
  int seconds;
};
// The row order matters: a list box index is used directly as an index into this table, so the
// list must not sort its strings ("10 secs" would sort before "5 secs").
constexpr DelayRow kDelayRows[] = {{"5 secs", 5}, {"10 secs", 10}, {"30 secs", 30}, {"60 secs", 60}, {"Never", 0}};

}  // namespace

void ReadPreferences() {
  FlyingGlobeMovements = ReadSwitch("Flying globe movements");
  FlyingGlobeZooms = ReadSwitch("Flying globe zooms");
  ContinuousSlaveUpdate = ReadSwitch("Continuous slave update");
  ContinuousGridlinesUpdate = ReadSwitch("Continuous gridlines update");
  MetricMeasurementUnits = ReadSwitch("Metric measurement units");
  const int delay = static_cast<int>(GetPrivateProfileInt(kSection, "Picon delay", kDefaultPiconDelay, kSettingsFile));
  // A missing key gives 10 and 1000 is kept, but 1001, 0, a negative number or text that is no
  // number all become 0, which means never.
  PiconDelay = delay <= 0 || delay > kLongestPiconDelay ? 0 : delay;
  OwnStretchBltSwitch = 1;  // until the video card test decides
}

void WritePreference(int value, const char* key) {
  // The longest int, -2147483648, takes 11 characters and the terminator, so 16 is enough.
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  WritePrivateProfileString(kSection, key, text, kSettingsFile);
}

void WritePreferences() {
  WritePreference(FlyingGlobeMovements, "Flying globe movements");
  WritePreference(FlyingGlobeZooms, "Flying globe zooms");
  WritePreference(ContinuousSlaveUpdate, "Continuous slave update");
  WritePreference(ContinuousGridlinesUpdate, "Continuous gridlines update");
  WritePreference(MetricMeasurementUnits, "Metric measurement units");
  WritePreference(PiconDelay, "Picon delay");
}

ClassDescriptor PreferencesDlg::classDescriptor("PreferencesDlg");

PreferencesDlg::PreferencesDlg(WindowHandle parent, HINSTANCE instance, int delay)
    : DlgBox(parent, instance, "IDD_PREFS_DIALOG"),
      globeMovements(FlyingGlobeMovements),
      smallGlobeUpdates(ContinuousSlaveUpdate),
      gridUpdates(ContinuousGridlinesUpdate),
      metricUnits(MetricMeasurementUnits),
      piconDelay(delay) {}

const ClassDescriptor& PreferencesDlg::isA() const { return classDescriptor; }

LRESULT PreferencesDlg::ProcessInitDialog(UINT, WPARAM, LPARAM) {
  HWND dialog = GetHandle();
  // Centred in the parent's client area.
  if (HWND owner = GetParent(dialog)) {
    RECT client, own;
    GetClientRect(owner, &client);
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    GetWindowRect(dialog, &own);
    const int width = own.right - own.left, height = own.bottom - own.top;
    // The client rectangle starts at 0,0, so its right and bottom are its width and height; origin
    // moves the result to screen coordinates. For a client area 800 wide at screen x 100 and a
    // dialog 300 wide, x is 100 + (800 - 300) / 2 = 350.
    SetWindowPos(dialog, nullptr, origin.x + (client.right - width) / 2, origin.y + (client.bottom - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
  }
  SetWindowText(dialog, "Preferences");
  HWND list = GetDlgItem(dialog, kPrefsDelayList);
  if (list) {
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const DelayRow& row : kDelayRows) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.text));
  }
  ShowChoices();
  if (list) SetFocus(list);
  return 0;
}

void PreferencesDlg::ShowChoices() {
  HWND dialog = GetHandle();
  CheckRadioButton(dialog, kPrefsJump, kPrefsFly, globeMovements ? kPrefsFly : kPrefsJump);
  // This pair is set button by button because CheckRadioButton clears every id in its range, and
  // 1012 to 1026 also takes in the grid and unit buttons.
  CheckDlgButton(dialog, kPrefsSmallGlobeRestricted, smallGlobeUpdates ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(dialog, kPrefsSmallGlobeContinual, smallGlobeUpdates ? BST_CHECKED : BST_UNCHECKED);
  CheckRadioButton(dialog, kPrefsGridRestricted, kPrefsGridContinual,
                   gridUpdates ? kPrefsGridContinual : kPrefsGridRestricted);
  CheckRadioButton(dialog, kPrefsMetric, kPrefsImperial, metricUnits ? kPrefsMetric : kPrefsImperial);
  // A delay the list does not offer shows as its first row.
  int row = 0;
  for (int i = 0; i < static_cast<int>(std::size(kDelayRows)); ++i)
    if (kDelayRows[i].seconds == piconDelay) row = i;
  // LB_SETCURSEL sends no LBN_SELCHANGE, so showing a row neither changes piconDelay nor writes
  // the file; an unlisted delay such as 45 survives until the user picks a row.
  if (HWND list = GetDlgItem(dialog, kPrefsDelayList)) SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

LRESULT PreferencesDlg::ProcessOtherCommand(UINT, WPARAM wParam, LPARAM) {
  const int id = LOWORD(wParam);
  switch (id) {
    case kPrefsJump: globeMovements = 0; return 1;
    case kPrefsFly: globeMovements = 1; return 1;
    case kPrefsSmallGlobeRestricted: smallGlobeUpdates = 0; return 1;
    case kPrefsSmallGlobeContinual: smallGlobeUpdates = 1; return 1;
    case kPrefsGridRestricted: gridUpdates = 0; return 1;
    case kPrefsGridContinual: gridUpdates = 1; return 1;
    case kPrefsMetric: metricUnits = 1; return 1;
    case kPrefsImperial: metricUnits = 0; return 1;
    case kPrefsUseDefaults:
      // Only the working copies and the controls change here; neither the globals nor the settings
      // file is touched.
      globeMovements = smallGlobeUpdates = gridUpdates = metricUnits = 0;
      piconDelay = kDefaultPiconDelay;
      ShowChoices();
      return 1;
    case kPrefsDelayList: {
      if (HIWORD(wParam) != LBN_SELCHANGE) return 0;
      const LRESULT row = SendDlgItemMessage(GetHandle(), kPrefsDelayList, LB_GETCURSEL, 0, 0);
      // LB_GETCURSEL answers LB_ERR (-1) when no row is selected; the delay then stays as it was.
      if (row < 0 || row >= static_cast<LRESULT>(std::size(kDelayRows))) return 1;
      piconDelay = kDelayRows[row].seconds;
      // Stored at once, so that the choice stands even when the dialog is then cancelled.
      WritePreference(piconDelay, "Picon delay");
      return 1;
    }
    default: return 0;
  }
}
