// The filter box's rule: a value matches when it holds the typed text, with
// A to Z folded to a to z as the plug-in folds its keys (key_folding.h), so
// "PAPER" finds "Paper Lanterns" while "É" and "é" stay different.
#pragma once

#include <string_view>

namespace tallix {

bool ContainsFolded(std::u16string_view text, std::u16string_view needle) noexcept;

}  // namespace tallix
