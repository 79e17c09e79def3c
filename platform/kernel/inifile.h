// The text of an initialisation file, as the private-profile calls read and change it. Lines are
// kept as they stand (with their own line ends), so that a change touches only the lines it must.
// Sections and keys match without regard to case; blanks around names and values are ignored and
// one pair of quotes around a value is removed. Lines before the first section, comments (';')
// and lines without '=' are kept but never read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::kernel {

class IniText {
 public:
  IniText() = default;
  explicit IniText(std::string_view bytes);

  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  bool HasSection(std::string_view section) const;
  std::vector<std::string> Sections() const;                  // file order, each name once
  std::vector<std::string> Keys(std::string_view section) const;  // file order, as written
  // "key=value" lines of a section, as the whole-section query answers them.
  std::vector<std::string> Entries(std::string_view section) const;

  void Set(std::string_view section, std::string_view key, std::string_view value);
  void AddSection(std::string_view section);  // an empty section at the end, unless it exists
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);

  std::string Text() const;

 private:
  enum class Kind { Other, Blank, Comment, Section, Key };
  struct Line {
    std::string raw;  // without its line end
    std::string eol;  // "\r\n", "\n" or "" (the last line)
    Kind kind = Kind::Other;
    std::string name;   // section or key name, trimmed
    std::string value;  // key value, trimmed and unquoted
  };
  static Line Parse(std::string raw, std::string eol);
  // Index of the first line of the first section of that name, or npos.
  size_t FindSection(std::string_view section) const;
  size_t SectionEnd(size_t header) const;  // the next section's header or the end
  size_t FindKey(size_t header, std::string_view key) const;
  std::string NewLineEnd() const;
  void Insert(size_t at, Line line);

  std::vector<Line> lines_;
};

}  // namespace plat::kernel
