// The edit control's text model: editing, selection, the limit, one level of undo, and the
// layout into lines, hard and word-wrapped.
#include "platform/controls/edit_model.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace plat::controls {
namespace {

// The documented default before EM_LIMITTEXT, and the most EM_LIMITTEXT(0) allows.
constexpr size_t kDefaultLimit = 32767;
constexpr size_t kSingleLineMax = 0x7FFFFFFE;
constexpr size_t kMultiLineMax = 0xFFFFFFFF;

}  // namespace

EditModel::EditModel(bool multiline, DWORD style)
    : multiline_(multiline), style_(style), limit_(kDefaultLimit), read_only_((style & ES_READONLY) != 0) {
  // Laying out the empty text gives lines_ its first, empty entry. LineLength indexes lines_
  // without checking that there is one.
  Relayout();
}

void EditModel::SetText(std::string_view text) {
  text_.assign(text.data(), text.size());
  anchor_ = caret_ = 0;
  modified_ = false;
  has_undo_ = false;
  hit_limit_ = false;
  Relayout();
}

std::string EditModel::FormattedText() const {
  if (!fmt_lines_ || !multiline_) return text_;
  std::string out;
  out.reserve(text_.size() + lines_.size() * 3);
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    // A line runs up to the start of the next, so a hard "\r\n" is copied along with its line. A
    // soft break has no characters in the text and gets its mark below.
    size_t end = i + 1 < lines_.size() ? lines_[i + 1].start : text_.size();
    out.append(text_, line.start, end - line.start);
    if (line.soft) out.append("\r\r\n");
  }
  return out;
}

void EditModel::Clamp() {
  anchor_ = std::min(anchor_, text_.size());
  caret_ = std::min(caret_, text_.size());
  // Never inside a "\r\n" pair.
  auto fix = [&](size_t& p) {
    // In "ab\r\ncd", position 3 lies between '\r' and '\n' and moves back to 2.
    if (p > 0 && p < text_.size() && text_[p - 1] == '\r' && text_[p] == '\n') --p;
  };
  fix(anchor_);
  fix(caret_);
}

void EditModel::SetSel(long start, long end) {
  if (start == -1) {
    anchor_ = caret_;
    return;
  }
  size_t n = text_.size();
  // Any other negative start, like a negative end, means the end of the text. The two are not
  // sorted: SetSel(5, 2) puts the anchor at 5 and the caret at 2, and SelStart and SelEnd put them
  // in order.
  size_t s = start < 0 ? n : std::min(static_cast<size_t>(start), n);
  size_t e = end < 0 ? n : std::min(static_cast<size_t>(end), n);
  anchor_ = s;
  caret_ = e;
  Clamp();
}

void EditModel::MoveCaret(size_t to, bool extend) {
  caret_ = std::min(to, text_.size());
  if (!extend) anchor_ = caret_;
  Clamp();
}

void EditModel::SetLimit(size_t limit) {
  if (limit == 0) limit = multiline_ ? kMultiLineMax : kSingleLineMax;
  limit_ = limit;
}

