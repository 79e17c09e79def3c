// The quiz's custom questions: made from facts with wrong answers that are really wrong, and the
// installed file as the quiz's reader takes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "datakit/questions.h"
#include "game/customqu.h"
#include "support/installed_places_fixture.h"

namespace {

namespace fs = std::filesystem;
using datakit::JsonValue;
using datakit::QuizQuestion;

JsonValue Countries(const char* json) {
  JsonValue v;
  std::string error;
  EXPECT_TRUE(datakit::ParseJson(json, &v, &error)) << error;
  return v;
}

// Five countries of one region, one of them with two capitals and a long currency name.
constexpr const char* kFixture = R"([
 {"cca3":"AAA","name":{"common":"Aland"},"capital":["Acity"],"region":"R","subregion":"S1",
  "currencies":{"X":{"name":"Mark"}},"languages":{"a":"Alan","b":"Bel"},"borders":["BBB"]},
 {"cca3":"BBB","name":{"common":"Beland"},"capital":["Bcity"],"region":"R","subregion":"S1",
  "currencies":{"Y":{"name":"Crown"}},"languages":{"b":"Bel"},"borders":["AAA","CCC"]},
 {"cca3":"CCC","name":{"common":"Celand"},"capital":["Ccity","Acity"],"region":"R","subregion":"S2",
  "currencies":{"Z":{"name":"A currency whose name is far too long"}},"languages":{"c":"Cel"},"borders":["BBB"]},
 {"cca3":"DDD","name":{"common":"Deland"},"capital":["Dcity"],"region":"R","subregion":"S3",
  "currencies":{"X":{"name":"Mark"}},"languages":{"d":"Del"},"borders":[]},
 {"cca3":"EEE","name":{"common":"Eland"},"capital":["Ecity"],"region":"R","subregion":"S3",
  "currencies":{"E":{"name":"Euro"}},"languages":{"e":"Eel"},"borders":[]}
])";

TEST(QuizQuestions, WrongAnswersAreOfTheSameKindAndNeverRightForTheCountry) {
  const std::vector<QuizQuestion> qs = datakit::BuildQuizQuestions(Countries(kFixture));
  std::set<std::string> seen;
  std::map<std::string, QuizQuestion> byQuestion;
  for (const QuizQuestion& q : qs) {
    EXPECT_TRUE(seen.insert(q.question).second) << q.question;
    EXPECT_NE(q.right, q.wrong1);
    EXPECT_NE(q.right, q.wrong2);
    EXPECT_NE(q.wrong1, q.wrong2);
    for (const std::string* a : {&q.right, &q.wrong1, &q.wrong2}) EXPECT_LE(a->size(), 32u);
    byQuestion[q.question] = q;
  }
  // Acity is also Celand's capital: never a wrong answer about Celand, and Celand, with two
  // capitals, is not asked about one.
  ASSERT_TRUE(byQuestion.count("Acity is the capital of which country?"));
  const QuizQuestion& a = byQuestion["Acity is the capital of which country?"];
  EXPECT_EQ(a.right, "Aland");
  EXPECT_NE(a.wrong1, "Celand");
  EXPECT_NE(a.wrong2, "Celand");
  EXPECT_FALSE(byQuestion.count("What is the capital of Celand?"));
  // Deland uses the Mark too: not a wrong answer for Aland's currency; the long name is no answer.
  const QuizQuestion& m = byQuestion["Which currency is used in Aland?"];
  EXPECT_EQ(m.right, "Mark");
  EXPECT_TRUE(m.wrong1 != "Mark" && m.wrong2 != "Mark");
  for (const QuizQuestion& q : qs) EXPECT_NE(q.right, "A currency whose name is far too long");
  // Bel is spoken in Aland as well: a language question on Beland never offers it as wrong.
  if (byQuestion.count("Which of these languages is spoken in Aland?")) {
    const QuizQuestion& l = byQuestion["Which of these languages is spoken in Aland?"];
    EXPECT_TRUE(l.wrong1 != "Bel" && l.wrong2 != "Bel");
  }
  // A neighbour question offers no other neighbour, nor the country itself, as wrong.
  const QuizQuestion& b = byQuestion["Which of these countries borders Beland?"];
  for (const std::string* w : {&b.wrong1, &b.wrong2}) EXPECT_TRUE(*w == "Deland" || *w == "Eland") << *w;
}

TEST(QuizQuestions, LinesAreTabQuoteAndFieldsInMacRomanAndAQuestionItCannotSpellFails) {
  std::string text, error;
  ASSERT_TRUE(datakit::CustomQuestionsText({{"Where is Curaçao?", "Caribbean", "Europe", "Asia"}}, &text, &error));
  EXPECT_EQ(text, "\t\"Where is Cura\x8D" "ao?|Caribbean|Europe|Asia\"\r\n");
  EXPECT_FALSE(datakit::CustomQuestionsText({{"What is \xE4\xB8\xAD?", "a", "b", "c"}}, &text, &error));
  EXPECT_NE(error.find("Mac Roman"), std::string::npos) << error;
}

TEST(QuizQuestions, TheInstalledFileHolds906QuestionsTheQuizReads) {
  const fs::path file = orbel::test::kTestInstallation / "game" / "customqu.txt";
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << file;
  std::set<std::string> questions;
  int lines = 0;
  for (std::string line; std::getline(in, line);) {
    ++lines;
    ASSERT_GE(line.size(), 4u);
    ASSERT_EQ(line.back(), '\r');
    ASSERT_EQ(line.substr(0, 2), "\t\"") << lines;
    ASSERT_EQ(line[line.size() - 2], '"') << lines;
    const std::string body = line.substr(2, line.size() - 4);
    std::vector<std::string> f;
    for (size_t at = 0;;) {
      const size_t bar = body.find('|', at);
      f.push_back(body.substr(at, bar - at));
      if (bar == std::string::npos) break;
      at = bar + 1;
    }
    ASSERT_EQ(f.size(), 4u) << body;
    EXPECT_TRUE(questions.insert(f[0]).second) << "asked twice: " << f[0];
    EXPECT_EQ(std::set<std::string>(f.begin() + 1, f.end()).size(), 3u) << body;
    for (size_t i = 1; i < 4; ++i) EXPECT_LE(f[i].size(), 32u) << body;
  }
  EXPECT_EQ(lines, kCustomQuestionLines);
  // Through the quiz's reader: every draw gives a question with three answers.
  char q[kCustomFieldSize], r[kCustomFieldSize], w1[kCustomFieldSize], w2[kCustomFieldSize];
  char* fields[4] = {q, r, w1, w2};
  std::srand(7);
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(ReadCustomQuestionFile(file.c_str(), fields), 1);
    EXPECT_GT(std::strlen(q), 0u);
    EXPECT_TRUE(std::strcmp(r, w1) && std::strcmp(r, w2) && std::strcmp(w1, w2)) << q;
  }
}

}  // namespace
