// Reads a random line of the custom questions file and splits it into the question, the right
// answer and the two wrong ones.
#include "game/customqu.h"

#include <cstring>

#include "app/errors.h"
#include "app/textconv.h"
#include "media/filename.h"
#include "platform/crt.h"

namespace {

constexpr int kLineRead = 1016;  // fgets size: a line is read with at most 1015 characters
constexpr int kTries = 10;
constexpr char kSeparators[] = "|||\"";

// Copies the text up to `end` into a field, cut at 255 characters.
void CopyField(char* field, const char* begin, const char* end) {
  size_t length = static_cast<size_t>(end - begin);
  if (length > kCustomFieldSize - 1) length = kCustomFieldSize - 1;
  std::memcpy(field, begin, length);
  field[length] = 0;
}

// Splits a line that begins with a tab and a double quote into its four fields.
bool SplitLine(char* line, char* fields[4]) {
  size_t length = std::strlen(line);
  while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) line[--length] = 0;
  // The separators appended make every split find its end, however the line is cut.
  std::memcpy(line + length, kSeparators, sizeof kSeparators);
  const char* const end = line + length + sizeof kSeparators - 1;
  const char* p = line + 2;
  for (int i = 0; i < 4; ++i) {
    const char stop = i < 3 ? '|' : '"';
    const char* q = static_cast<const char*>(std::memchr(p, stop, static_cast<size_t>(end - p)));
    if (!q) {
      ReportError(kErrorOwnText, 1, "Oops, fell of the end of the Q buffer!");
      return false;
    }
    CopyField(fields[i], p, q);
    p = q + 1;
  }
  return true;
}

}  // namespace

int ReadCustomQuestionFile(const char* path, char* fields[4]) {
  FILE* file = fopen(path, "rt");
  if (!file) {
    ReportError(kErrorOwnText, 1, "Unable to open file %s even though it's there.", path);
    return 0;
  }
  int n = rand() % kCustomQuestionLines;
  if (n < 0) n = -n;
  // Unknown until a read first runs past the end; a line drawn past the end of a shorter file is
  // then taken modulo this count.
  int lineCount = -1;
  char line[kLineRead + sizeof kSeparators + 4];
  for (int attempt = 0; attempt < kTries; ++attempt) {
    rewind(file);
    int read = 0;
    bool reached = true;
    for (int k = 0; k <= n; ++k) {
      if (!fgets(line, kLineRead, file)) {
        reached = false;
        break;
      }
      ++read;
    }
    if (!reached) {
      if (lineCount < 0) lineCount = read;
      if (lineCount > 0) n %= lineCount;
      continue;
    }
    if (line[0] != '\t' || line[1] != '"') {
      // A line that is not a question is passed over for the next one.
      ++n;
      if (lineCount > 0) n %= lineCount;
      continue;
    }
    const bool split = SplitLine(line, fields);
    fclose(file);
    if (!split) return 0;
    for (int i = 0; i < 4; ++i) MacToAnsiString(fields[i]);
    return 1;
  }
  fclose(file);
  ReportError(kErrorOwnText, 0, "Question data file is corrupt - contact your supplier or re-install.");
  return 0;
}

int ReadCustomQuestion(char* fields[4]) {
  char path[260];
  if (!FileName(kCustomQuestionsFile, path)) return 0;
  return ReadCustomQuestionFile(path, fields);
}
