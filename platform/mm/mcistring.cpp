// mciSendString: command strings ("open x.wav alias s", "play s from 0 notify", "status s mode")
// turned into mciSendCommand calls, with the answers given back as text.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/mm/mci.h"

namespace plat::mm {
namespace {

// Runs one text command: mciSendString splits it into words, finds the verb, and that verb's
// handler turns the remaining words into flags and a parameter block for mciSendCommand. "open"
// goes its own way, since there is no device to look up yet; the other verbs need a device name
// that mciGetDeviceID knows. Words is the cursor the handlers share: Take moves on only when the
// word matches, ignoring case, so a chain of Take calls tries alternatives at one place. Next
// takes whatever stands there, or gives null at the end; its pointer is into w and lasts only
// while that vector is unchanged.
struct Words {
  std::vector<std::string> w;
  size_t at = 0;
  bool More() const { return at < w.size(); }
  bool Is(const char* s) const { return More() && strcasecmp(w[at].c_str(), s) == 0; }
  bool Take(const char* s) {
    if (!Is(s)) return false;
    ++at;
    return true;
  }
  const std::string* Next() { return More() ? &w[at++] : nullptr; }
};

// The "on" or "off" that follows "audio" or "video" in a set command; false when neither does.
bool TakeOnOff(Words& w, DWORD& flags) {
  if (w.Take("on")) {
    flags |= MCI_SET_ON;
    return true;
  }
  if (w.Take("off")) {
    flags |= MCI_SET_OFF;
    return true;
  }
  return false;
}

// A quote counts only at the start of a word: "my song.wav" in quotes is one word, and a pair of
// quotes with nothing between gives an empty word. The closing quote ends the word even when no
// blank follows. The quotes themselves are dropped, so later code cannot tell a quoted word from a
// plain one.
MCIERROR Split(const char* text, std::vector<std::string>& out) {
  const char* p = text;
  while (*p) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) break;
    std::string word;
    if (*p == '"') {
      ++p;
      while (*p && *p != '"') word += *p++;
      if (*p != '"') return MCIERR_NO_CLOSING_QUOTE;
      ++p;
    } else {
      while (*p && *p != ' ' && *p != '\t') word += *p++;
    }
    out.push_back(word);
  }
  return 0;
}

// Accepts null, so a handler can pass Next() straight in and a missing number fails like a bad
// one. out is written only on success.
bool Number(const std::string* s, DWORD& out) {
  // strtoull would read an empty word as 0 with nothing left over, so it is refused here.
  if (!s || s->empty()) return false;
  char* end = nullptr;
  unsigned long long v = strtoull(s->c_str(), &end, 10);
  // The whole word must be digits up to its end: "12x" fails. 4294967295 passes and 4294967296
  // does not; a number too big even for strtoull comes back as its maximum and fails the same
  // test.
  if (*end || v > 0xffffffffull) return false;
  out = DWORD(v);
  return true;
}

// A null or zero-sized buffer means the caller does not want the answer, which is no error.
// Otherwise the text is given whole or not at all: "playing" needs 8 bytes with its terminator,
// and with 7 the buffer is left as it was.
MCIERROR Answer(const std::string& text, LPSTR ret, UINT size) {
  if (!ret || size == 0) return 0;
  if (text.size() + 1 > size) return MCIERR_PARAM_OVERFLOW;
  memcpy(ret, text.c_str(), text.size() + 1);
  return 0;
}

const char* ModeText(DWORD_PTR mode) {
  switch (mode) {
    case MCI_MODE_STOP: return "stopped";
    case MCI_MODE_PLAY: return "playing";
    case MCI_MODE_PAUSE: return "paused";
    case MCI_MODE_SEEK: return "seeking";
    case MCI_MODE_OPEN: return "open";
    case MCI_MODE_RECORD: return "recording";
    default: return "not ready";
  }
}

