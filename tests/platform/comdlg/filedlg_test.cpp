// The Open and Save As dialogs driven as a person would, with a template and a hook like the map
// pin files' own: names typed and confirmed, patterns, folders entered, overwrites asked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/kernel/drives.h"
#include "support/dialog_layer_fixture.h"
#include "support/rc_support.h"
#include "support/scratch_folder.h"

using namespace orbel::test;
namespace pt = plat::testing;
namespace fs = std::filesystem;

namespace {

// Runs the file dialogs on a scratch folder and plays the user through steps queued beforehand.
// GetOpenFileName and GetSaveFileName return only when the dialog closes, so a test gives its
// steps to RunStepsWhenIdle first, the steps act on the open dialog and copy out what they see,
// and the checks follow the call. The fixture prepares an OPENFILENAME for each test to adjust,
// and PinHook records what it saw in a global. Helpers and tests rely on the template's control
// ids: 1152 is the name field, 1120 the files, 1121 the folders, 1136 the file types and 1137 the
// drives.
constexpr const char* kScript = R"(
217 DIALOG 20, 20, 264, 134
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Load Map-pin file"
FONT 8, "MS Sans Serif"
BEGIN
  LTEXT "File &Name:", 1090, 6, 6, 76, 9
  EDITTEXT 1152, 6, 16, 90, 12, ES_AUTOHSCROLL
  LISTBOX 1120, 6, 32, 90, 68, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP
  LTEXT "", 1088, 110, 18, 92, 9
  LISTBOX 1121, 110, 32, 92, 68, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP
  COMBOBOX 1136, 6, 114, 90, 36, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  COMBOBOX 1137, 110, 114, 92, 68, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  DEFPUSHBUTTON "Load Pins", IDOK, 208, 6, 50, 14
  PUSHBUTTON "Don't Load", IDCANCEL, 208, 24, 50, 14
  PUSHBUTTON "&Help", 1038, 208, 46, 50, 14
  AUTOCHECKBOX "&Read Only", 1040, 208, 68, 50, 12
END
)";

struct HookSeen {
  LPARAM init_param = 0;
  bool ok_before_read = false;
  std::vector<UINT> messages;
};
// Shared by the hook and the tests; SetUp resets it so that a test sees only its own dialog.
HookSeen g_hook;

// Like the map pin files' hook: the focus to the name field, and ".pin" put on the typed name.
UINT_PTR CALLBACK PinHook(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  g_hook.messages.push_back(msg);
  if (msg == WM_INITDIALOG) {
    // For WM_INITDIALOG this is the address of the caller's OPENFILENAME, which the first test
    // compares with its own.
    g_hook.init_param = lp;
    SetFocus(GetDlgItem(dlg, 1152));
    return 0;
  }
  if (msg == WM_COMMAND && LOWORD(wp) == IDOK) {
    char text[260];
    GetDlgItemText(dlg, 1152, text, sizeof text);
    std::string t = text;
    // A pattern must reach the dialog untouched: with the steps below, "*.txt" would turn into
    // "*.pin" and the list would never be refiltered.
    if (t.find_first_of("*?") != std::string::npos) return 0;
    size_t dot = t.find_last_of('.'), slash = t.find_last_of('\\');
    // A dot counts as the start of an extension only after the last backslash: "trip.txt" becomes
    // "trip.pin", while "a.b\trip" keeps its folder and becomes "a.b\trip.pin".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) t.resize(dot);
    t += ".pin";
    SetDlgItemText(dlg, 1152, t.c_str());
    g_hook.ok_before_read = true;
  }
  // Zero lets the dialog go on with the message itself, so on OK it reads the name just rewritten.
  return 0;
}

std::vector<std::string> ListRows(HWND dlg, int id) {
  std::vector<std::string> rows;
  HWND list = GetDlgItem(dlg, id);
  int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    // LB_GETTEXT is told no buffer size, so this must hold the longest row; the longest file name
    // made here has 204 characters.
    char buf[300];
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    rows.push_back(buf);
  }
  return rows;
}

void TypeName(HWND dlg, const std::string& text) {
  // Emptied first because typed characters are added to what the field holds, which is a pattern
  // at the start.
  SetDlgItemText(dlg, 1152, "");
  SetFocus(GetDlgItem(dlg, 1152));
  pt::TypeText(text);
}

