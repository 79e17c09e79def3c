// The help engine: finds the HTML rendition of the help file the program names and has the
// backend open it as a file:// URL (the desktop's browser; headless records it).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/backend/backend.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/kernel.h"
#include "platform/kernel/cp1252.h"
#include "platform/kernel/hostpath.h"
#include "platform/user.h"

namespace plat::help {
namespace {

constexpr uint64_t kRepeatMs = 2000;  // a second request this soon is the same request
constexpr DWORD kErrInvalidParameter = 87;

struct Opened {
  std::string file;  // the host path of the rendition last opened
  uint64_t at = 0;
};

Opened& Last() {
  static auto& o = *new Opened();  // never destroyed: see platform/layer.h
  return o;
}

// The host path as an absolute one, for the URL.
std::string Absolute(std::string host) {
  if (!host.empty() && host[0] != '/') {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) host = std::string(cwd) + "/" + host;
  }
  return host;
}

bool IsFile(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The rendition's page, or "" with `looked_for` naming where it was sought.
std::string Rendition(const std::string& help_file, std::string* looked_for) {
  std::string stem = help_file;
  if (stem.size() > 4 && kernel::EqualNoCase1252(stem.substr(stem.size() - 4), ".hlp")) stem.resize(stem.size() - 4);
  std::string in_folder = stem + "\\index.html";
  std::string single = stem + ".html";
  *looked_for = in_folder + "\n" + single;
  std::string host = kernel::HostPath(in_folder.c_str());
  if (IsFile(host)) return Absolute(host);
  host = kernel::HostPath(single.c_str());
  if (IsFile(host)) return Absolute(host);
  return "";
}

// A file:// URL: every byte outside the unreserved set and '/' percent-encoded.
std::string FileUrl(const std::string& host_path, const std::string& fragment) {
  static const char* hex = "0123456789ABCDEF";
  auto encode = [](const std::string& s, bool keep_slash) {
    std::string out;
    for (unsigned char c : s) {
      bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                   c == '_' || c == '~' || (keep_slash && c == '/');
      if (plain) {
        out += static_cast<char>(c);
      } else {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
      }
    }
    return out;
  };
  std::string url = "file://" + encode(host_path, true);
  if (!fragment.empty()) url += "#" + encode(fragment, false);
  return url;
}

BOOL Fail(HWND hwnd, const std::string& text) {
  MessageBox(hwnd && IsWindow(hwnd) ? hwnd : nullptr, text.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
  return FALSE;
}

}  // namespace
}  // namespace plat::help

BOOL WINAPI WinHelp(HWND hwnd, LPCSTR help_file, UINT command, ULONG_PTR data) {
  using namespace plat::help;
  std::string fragment;
  switch (command) {
    case HELP_QUIT:
      Last() = Opened{};
      return TRUE;
    case HELP_FORCEFILE:
    case HELP_CONTENTS:
    case HELP_FINDER:
      break;
    case HELP_CONTEXT:
      fragment = std::to_string(static_cast<DWORD>(data));
      break;
    case HELP_KEY:
    case HELP_PARTIALKEY:
      fragment = data ? plat::kernel::Cp1252ToUtf8(reinterpret_cast<const char*>(data)) : "";
      break;
    default:
      SetLastError(kErrInvalidParameter);
      return FALSE;
  }
  if (!help_file || !*help_file) {
    SetLastError(kErrInvalidParameter);
    return FALSE;
  }
  std::string looked_for;
  std::string page = Rendition(help_file, &looked_for);
  if (page.empty()) return Fail(hwnd, "The help is not installed. It was looked for as:\n" + looked_for);
  const auto& be = plat::backend::Current();
  uint64_t now = be.clock_ms();
  Opened& last = Last();
  if (last.file == page && now - last.at < kRepeatMs && fragment.empty()) return TRUE;
  std::string url = FileUrl(page, fragment);
  if (!be.open_url || !be.open_url(url.c_str()))
    return Fail(hwnd, "The help could not be shown: no web browser would open\n" + plat::kernel::Utf8ToCp1252(page));
  last.file = page;
  last.at = now;
  return TRUE;
}
