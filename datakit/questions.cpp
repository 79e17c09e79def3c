// The quiz's custom questions from world-countries (ODbL 1.0): each country's capital, the
// country of a capital, its currency, a language, a neighbour and its part of the world, each with
// two wrong answers of the same kind taken from countries of the same part of the world; and from
// the kit's own tables of mountains, rivers and lakes: which is higher, longer or larger, heights,
// lengths and hemispheres.
#include "datakit/questions.h"

#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "datakit/rivers.h"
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

// The kinds in turn, each in the order of its questions' hashes (so that a file cut short leaves
// out questions from all over its tables, not the end of the alphabet); no question twice.
std::vector<QuizQuestion> Interleave(std::vector<std::vector<QuizQuestion>> kinds) {
  for (std::vector<QuizQuestion>& k : kinds)
    std::stable_sort(k.begin(), k.end(), [](const QuizQuestion& a, const QuizQuestion& b) {
      return Hash(a.question) != Hash(b.question) ? Hash(a.question) < Hash(b.question) : a.question < b.question;
    });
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

// 12,345 (whole numbers).
std::string Grouped(long long n) {
  std::string digits = std::to_string(n < 0 ? -n : n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return (n < 0 ? "-" : "") + out;
}

// "Which river is longer than the Danube?": the right answer exceeds the named one by 5 % or
// more, the wrong ones fall short of it by as much.
void CompareQuestions(const std::vector<FeatureFact>& facts, const std::string& lead, const std::string& article,
                      std::vector<QuizQuestion>* out) {
  for (const FeatureFact& f : facts) {
    if (f.value <= 0 || !Clean(f.name)) continue;
    std::vector<std::string> above, below;
    for (const FeatureFact& g : facts) {
      if (g.value <= 0 || !Clean(g.name)) continue;
      if (g.value >= f.value * 1.05) above.push_back(g.name);
      if (g.value * 1.05 <= f.value) below.push_back(g.name);
    }
    if (above.empty() || below.size() < 2) continue;
    std::sort(above.begin(), above.end());
    std::sort(below.begin(), below.end());
    QuizQuestion q{lead + article + f.name + "?", "", "", ""};
    q.right = above[Hash(q.question + "+") % above.size()];
    if (PickWrong(below, q.question, [](const std::string&) { return false; }, &q)) out->push_back(q);
  }
}

// "How high is Kilimanjaro?": the right figure and two others of the table, each at least 10 %
// away from the other two.
void FigureQuestions(const std::vector<FeatureFact>& facts, const std::string& lead, const std::string& article,
                     const std::string& units, std::vector<QuizQuestion>* out) {
  std::vector<int> figures;
  for (const FeatureFact& f : facts)
    if (f.value > 0) figures.push_back(f.value);
  std::sort(figures.begin(), figures.end());
  figures.erase(std::unique(figures.begin(), figures.end()), figures.end());
  auto apart = [](int a, int b) { return std::abs(a - b) >= 0.1 * std::max(a, b); };
  for (const FeatureFact& f : facts) {
    if (f.value <= 0 || !Clean(f.name)) continue;
    QuizQuestion q{lead + article + f.name + "?", Grouped(f.value) + " " + units, "", ""};
    std::vector<int> first;
    for (int v : figures)
      if (apart(v, f.value)) first.push_back(v);
    if (first.size() < 2) continue;
    const int w1 = first[Hash(q.question) % first.size()];
    std::vector<int> second;
    for (int v : first)
      if (apart(v, w1)) second.push_back(v);
    if (second.empty()) continue;
    const int w2 = second[Hash(q.question + "|") % second.size()];
    q.wrong1 = Grouped(w1) + " " + units;
    q.wrong2 = Grouped(w2) + " " + units;
    out->push_back(q);
  }
}

// "In which hemispheres is Lake Titicaca?"
void HemisphereQuestions(const std::vector<FeatureFact>& facts, std::vector<QuizQuestion>* out) {
  static const char* kHalves[4] = {"Northern and Eastern", "Northern and Western", "Southern and Eastern",
                                   "Southern and Western"};
  for (const FeatureFact& f : facts) {
    const double lon = std::fabs(f.longitude);
    if (!Clean(f.name) || std::fabs(f.latitude) < 2 || lon < 2 || lon > 178) continue;
    const int right = (f.latitude < 0 ? 2 : 0) + (f.longitude < 0 ? 1 : 0);
    QuizQuestion q{std::string("In which hemispheres is ") + f.name + "?", kHalves[right], "", ""};
    std::vector<std::string> others;
    for (int k = 0; k < 4; ++k)
      if (k != right) others.push_back(kHalves[k]);
    if (PickWrong(others, q.question, [](const std::string&) { return false; }, &q)) out->push_back(q);
  }
}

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
  return Interleave(std::move(kinds));
}

std::vector<QuizQuestion> BuildFeatureQuestions(const std::vector<FeatureFact>& mountains,
                                                const std::vector<FeatureFact>& rivers,
                                                const std::vector<FeatureFact>& lakes) {
  std::vector<std::vector<QuizQuestion>> kinds(6);
  CompareQuestions(mountains, "Which mountain is higher than ", "", &kinds[0]);
  CompareQuestions(rivers, "Which river is longer than ", "the ", &kinds[1]);
  CompareQuestions(lakes, "Which lake is larger than ", "", &kinds[2]);
  FigureQuestions(mountains, "How high is ", "", "m", &kinds[3]);
  FigureQuestions(rivers, "How long is ", "the ", "km", &kinds[4]);
  std::vector<FeatureFact> places = mountains;
  places.insert(places.end(), lakes.begin(), lakes.end());
  HemisphereQuestions(places, &kinds[5]);
  return Interleave(std::move(kinds));
}

std::vector<QuizQuestion> MixQuestions(const std::vector<QuizQuestion>& countries,
                                       const std::vector<QuizQuestion>& features, size_t every, size_t count) {
  std::vector<QuizQuestion> out;
  std::set<std::string> asked;
  size_t c = 0, f = 0;
  while (out.size() < count && (c < countries.size() || f < features.size())) {
    const bool feature = f < features.size() && (c >= countries.size() || (out.size() + 1) % every == 0);
    const QuizQuestion& q = feature ? features[f++] : countries[c++];
    if (asked.insert(q.question).second) out.push_back(q);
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
  auto spelt = [](const std::vector<QuizQuestion>& all) {
    std::vector<QuizQuestion> kept;
    for (const QuizQuestion& q : all) {
      std::string text, why;
      if (CustomQuestionsText({q}, &text, &why)) kept.push_back(q);
    }
    return kept;
  };
  const std::vector<QuizQuestion> questions =
      MixQuestions(spelt(BuildQuizQuestions(countries)),
                   spelt(BuildFeatureQuestions(MountainFacts(), RiverFacts(), RankedLakeFacts())), 4,
                   size_t(kCustomQuestionLines));
  if (questions.size() < size_t(kCustomQuestionLines)) {
    *error = json.string() + ": only " + std::to_string(questions.size()) + " questions, not " +
             std::to_string(kCustomQuestionLines);
    return false;
  }
  std::string text;
  if (!CustomQuestionsText(questions, &text, error)) return false;
  return WriteText(kit.Folder("game") / "customqu.txt", text, error);
}

}  // namespace datakit