// out is set only when a name matches, ignoring case. "ms" and "milliseconds" are the same format.
bool TimeFormatOf(const std::string& s, DWORD& out) {
  static const struct {
    const char* name;
    DWORD format;
  } kFormats[] = {{"ms", MCI_FORMAT_MILLISECONDS}, {"milliseconds", MCI_FORMAT_MILLISECONDS},
                  {"frames", MCI_FORMAT_FRAMES},   {"samples", MCI_FORMAT_SAMPLES},
                  {"bytes", MCI_FORMAT_BYTES}};
  for (const auto& f : kFormats)
    if (strcasecmp(s.c_str(), f.name) == 0) {
      out = f.format;
      return true;
    }
  return false;
}

// Milliseconds is the default case, so a format set as "ms" is answered as "milliseconds".
const char* TimeFormatText(DWORD_PTR f) {
  switch (f) {
    case MCI_FORMAT_FRAMES: return "frames";
    case MCI_FORMAT_SAMPLES: return "samples";
    case MCI_FORMAT_BYTES: return "bytes";
    default: return "milliseconds";
  }
}

// The first word names the file or the device type; options follow in any order, and a repeated
// one overrides the earlier. "notify" and "wait" are read here because mciSendString strips them
// only for the other verbs.
MCIERROR OpenString(Words& w, LPSTR ret, UINT size, HWND callback) {
  const std::string* first = w.Next();
  if (!first) return MCIERR_MISSING_DEVICE_NAME;
  MCI_DGV_OPEN_PARMS p{};
  p.dwCallback = reinterpret_cast<DWORD_PTR>(callback);
  DWORD flags = 0;
  std::string type, element = *first, alias;
  // "waveaudio!a.wav" gives type "waveaudio" and element "a.wav". A later "type" option replaces
  // the part before the mark.
  size_t bang = element.find('!');
  if (bang != std::string::npos) {
    type = element.substr(0, bang);
    element = element.substr(bang + 1);
  }
  while (w.More()) {
    if (w.Take("type")) {
      const std::string* t = w.Next();
      if (!t) return MCIERR_MISSING_STRING_ARGUMENT;
      type = *t;
    } else if (w.Take("alias")) {
      const std::string* a = w.Next();
      if (!a) return MCIERR_MISSING_STRING_ARGUMENT;
      alias = *a;
      flags |= MCI_OPEN_ALIAS;
    } else if (w.Take("shareable")) {
      flags |= MCI_OPEN_SHAREABLE;
    } else if (w.Take("notify")) {
      flags |= MCI_NOTIFY;
    } else if (w.Take("wait")) {
      flags |= MCI_WAIT;
    } else if (w.Take("style")) {
      if (!Number(w.Next(), p.dwStyle)) return MCIERR_BAD_INTEGER;
      flags |= MCI_DGV_OPEN_WS;
    } else if (w.Take("parent")) {
      DWORD h;
      if (!Number(w.Next(), h)) return MCIERR_BAD_INTEGER;
      p.hWndParent = reinterpret_cast<HWND>(uintptr_t(h));
      flags |= MCI_DGV_OPEN_PARENT;
    } else {
      return MCIERR_UNRECOGNIZED_KEYWORD;
    }
  }
  // A lone "waveaudio" or "avivideo" is a device opened without a file. This waits until the
  // options are read, because with an explicit type the same word stays an element name.
  bool bare_type = type.empty() && (strcasecmp(element.c_str(), "waveaudio") == 0 || strcasecmp(element.c_str(), "avivideo") == 0);
  if (bare_type) {
    type = element;
    element.clear();
  }
  // The block borrows pointers into these local strings, so they are taken only once the strings
  // have their final values; a later assignment could move the text. The strings live until
  // mciSendCommand has returned.
  if (!type.empty()) {
    flags |= MCI_OPEN_TYPE;
    p.lpstrDeviceType = type.c_str();
  }
  if (!element.empty()) {
    flags |= MCI_OPEN_ELEMENT;
    p.lpstrElementName = element.c_str();
  }
  if (!alias.empty()) p.lpstrAlias = alias.c_str();
  // The device number is 0 because the open itself hands out the number, in p.wDeviceID, which
  // then becomes the answer.
  MCIERROR rc = mciSendCommand(0, MCI_OPEN, flags, reinterpret_cast<DWORD_PTR>(&p));
  if (rc) return rc;
  return Answer(std::to_string(p.wDeviceID), ret, size);
}

