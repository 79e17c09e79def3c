// The preprocessor of resource scripts: comments, line joins, #define/#undef, #include,
// #if/#ifdef/#ifndef/#elif/#else/#endif, and object-like macro expansion. Headers (.h, .c and
// the like) contribute only their directives: the C declarations around the #defines of a
// header shared with the code are skipped, as the platform's compiler does.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/rc/rc.h"
#include "tools/rc/token.h"

namespace rc {

class Preprocessor {
 public:
  explicit Preprocessor(const Options& options);

  // The tokens of a whole script, its includes expanded.
  std::vector<Token> Run(std::string_view text, const std::string& name, const std::string& dir);

  // Finds a file named by a script: as given when absolute, else from `from_dir`, then from each
  // include folder; each component is matched without regard to case when the exact spelling is
  // not there. Backslashes count as separators. Empty when not found.
  std::string FindFile(const std::string& name, const std::string& from_dir) const;

  // Reads a file the script names and records it as a dependency.
  std::vector<uint8_t> ReadFile(const std::string& path);

  const std::vector<std::string>& Dependencies() const { return deps_; }

 private:
  struct Macro {
    std::vector<Token> body;
    bool function_like = false;
    std::string bad_body;  // set when the body could not be read as tokens
  };
  struct Line {
    std::string text;
    int number;
  };

  void ProcessFile(std::string_view text, std::shared_ptr<const SourceFile> file, bool directives_only, int depth,
                   std::vector<Token>& out);
  std::vector<Line> SplitLines(std::string_view text, const Location& start);
  std::vector<Token> Tokenize(std::string_view line, const Location& at);
  void Expand(const std::vector<Token>& in, std::vector<Token>& out, std::set<std::string>& active) const;
  bool EvalCondition(std::string_view rest, const Location& at);
  void DefineFromText(const std::string& name, std::string_view body, const Location& at);

  Options options_;
  std::map<std::string, Macro> macros_;
  std::vector<std::string> deps_;
};

}  // namespace rc