void DoubleClickRow(HWND dlg, int id, const std::string& row) {
  HWND list = GetDlgItem(dlg, id);
  // A start of -1 searches from the first row. A missing row gives LB_ERR, which is negative and
  // fails the check below.
  LRESULT i = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(row.c_str()));
  ASSERT_GE(i, 0) << row;
  RECT r;
  SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
  // The rectangle is in the list's client coordinates and the click needs screen ones. The row
  // must be in view, or the point lies outside the list.
  POINT p{r.left + 5, (r.top + r.bottom) / 2};
  ClientToScreen(list, &p);
  pt::DoubleClick(p.x, p.y);
}

}  // namespace

// Sets up the folder, the compiled template and the dialog's input. The structure points into
// file_, title_ and win_dir_, so win_dir_ must not be changed once SetUp has stored its c_str().
class FileDialogTest : public DialogLayerTest {
 protected:
  void SetUp() override {
    DialogLayerTest::SetUp();
    g_hook = {};
    rc_ = std::make_unique<ScopedRcScript>(kScript);
    ASSERT_NE(rc_->module(), nullptr);
    // Drives set from outside would upset the paths expected below, where C: stands for the root
    // folder.
    unsetenv("ORBEL_DRIVES");
    plat::kernel::ReloadDriveTable();
    ASSERT_TRUE(scratch_.Enter("/tmp/orbel_comdlg_"));
    // Resolved of symbolic links, because a test compares it with the working folder the system
    // reports.
    dir_ = fs::canonical(scratch_.path()).string();
    for (const char* f : {"b.pin", "A.pin", "c.txt", ".hidden.pin"}) std::ofstream(dir_ + "/" + f) << "x";
    fs::create_directories(dir_ + "/sub");
    std::ofstream(dir_ + "/sub/deep.pin") << "x";
    win_dir_ = "C:" + dir_;
    // "C:/tmp/x" becomes "C:\tmp\x", the form the dialog takes and returns.
    for (char& c : win_dir_) c = c == '/' ? '\\' : c;
    ofn_ = {};
    ofn_.lStructSize = sizeof ofn_;
    ofn_.hInstance = rc_->module();
    // The buffer goes both ways: it gives the dialog its first pattern and receives the chosen
    // path.
    std::strcpy(file_, "*.pin");
    ofn_.lpstrFile = file_;
    ofn_.nMaxFile = 256;
    // The filter is pairs of label and pattern, each ended by a zero; the literal's own terminator
    // supplies the extra zero that closes the list.
    ofn_.lpstrFilter = "Map Pin files(*.pin)\0*.pin\0";
    ofn_.lpstrFileTitle = title_;
    ofn_.nMaxFileTitle = sizeof title_;
    ofn_.lpstrInitialDir = win_dir_.c_str();
    ofn_.Flags = OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
    ofn_.lpfnHook = PinHook;
    ofn_.lpTemplateName = MAKEINTRESOURCE(217);
  }
  void TearDown() override {
    scratch_.Leave();
    rc_.reset();
    DialogLayerTest::TearDown();
  }
  std::unique_ptr<ScopedRcScript> rc_;
  ScratchFolder scratch_;
  std::string dir_, win_dir_;
  OPENFILENAME ofn_{};
  char file_[256];
  char title_[260];
};