// Reads exactly one item, asks the device for it, and turns dwReturn into text.
MCIERROR StatusString(MCIDEVICEID id, Words& w, DWORD flags, HWND callback, LPSTR ret, UINT size) {
  MCI_STATUS_PARMS p{};
  p.dwCallback = reinterpret_cast<DWORD_PTR>(callback);
  flags |= MCI_STATUS_ITEM;
  // Says how dwReturn is to be written. Num stays for position, length, track count and window
  // handle, which are answered as plain decimal numbers.
  enum { Num, Mode, Bool, Format } kind = Num;
  if (w.Take("mode")) {
    p.dwItem = MCI_STATUS_MODE;
    kind = Mode;
  } else if (w.Take("position")) {
    p.dwItem = MCI_STATUS_POSITION;
  } else if (w.Take("length")) {
    p.dwItem = MCI_STATUS_LENGTH;
  } else if (w.Take("ready")) {
    p.dwItem = MCI_STATUS_READY;
    kind = Bool;
  } else if (w.Take("start")) {
    if (!w.Take("position")) return MCIERR_UNRECOGNIZED_KEYWORD;
    p.dwItem = MCI_STATUS_POSITION;
    // "start position" is the ordinary position item with an extra flag, not an item of its own.
    flags |= MCI_STATUS_START;
  } else if (w.Take("time")) {
    if (!w.Take("format")) return MCIERR_UNRECOGNIZED_KEYWORD;
    p.dwItem = MCI_STATUS_TIME_FORMAT;
    kind = Format;
  } else if (w.Take("media")) {
    if (!w.Take("present")) return MCIERR_UNRECOGNIZED_KEYWORD;
    p.dwItem = MCI_STATUS_MEDIA_PRESENT;
    kind = Bool;
  } else if (w.Take("number")) {
    if (!w.Take("of") || !w.Take("tracks")) return MCIERR_UNRECOGNIZED_KEYWORD;
    p.dwItem = MCI_STATUS_NUMBER_OF_TRACKS;
  } else if (w.Take("window")) {
    if (!w.Take("handle")) return MCIERR_UNRECOGNIZED_KEYWORD;
    p.dwItem = MCI_DGV_STATUS_HWND;
  } else {
    // Reached both when no item is given and when the word is not a known one.
    return MCIERR_MISSING_PARAMETER;
  }
  if (w.More()) return MCIERR_EXTRA_CHARACTERS;
  MCIERROR rc = mciSendCommand(id, MCI_STATUS, flags, reinterpret_cast<DWORD_PTR>(&p));
  if (rc) return rc;
  switch (kind) {
    case Mode: return Answer(ModeText(p.dwReturn), ret, size);
    case Bool: return Answer(p.dwReturn ? "true" : "false", ret, size);
    case Format: return Answer(TimeFormatText(p.dwReturn), ret, size);
    default: return Answer(std::to_string(p.dwReturn), ret, size);
  }
}

// A command on an open device: the words after the device name, without the "notify" and
// "wait" that may stand anywhere among them, the flags those two gave, and where the answer goes.
struct Command {
  MCIDEVICEID id;
  Words args;
  // Handlers add their own bits to the ones already here, and the sum is what mciSendCommand gets.
  DWORD flags;
  HWND callback;
  LPSTR ret;
  UINT ret_size;
  DWORD_PTR Callback() const { return reinterpret_cast<DWORD_PTR>(callback); }
};

