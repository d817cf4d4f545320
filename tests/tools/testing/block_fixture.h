// Blocks for the tests, built in memory the way the plug-in lays them out.
#pragma once

#include <cstring>
#include <string_view>

#include "snapshot/tallix_list.h"

namespace tallix::test {

inline SharedListSnapshot ExpectedHeaderBlock() {
  SharedListSnapshot block;
  std::memset(&block, 0, sizeof block);
  block.header = {TALLIX_LIST_COUNT, TALLIX_ITEMS_PER_LIST, TALLIX_CHARS_PER_TEXT};
  return block;
}

// Copies at most the field's size; no NUL is added when the text fills it.
inline void PutText(TallixTextUnit (&field)[TALLIX_CHARS_PER_TEXT], std::u16string_view text) {
  std::memset(field, 0, sizeof field);
  for (size_t k = 0; k < text.size() && k < TALLIX_CHARS_PER_TEXT; ++k) field[k] = TallixTextUnit(text[k]);
}

inline void PutEntry(SharedListSnapshot& block, int list, int item, std::u16string_view text, int32_t count) {
  PutText(block.lists[list].items[item].szText, text);
  block.lists[list].items[item].nCount = count;
}

}  // namespace tallix::test
