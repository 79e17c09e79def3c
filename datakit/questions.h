// The quiz's custom questions, "game\customqu.txt": questions on capitals, currencies, languages,
// neighbours and regions made from world-countries' facts, with two wrong answers of the same
// kind from the same part of the world, and questions on the kit's mountains, rivers and lakes.
#pragma once

#include <string>
#include <vector>

#include "datakit/features.h"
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

// Questions on the natural features' tables: which of three is higher, longer or larger than a
// named one (the right one by at least 5 %, the wrong ones smaller by as much), a mountain's
// height, a river's length (wrong answers other figures of the table, each at least 10 % away
// from the others), and the hemispheres a mountain or lake lies in (only places at least two
// degrees from the equator and the meridians that part them). The kinds in turn, each in an order
// that does not follow the tables'.
std::vector<QuizQuestion> BuildFeatureQuestions(const std::vector<FeatureFact>& mountains,
                                                const std::vector<FeatureFact>& rivers,
                                                const std::vector<FeatureFact>& lakes);

// The file's questions: the countries' with every `every`-th line one of the features' while
// they last, no question twice, at most `count`.
std::vector<QuizQuestion> MixQuestions(const std::vector<QuizQuestion>& countries,
                                       const std::vector<QuizQuestion>& features, size_t every, size_t count);

// The file's lines: a tab and the quoted, "|"-separated fields, Mac Roman, CR LF. False for a
// question that does not convert.
bool CustomQuestionsText(const std::vector<QuizQuestion>& questions, std::string* text, std::string* error);

// The first 906 questions, a quarter of them on the natural features, into the installation's game
// folder.
bool WriteCustomQuestions(const Kit& kit, std::string* error);

}  // namespace datakit
