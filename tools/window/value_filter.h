// The filter box's rule: a value matches when it holds the typed text, with
// A to Z folded to a to z as the plug-in folds its keys (key_folding.h), so
// "PAPER" finds "Paper Lanterns" while "É" and "é" stay different.
#pragma once

#include <string>
#include <string_view>

namespace tallix {

// The typed text, folded once, looked for in many values.
class FoldedNeedle {
 public:
  explicit FoldedNeedle(std::u16string_view needle);
  bool FoundIn(std::u16string_view text) const noexcept;

 private:
  std::u16string m_folded;
};

inline bool ContainsFolded(std::u16string_view text, std::u16string_view needle) {
  return FoldedNeedle(needle).FoundIn(text);
}

}  // namespace tallix
