// Text from the user's tags placed in an HTML page: every character that
// could make markup is escaped, so a title such as <img src=x onerror=...>
// shows as that text and never becomes an element or an attribute.
#pragma once

#include <string>
#include <string_view>

namespace tallix {

// Appends the text as UTF-8 with &, <, >, " and ' escaped, usable both as
// element content and inside a quoted attribute. A lone surrogate and a
// control character other than tab, line feed and carriage return (which
// HTML does not allow as text) become U+FFFD.
void AppendHtmlText(std::string& out, std::u16string_view text);

}  // namespace tallix
