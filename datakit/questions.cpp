// The quiz's custom questions from world-countries (ODbL 1.0): each country's capital, the
// country of a capital, its currency, a language, a neighbour and its part of the world, each with
// two wrong answers of the same kind taken from countries of the same part of the world.
#include "datakit/questions.h"

#include <iconv.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "game/customqu.h"

namespace datakit {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxAnswer = 32;

struct Facts {
  std::string code, name, capital, currency, region, subregion;
  std::set<std::string> capitals, currencies, languages, neighbours;  // neighbours by name
  std::vector<std::string> languageList, neighbourList;               // source order
};

bool Clean(const std::string& s) {
  return !s.empty() && s.size() <= kMaxAnswer && s.find_first_of("|\"\t\r\n") == std::string::npos;
}

uint32_t Hash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// Two wrong answers from `pool` (sorted, unique), neither right by `isRight`, chosen from a place
// of the pool that depends on the question.
bool PickWrong(const std::vector<std::string>& pool, const std::string& question,
               const std::function<bool(const std::string&)>& isRight, QuizQuestion* q) {
  std::vector<std::string> ok;
  for (const std::string& p : pool)
    if (Clean(p) && !isRight(p)) ok.push_back(p);
  if (ok.size() < 2) return false;
  const size_t start = Hash(question) % ok.size();
  q->wrong1 = ok[start];
  q->wrong2 = ok[(start + 1 + Hash(question + "|") % (ok.size() - 1)) % ok.size()];
  return q->wrong1 != q->wrong2;
}

std::vector<std::string> Sorted(std::set<std::string> s) { return {s.begin(), s.end()}; }

}  // namespace

std::vector<QuizQuestion> BuildQuizQuestions(const JsonValue& countries) {
  std::vector<Facts> all;
  std::map<std::string, std::string> nameOf;
  for (const JsonValue& c : countries.items) nameOf[c["cca3"].Text()] = c["name"]["common"].Text();
  for (const JsonValue& c : countries.items) {
    Facts f;
    f.code = c["cca3"].Text();
    f.name = c["name"]["common"].Text();
    f.region = c["region"].Text();
    f.subregion = c["subregion"].Text();
    for (const JsonValue& v : c["capital"].items) f.capitals.insert(v.Text());
    if (c["capital"].items.size() == 1) f.capital = c["capital"].items[0].Text();
    for (const auto& [code, v] : c["currencies"].members) f.currencies.insert(v["name"].Text());
    if (c["currencies"].members.size() == 1) f.currency = c["currencies"].members[0].second["name"].Text();
    for (const auto& [code, v] : c["languages"].members) {
      f.languages.insert(v.Text());
      f.languageList.push_back(v.Text());
    }
    for (const JsonValue& b : c["borders"].items)
      if (auto it = nameOf.find(b.Text()); it != nameOf.end()) {
        f.neighbours.insert(it->second);
        f.neighbourList.push_back(it->second);
      }
    if (Clean(f.name)) all.push_back(std::move(f));
  }
  std::sort(all.begin(), all.end(), [](const Facts& a, const Facts& b) { return a.code < b.code; });

  // The pools of each kind, by part of the world.
  std::map<std::string, std::set<std::string>> capitals, names, currencies, languages, subregions;
  for (const Facts& f : all) {
    for (const std::string& k : {f.subregion, f.region}) {
      capitals[k].insert(f.capitals.begin(), f.capitals.end());
      names[k].insert(f.name);
      currencies[k].insert(f.currencies.begin(), f.currencies.end());
      languages[k].insert(f.languages.begin(), f.languages.end());
    }
    if (!f.subregion.empty()) subregions[f.region].insert(f.subregion);
  }
  // A pool of the country's own subregion, or its region where that gives too few.
  auto pool = [&](std::map<std::string, std::set<std::string>>& by, const Facts& f) {
    std::vector<std::string> p = Sorted(by[f.subregion]);
    return p.size() >= 6 ? p : Sorted(by[f.region]);
  };

  std::vector<std::vector<QuizQuestion>> kinds(6);
  for (const Facts& f : all) {
    QuizQuestion q;
    if (Clean(f.capital)) {
      q = {"What is the capital of " + f.name + "?", f.capital, "", ""};
      if (PickWrong(pool(capitals, f), q.question, [&](const std::string& s) { return f.capitals.count(s) > 0; }, &q))
        kinds[0].push_back(q);
      // The country of a capital: wrong answers are countries whose capital it is not.
      q = {f.capital + " is the capital of which country?", f.name, "", ""};
      if (PickWrong(pool(names, f), q.question,
                    [&](const std::string& s) {
                      for (const Facts& g : all)
                        if (g.name == s) return g.capitals.count(f.capital) > 0;
                      return true;
                    },
                    &q))
        kinds[1].push_back(q);
    }
    if (Clean(f.currency)) {
      q = {"Which currency is used in " + f.name + "?", f.currency, "", ""};
      if (PickWrong(pool(currencies, f), q.question, [&](const std::string& s) { return f.currencies.count(s) > 0; }, &q))
        kinds[2].push_back(q);
    }
    for (const std::string& language : f.languageList) {
      if (!Clean(language)) continue;
      q = {"Which of these languages is spoken in " + f.name + "?", language, "", ""};
      if (PickWrong(pool(languages, f), q.question, [&](const std::string& s) { return f.languages.count(s) > 0; }, &q))
        kinds[3].push_back(q);
      break;
    }
    if (!f.neighbourList.empty()) {
      const std::string neighbour = Sorted(f.neighbours)[Hash(f.name) % f.neighbours.size()];
      q = {"Which of these countries borders " + f.name + "?", neighbour, "", ""};
      if (Clean(neighbour) &&
          PickWrong(pool(names, f), q.question,
                    [&](const std::string& s) { return s == f.name || f.neighbours.count(s) > 0; }, &q))
        kinds[4].push_back(q);
    }
    if (Clean(f.subregion) && subregions[f.region].size() >= 3) {
      q = {"In which part of the world is " + f.name + "?", f.subregion, "", ""};
      if (PickWrong(Sorted(subregions[f.region]), q.question, [&](const std::string& s) { return s == f.subregion; }, &q))
        kinds[5].push_back(q);
    }
  }
  // The kinds in turn, so that any stretch of the file mixes them; no question twice.
  std::vector<QuizQuestion> out;
  std::set<std::string> asked;
  for (size_t i = 0;; ++i) {
    bool any = false;
    for (const std::vector<QuizQuestion>& k : kinds) {
      if (i >= k.size()) continue;
      any = true;
      if (asked.insert(k[i].question).second) out.push_back(k[i]);
    }
    if (!any) break;
  }
  return out;
}

