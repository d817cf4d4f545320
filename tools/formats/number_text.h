// Numbers as UTF-16 text, for the tools' output.
#pragma once

#include <cstdio>
#include <string>

namespace tallix {

inline std::u16string DecimalText(long long value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

inline std::u16string HexText(unsigned long value) {
  char text[16];  // "0x" and eight digits
  const int n = std::snprintf(text, sizeof text, "0x%08lX", value);
  return std::u16string(text, text + (n > 0 ? n : 0));
}

}  // namespace tallix
