#include "tools/window/value_filter.h"

#include "stats/key_folding.h"

namespace tallix {

bool ContainsFolded(std::u16string_view text, std::u16string_view needle) noexcept {
  if (needle.empty()) return true;
  if (needle.size() > text.size()) return false;
  const char16_t first = FoldAsciiCase(needle[0]);
  const size_t last = text.size() - needle.size();
  for (size_t i = 0; i <= last; ++i) {
    if (FoldAsciiCase(text[i]) != first) continue;
    size_t k = 1;
    while (k < needle.size() && FoldAsciiCase(text[i + k]) == FoldAsciiCase(needle[k])) ++k;
    if (k == needle.size()) return true;
  }
  return false;
}

}  // namespace tallix
