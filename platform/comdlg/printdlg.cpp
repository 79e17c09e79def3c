// The Print and Print Setup dialogs. Print: the printer, all pages or a range (shown empty and
// greyed when the program gives no pages), copies, and Setup... for the printer's paper and
// orientation. OK answers the choice as a DEVMODE and a DEVNAMES in movable global blocks: the
// handles the program passed in are reused (resized in place), else new ones are made; with
// PD_RETURNDC also a printer DC. Handles the program passes are checked before anything is read
// from them: a freed or foreign handle, or a DEVMODE of another size, is refused.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/comdlg/common.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/kernel/cp1252.h"
#include "platform/print/printer.h"

namespace plat::comdlg {
namespace {

// Runs the Print and Print Setup dialogs on a working PrintChoice, made from the installed
// printers and whatever DEVMODE and DEVNAMES the program passed. PrintDlg validates those blocks,
// picks the printer and merges the settings, then shows PrintProc or SetupProc, or no dialog at
// all with PD_RETURNDEFAULT. Print can open Setup on a copy of the choice, which replaces the
// original on OK. When the choice is accepted, PrintDlg writes both blocks back through Store and
// makes a device context if asked.
constexpr int kPrinters = 1139, kSetup = 1024, kAll = 1056, kPages = 1058, kFrom = 1152, kTo = 1153, kCopies = 1154;
// 1056 is both kAll and kPortrait. The two belong to different dialogs, and each procedure looks
// ids up in its own window, so they do not clash.
constexpr int kPortrait = 1056, kLandscape = 1057, kPaper = 1137;

// The choice under way. It can be copied freely, which is how Setup inside Print gets its Cancel;
// copies share pd, the program's own record.
struct PrintChoice {
  std::vector<print::PrinterInfo> printers;
  // Also the row number in the printer list, so rows and vector must keep the same order.
  int printer = 0;  // index into printers
  DEVMODE dm{};
  LPPRINTDLG pd = nullptr;
  bool setup = false;
};

// Called again after Setup, hence the reset. CB_SETCURSEL sends no CBN_SELCHANGE, so selecting the
// row here does not run ChoosePrinter.
void FillPrinters(HWND dlg, const PrintChoice& c) {
  HWND combo = GetDlgItem(dlg, kPrinters);
  if (!combo) return;
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  for (const auto& p : c.printers) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p.name.c_str()));
  SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(c.printer), 0);
}

// A change of printer keeps the settings the two have in common.
void ChoosePrinter(PrintChoice& c, int index) {
  // Covers "no selection" (-1) as well, and picking the current printer again leaves its settings
  // alone.
  if (index < 0 || index >= static_cast<int>(c.printers.size()) || index == c.printer) return;
  // DefaultDevMode overwrites c.dm, so the old settings are saved first.
  DEVMODE old = c.dm;
  c.printer = index;
  print::DefaultDevMode(c.printers[static_cast<size_t>(index)], &c.dm);
  c.dm.dmOrientation = old.dmOrientation;
  // A paper that PaperById does not know is dropped, and the new printer's default paper stays.
  if (print::PaperById(old.dmPaperSize)) c.dm.dmPaperSize = old.dmPaperSize;
  c.dm.dmCopies = old.dmCopies;
}

