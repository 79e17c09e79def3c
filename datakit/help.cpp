// Builds the help's HTML pages (contents, a page per group of modes, menus and keys, sources) from
// the modes' info texts, and writes them into the help folder.
#include "datakit/help.h"

#include <filesystem>

#include "datakit/credits.h"
#include "datakit/dibfile.h"
#include "datakit/infotexts.h"

namespace datakit {

namespace {

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

std::string Page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>3D Orbel Help: " + Escape(title) +
         "</title>\n</head>\n<body>\n<p><a href=\"index.html\">Contents</a></p>\n<h1>" + Escape(title) + "</h1>\n" + body +
         "</body>\n</html>\n";
}

struct Group {
  const char* file;
  const char* title;
  const char* intro;
  std::vector<const char*> texts;  // info texts of the group's modes
};

const std::vector<Group>& Groups() {
  static const std::vector<Group> groups = {
      {"globes.html", "The three globes",
       "Choose a globe from the Contents menu. Turn it by pressing the mouse button near its edge, zoom with the buttons "
       "under it or with Ctrl and + or -, and pick a place from the list at the right.",
       {"environ", "physical", "politicl"}},
      {"earth.html", "Earth sciences", "The Earth sciences submenu of the Contents menu holds nine globes of the Earth's systems.",
       {"atmosphe", "biospher", "contdrif", "erthcrus", "erthnite", "geospher", "hydrosph", "tectonic", "woldclok"}},
      {"movies.html", "Fly-overs and biomes", "Movies play in the middle of the window; the bar under them starts, stops and moves them.",
       {"alps", "himalaya", "rockies", "sheepmou", "desert", "meditera", "mountain", "rainfors", "savanna", "taiga",
        "tempfors", "tempgras", "tundra"}},
      {"cities.html", "Cities", "Six cities can be seen close up; zoom with the buttons under the picture.",
       {"bombay", "london", "moscow", "newyork", "sanfran", "tokyo"}},
      {"stories.html", "Stories and their globes",
       "Each story is a short movie; its picture button leads to the globe or time-lapse of its places.",
       {"acidran2", "extinctn", "globwarm", "habitlos", "nuclear", "oilpolut", "overfish", "ozone", "populati",
        "toxicwas", "wateruse", "extincgl", "habitagl", "nucleagl", "oilpolgl", "overfigl", "populagl", "toxicwgl"}},
      {"timelapse.html", "Time-lapse movies", "Drag the time line under the picture, or press play, to move through the years.",
       {"acidrain", "aralsea", "pinatubo", "ozonecio", "plankton", "sealevel", "cairo"}},
      {"statistics.html", "Statistics", "The Statistics item of the Contents menu shows a statistic as a globe, a line chart, a ranking or a scatter chart.",
       {"statglob", "statline", "statrank", "statscat"}},
      {"quiz.html", "Quiz game and postcards", "The quiz is started from the Contents menu; postcards open from a country's picture on the political globe.",
       {"game", "postcard"}},
  };
  return groups;
}

}  // namespace

std::vector<HelpPage> HelpPages() {
  std::vector<HelpPage> pages;
  std::string contents = "<p>3D Orbel is a reference of world geography: a globe you turn and zoom, with places, "
                         "countries, distances, statistics, postcards, movies and a quiz.</p>\n<ul>\n";
  for (const Group& g : Groups()) {
    std::string body = "<p>" + Escape(g.intro) + "</p>\n";
    for (const char* name : g.texts) {
      const InfoText* t = FindInfoText(name);
      if (!t) continue;
      body += "<h2 id=\"" + std::string(name) + "\">" + Escape(t->title) + "</h2>\n<p>" + Escape(t->shows) + "</p>\n";
      body += "<p>Where the data come from: " + Escape(t->sources) + "</p>\n";
      if (!t->notShown.empty()) body += "<p>What it does not show: " + Escape(t->notShown) + "</p>\n";
    }
    pages.push_back({g.file, g.title, Page(g.title, body)});
    contents += "<li><a href=\"" + std::string(g.file) + "\">" + Escape(g.title) + "</a></li>\n";
  }
  const std::string keys =
      "<h2>Menus</h2>\n<p>File: map pin lists, the special lists (ten largest cities, highest mountains, deepest ocean "
      "depths, longest rivers, largest lakes, highest volcanoes, US states), printing. Edit: cut, copy, paste and delete, "
      "map pins, the home location and the distance to it, Get Info and the preferences. Contents: the modes. Display: "
      "what the globe shows. Sound: music, narration and the volume. Help: this help and About.</p>\n"
      "<h2>Keys</h2>\n<table>\n<tr><th>Key</th><th>Command</th></tr>\n"
      "<tr><td>Ctrl and +</td><td>Zoom in</td></tr>\n<tr><td>Ctrl and -</td><td>Zoom out</td></tr>\n"
      "<tr><td>Ctrl and B</td><td>Picon browser</td></tr>\n<tr><td>Ctrl and C</td><td>Copy</td></tr>\n"
      "<tr><td>Ctrl and V</td><td>Paste</td></tr>\n<tr><td>Ctrl and X</td><td>Cut</td></tr>\n"
      "<tr><td>Del</td><td>Delete</td></tr>\n<tr><td>Ctrl and I</td><td>Get Info on the current mode</td></tr>\n"
      "<tr><td>Ctrl and L</td><td>Logarithmic scale of a chart</td></tr>\n<tr><td>F1</td><td>Help</td></tr>\n</table>\n";
  pages.push_back({"menus.html", "Menus and keys", Page("Menus and keys", keys)});
  contents += "<li><a href=\"menus.html\">Menus and keys</a></li>\n";
  std::string sources;
  std::string block;
  bool heading = true;
  for (char c : CreditsText() + "\n") {
    if (c != '\n') {
      block += c;
      continue;
    }
    if (block.empty()) {
      heading = true;
      continue;
    }
    sources += heading ? "<h2>" + Escape(block) + "</h2>\n" : "<p>" + Escape(block) + "</p>\n";
    heading = false;
    block.clear();
  }
  pages.push_back({"sources.html", "Data sources and licences", Page("Data sources and licences", sources)});
  contents += "<li><a href=\"sources.html\">Data sources and licences</a></li>\n";
  std::string missing = "<p>The installation is built from openly licensed data. Where no data could be installed, the "
                        "mode shows a stand-in and says so. These are the modes' own words:</p>\n<ul>\n";
  for (const InfoText& t : InfoTexts())
    if (!t.notShown.empty()) missing += "<li><b>" + Escape(t.title) + ".</b> " + Escape(t.notShown) + "</li>\n";
  missing += "</ul>\n";
  pages.push_back({"missing.html", "What the installation does not show", Page("What the installation does not show", missing)});
  contents += "<li><a href=\"missing.html\">What the installation does not show</a></li>\n</ul>\n";
  pages.insert(pages.begin(), {"index.html", "Contents", Page("Contents", contents)});
  return pages;
}

bool WriteHelp(const Kit& kit, std::string* error) {
  const std::filesystem::path folder = kit.Folder("help") / "3dorbel";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (const HelpPage& p : HelpPages()) {
    const std::filesystem::path temporary = folder / (p.file + ".part");
    if (!WriteText(temporary, p.html, error) || !CommitFile(temporary, folder / p.file, error)) return false;
  }
  return true;
}

}  // namespace datakit