// close, stop, pause, resume: no arguments of their own.
MCIERROR Generic(Command& c, UINT msg) {
  // Any word still unread is an error. RealizeString relies on this: it takes its optional word
  // first and leaves the check to this line.
  if (c.args.More()) return MCIERR_UNRECOGNIZED_KEYWORD;
  MCI_GENERIC_PARMS p{c.Callback()};
  return mciSendCommand(c.id, msg, c.flags, reinterpret_cast<DWORD_PTR>(&p));
}

// Options may come in any order. "play s from 0 to 500 repeat" gives dwFrom 0, dwTo 500 and the
// flags MCI_FROM, MCI_TO and MCI_DGV_PLAY_REPEAT. The numbers are passed on unconverted, since
// only the device knows its current time format.
MCIERROR PlayString(Command& c) {
  Words& args = c.args;
  DWORD& flags = c.flags;
  // The zeros mean nothing by themselves: MCI_FROM and MCI_TO tell the device whether a value was
  // given.
  MCI_PLAY_PARMS p{c.Callback(), 0, 0};
  while (args.More()) {
    if (args.Take("from")) {
      if (!Number(args.Next(), p.dwFrom)) return MCIERR_BAD_INTEGER;
      flags |= MCI_FROM;
    } else if (args.Take("to")) {
      if (!Number(args.Next(), p.dwTo)) return MCIERR_BAD_INTEGER;
      flags |= MCI_TO;
    } else if (args.Take("fullscreen")) {
      flags |= MCI_MCIAVI_PLAY_FULLSCREEN;
    } else if (args.Take("window")) {
      flags |= MCI_MCIAVI_PLAY_WINDOW;
    } else if (args.Take("repeat")) {
      flags |= MCI_DGV_PLAY_REPEAT;
    } else if (args.Take("reverse")) {
      flags |= MCI_DGV_PLAY_REVERSE;
    } else {
      return MCIERR_UNRECOGNIZED_KEYWORD;
    }
  }
  return mciSendCommand(c.id, MCI_PLAY, flags, reinterpret_cast<DWORD_PTR>(&p));
}

MCIERROR SeekString(Command& c) {
  Words& args = c.args;
  DWORD& flags = c.flags;
  MCI_SEEK_PARMS p{c.Callback(), 0};
  if (!args.Take("to")) return MCIERR_MISSING_PARAMETER;
  // The keywords are tried before the number because Next() uses up the word whatever it is. With
  // nothing after "to", Number gets null and the result is MCIERR_BAD_INTEGER.
  if (args.Take("start"))
    flags |= MCI_SEEK_TO_START;
  else if (args.Take("end"))
    flags |= MCI_SEEK_TO_END;
  else if (Number(args.Next(), p.dwTo))
    flags |= MCI_TO;
  else
    return MCIERR_BAD_INTEGER;
  if (args.More()) return MCIERR_EXTRA_CHARACTERS;
  return mciSendCommand(c.id, MCI_SEEK, flags, reinterpret_cast<DWORD_PTR>(&p));
}

MCIERROR SetString(Command& c) {
  Words& args = c.args;
  DWORD& flags = c.flags;
  // Presetting all channels makes "audio on" and "audio all on" the same request.
  MCI_SET_PARMS p{c.Callback(), 0, MCI_SET_AUDIO_ALL};
  while (args.More()) {
    if (args.Take("time")) {
      if (!args.Take("format")) return MCIERR_UNRECOGNIZED_KEYWORD;
      const std::string* f = args.Next();
      if (!f || !TimeFormatOf(*f, p.dwTimeFormat)) return MCIERR_BAD_TIME_FORMAT;
      flags |= MCI_SET_TIME_FORMAT;
    } else if (args.Take("audio")) {
      // The result is ignored because "all" may be left out.
      args.Take("all");
      flags |= MCI_SET_AUDIO;
      if (!TakeOnOff(args, flags)) return MCIERR_MISSING_PARAMETER;
    } else if (args.Take("video")) {
      flags |= MCI_SET_VIDEO;
      // Audio and video share one pair of on and off bits, so a single set command can carry only
      // one of the two values for both.
      if (!TakeOnOff(args, flags)) return MCIERR_MISSING_PARAMETER;
    } else {
      return MCIERR_UNRECOGNIZED_KEYWORD;
    }
  }
  return mciSendCommand(c.id, MCI_SET, flags, reinterpret_cast<DWORD_PTR>(&p));
}