TEST_F(FileDialogTest, ATypedNameComesBackAsAFullPathThroughTheHook) {
  HWND focus = nullptr, name_field = nullptr;
  std::vector<std::string> files, folders;
  // Both start as true, so the checks for false also fail if the step never ran.
  bool help_shown = true, readonly_shown = true;
  std::string caption, folder_text;
  pt::RunStepsWhenIdle({[&] {
    HWND dlg = pt::OpenDialog();
    caption = pt::Caption(dlg);
    focus = GetFocus();
    name_field = GetDlgItem(dlg, 1152);
    files = ListRows(dlg, 1120);
    folders = ListRows(dlg, 1121);
    folder_text = pt::ControlText(dlg, 1088);
    help_shown = IsWindowVisible(GetDlgItem(dlg, 1038));
    readonly_shown = IsWindowVisible(GetDlgItem(dlg, 1040));
    TypeName(dlg, "trip");
    pt::PressButton(dlg, IDOK);
  }});
  ASSERT_TRUE(GetOpenFileName(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(caption, "Load Map-pin file");
  EXPECT_EQ(g_hook.init_param, reinterpret_cast<LPARAM>(&ofn_));
  EXPECT_EQ(focus, name_field);  // the hook's 0 kept its focus
  EXPECT_EQ(files, (std::vector<std::string>{"A.pin", "b.pin"}));  // sorted without case, no dot files
  EXPECT_EQ(folders.back(), "sub");
  EXPECT_EQ(folders.front(), "c:\\");
  std::string lower = win_dir_;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(folder_text, lower);
  EXPECT_FALSE(help_shown);
  EXPECT_FALSE(readonly_shown);
  EXPECT_TRUE(g_hook.ok_before_read);
  std::string want = win_dir_ + "\\trip.pin";
  EXPECT_EQ(std::string(file_), want);  // not checked for existence on Open
  EXPECT_STREQ(title_, "trip.pin");
  // "trip.pin" has 8 characters, so the name starts 8 before the end of the path and the
  // extension, without its dot, 3 before it.
  EXPECT_EQ(ofn_.nFileOffset, want.size() - 8);
  EXPECT_EQ(ofn_.nFileExtension, want.size() - 3);
  EXPECT_NE(std::find(g_hook.messages.begin(), g_hook.messages.end(), static_cast<UINT>(WM_DESTROY)), g_hook.messages.end());
}

TEST_F(FileDialogTest, PatternsRefilterAndADoubleClickEntersAFolder) {
  std::vector<std::string> txt, in_sub;
  // Inside the dialog's loop input is only queued: what it did is seen at the next step.
  pt::RunStepsWhenIdle({
      [&] {
        HWND dlg = pt::OpenDialog();
        TypeName(dlg, "*.txt");
        pt::PressButton(dlg, IDOK);
      },
      [&] {
        HWND dlg = pt::OpenDialog();
        txt = ListRows(dlg, 1120);
        // The pattern has to go back before the folder is entered, since "*.txt" would hide
        // deep.pin.
        SetDlgItemText(dlg, 1152, "*.pin");
        pt::PressButton(dlg, IDOK);
      },
      [&] { DoubleClickRow(pt::OpenDialog(), 1121, "sub"); },
      [&] {
        HWND dlg = pt::OpenDialog();
        in_sub = ListRows(dlg, 1120);
        DoubleClickRow(dlg, 1120, "deep.pin");  // a double click on a file is OK
      },
  });
  ofn_.Flags &= ~static_cast<DWORD>(OFN_NOCHANGEDIR);
  std::string before = fs::current_path().string();
  ASSERT_TRUE(GetOpenFileName(&ofn_));
  EXPECT_EQ(txt, std::vector<std::string>{"c.txt"});
  EXPECT_EQ(in_sub, std::vector<std::string>{"deep.pin"});
  EXPECT_EQ(std::string(file_), win_dir_ + "\\sub\\deep.pin");
  // Without OFN_NOCHANGEDIR the process is left where the user ended.
  EXPECT_EQ(fs::current_path().string(), dir_ + "/sub");
  // The working folder belongs to the whole process, so it is put back for whatever runs next.
  fs::current_path(before);
}

TEST_F(FileDialogTest, NoChangeDirKeepsTheWorkingFolderAndCancelAnswersFalseWithoutAnError) {
  std::string before = fs::current_path().string();
  // A folder is entered before Escape, so the check covers a dialog that really had moved
  // elsewhere.
  pt::RunStepsWhenIdle({[&] { DoubleClickRow(pt::OpenDialog(), 1121, "sub"); }, [&] { pt::PressKey(VK_ESCAPE); }});
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(fs::current_path().string(), before);
  EXPECT_STREQ(file_, "*.pin");
}

TEST_F(FileDialogTest, SavingOverAFileAsksAndNoKeepsTheDialog) {
  // The case differs from the typed name on purpose: the existing file must be found regardless,
  // while the path returned keeps the typed spelling.
  std::ofstream(dir_ + "/Trip.pin") << "old";
  std::string question;
  bool still_open = false;
  pt::RunStepsWhenIdle({
      [&] {
        HWND dlg = pt::OpenDialog();
        TypeName(dlg, "trip");
        pt::PressButton(dlg, IDOK);
      },
      [&] {  // the question box
        question = pt::BoxText(pt::OpenDialog());
        pt::PressButton(pt::OpenDialog(), IDNO);
      },
      [&] {
        HWND dlg = pt::OpenDialog();
        // OpenDialog gave the question box in the step before; finding this caption shows that the
        // box has gone and the file dialog stayed.
        still_open = pt::Caption(dlg) == "Load Map-pin file";
        // The name is still in the field, so pressing OK again asks the question a second time.
        pt::PressButton(dlg, IDOK);
      },
      [&] { pt::PressButton(pt::OpenDialog(), IDYES); },
  });
  ASSERT_TRUE(GetSaveFileName(&ofn_));
  EXPECT_NE(question.find("already exists"), std::string::npos) << question;
  EXPECT_TRUE(still_open);
  EXPECT_EQ(std::string(file_), win_dir_ + "\\trip.pin");
}

TEST_F(FileDialogTest, AMissingFolderIsRefusedAndASmallBufferGivesTheSizeItNeeds) {
  std::string refusal;
  pt::RunStepsWhenIdle({
      [&] {
        HWND dlg = pt::OpenDialog();
        TypeName(dlg, "nowhere\\trip");
        pt::PressButton(dlg, IDOK);
      },
      [&] {
        refusal = pt::BoxText(pt::OpenDialog());
        pt::PressKey(VK_RETURN);
      },
      [&] {
        HWND dlg = pt::OpenDialog();
        TypeName(dlg, "trip");
        pt::PressButton(dlg, IDOK);
      },
  });
  // Far shorter than the full path, so the dialog accepts the name and the call fails only when
  // handing it back.
  ofn_.nMaxFile = 10;
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  EXPECT_NE(refusal.find("does not exist"), std::string::npos) << refusal;
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  WORD need = 0;
  // On this error the first two bytes of the buffer hold the size needed, the closing zero
  // included, instead of text.
  std::memcpy(&need, file_, sizeof need);
  EXPECT_EQ(need, (win_dir_ + "\\trip.pin").size() + 1);

  // A wrong structure size is refused before a dialog opens, which is why no steps are queued for
  // this call.
  ofn_.lStructSize = 12;
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

TEST_F(FileDialogTest, TheBuiltInDialogHasTheSameControls) {
  std::vector<int> buttons;
  int types = 0;
  pt::RunStepsWhenIdle({[&] {
    HWND dlg = pt::OpenDialog();
    buttons = pt::ButtonIds(dlg);
    types = static_cast<int>(SendDlgItemMessage(dlg, 1136, CB_GETCOUNT, 0, 0));
    TypeName(dlg, "a.pin");
    pt::PressKey(VK_RETURN);
  }});
  // Without the template and hook flags the built-in dialog runs and PinHook adds no extension, so
  // the name is typed whole above.
  ofn_.Flags = OFN_HIDEREADONLY;
  ofn_.lpstrFilter = "Map Pin files(*.pin)\0*.pin\0Text\0*.txt\0";
  ASSERT_TRUE(GetOpenFileName(&ofn_));
  EXPECT_EQ(types, 2);
  EXPECT_EQ(buttons.front(), IDOK);
  EXPECT_EQ(std::string(file_), win_dir_ + "\\a.pin");
}

// Names the program cannot hold are not listed; the drive list moves to another drive's folder.
TEST_F(FileDialogTest, UnspellableAndOverlongNamesAreLeftOutAndTheDrivesChangeFolders) {
  std::ofstream(dir_ + "/\xE4\xB8\xAD.pin") << "x";                // not in Windows-1252
  std::ofstream(dir_ + "/Z\xC3\xBCrich.pin") << "x";               // is: listed as Z\xFCrich.pin
  std::ofstream(dir_ + "/" + std::string(200, 'l') + ".pin") << "x";  // fits
  fs::create_directories(dir_ + "/d");
  std::ofstream(dir_ + "/d/ondrive.pin") << "x";
  // C: stays the root, so win_dir_ remains valid, and D: is a folder inside the scratch folder.
  // The table must be reloaded to follow the variable.
  setenv("ORBEL_DRIVES", ("C=/;D=" + dir_ + "/d").c_str(), 1);
  plat::kernel::ReloadDriveTable();
  std::vector<std::string> files, on_d;
  int drives = 0;
  pt::RunStepsWhenIdle({
      [&] {
        HWND dlg = pt::OpenDialog();
        files = ListRows(dlg, 1120);
        HWND combo = GetDlgItem(dlg, 1137);
        drives = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
        // The drive list as a person uses it: opened, then d: chosen with the keyboard.
        SetFocus(combo);
        pt::PressKey(VK_F4);
        pt::PressKey(VK_DOWN);
        // With the list dropped down, Return accepts the drive and closes the list; it does not
        // press the dialog's default button.
        pt::PressKey(VK_RETURN);
      },
      [&] {
        on_d = ListRows(pt::OpenDialog(), 1120);
        pt::PressKey(VK_ESCAPE);
      },
  });
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  unsetenv("ORBEL_DRIVES");
  // Reloaded after the variable is gone, so that the D: drive does not linger in the process.
  plat::kernel::ReloadDriveTable();
  EXPECT_EQ(files.size(), 4u);  // A, b, the long one and Zurich; not the unspellable one
  EXPECT_NE(std::find(files.begin(), files.end(), "Z\xFCrich.pin"), files.end());
  EXPECT_EQ(drives, 2);
  EXPECT_EQ(on_d, std::vector<std::string>{"ondrive.pin"});
}