// Typing, deleting, pasting and ReplaceSel all end here: the selection is replaced by `insert`
// once it has been filtered and cut to the limit. `user` decides whether read-only refuses the
// edit. The answer is false when nothing was replaced, though HitLimit may still be true.
bool EditModel::Edit(std::string_view insert, bool user, bool can_undo) {
  hit_limit_ = false;
  if (user && read_only_) return false;
  std::string piece(insert);
  if (!multiline_) {
    // A single-line edit takes only the first line of what is pasted or typed.
    size_t cut = piece.find_first_of("\r\n");
    if (cut != std::string::npos) piece.resize(cut);
  }
  if (style_ & ES_UPPERCASE) {
    // The cast to unsigned char matters: toupper is undefined for a negative char, which bytes
    // above 127 can be.
    for (char& c : piece) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  } else if (style_ & ES_LOWERCASE) {
    for (char& c : piece) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  size_t s = SelStart(), e = SelEnd();
  // The selected characters are about to go, so they count as room. With a limit of 10, a full
  // text and 4 characters selected, `after` is 6 and a piece of 6 is cut to 4.
  size_t after = text_.size() - (e - s);
  if (after + piece.size() > limit_) {
    // SetText ignores the limit, so the text can already be longer than it; the comparison keeps
    // the unsigned subtraction from wrapping to a huge room.
    size_t room = limit_ > after ? limit_ - after : 0;
    // Do not split a line break.
    if (room > 0 && room < piece.size() && piece[room - 1] == '\r') --room;
    piece.resize(room);
    hit_limit_ = true;
  }
  // Leaving before the snapshot means that an edit with no effect does not overwrite the undo
  // state.
  if (piece.empty() && s == e) return false;
  if (can_undo) {
    undo_text_ = text_;
    undo_anchor_ = anchor_;
    undo_caret_ = caret_;
    has_undo_ = true;
  }
  text_.replace(s, e - s, piece);
  anchor_ = caret_ = s + piece.size();
  modified_ = true;
  Relayout();
  return true;
}

bool EditModel::TypeChar(char c) {
  if ((style_ & ES_NUMBER) && !std::isdigit(static_cast<unsigned char>(c))) return false;
  return Edit(std::string_view(&c, 1), true, true);
}

bool EditModel::TypeNewLine() {
  if (!multiline_) return false;
  // Both characters go in as one piece, so one Undo takes the break back, and with room for just
  // one character Edit inserts neither.
  return Edit("\r\n", true, true);
}

bool EditModel::DeleteBack() {
  // Edit would refuse too, but by then the anchor would have moved and a character would show as
  // selected.
  if (read_only_) return false;
  if (SelStart() == SelEnd()) {
    if (caret_ == 0) return false;
    size_t from = caret_ - 1;
    // A break goes as a whole: in "ab\r\ncd" with the caret at 4, `from` goes from 3 to 2, and
    // Edit removes both characters.
    if (from > 0 && text_[from - 1] == '\r' && text_[from] == '\n') --from;
    anchor_ = from;
  }
  return Edit("", true, true);
}

bool EditModel::DeleteForward() {
  if (read_only_) return false;
  if (SelStart() == SelEnd()) {
    if (caret_ >= text_.size()) return false;
    size_t to = caret_ + 1;
    if (text_[caret_] == '\r' && to < text_.size() && text_[to] == '\n') ++to;
    anchor_ = caret_;
    caret_ = to;
  }
  return Edit("", true, true);
}

bool EditModel::Paste(std::string_view text) { return Edit(text, true, true); }

bool EditModel::ClearSelection() {
  if (SelStart() == SelEnd()) return false;
  return Edit("", true, true);
}

bool EditModel::ReplaceSel(std::string_view text, bool can_undo) { return Edit(text, false, can_undo); }

bool EditModel::Undo() {
  if (!has_undo_) return false;
  // Undoing twice gives the edit back, as the platform's one-level undo does.
  std::swap(text_, undo_text_);
  std::swap(anchor_, undo_anchor_);
  std::swap(caret_, undo_caret_);
  modified_ = true;
  Clamp();
  Relayout();
  return true;
}

void EditModel::SetWrap(int width, Measure measure) {
  wrap_width_ = width;
  measure_ = std::move(measure);
  Relayout();
}

bool EditModel::IsDelimiter(size_t index) const {
  if (break_proc_ != nullptr) {
    // The program's procedure sees the whole text; a copy keeps it from writing into ours.
    std::string copy = text_;
    return break_proc_(copy.data(), static_cast<int>(index), static_cast<int>(copy.size()), WB_ISDELIMITER) != 0;
  }
  char c = text_[index];
  return c == ' ' || c == '\t';
}

// Rebuilds lines_ from the whole text, so it must run after every change to the text, the wrap
// settings or the break procedure. Starts come out in ascending order, and there is at least one
// line. With a width that fits five characters, "ab cdefg" gives fit 5, breaks after the space at
// 3, and yields the soft line "ab " and the last line "cdefg".
void EditModel::Relayout() {
  lines_.clear();
  bool wrap = multiline_ && !(style_ & ES_AUTOHSCROLL) && wrap_width_ > 0 && measure_;
  size_t pos = 0;
  for (;;) {
    size_t hard = multiline_ ? text_.find("\r\n", pos) : std::string::npos;
    size_t para_end = hard == std::string::npos ? text_.size() : hard;
    // Lay out one paragraph, wrapping when asked.
    size_t start = pos;
    while (wrap && start < para_end &&
           measure_(std::string_view(text_).substr(start, para_end - start)) > wrap_width_) {
      // The longest run from `start` that fits.
      size_t fit = start;
      while (fit < para_end && measure_(std::string_view(text_).substr(start, fit + 1 - start)) <= wrap_width_) ++fit;
      // Without this a width narrower than one character would leave `start` where it is and the
      // loop would not end.
      if (fit == start) fit = start + 1;  // one character is always shown
      // Break after the last delimiter within the fitting run, else mid-word.
      size_t brk = fit;
      for (size_t i = fit; i > start; --i) {
        if (IsDelimiter(i - 1)) {
          brk = i;
          break;
        }
      }
      // Delimiters right after the break stay on the line that ends there.
      while (brk < para_end && IsDelimiter(brk) && brk > start) ++brk;
      lines_.push_back({start, brk - start, true});
      start = brk;
    }
    // The rest of the paragraph is added even when empty, so empty text has one line and "a\r\n"
    // has two, the second starting at 3 with length 0.
    lines_.push_back({start, para_end - start, false});
    if (hard == std::string::npos) break;
    pos = hard + 2;
  }
}

// Takes the last line that starts at or before `index`. The characters of a hard break therefore
// belong to the line they end, and an index past the text gives the last line.
int EditModel::LineFromChar(size_t index) const {
  int found = 0;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].start <= index) found = static_cast<int>(i);
  }
  return found;
}

long EditModel::LineIndex(long line) const {
  if (line == -1) line = LineFromChar(caret_);
  if (line < 0 || line >= LineCount()) return -1;
  return static_cast<long>(lines_[static_cast<size_t>(line)].start);
}

long EditModel::LineLength(long index) const {
  if (index == -1) {
    // The unselected characters on the lines the selection touches.
    const Line& first = lines_[static_cast<size_t>(LineFromChar(SelStart()))];
    const Line& last = lines_[static_cast<size_t>(LineFromChar(SelEnd()))];
    // For "hello\r\nworld" with 2 to 9 selected, `before` is 2 and `after` is 12 - 9 = 3, so the
    // answer is 5.
    long before = static_cast<long>(SelStart() - first.start);
    long after = static_cast<long>(last.start + last.length) - static_cast<long>(SelEnd());
    return before + (after > 0 ? after : 0);
  }
  if (index < 0) return 0;
  size_t at = std::min(static_cast<size_t>(index), text_.size());
  return static_cast<long>(lines_[static_cast<size_t>(LineFromChar(at))].length);
}

int EditModel::CopyLine(long line, char* out, int max) const {
  if (!multiline_) line = 0;
  if (line < 0 || line >= LineCount() || out == nullptr || max <= 0) return 0;
  const Line& l = lines_[static_cast<size_t>(line)];
  size_t n = std::min(l.length, static_cast<size_t>(max));
  std::memcpy(out, text_.data() + l.start, n);
  return static_cast<int>(n);
}

}  // namespace plat::controls
