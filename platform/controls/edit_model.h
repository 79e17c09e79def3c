// What an edit control holds, apart from its window: the text (lines end in "\r\n"), the
// selection and caret, the limit, the modified flag, one level of undo, and the layout of the text
// into lines — hard breaks, and for a word-wrapping multi-line edit the soft breaks found with the
// word-break rule (the default one, or the program's EM_SETWORDBREAKPROC procedure).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"

namespace plat::controls {

class EditModel {
 public:
  struct Line {
    size_t start = 0;
    size_t length = 0;     // without the break
    bool soft = false;     // ends in a soft (wrapped) break
  };
  // Width in pixels of a run of text on one line.
  using Measure = std::function<int(std::string_view)>;

  EditModel(bool multiline, DWORD style);

  // ---- text ---------------------------------------------------------------------------------
  const std::string& Text() const { return text_; }
  // WM_SETTEXT: any length (the limit is for typing), no undo, not modified, caret at the start.
  void SetText(std::string_view text);
  // WM_GETTEXT's text: with EM_FMTLINES on, each soft break shows as "\r\r\n".
  std::string FormattedText() const;
  void SetFormatLines(bool on) { fmt_lines_ = on; }

  // ---- selection ---------------------------------------------------------------------------
  size_t SelStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  size_t SelEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  size_t Caret() const { return caret_; }
  size_t Anchor() const { return anchor_; }
  // EM_SETSEL: start -1 removes the selection; end -1 (or past the end) means the end of the text.
  void SetSel(long start, long end);
  void MoveCaret(size_t to, bool extend);

  // ---- editing: answer whether anything changed -------------------------------------------------
  // What the user does: honours the limit, read-only and the character filters.
  bool TypeChar(char c);
  bool TypeNewLine();
  bool DeleteBack();     // Backspace
  bool DeleteForward();  // Delete
  bool Paste(std::string_view text);
  bool ClearSelection();  // WM_CLEAR / the deleting half of WM_CUT
  // EM_REPLACESEL: honours the limit but not read-only.
  bool ReplaceSel(std::string_view text, bool can_undo);
  bool Undo();
  bool CanUndo() const { return has_undo_; }
  void EmptyUndo() { has_undo_ = false; }

  // ---- state -------------------------------------------------------------------------------
  bool Modified() const { return modified_; }
  void SetModified(bool on) { modified_ = on; }
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool on) { read_only_ = on; }
  size_t Limit() const { return limit_; }
  // EM_LIMITTEXT: 0 means as much as the control can hold.
  void SetLimit(size_t limit);
  bool HitLimit() const { return hit_limit_; }  // the last edit was cut short by the limit

  // ---- lines ---------------------------------------------------------------------------------
  // Word wrap for a multi-line edit without ES_AUTOHSCROLL: lines break to fit `width` pixels.
  // Width 0 (or no measure) keeps only the hard breaks.
  void SetWrap(int width, Measure measure);
  void SetWordBreakProc(EDITWORDBREAKPROC proc) { break_proc_ = proc; Relayout(); }
  EDITWORDBREAKPROC WordBreakProc() const { return break_proc_; }
  const std::vector<Line>& Lines() const { return lines_; }
  int LineCount() const { return static_cast<int>(lines_.size()); }
  int LineFromChar(size_t index) const;
  // EM_LINEINDEX: -1 is the caret's line; -1 answers for a line past the last.
  long LineIndex(long line) const;
  // EM_LINELENGTH: the length of the line holding `index`; -1: the characters of the selected
  // lines that are not selected.
  long LineLength(long index) const;
  // EM_GETLINE: copies at most `max` characters of the line, without a NUL; answers the count.
  int CopyLine(long line, char* out, int max) const;

 private:
  bool Edit(std::string_view insert, bool user, bool can_undo);
  void Relayout();
  bool IsDelimiter(size_t index) const;
  void Clamp();

  bool multiline_;
  DWORD style_;
  std::string text_;
  size_t anchor_ = 0;
  size_t caret_ = 0;
  size_t limit_;
  bool modified_ = false;
  bool read_only_ = false;
  bool fmt_lines_ = false;
  bool hit_limit_ = false;
  bool has_undo_ = false;
  std::string undo_text_;
  size_t undo_anchor_ = 0, undo_caret_ = 0;
  int wrap_width_ = 0;
  Measure measure_;
  EDITWORDBREAKPROC break_proc_ = nullptr;
  std::vector<Line> lines_;
};

}  // namespace plat::controls
