// A value as the window shows it: text, whatever it holds. Control
// characters (a line break inside a title, say) would otherwise vanish or
// break the line; they are shown as their Unicode pictures (U+2400 on).
#pragma once

#include <string>
#include <string_view>

namespace tallix {

std::u16string DisplayText(std::u16string_view value);

// A text with values in it as a menu item shows it: DisplayText, each "&"
// doubled (a single one would underline the next letter), and cut with an
// ellipsis past kMenuTextUnits units, which a menu would not wrap.
inline constexpr size_t kMenuTextUnits = 60;
std::u16string MenuItemText(std::u16string_view text);

}  // namespace tallix
