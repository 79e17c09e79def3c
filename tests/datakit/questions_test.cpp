// The quiz's custom questions: made from facts with wrong answers that are really wrong, and the
// installed file as the quiz's reader takes it.
#include <gtest/gtest.h>

#include <algorithm>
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

// Heights and places chosen so that some comparisons have no answer: the highest has none above
// it, Low has too few below it, Near is within 5 % of Mid and so is never a wrong answer for it.
const std::vector<datakit::FeatureFact> kMountains = {
    {"Top", 28.0, 87.0, 8800}, {"High", -32.0, -70.0, 7000}, {"Mid", 45.8, 6.9, 4800},
    {"Near", 40.0, 1.0, 4700}, {"Low", -3.0, 37.0, 3000},    {"Foot", 56.8, -5.0, 1300},
    {"Unmeasured", 44.0, -108.0, 0},
};
const std::vector<datakit::FeatureFact> kRivers = {
    {"Nile", 24.0, 32.9, 6650}, {"Rhine", 50.0, 8.0, 1230}, {"Seine", 48.8, 2.3, 777}, {"Thames", 51.5, -0.1, 346},
};

TEST(QuizQuestions, FeatureQuestionsAreRightByTheTablesFigures) {
  std::map<std::string, int> value;
  std::map<std::string, const datakit::FeatureFact*> fact;
  for (const auto* t : {&kMountains, &kRivers})
    for (const datakit::FeatureFact& f : *t) {
      value[f.name] = f.value;
      fact[f.name] = &f;
    }
  const std::vector<QuizQuestion> qs = datakit::BuildFeatureQuestions(kMountains, kRivers, {});
  std::set<std::string> seen;
  int compare = 0, figures = 0, halves = 0;
  for (const QuizQuestion& q : qs) {
    SCOPED_TRACE(q.question + " | " + q.right + " | " + q.wrong1 + " | " + q.wrong2);
    EXPECT_TRUE(seen.insert(q.question).second);
    EXPECT_EQ(std::set<std::string>({q.right, q.wrong1, q.wrong2}).size(), 3u);
    std::string named;
    for (const char* lead : {"Which mountain is higher than ", "Which river is longer than the "})
      if (q.question.rfind(lead, 0) == 0) named = q.question.substr(std::strlen(lead), q.question.size() - std::strlen(lead) - 1);
    if (!named.empty()) {
      ++compare;
      const int v = value.at(named);
      EXPECT_GE(value.at(q.right), v * 1.05);
      EXPECT_LE(value.at(q.wrong1) * 1.05, v);
      EXPECT_LE(value.at(q.wrong2) * 1.05, v);
      EXPECT_NE(named, "Top");
      EXPECT_NE(named, "Low");
      for (const std::string* w : {&q.wrong1, &q.wrong2}) EXPECT_NE(*w, "Unmeasured");
    } else if (q.question.rfind("How ", 0) == 0) {
      ++figures;
      // "How high is Mid?" -> "4,800 m"; the others at least a tenth apart.
      const std::string name = q.question.substr(q.question.rfind(' ') + 1, std::string::npos);
      const std::string key = name.substr(0, name.size() - 1);
      auto number = [](std::string s) {
        s = s.substr(0, s.find(' '));
        s.erase(std::remove(s.begin(), s.end(), ','), s.end());
        return std::stoi(s);
      };
      EXPECT_EQ(number(q.right), value.at(key));
      const int a = number(q.right), b = number(q.wrong1), c = number(q.wrong2);
      for (auto [x, y] : {std::pair{a, b}, {a, c}, {b, c}}) EXPECT_GE(std::abs(x - y), 0.1 * std::max(x, y));
      EXPECT_EQ(q.right.substr(q.right.find(' ')), q.question.rfind("How high", 0) == 0 ? " m" : " km");
    } else {
      ++halves;
      const std::string prefix = "In which hemispheres is ";
      ASSERT_EQ(q.question.rfind(prefix, 0), 0u);
      const datakit::FeatureFact& f = *fact.at(q.question.substr(prefix.size(), q.question.size() - prefix.size() - 1));
      EXPECT_EQ(q.right, std::string(f.latitude < 0 ? "Southern" : "Northern") + " and " +
                             (f.longitude < 0 ? "Western" : "Eastern"));
      // Near lies a degree east of the meridian that parts east from west: not asked.
      EXPECT_NE(f.name, std::string("Near"));
    }
  }
  EXPECT_GT(compare, 3);
  EXPECT_GT(figures, 3);
  EXPECT_GT(halves, 3);
}

TEST(QuizQuestions, FeatureQuestionsTakeEveryFourthLineWhileTheyLast) {
  std::vector<QuizQuestion> countries, features;
  for (int i = 0; i < 10; ++i) countries.push_back({"c" + std::to_string(i), "a", "b", "c"});
  for (int i = 0; i < 2; ++i) features.push_back({"f" + std::to_string(i), "a", "b", "c"});
  features.push_back({"c0", "a", "b", "c"});  // asked already: not twice
  std::string order;
  for (const QuizQuestion& q : datakit::MixQuestions(countries, features, 4, 11)) order += q.question + " ";
  EXPECT_EQ(order, "c0 c1 c2 f0 c3 c4 c5 f1 c6 c7 c8 ");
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
  int lines = 0, features = 0;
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
    if (f[0].rfind("Which mountain", 0) == 0 || f[0].rfind("How long is the", 0) == 0 ||
        f[0].rfind("Which lake", 0) == 0)
      ++features;
    EXPECT_EQ(std::set<std::string>(f.begin() + 1, f.end()).size(), 3u) << body;
    for (size_t i = 1; i < 4; ++i) EXPECT_LE(f[i].size(), 32u) << body;
  }
  EXPECT_EQ(lines, kCustomQuestionLines);
  // The mountains', rivers' and lakes' questions are there beside the countries'.
  EXPECT_GT(features, 60);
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
