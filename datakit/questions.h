// The quiz's custom questions, "game\customqu.txt": questions on capitals, currencies, languages,
// neighbours and regions made from world-countries' facts, with two wrong answers of the same
// kind from the same part of the world.
#pragma once

#include <string>
#include <vector>

#include "datakit/json.h"
#include "datakit/kit.h"

namespace datakit {

struct QuizQuestion {
  std::string question, right, wrong1, wrong2;  // UTF-8
};

// Every question the facts give (no two alike, answers at most 32 characters, none with "|" or a
// double quote, the two wrong answers distinct and not right for the country asked about), in a
// fixed order that mixes the kinds.
std::vector<QuizQuestion> BuildQuizQuestions(const JsonValue& countries);

// The file's lines: a tab and the quoted, "|"-separated fields, Mac Roman, CR LF. False for a
// question that does not convert.
bool CustomQuestionsText(const std::vector<QuizQuestion>& questions, std::string* text, std::string* error);

// The first 906 questions into the installation's game folder.
bool WriteCustomQuestions(const Kit& kit, std::string* error);

}  // namespace datakit
