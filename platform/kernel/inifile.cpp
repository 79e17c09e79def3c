// Parsing and changing the text of an initialisation file line by line: sections, keys,
// values, and additions and deletions that leave the other lines as they stand.
#include "platform/kernel/inifile.h"

#include "platform/kernel/cp1252.h"

namespace plat::kernel {
namespace {

// Turns the text into a flat list of parsed lines, which queries search and edits change in place.
// A lookup finds the section's header, then scans down to the next header, so when two sections
// share a name only the first is read or changed. Edits build their new lines through the same
// parser as loading, which keeps the raw text and the parsed name and value in step. Line indices
// hold only until the next insertion or deletion.
constexpr size_t npos = std::string::npos;

std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

std::string_view Unquote(std::string_view v) {
  // The size test keeps a lone quote from counting as both the opening and the closing one. Only
  // the outer pair goes: ""a"" becomes "a".
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

IniText::IniText(std::string_view bytes) {
  size_t pos = 0;
  // A final line end starts no further line: "a\n" gives one line, and empty text gives none.
  while (pos < bytes.size()) {
    size_t nl = bytes.find('\n', pos);
    if (nl == npos) {
      lines_.push_back(Parse(std::string(bytes.substr(pos)), ""));
      break;
    }
    size_t end = nl;
    std::string eol = "\n";
    // The test against pos keeps an empty line from looking at the byte before its own start.
    if (end > pos && bytes[end - 1] == '\r') {
      --end;
      eol = "\r\n";
    }
    lines_.push_back(Parse(std::string(bytes.substr(pos, end - pos)), eol));
    pos = nl + 1;
  }
}

IniText::Line IniText::Parse(std::string raw, std::string eol) {
  Line line;
  std::string_view t = Trim(raw);
  if (t.empty()) {
    line.kind = Kind::Blank;
  } else if (t.front() == ';') {
    line.kind = Kind::Comment;
  } else if (t.front() == '[') {
    size_t close = t.find(']');
    line.kind = Kind::Section;
    // The count is close - 1 because the name starts after the bracket: in "[ab]" close is 3 and
    // the name has 2 characters. Without a closing bracket the rest of the line is the name.
    line.name = std::string(Trim(t.substr(1, close == npos ? npos : close - 1)));
  } else if (size_t eq = t.find('='); eq != npos && !Trim(t.substr(0, eq)).empty()) {
    // The first '=' splits the line, so "a=b=c" has the value "b=c"; "=x" has no name and stays
    // Other.
    line.kind = Kind::Key;
    line.name = std::string(Trim(t.substr(0, eq)));
    line.value = std::string(Unquote(Trim(t.substr(eq + 1))));
  }
  // t is a view into raw, so raw may be moved only after name and value have been copied out.
  line.raw = std::move(raw);
  line.eol = std::move(eol);
  return line;
}

size_t IniText::FindSection(std::string_view section) const {
  std::string_view want = Trim(section);
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Kind::Section && EqualNoCase1252(lines_[i].name, want)) return i;
  return npos;
}

size_t IniText::SectionEnd(size_t header) const {
  size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
  return i;
}

size_t IniText::FindKey(size_t header, std::string_view key) const {
  std::string_view want = Trim(key);
  size_t end = SectionEnd(header);
  for (size_t i = header + 1; i < end; ++i)
    if (lines_[i].kind == Kind::Key && EqualNoCase1252(lines_[i].name, want)) return i;
  return npos;
}

// A missing section or key gives nullopt, while a line "a=" gives an empty string.
std::optional<std::string> IniText::Value(std::string_view section, std::string_view key) const {
  size_t h = FindSection(section);
  if (h == npos) return std::nullopt;
  size_t k = FindKey(h, key);
  if (k == npos) return std::nullopt;
  return lines_[k].value;
}

bool IniText::HasSection(std::string_view section) const { return FindSection(section) != npos; }

std::vector<std::string> IniText::Sections() const {
  std::vector<std::string> out;
  for (const Line& l : lines_) {
    if (l.kind != Kind::Section) continue;
    bool seen = false;
    for (const std::string& s : out) seen = seen || EqualNoCase1252(s, l.name);
    if (!seen) out.push_back(l.name);
  }
  return out;
}

std::vector<std::string> IniText::Keys(std::string_view section) const {
  std::vector<std::string> out;
  size_t h = FindSection(section);
  if (h == npos) return out;
  for (size_t i = h + 1, end = SectionEnd(h); i < end; ++i)
    if (lines_[i].kind == Kind::Key) out.push_back(lines_[i].name);
  return out;
}

std::vector<std::string> IniText::Entries(std::string_view section) const {
  std::vector<std::string> out;
  size_t h = FindSection(section);
  if (h == npos) return out;
  // Built from the parsed parts, so the line a = "b" is answered as a=b.
  for (size_t i = h + 1, end = SectionEnd(h); i < end; ++i)
    if (lines_[i].kind == Kind::Key) out.push_back(lines_[i].name + "=" + lines_[i].value);
  return out;
}

std::string IniText::NewLineEnd() const {
  for (const Line& l : lines_)
    if (!l.eol.empty()) return l.eol;
  return "\r\n";
}

void IniText::Insert(size_t at, Line line) {
  // Only a last line can lack a line end; without this the new line would run on from it, as in
  // "a=1b=2".
  if (at > 0 && lines_[at - 1].eol.empty()) lines_[at - 1].eol = NewLineEnd();
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

void IniText::Set(std::string_view section, std::string_view key, std::string_view value) {
  std::string eol = NewLineEnd();
  std::string k(Trim(key));
  size_t h = FindSection(section);
  if (h == npos) {
    if (!lines_.empty() && lines_.back().kind != Kind::Blank) Insert(lines_.size(), Parse("", eol));
    Insert(lines_.size(), Parse("[" + std::string(Trim(section)) + "]", eol));
    Insert(lines_.size(), Parse(k + "=" + std::string(value), eol));
    return;
  }
  if (size_t at = FindKey(h, key); at != npos) {
    // The key keeps its spelling in the file; only its value changes.
    std::string e = lines_[at].eol;
    // Blanks and quotes around the old value are not carried over; the line end is.
    lines_[at] = Parse(lines_[at].name + "=" + std::string(value), e);
    return;
  }
  // The new key goes below the section's last key, above trailing blanks and comments. With the
  // header at 0, a key at 1 and a blank at 2, it is inserted at 2; a section without keys gets it
  // right under the header.
  size_t after = h;
  for (size_t i = h + 1, end = SectionEnd(h); i < end; ++i)
    if (lines_[i].kind == Kind::Key) after = i;
  Insert(after + 1, Parse(k + "=" + std::string(value), eol));
}

void IniText::AddSection(std::string_view section) {
  if (FindSection(section) != npos) return;
  std::string eol = NewLineEnd();
  if (!lines_.empty() && lines_.back().kind != Kind::Blank) Insert(lines_.size(), Parse("", eol));
  Insert(lines_.size(), Parse("[" + std::string(Trim(section)) + "]", eol));
}

bool IniText::DeleteKey(std::string_view section, std::string_view key) {
  size_t h = FindSection(section);
  if (h == npos) return false;
  size_t k = FindKey(h, key);
  if (k == npos) return false;
  // Only the first match goes, so a repeated key further down is the one found next.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(k));
  return true;
}

bool IniText::DeleteSection(std::string_view section) {
  size_t h = FindSection(section);
  if (h == npos) return false;
  size_t end = SectionEnd(h);
  // Comments and blank lines up to the next header go with the section.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(h), lines_.begin() + static_cast<std::ptrdiff_t>(end));
  return true;
}

std::string IniText::Text() const {
  std::string out;
  for (const Line& l : lines_) out += l.raw + l.eol;
  return out;
}

}  // namespace plat::kernel