bool CustomQuestionsText(const std::vector<QuizQuestion>& questions, std::string* text, std::string* error) {
  iconv_t cd = iconv_open("MACINTOSH", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    *error = "customqu.txt: no Mac Roman converter";
    return false;
  }
  std::string out;
  bool ok = true;
  for (const QuizQuestion& q : questions) {
    std::string line = "\t\"" + q.question + "|" + q.right + "|" + q.wrong1 + "|" + q.wrong2 + "\"";
    std::string converted(line.size() * 2 + 4, '\0');
    char* in = line.data();
    char* o = converted.data();
    size_t inLeft = line.size(), outLeft = converted.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &inLeft, &o, &outLeft) == size_t(-1) || inLeft != 0) {
      *error = "customqu.txt: \"" + q.question + "\" has a character Mac Roman lacks";
      ok = false;
      break;
    }
    converted.resize(converted.size() - outLeft);
    out += converted + "\r\n";
  }
  iconv_close(cd);
  if (ok) *text = std::move(out);
  return ok;
}

bool WriteCustomQuestions(const Kit& kit, std::string* error) {
  const fs::path json = kit.NpmModule("world-countries") / "countries.json";
  std::ifstream in(json, std::ios::binary);
  if (!in) {
    *error = "missing source " + json.string();
    return false;
  }
  std::stringstream raw;
  raw << in.rdbuf();
  JsonValue countries;
  if (!ParseJson(raw.str(), &countries, error) || countries.kind != JsonValue::Kind::Array) {
    *error = json.string() + ": " + (error->empty() ? "not a list of countries" : *error);
    return false;
  }
  // Only questions Mac Roman can spell: the others are left out before the count is cut.
  std::vector<QuizQuestion> questions;
  for (const QuizQuestion& q : BuildQuizQuestions(countries)) {
    std::string text, why;
    if (CustomQuestionsText({q}, &text, &why)) questions.push_back(q);
  }
  if (questions.size() < size_t(kCustomQuestionLines)) {
    *error = json.string() + ": only " + std::to_string(questions.size()) + " questions, not " +
             std::to_string(kCustomQuestionLines);
    return false;
  }
  questions.resize(size_t(kCustomQuestionLines));
  std::string text;
  if (!CustomQuestionsText(questions, &text, error)) return false;
  return WriteText(kit.Folder("game") / "customqu.txt", text, error);
}

}  // namespace datakit
