// orbelrc: compiles a resource script into a resource archive.
//   orbelrc [-I dir]... [-D NAME[=value]]... [--depfile file] -o archive script.rc
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "tools/rc/rc.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: orbelrc [-I dir]... [-D NAME[=value]]... [--depfile file] -o archive script.rc\n");
  return 2;
}

std::string EscapeForDepfile(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '\\') out.push_back('\\');
    if (c == '$') out.push_back('$');
    out.push_back(c);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  rc::Options options;
  std::string output, depfile, input;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](size_t prefix) -> std::string {
      if (a.size() > prefix) return a.substr(prefix);
      if (i + 1 < argc) return argv[++i];
      return {};
    };
    if (a.rfind("-I", 0) == 0) {
      std::string d = value(2);
      if (d.empty()) return Usage();
      options.include_dirs.push_back(d);
    } else if (a.rfind("-D", 0) == 0) {
      std::string d = value(2);
      if (d.empty()) return Usage();
      size_t eq = d.find('=');
      options.defines.push_back(eq == std::string::npos ? std::make_pair(d, std::string())
                                                        : std::make_pair(d.substr(0, eq), d.substr(eq + 1)));
    } else if (a == "-o") {
      output = value(2);
    } else if (a == "--depfile") {
      depfile = value(9);
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else if (input.empty()) {
      input = a;
    } else {
      return Usage();
    }
  }
  if (input.empty() || output.empty()) return Usage();

  rc::Result r = rc::CompileFile(input, options);
  if (!r.ok) {
    std::fprintf(stderr, "%s\n", r.error.c_str());
    return 1;
  }
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(r.archive.data()), std::streamsize(r.archive.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: error: cannot write the archive\n", output.c_str());
    std::remove(output.c_str());
    return 1;
  }
  if (!depfile.empty()) {
    std::ofstream dep(depfile, std::ios::trunc);
    dep << EscapeForDepfile(output) << ":";
    for (const std::string& d : r.dependencies) dep << " \\\n  " << EscapeForDepfile(d);
    dep << "\n";
    if (!dep) {
      std::fprintf(stderr, "%s: error: cannot write the dependency file\n", depfile.c_str());
      return 1;
    }
  }
  return 0;
}
