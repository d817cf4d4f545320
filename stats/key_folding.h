// The key rule of the count maps: two texts are one key when they are equal
// after A to Z are mapped to a to z. No other letter is folded, so É and é stay
// two keys. The hash folds exactly the same way, so equal keys hash equal.
#pragma once

#include <cstdint>
#include <string_view>

namespace tallix {

constexpr char16_t FoldAsciiCase(char16_t unit) noexcept {
  return (unit >= u'A' && unit <= u'Z') ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

inline bool KeysEqual(std::u16string_view a, std::u16string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && FoldAsciiCase(a[i]) != FoldAsciiCase(b[i])) return false;
  }
  return true;
}

// Two folded units at a time go into the state with a rotation, an exclusive
// or and one multiply (so a text of n units waits for n/2 multiplies, not n),
// from a start that the seed changes; then a finaliser spreads every input bit
// over the high bits, which pick the slot.
inline uint32_t HashKey(std::u16string_view text, uint32_t seed = 0) noexcept {
  constexpr uint32_t kMultiplier = 0x9e3779b1u;
  uint32_t h = 2166136261u ^ seed;
  const size_t length = text.size();
  size_t i = 0;
  for (; i + 1 < length; i += 2) {
    const uint32_t pair = FoldAsciiCase(text[i]) | static_cast<uint32_t>(FoldAsciiCase(text[i + 1])) << 16;
    h = (((h << 5) | (h >> 27)) ^ pair) * kMultiplier;
  }
  if (i < length) h = (((h << 5) | (h >> 27)) ^ FoldAsciiCase(text[i])) * kMultiplier;
  h ^= static_cast<uint32_t>(length);
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  h ^= h >> 16;
  return h;
}

}  // namespace tallix
