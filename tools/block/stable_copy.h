// A consistent copy of a block that its writer changes without a lock: copy
// until two copies in a row agree, so that no half-written snapshot is ever
// taken for a whole one.
#pragma once

#include <cstring>
#include <optional>

namespace tallix {

// `copy()` returns one copy of the block. Nothing when the block was still
// changing after `tries` copies (the writer publishes a few times a second
// at most, so a later attempt succeeds).
template <typename Copy>
auto StableCopy(Copy&& copy, int tries = 8) -> std::optional<decltype(copy())> {
  auto last = copy();
  for (int i = 1; i < tries; ++i) {
    auto next = copy();
    if (std::memcmp(&next, &last, sizeof next) == 0) return next;
    last = next;
  }
  return std::nullopt;
}

}  // namespace tallix
