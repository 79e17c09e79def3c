// The keys of a US keyboard that type each printable character.
#include "platform/testing/testing.h"

namespace plat::testing {

constexpr int kVkBack = 0x08, kVkTab = 0x09, kVkReturn = 0x0D, kVkSpace = 0x20;

bool KeyForChar(char c, int* vk, bool* shift) {
  *shift = false;
  if (c >= 'a' && c <= 'z') return *vk = c - 'a' + 'A', true;
  if (c >= 'A' && c <= 'Z') return *vk = c, *shift = true, true;
  if (c >= '0' && c <= '9') return *vk = c, true;
  switch (c) {
    case ' ': return *vk = kVkSpace, true;
    case '\n':
    case '\r': return *vk = kVkReturn, true;
    case '\t': return *vk = kVkTab, true;
    case '\b': return *vk = kVkBack, true;
  }
  // The US layout's punctuation: the unshifted character, the shifted one, the key.
  static const struct {
    char plain, shifted;
    int vk;
  } keys[] = {
      {';', ':', 0xBA}, {'=', '+', 0xBB}, {',', '<', 0xBC}, {'-', '_', 0xBD}, {'.', '>', 0xBE},
      {'/', '?', 0xBF}, {'`', '~', 0xC0}, {'[', '{', 0xDB}, {'\\', '|', 0xDC}, {']', '}', 0xDD},
      {'\'', '"', 0xDE}, {'1', '!', '1'}, {'2', '@', '2'}, {'3', '#', '3'}, {'4', '$', '4'},
      {'5', '%', '5'}, {'6', '^', '6'}, {'7', '&', '7'}, {'8', '*', '8'}, {'9', '(', '9'},
      {'0', ')', '0'},
  };
  for (const auto& k : keys) {
    if (c == k.plain) return *vk = k.vk, true;
    if (c == k.shifted) return *vk = k.vk, *shift = true, true;
  }
  return false;
}

}  // namespace plat::testing
