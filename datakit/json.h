// A small reader of JSON text for the kit's npm sources: objects, arrays, strings (escapes and
// \u sequences to UTF-8), numbers, true, false and null.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace datakit {

struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;                            // an array's
  std::vector<std::pair<std::string, JsonValue>> members;  // an object's, in their order

  // The member of that name, or a null value.
  const JsonValue& operator[](const std::string& key) const;
  const std::string& Text() const { return text; }
};

// false and a message with the offset where the text stops being JSON.
bool ParseJson(const std::string& text, JsonValue* value, std::string* error);

}  // namespace datakit
