// The custom questions of the quiz game: "game\customqu.txt", lines of a tab, a double quote,
// the question, "|", the right answer, "|", two wrong answers split by "|", and a closing double
// quote, in the Macintosh character set.
#pragma once

constexpr int kCustomQuestionLines = 906;
constexpr int kCustomFieldSize = 256;  // each field: at most 255 characters and a NUL
constexpr const char* kCustomQuestionsFile = "game\\customqu.txt";

// fields: question, right answer, first and second wrong answer, four buffers of
// kCustomFieldSize bytes, filled in the Windows character set. 1 when a question was read.
int ReadCustomQuestion(char* fields[4]);
// The same from the file at `path` (a Windows or host path).
int ReadCustomQuestionFile(const char* path, char* fields[4]);
