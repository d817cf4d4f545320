// The plays of several records added up: per category, each value folded as
// the store folds keys (A to Z), under its latest text, in the order every
// program lists them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "stats/categories.h"
#include "text/shared_string.h"

namespace tallix {

struct SummedPlays {
  int nCategory = 0;
  CSharedString strValue;
  int64_t nPlays = 0;
};

// By category, then plays from high to low, then A to Z.
void SortPlays(std::vector<SummedPlays>& rows);

class CPlaySums {
 public:
  // Adds the plays a record gave a value. Records come newest first: the
  // first text seen of a value is its latest and the one kept.
  void Add(int category, const CSharedString& value, int64_t plays);
  // By category, then plays from high to low, then A to Z.
  std::vector<SummedPlays> Sorted() const;

 private:
  std::array<std::unordered_map<std::u16string, size_t>, kCategoryCount> m_index;
  std::vector<SummedPlays> m_rows;
};

// The key rule of the store as a text: A to Z mapped to a to z.
std::u16string FoldedKey(std::u16string_view text);

// A to Z as the store compares keys; texts equal but for case come in their
// units' order, so that the order is total.
bool ComesBefore(std::u16string_view a, std::u16string_view b) noexcept;

}  // namespace tallix
