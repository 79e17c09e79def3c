// The About box: the About picture as the whole dialog (another picture when Shift is held as it
// opens) and, in a fixed window over it, the credits scrolling up by themselves in white, with a
// heading in bold after each empty line. A right click pauses and resumes, Alt speeds the text up,
// Shift runs it backwards and a left click closes the box.
#pragma once

#include "app/framewin.h"

class AboutDlg : public DlgBox {
 public:
  explicit AboutDlg(WindowHandle owner);
  ~AboutDlg() override;

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  LRESULT ProcessInitDialog(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Paint(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_ERASEBKGND(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_TIMER(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessLeftBD(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_RBUTTONDOWN(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessOtherCommand(UINT message, WPARAM wParam, LPARAM lParam) override;
  // One step of the scrolling: 2 pixels, 8 with Alt, backwards with Shift, round from one end to
  // the other.
  void ScrollStep(int fast, int backwards);
  // The picture with the credits at the present position, as Paint copies it to the dialog.
  void DrawInto(HDC dc);

  HWND dialogWindow = nullptr;
  HWND textHolder = nullptr;  // the hidden edit field that holds and wraps the credits
  RECT picture{0, 0, 0, 0};
  RECT textWindow{31, 106, 368, 272};
  HFONT normalFont = nullptr, boldFont = nullptr;
  HBITMAP bitmap = nullptr;
  UINT_PTR timerId = 0;
  int lineCount = -1;
  int position = 0, maximum = 0, minimum = 0;
  int* lineOffsets = nullptr;
  int scrolling = 0;

 private:
  void StartScrolling();
  void StopScrolling();
  // The dialog cannot show its credits: it closes as cancelled.
  LRESULT GiveUp();
};

enum : int {
  kAboutTemplate = 169,
  kAboutTextHolder = 1049,
  kAboutTimer = 100,
  kAboutTickMs = 30,
  kAboutCloseCommand = 16,
  kAboutCreditsBytes = 30000,
};

void ShowAboutDlg();
// The offset of each line's top from the text's top, measured in the edit field: a new array of
// lineCount entries (free it with delete[]), null for no lines.
int* buildLineOffsetsTable(HWND edit, int lineCount);