// Serves Print Setup both on its own and from Print. Orientation and paper reach the choice on OK,
// but a new printer does so at once; this is harmless on Cancel, because both callers then drop
// the record.
INT_PTR CALLBACK SetupProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  // Null until WM_INITDIALOG stores the pointer, which is why WM_COMMAND tests it: controls can
  // send notifications while the dialog is being built.
  auto* c = reinterpret_cast<PrintChoice*>(GetWindowLongPtr(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      c = reinterpret_cast<PrintChoice*>(lp);
      SetWindowLongPtr(dlg, DWLP_USER, lp);
      FillPrinters(dlg, *c);
      CheckRadioButton(dlg, kPortrait, kLandscape, c->dm.dmOrientation == DMORIENT_LANDSCAPE ? kLandscape : kPortrait);
      if (HWND paper = GetDlgItem(dlg, kPaper)) {
        for (const auto& p : print::Papers()) {
          LRESULT at = SendMessage(paper, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p.name));
          // The paper id travels with its row, so OK can read it back without relying on the row's
          // position.
          SendMessage(paper, CB_SETITEMDATA, static_cast<WPARAM>(at), p.id);
          if (p.id == c->dm.dmPaperSize) SendMessage(paper, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        }
      }
      return TRUE;
    }
    case WM_COMMAND:
      if (!c) return FALSE;
      if (LOWORD(wp) == kPrinters && HIWORD(wp) == CBN_SELCHANGE) {
        ChoosePrinter(*c, static_cast<int>(SendDlgItemMessage(dlg, kPrinters, CB_GETCURSEL, 0, 0)));
        return TRUE;
      }
      if (LOWORD(wp) == IDOK) {
        c->dm.dmOrientation = IsDlgButtonChecked(dlg, kLandscape) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        LRESULT sel = SendDlgItemMessage(dlg, kPaper, CB_GETCURSEL, 0, 0);
        // With no paper selected, the size already in the choice stays.
        if (sel >= 0) c->dm.dmPaperSize = static_cast<short>(SendDlgItemMessage(dlg, kPaper, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
        EndDialog(dlg, IDOK);
        return TRUE;
      }
      if (LOWORD(wp) == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

// The frame both printer dialogs share: the printer list across the top, OK and Cancel on the
// right, the dialog's own items between, and its further buttons under Cancel (in that order, which
// is the order of the tab stops).
user::dlg::DialogTemplate PrinterDialog(const char* caption, int height, const std::vector<user::dlg::DialogItem>& own,
                                        const std::vector<user::dlg::DialogItem>& buttons = {}) {
  auto t = DialogFrame(caption, 268, height);
  t.items = {
      Item("Static", SS_LEFT, 7, 7, 32, 9, -1, "&Printer:"),
      Item("ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 40, 5, 160, 80, kPrinters),
  };
  t.items.insert(t.items.end(), own.begin(), own.end());
  t.items.push_back(Item("Button", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 210, 5, 50, 14, IDOK, "OK"));
  t.items.push_back(Item("Button", BS_PUSHBUTTON | WS_TABSTOP, 210, 22, 50, 14, IDCANCEL, "Cancel"));
  t.items.insert(t.items.end(), buttons.begin(), buttons.end());
  return t;
}

// The portrait button opens a group with WS_GROUP and landscape carries none, so checking one
// clears the other. The WS_GROUP on the paper list closes that group.
user::dlg::DialogTemplate SetupTemplate() {
  return PrinterDialog("Print Setup", 78, {
      Item("Button", BS_GROUPBOX, 7, 24, 90, 46, -1, "Orientation"),
      Item("Button", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 14, 37, 70, 12, kPortrait, "Po&rtrait"),
      Item("Button", BS_AUTORADIOBUTTON, 14, 52, 70, 12, kLandscape, "&Landscape"),
      Item("Button", BS_GROUPBOX, 104, 24, 96, 46, -1, "Paper"),
      Item("Static", SS_LEFT, 110, 37, 24, 9, -1, "Si&ze:"),
      Item("ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 110, 48, 84, 80, kPaper),
  });
}

// Runs the Print dialog. The printer and Setup results go into the choice as they are made; copies
// and page range are read from the fields on OK, so Cancel leaves the program's record untouched.
INT_PTR CALLBACK PrintProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  auto* c = reinterpret_cast<PrintChoice*>(GetWindowLongPtr(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      c = reinterpret_cast<PrintChoice*>(lp);
      SetWindowLongPtr(dlg, DWLP_USER, lp);
      FillPrinters(dlg, *c);
      CheckRadioButton(dlg, kAll, kPages, kAll);
      const PRINTDLG& pd = *c->pd;
      // No pages to choose from: the range shows empty and greyed.
      bool no_range = (pd.Flags & PD_NOPAGENUMS) || (pd.nMinPage == 0 && pd.nMaxPage == 0);
      if (!no_range) {
        // 0xFFFF means the program gives no page, and the field stays empty.
        if (pd.nFromPage != 0xFFFF) SetDlgItemInt(dlg, kFrom, pd.nFromPage, FALSE);
        if (pd.nToPage != 0xFFFF) SetDlgItemInt(dlg, kTo, pd.nToPage, FALSE);
      }
      for (int id : {kPages, kFrom, kTo})
        if (HWND w = GetDlgItem(dlg, id)) EnableWindow(w, !no_range);
      // Shows at least 1, even when the settings hold 0 or a negative count.
      SetDlgItemInt(dlg, kCopies, static_cast<UINT>(std::max<short>(1, c->dm.dmCopies)), FALSE);
      return TRUE;
    }
    case WM_COMMAND:
      if (!c) return FALSE;
      switch (LOWORD(wp)) {
        case kPrinters:
          if (HIWORD(wp) == CBN_SELCHANGE)
            ChoosePrinter(*c, static_cast<int>(SendDlgItemMessage(dlg, kPrinters, CB_GETCURSEL, 0, 0)));
          return TRUE;
        case kSetup: {
          // Setup works on a copy, so its Cancel undoes even a change of printer, which SetupProc
          // makes at once.
          PrintChoice inner = *c;
          if (RunDialog(nullptr, SetupTemplate(), dlg, SetupProc, reinterpret_cast<LPARAM>(&inner)) == IDOK) {
            *c = inner;
            // Setup may have picked another printer, and this dialog's list has to show it.
            FillPrinters(dlg, *c);
          }
          return TRUE;
        }
        case IDOK: {
          BOOL ok = FALSE;
          UINT copies = GetDlgItemInt(dlg, kCopies, &ok, FALSE);
          // An empty or unreadable field and 0 both give 1, while 5000 is cut to 999, which also
          // fits the short in DEVMODE.
          c->dm.dmCopies = static_cast<short>(ok && copies >= 1 ? std::min<UINT>(copies, 999) : 1);
          PRINTDLG& pd = *c->pd;
          // Both range flags are cleared first: with neither set the answer means all pages, so
          // choosing All needs no flag of its own.
          pd.Flags &= ~static_cast<DWORD>(PD_PAGENUMS | PD_SELECTION);
          if (IsDlgButtonChecked(dlg, kPages) && IsWindowEnabled(GetDlgItem(dlg, kPages))) {
            pd.Flags |= PD_PAGENUMS;
            // An empty field reads as 0.
            pd.nFromPage = static_cast<WORD>(GetDlgItemInt(dlg, kFrom, nullptr, FALSE));
            pd.nToPage = static_cast<WORD>(GetDlgItemInt(dlg, kTo, nullptr, FALSE));
          }
          EndDialog(dlg, IDOK);
          return TRUE;
        }
        case IDCANCEL:
          EndDialog(dlg, IDCANCEL);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

// The Setup button is passed apart from the other items, so it comes after Cancel in the tab
// order. ES_NUMBER keeps typed page and copy fields to digits.
user::dlg::DialogTemplate PrintTemplate() {
  return PrinterDialog("Print", 92, {
      Item("Button", BS_GROUPBOX, 7, 24, 130, 60, -1, "Print Range"),
      Item("Button", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 14, 37, 60, 12, kAll, "&All"),
      Item("Button", BS_AUTORADIOBUTTON, 14, 52, 36, 12, kPages, "P&ages"),
      Item("Static", SS_RIGHT, 14, 68, 20, 9, 1089, "&from:"),
      Item("Edit", ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_GROUP, 36, 66, 26, 12, kFrom),
      Item("Static", SS_RIGHT, 66, 68, 14, 9, 1090, "&to:"),
      Item("Edit", ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_GROUP, 82, 66, 26, 12, kTo),
      Item("Static", SS_LEFT, 146, 37, 30, 9, 1091, "&Copies:"),
      Item("Edit", ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_GROUP, 176, 35, 24, 12, kCopies),
  }, {Item("Button", BS_PUSHBUTTON | WS_TABSTOP, 210, 42, 50, 14, kSetup, "&Setup...")});
}

// Reads a DEVMODE the program passed, refusing anything but a live block of our size.
DWORD ReadDevMode(HGLOBAL h, DEVMODE* out) {
  // GlobalSize answers 0 for a handle that is not a live block, which is reported as a lock
  // failure. A live block that is too small is reported as bad data.
  if (GlobalSize(h) < sizeof(DEVMODE)) return GlobalSize(h) == 0 ? CDERR_MEMLOCKFAILURE : PDERR_INITFAILURE;
  auto* dm = static_cast<const DEVMODE*>(GlobalLock(h));
  if (!dm) return CDERR_MEMLOCKFAILURE;
  // The driver's extra bytes must fit in the block as well, although only the fixed part is copied
  // to the caller.
  DWORD e = dm->dmSize == sizeof(DEVMODE) && GlobalSize(h) >= sizeof(DEVMODE) + dm->dmDriverExtra ? 0 : PDERR_INITFAILURE;
  if (!e) *out = *dm;
  // The copy is finished by now; the pointer into a movable block must not be used after the
  // unlock.
  GlobalUnlock(h);
  return e;
}

// The device named by a DEVNAMES the program passed; its offsets must stay inside the block.
DWORD ReadDevNames(HGLOBAL h, std::string* device) {
  SIZE_T size = GlobalSize(h);
  if (size < sizeof(DEVNAMES)) return size == 0 ? CDERR_MEMLOCKFAILURE : PDERR_INITFAILURE;
  auto* dn = static_cast<const char*>(GlobalLock(h));
  if (!dn) return CDERR_MEMLOCKFAILURE;
  WORD off = reinterpret_cast<const DEVNAMES*>(dn)->wDeviceOffset;
  DWORD e = 0;
  // The tests depend on their order: the offset must lie past the header and inside the block
  // before size - off is a valid length to search. The search then proves the name ends within the
  // block, so it can be read as a string.
  if (off < sizeof(DEVNAMES) || off >= size || !std::memchr(dn + off, 0, size - off)) e = PDERR_INITFAILURE;
  else *device = dn + off;
  GlobalUnlock(h);
  return e;
}

// Writes `bytes` into the program's block (resized in place) or a new movable one.
bool Store(HGLOBAL* h, const void* bytes, size_t size) {
  HGLOBAL block = *h;
  if (block) {
    // The program may hold copies of its handle, so resizing must give back the same one; null or
    // a different handle counts as failure. A block of the right size is just overwritten.
    if (GlobalSize(block) != size && GlobalReAlloc(block, size, GMEM_MOVEABLE) != block) return false;
  } else {
    block = GlobalAlloc(GHND, size);
    if (!block) return false;
  }
  void* p = GlobalLock(block);
  if (!p) return false;
  std::memcpy(p, bytes, size);
  GlobalUnlock(block);
  *h = block;
  return true;
}

// Builds a DEVNAMES with its three strings behind it. With an 8-byte header, driver "ps", name
// "Laser" and port "LPT1:" start at 8, 11 and 17, and the block is 23 bytes long.
std::vector<char> DevNamesFor(const print::PrinterInfo& p) {
  std::vector<char> out(sizeof(DEVNAMES));
  auto add = [&out](const std::string& s) {
    WORD at = static_cast<WORD>(out.size());
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
    return at;
  };
  DEVNAMES dn{};
  dn.wDriverOffset = add(p.driver);
  dn.wDeviceOffset = add(p.name);
  dn.wOutputOffset = add(p.port);
  dn.wDefault = p.is_default ? DN_DEFAULTPRN : 0;
  // The header is filled in a local and copied last, because each add can move the vector's
  // storage and would leave a pointer into it stale.
  std::memcpy(out.data(), &dn, sizeof dn);
  return out;
}

}  // namespace
}  // namespace plat::comdlg

// Checks the input, settles the printer and settings, runs the dialog and writes the answer. Each
// way out sets the extended error, with 0 for success and Cancel.
BOOL WINAPI PrintDlg(LPPRINTDLG pd) {
  using namespace plat::comdlg;
  namespace print = plat::print;
  // The record's own size, or the size the profile's platform gives its program.
  const bool win16 = plat::kernel::CurrentProfile() == plat::kernel::Profile::Win16;
  const DWORD platform_size = win16 ? PRINTDLG_SIZE_16 : PRINTDLG_SIZE_32;
  if (!pd || (pd->lStructSize != sizeof(PRINTDLG) && pd->lStructSize != platform_size)) {
    SetExtendedError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  PrintChoice c;
  c.pd = pd;
  c.setup = (pd->Flags & PD_PRINTSETUP) != 0;
  c.printers = print::Printers();
  std::string wanted;
  DEVMODE given{};
  bool have_dm = false;
  if (pd->hDevMode) {
    if (DWORD e = ReadDevMode(pd->hDevMode, &given)) {
      SetExtendedError(e);
      return FALSE;
    }
    have_dm = true;
    // A name that fills all CCHDEVICENAME bytes has no closing NUL, so the length is bounded.
    wanted.assign(reinterpret_cast<const char*>(given.dmDeviceName), strnlen(reinterpret_cast<const char*>(given.dmDeviceName), CCHDEVICENAME));
  }
  if (pd->hDevNames) {
    // Overwrites the name taken from the DEVMODE, so DEVNAMES decides when the program passes
    // both.
    if (DWORD e = ReadDevNames(pd->hDevNames, &wanted)) {
      SetExtendedError(e);
      return FALSE;
    }
  }
  // The default printer is set first and a match on the wanted name replaces it. A name that is
  // not installed therefore falls back to the default, and an empty one skips the search.
  c.printer = 0;
  for (size_t i = 0; i < c.printers.size(); ++i)
    if (c.printers[i].is_default) c.printer = static_cast<int>(i);
  for (size_t i = 0; i < c.printers.size() && !wanted.empty(); ++i)
    if (plat::kernel::EqualNoCase1252(c.printers[i].name, wanted)) c.printer = static_cast<int>(i);
  // Starts from a fresh DEVMODE for the chosen printer instead of the program's own, so just the
  // fields checked below are taken over.
  print::DefaultDevMode(c.printers[static_cast<size_t>(c.printer)], &c.dm);
  if (have_dm && plat::kernel::EqualNoCase1252(reinterpret_cast<const char*>(c.dm.dmDeviceName), wanted)) {
    // The program's settings for the same printer carry over.
    if (given.dmFields & DM_ORIENTATION) c.dm.dmOrientation = given.dmOrientation == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // A field counts only if its dmFields bit is set and its value is usable; an unknown paper or
    // a copy count of 0 leaves the printer's default.
    if ((given.dmFields & DM_PAPERSIZE) && print::PaperById(given.dmPaperSize)) c.dm.dmPaperSize = given.dmPaperSize;
    if ((given.dmFields & DM_COPIES) && given.dmCopies > 0) c.dm.dmCopies = given.dmCopies;
  }
  // PD_RETURNDEFAULT skips the dialog and answers with the choice as settled so far.
  if (!(pd->Flags & PD_RETURNDEFAULT)) {
    INT_PTR r = c.setup ? RunDialog(nullptr, SetupTemplate(), pd->hwndOwner, SetupProc, reinterpret_cast<LPARAM>(&c))
                        : RunDialog(nullptr, PrintTemplate(), pd->hwndOwner, PrintProc, reinterpret_cast<LPARAM>(&c));
    if (r < 0) {
      SetExtendedError(CDERR_DIALOGFAILURE);
      return FALSE;
    }
    // Cancel is no error, so the code is 0 and FALSE alone tells the program. Neither memory block
    // has been written at this point.
    if (r != IDOK) {
      SetExtendedError(0);
      return FALSE;
    }
  }
  const print::PrinterInfo& chosen = c.printers[static_cast<size_t>(c.printer)];
  std::vector<char> names = DevNamesFor(chosen);
  // The sizes differ in kind: the DEVMODE is fixed, while the names block depends on the printer's
  // strings and may need a program's block resized.
  if (!Store(&pd->hDevMode, &c.dm, sizeof c.dm) || !Store(&pd->hDevNames, names.data(), names.size())) {
    SetExtendedError(CDERR_MEMALLOCFAILURE);
    return FALSE;
  }
  pd->nCopies = static_cast<WORD>(c.dm.dmCopies);
  // Cleared so that a call without a device context flag returns null rather than whatever the
  // program left there.
  pd->hDC = nullptr;
  if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
    // The last argument is true just when PD_RETURNIC came without PD_RETURNDC, so a full context
    // wins if both flags are set.
    pd->hDC = print::CreatePrinterDC(chosen.driver.c_str(), chosen.name.c_str(), chosen.port.c_str(), &c.dm,
                                     !(pd->Flags & PD_RETURNDC));
    if (!pd->hDC) {
      SetExtendedError(PDERR_CREATEICFAILURE);
      return FALSE;
    }
  }
  SetExtendedError(0);
  return TRUE;
}
