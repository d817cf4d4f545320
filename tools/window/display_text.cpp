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

std::u16string MenuItemText(std::u16string_view text) {
  std::u16string shown = DisplayText(text);
  if (shown.size() > kMenuTextUnits) {
    size_t cut = kMenuTextUnits - 1;
    // Not between the two halves of a surrogate pair.
    if (shown[cut - 1] >= 0xD800 && shown[cut - 1] <= 0xDBFF) --cut;
    shown.resize(cut);
    shown += u'\u2026';
  }
  std::u16string item;
  for (char16_t unit : shown) {
    item += unit;
    if (unit == u'&') item += u'&';
  }
  return item;
}

}  // namespace tallix
