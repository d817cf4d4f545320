#include "tools/window/type_ahead.h"

#include <algorithm>

namespace tallix {

namespace {

bool OneLetterRepeated(std::u16string_view typed) noexcept {
  return typed.size() > 1 && std::all_of(typed.begin(), typed.end(), [&](char16_t unit) { return unit == typed[0]; });
}

}  // namespace

std::optional<size_t> FindTypedRow(std::u16string_view typed, size_t start, std::optional<size_t> focused,
                                   size_t rowCount, const StartsWith& startsWith) {
  if (typed.empty() || rowCount == 0) return std::nullopt;
  // "bbb": the values that start with "b" in turn, as the list control
  // steps through its own items.
  std::u16string_view prefix = typed;
  if (OneLetterRepeated(typed)) {
    prefix = typed.substr(0, 1);
    start = focused ? *focused + 1 : 0;
  }
  if (start >= rowCount) start = 0;
  for (size_t step = 0; step < rowCount; ++step) {
    const size_t row = (start + step) % rowCount;
    if (startsWith(row, prefix)) return row;
  }
  return std::nullopt;
}

}  // namespace tallix
