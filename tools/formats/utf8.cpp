#include "tools/formats/utf8.h"

namespace tallix {

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

size_t AppendUtf8Text(std::string& out, std::u16string_view text) {
  size_t replaced = 0;
  while (!text.empty()) {
    // Runs of ASCII, most of a library's texts, go over in one step. A
    // surrogate pair holds no ASCII, so no run splits one.
    size_t ascii = 0;
    while (ascii < text.size() && text[ascii] < 0x80) ++ascii;
    const size_t at = out.size();
    out.resize(at + ascii);
    for (size_t i = 0; i < ascii; ++i) out[at + i] = static_cast<char>(text[i]);
    text.remove_prefix(ascii);
    size_t other = 0;
    while (other < text.size() && text[other] >= 0x80) ++other;
    ForEachCodePoint(text.substr(0, other), [&](char32_t cp, bool bLone) {
      if (bLone) ++replaced;
      AppendUtf8(out, bLone ? U'\uFFFD' : cp);
    });
    text.remove_prefix(other);
  }
  return replaced;
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendUtf8Text(out, text);
  return out;
}

bool AppendUtf16FromUtf8(std::u16string& out, std::string_view text, size_t& nBadOffset) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    const unsigned lead = p[i];
    if (lead < 0x80) {
      // A run of ASCII in one step.
      size_t end = i + 1;
      while (end < size && p[end] < 0x80) ++end;
      out.append(p + i, p + end);
      i = end;
      continue;
    }
    // The sequence's length and the smallest code point it may carry, so
    // that overlong forms are refused.
    size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
      nBadOffset = i;
      return false;
    }
    for (size_t k = 1; k < length; ++k) {
      if (i + k >= size || (p[i + k] & 0xC0) != 0x80) {
        nBadOffset = i;
        return false;
      }
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      nBadOffset = i;
      return false;
    }
    if (cp >= 0x10000) {
      out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
      out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += char16_t(cp);
    }
    i += length;
  }
  return true;
}

}  // namespace tallix
