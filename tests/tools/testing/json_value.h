// A small JSON parser for the tests, so that tallix-top's JSON is checked by
// reading it back rather than by comparing text.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallix::test {

struct JsonValue {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = Kind::kNull;
  bool bValue = false;
  double dValue = 0;
  std::u16string strValue;  // strings decoded to UTF-16, escapes resolved
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;

  // The member, or a null value when absent.
  const JsonValue& operator[](const std::string& name) const;
};

// The value of the whole text, or nothing when the text is not exactly one
// well-formed JSON value.
std::optional<JsonValue> ParseJson(std::string_view text);

}  // namespace tallix::test