MCIERROR WindowString(Command& c) {
  Words& args = c.args;
  DWORD& flags = c.flags;
  MCI_DGV_WINDOW_PARMS p{c.Callback(), nullptr, 0, nullptr};
  // Declared outside the loop because p.lpstrText points into it until mciSendCommand returns.
  std::string text;
  while (args.More()) {
    if (args.Take("handle")) {
      if (args.Take("default")) {
        // "handle default" sends a null window with MCI_DGV_WINDOW_HWND still set, which is how it
        // differs from giving no handle at all.
        p.hWnd = nullptr;
      } else {
        DWORD h;
        if (!Number(args.Next(), h)) return MCIERR_BAD_INTEGER;
        p.hWnd = reinterpret_cast<HWND>(uintptr_t(h));
      }
      flags |= MCI_DGV_WINDOW_HWND;
    } else if (args.Take("state")) {
      flags |= MCI_DGV_WINDOW_STATE;
      if (args.Take("show"))
        p.nCmdShow = 5;  // SW_SHOW
      else if (args.Take("hide"))
        p.nCmdShow = 0;  // SW_HIDE
      else
        return MCIERR_MISSING_PARAMETER;
    } else if (args.Take("text")) {
      const std::string* t = args.Next();
      if (!t) return MCIERR_MISSING_STRING_ARGUMENT;
      text = *t;
      p.lpstrText = text.c_str();
      flags |= MCI_DGV_WINDOW_TEXT;
    } else {
      return MCIERR_UNRECOGNIZED_KEYWORD;
    }
  }
  return mciSendCommand(c.id, MCI_WINDOW, flags, reinterpret_cast<DWORD_PTR>(&p));
}

// where (answers "left top right bottom") and put (takes "at left top width height").
MCIERROR RectString(Command& c, bool put) {
  Words& args = c.args;
  DWORD& flags = c.flags;
  MCI_DGV_RECT_PARMS p{c.Callback(), {0, 0, 0, 0}};
  if (args.Take("source"))
    flags |= put ? MCI_DGV_PUT_SOURCE : MCI_DGV_WHERE_SOURCE;
  else if (args.Take("destination"))
    flags |= put ? MCI_DGV_PUT_DESTINATION : MCI_DGV_WHERE_DESTINATION;
  else if (args.Take("window"))
    flags |= put ? MCI_DGV_PUT_WINDOW : MCI_DGV_WHERE_WINDOW;
  else
    return MCIERR_MISSING_PARAMETER;
  // Testing put first leaves "at" unread for a where command, which then fails below as extra
  // characters. A put without "at" is sent without MCI_DGV_RECT, so the zero rectangle is not
  // taken for a real one.
  if (put && args.Take("at")) {
    DWORD v[4];
    for (DWORD& x : v)
      if (!Number(args.Next(), x)) return MCIERR_BAD_INTEGER;
    p.rc = {LONG(v[0]), LONG(v[1]), LONG(v[2]), LONG(v[3])};  // left, top, width, height
    flags |= MCI_DGV_RECT;
  }
  if (args.More()) return MCIERR_EXTRA_CHARACTERS;
  MCIERROR rc = mciSendCommand(c.id, put ? MCI_PUT : MCI_WHERE, flags, reinterpret_cast<DWORD_PTR>(&p));
  if (rc || put) return rc;
  // Four 32-bit numbers of at most 11 characters, three blanks and the terminator make 48 bytes,
  // so the text always fits.
  char text[64];
  snprintf(text, sizeof text, "%d %d %d %d", int(p.rc.left), int(p.rc.top), int(p.rc.right), int(p.rc.bottom));
  return Answer(text, c.ret, c.ret_size);
}

