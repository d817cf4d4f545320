#include "tools/window/display_text.h"

namespace tallix {

std::u16string DisplayText(std::u16string_view value) {
  std::u16string text(value);
  for (char16_t& unit : text) {
    if (unit < 0x20) {
      unit = static_cast<char16_t>(0x2400 + unit);
    } else if (unit == 0x7F) {
      unit = 0x2421;
    }
  }
  return text;
}

}  // namespace tallix
