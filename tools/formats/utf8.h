// UTF-16 to UTF-8 for output, and strict UTF-8 to UTF-16 for input. A lone
// surrogate cannot be encoded and becomes U+FFFD, so any text taken from the
// block or the database file prints.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tallix {

// Appends the code point to `out` as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);

// Appends the text as UTF-8 and returns how many lone surrogates in it were
// written as U+FFFD.
size_t AppendUtf8Text(std::string& out, std::u16string_view text);

std::string ToUtf8(std::u16string_view text);

// Appends well-formed UTF-8 to `out` as UTF-16. Overlong forms, encoded
// surrogates, code points above U+10FFFF and cut sequences are refused: the
// result is then false and `nBadOffset` the offset of the first bad byte.
bool AppendUtf16FromUtf8(std::u16string& out, std::string_view text, size_t& nBadOffset);

// Calls `visit(codePoint, isLoneSurrogate)` for each code point of the text;
// a lone surrogate is passed as its own unit.
template <typename Visit>
void ForEachCodePoint(std::u16string_view text, Visit visit) {
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      visit(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00), false);
      ++i;
    } else {
      visit(char32_t(unit), unit >= 0xD800 && unit <= 0xDFFF);
    }
  }
}

}  // namespace tallix