// The word is optional; with neither, the message goes out without a realize flag.
MCIERROR RealizeString(Command& c) {
  if (c.args.Take("background"))
    c.flags |= MCI_DGV_REALIZE_BKGD;
  else if (c.args.Take("normal"))
    c.flags |= MCI_DGV_REALIZE_NORM;
  return Generic(c, MCI_REALIZE);
}

// One row per verb that works on an open device. A handler with another signature is wrapped in a
// lambda without captures, which converts to the plain function pointer.
struct Verb {
  const char* name;
  MCIERROR (*run)(Command&);
};
constexpr Verb kVerbs[] = {
    {"close", [](Command& c) { return Generic(c, MCI_CLOSE); }},
    {"stop", [](Command& c) { return Generic(c, MCI_STOP); }},
    {"pause", [](Command& c) { return Generic(c, MCI_PAUSE); }},
    {"resume", [](Command& c) { return Generic(c, MCI_RESUME); }},
    {"status", [](Command& c) { return StatusString(c.id, c.args, c.flags, c.callback, c.ret, c.ret_size); }},
    {"play", PlayString},
    {"seek", SeekString},
    {"set", SetString},
    {"window", WindowString},
    {"where", [](Command& c) { return RectString(c, false); }},
    {"put", [](Command& c) { return RectString(c, true); }},
    {"realize", RealizeString},
};

}  // namespace
}  // namespace plat::mm

using namespace plat::mm;

MCIERROR WINAPI mciSendString(LPCSTR command, LPSTR ret, UINT ret_size, HWND callback) {
  // Emptied before anything can fail, so errors and commands without an answer leave an empty
  // string rather than old text.
  if (ret && ret_size) ret[0] = 0;
  if (!command) return MCIERR_MISSING_COMMAND_STRING;
  Words w;
  if (MCIERROR rc = Split(command, w.w)) return rc;
  const std::string* verb = w.Next();
  // An empty string and one of blanks alone both end here.
  if (!verb) return MCIERR_MISSING_COMMAND_STRING;
  std::string cmd = *verb;
  if (strcasecmp(cmd.c_str(), "open") == 0) return OpenString(w, ret, ret_size, callback);

  const std::string* name = w.Next();
  if (!name) return MCIERR_MISSING_DEVICE_NAME;
  // The device is looked up before the verb is checked, so an unknown verb on an unknown device
  // reports the device.
  MCIDEVICEID id = mciGetDeviceID(name->c_str());
  if (id == 0) return MCIERR_INVALID_DEVICE_NAME;

  // "notify" and "wait" may stand anywhere after the device name.
  DWORD flags = 0;
  std::vector<std::string> rest;
  // "play s notify from 0 wait" leaves "from" and "0" in rest and sets both flags, so the handlers
  // never have to expect these two words. Is does not move the cursor, hence the step in the loop
  // header.
  for (; w.More(); ++w.at) {
    if (w.Is("notify"))
      flags |= MCI_NOTIFY;
    else if (w.Is("wait"))
      flags |= MCI_WAIT;
    else
      rest.push_back(w.w[w.at]);
  }
  for (const Verb& v : kVerbs) {
    if (strcasecmp(cmd.c_str(), v.name) != 0) continue;
    // The handler gets its own copy of the words, with the cursor back at the first.
    Command c{id, Words{rest, 0}, flags, callback, ret, ret_size};
    return v.run(c);
  }
  return MCIERR_UNRECOGNIZED_COMMAND;
}
