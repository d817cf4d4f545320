#include "tools/window/value_filter.h"

#include "stats/key_folding.h"

namespace tallix {

FoldedNeedle::FoldedNeedle(std::u16string_view needle) {
  m_folded.reserve(needle.size());
  for (char16_t unit : needle) m_folded += FoldAsciiCase(unit);
}

bool FoldedNeedle::FoundIn(std::u16string_view text) const noexcept {
  const size_t n = m_folded.size();
  if (n == 0) return true;
  if (n > text.size()) return false;
  const char16_t first = m_folded[0];
  const size_t last = text.size() - n;
  for (size_t i = 0; i <= last; ++i) {
    if (FoldAsciiCase(text[i]) != first) continue;
    size_t k = 1;
    while (k < n && FoldAsciiCase(text[i + k]) == m_folded[k]) ++k;
    if (k == n) return true;
  }
  return false;
}

}  // namespace tallix
