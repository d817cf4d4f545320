// The ranked list of one category: at most ten values, most played first.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "stats/counted_value.h"

namespace tallix {

class COrderedList {
 public:
  COrderedList();
  virtual ~COrderedList();

  // Places a copy of `value` by its count (see ordered_list.cpp for the rule).
  void Update(const CountedValue& value);

  int GetCount() const noexcept { return static_cast<int>(m_entries.size()); }
  // `index` must be below GetCount().
  const CountedValue& GetAt(int index) const noexcept { return m_entries[static_cast<size_t>(index)]; }
  void RemoveAll() noexcept { m_entries.clear(); }
  // Removes every entry whose text is `text` under the count map's key rule
  // (a list loaded from a file may hold one twice); the others keep their
  // order. False when there was none.
  bool Remove(std::u16string_view text) noexcept;

  std::vector<CountedValue> m_entries;
  int32_t m_nLimit;
};

}  // namespace tallix
