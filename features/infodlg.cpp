// The info text dialog: the string resource that names the mode's text file, the text read from
// it, and the dialog that shows it.
#include "features/infodlg.h"

#include <cstdlib>

#include "app/errors.h"
#include "app/textconv.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "platform/win.h"

namespace {

// A mode and the string that names its text file.
struct ModeText {
  int mode;
  int stringId;
};

// Searched from the start by mode. The ids do not follow from the mode numbers (2002 has 1002, but
// 2004 has 1056), so the pairs are spelled out. Mode 2003 is missing because its text depends on
// the chart.
constexpr ModeText kModeTexts[] = {
    {2000, 1000}, {2001, 1001}, {2002, 1002}, {2004, 1056}, {2006, 1057}, {2101, 1003}, {2102, 1004},
    {2103, 1005}, {2104, 1006}, {2105, 1007}, {2106, 1008}, {2107, 1009}, {2108, 1010}, {2109, 1011},
    {2201, 1012}, {2202, 1013}, {2203, 1014}, {2204, 1015}, {2301, 1016}, {2302, 1017}, {2303, 1018},
    {2304, 1019}, {2305, 1020}, {2306, 1021}, {2307, 1022}, {2308, 1023}, {2309, 1024}, {2401, 1042},
    {2402, 1043}, {2403, 1044}, {2404, 1045}, {2405, 1046}, {2406, 1047}, {2407, 1048}, {2501, 1025},
    {2502, 1026}, {2503, 1027}, {2504, 1028}, {2505, 1029}, {2506, 1030}, {2601, 1031}, {2602, 1032},
    {2603, 1033}, {2604, 1034}, {2605, 1035}, {2606, 1036}, {2607, 1037}, {2608, 1038}, {2609, 1039},
    {2610, 1040}, {2611, 1041}, {2612, 1049}, {2613, 1050}, {2614, 1051}, {2615, 1052}, {2616, 1053},
    {2618, 1054}, {2619, 1055},
};

constexpr int kStatisticsMode = 2003;
constexpr int kFirstChartText = 2000;  // chart ids 13-16 take strings 2000-2003
constexpr int kFirstChartId = 13;
constexpr int kLastChartId = 16;
constexpr int kLongestFileName = 256;

}  // namespace

// Mode 2003 with chart 14 gives 2000 + 14 - 13 = 2001, and with chart 12 gives 0. For other modes
// the chart id plays no part: 2101 gives 1003.
int InfoTextIdForMode(int mode, int chartId) {
  if (mode == kStatisticsMode)
    return chartId >= kFirstChartId && chartId <= kLastChartId ? kFirstChartText + chartId - kFirstChartId : 0;
  for (const ModeText& entry : kModeTexts)
    if (entry.mode == mode) return entry.stringId;
  return 0;
}

ClassDescriptor InfoDlg::classDescriptor("InfoDlg");

// A constructor cannot answer failure, so each failing path leaves text null, and hasText tells
// the caller whether there is anything to show.
InfoDlg::InfoDlg(OrbelWin* owner, HINSTANCE instance, int32_t mode, int32_t chartId)
    : DlgBox(WindowHandle(owner ? owner->GetHandle() : nullptr), instance, MAKEINTRESOURCE(kInfoDialogTemplate)) {
  text = static_cast<char*>(std::malloc(kInfoTextBytes));
  if (!text) {
    ReportError(kErrorMemory, 0);
    return;
  }
  char name[kLongestFileName + 1] = "";
  const int id = InfoTextIdForMode(mode, chartId);
  FILE* file = nullptr;
  char path[260];
  // The tests run in this order because each needs the result before it: an id, then a name loaded
  // from it, then the path built from that name.
  if (id && LoadString(instance, static_cast<UINT>(id), name, sizeof name) > 0 && FileName(name, path))
    file = std::fopen(path, "rt");
  // Dropping the buffer makes a missing file look the same as no text at all, both to hasText and
  // to the dialog.
  if (!file) {
    std::free(text);
    text = nullptr;
    return;
  }
  // A text that fills all 20479 usable bytes is taken as too long. It is reported, but what was
  // read is kept and shown.
  if (ReadInfoText(file, text, kInfoTextBytes) == kInfoTextBytes - 1)
    ReportError(kErrorOwnText, 1, "InfoDlg constructor read file too large for allocated space in 'str' ");
  MacToAnsiString(text);
  std::fclose(file);
}

// text may be null after a failed constructor, which free accepts.
InfoDlg::~InfoDlg() { std::free(text); }

const ClassDescriptor& InfoDlg::isA() const { return classDescriptor; }

int InfoDlg::hasText() { return text && text[0] ? 1 : 0; }

LRESULT InfoDlg::ProcessInitDialog(UINT, WPARAM, LPARAM) {
  SetDlgItemText(GetHandle(), kInfoTextEdit, text ? text : "Cannot get info resource");
  return 1;  // the dialog manager puts the focus on its first control
}
