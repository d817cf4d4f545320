// A value as the window shows it: text, whatever it holds. Control
// characters (a line break inside a title, say) would otherwise vanish or
// break the line; they are shown as their Unicode pictures (U+2400 on).
#pragma once

#include <string>
#include <string_view>

namespace tallix {

std::u16string DisplayText(std::u16string_view value);

}  // namespace tallix
