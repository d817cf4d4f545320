#include "tools/report/html_text.h"

#include "tools/formats/utf8.h"

namespace tallix {

namespace {

bool IsForbiddenControl(char32_t cp) noexcept {
  return (cp < 0x20 && cp != U'\t' && cp != U'\n' && cp != U'\r') || (cp >= 0x7F && cp <= 0x9F);
}

}  // namespace

void AppendHtmlText(std::string& out, std::u16string_view text) {
  ForEachCodePoint(text, [&out](char32_t cp, bool bLone) {
    switch (cp) {
      case U'&': out += "&amp;"; return;
      case U'<': out += "&lt;"; return;
      case U'>': out += "&gt;"; return;
      case U'"': out += "&quot;"; return;
      case U'\'': out += "&#39;"; return;
      default: break;
    }
    AppendUtf8(out, bLone || IsForbiddenControl(cp) ? U'\uFFFD' : cp);
  });
}

}  // namespace tallix
