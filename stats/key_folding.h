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

// FNV-1a over the folded units from a start that the seed changes, then a
// finaliser that spreads every input bit over the high bits, which pick the slot.
inline uint32_t HashKey(std::u16string_view text, uint32_t seed = 0) noexcept {
  uint32_t h = 2166136261u ^ seed;
  for (char16_t unit : text) {
    h ^= FoldAsciiCase(unit);
    h *= 16777619u;
  }
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  h ^= h >> 16;
  return h;
}

}  // namespace tallix
