// Value texts like those of a large media library, made up deterministically:
// a few words per value, titles carrying their album artist in parentheses as
// play recording writes them, and a tail that keeps every value distinct.
#pragma once

#include <cstdint>
#include <string>

namespace tallix::bench {

inline uint32_t Scramble(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

inline void AppendWords(std::u16string& text, uint32_t seed, int words) {
  static const char16_t* const kWords[] = {
      u"Love",    u"Night",  u"Blue",     u"Dance",   u"Heart",    u"Road",   u"Fire",   u"Rain",
      u"Golden",  u"Silver", u"Dream",    u"Summer",  u"River",    u"Stone",  u"Light",  u"Shadow",
      u"Morning", u"City",   u"Sweet",    u"Wild",    u"Home",     u"Moon",   u"Ocean",  u"Velvet",
      u"Electric", u"Lonely", u"Midnight", u"Paradise", u"Symphony", u"Echo",  u"Garden", u"Thunder"};
  for (int w = 0; w < words; ++w) {
    if (!text.empty()) text += u' ';
    text += kWords[Scramble(seed + static_cast<uint32_t>(w) * 7919u) % 32];
  }
}

inline void AppendNumber(std::u16string& text, uint32_t n) {
  text += u" #";
  do {
    text += static_cast<char16_t>(u'0' + n % 10);
    n /= 10;
  } while (n != 0);
}

// The `index`-th distinct value of `category` (0 to 6).
inline std::u16string LibraryValue(int category, uint32_t index) {
  const uint32_t seed = Scramble(index * 8u + static_cast<uint32_t>(category));
  std::u16string text;
  switch (category) {
    case 0:  // title (album artist)
      AppendWords(text, seed, 2 + static_cast<int>(seed % 3));
      AppendNumber(text, index);
      text += u" (";
      AppendWords(text, seed >> 8, 1 + static_cast<int>((seed >> 4) % 2));
      text += u" Band)";
      break;
    case 1:
      AppendWords(text, seed, 2 + static_cast<int>(seed % 2));
      AppendNumber(text, index);
      break;
    case 5:
    case 6:
      AppendWords(text, seed, 1);
      AppendNumber(text, index);
      break;
    default:
      AppendWords(text, seed, 2);
      AppendNumber(text, index);
      break;
  }
  return text;
}

}  // namespace tallix::bench
