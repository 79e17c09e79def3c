// The modes' info texts ("environ.sts" ... "statscat.sts"): what the mode shows, where its data
// come from and what it does not show, written in UTF-8 here and stored in Mac Roman with LF
// line ends, each below the info dialog's 20,480 bytes. The Earth-science, time-lapse, city and
// story-globe narrations are these texts spoken.
#pragma once

#include <string>
#include <vector>

#include "datakit/kit.h"

namespace datakit {

constexpr size_t kInfoTextLimit = 20480 - 1;

struct InfoText {
  int stringId;          // the string resource naming the file
  std::string name;      // the file without ".sts"
  std::string title, shows, sources, notShown;
};
const std::vector<InfoText>& InfoTexts();
const InfoText* FindInfoText(const std::string& name);
// The file's text before conversion: title, then a paragraph each.
std::string InfoTextBody(const InfoText& text);

struct Narration {
  std::string wav;   // "atmos.wav"
  std::string text;  // the info text it speaks
};
const std::vector<Narration>& Narrations();

bool WriteInfoTexts(const Kit& kit, std::string* error);

}  // namespace datakit
