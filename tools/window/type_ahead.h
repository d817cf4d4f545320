// Type-ahead in the list of values, as in every details view: the letters
// typed in quick succession are the start of a value, looked for from the
// focused row on and wrapping past the end. One letter typed again and again
// ("bbb") steps through the values that start with it instead.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace tallix {

// Whether row `row`'s value, as shown, starts with `prefix`.
using StartsWith = std::function<bool(size_t row, std::u16string_view prefix)>;

// The row that `typed` finds among `rowCount` rows, or nothing. `start` is
// where the list control begins: the focused row while a text grows (it may
// still fit), the one after it for a first letter. `focused` is the focused
// row, if any.
std::optional<size_t> FindTypedRow(std::u16string_view typed, size_t start, std::optional<size_t> focused,
                                   size_t rowCount, const StartsWith& startsWith);

}  // namespace tallix
