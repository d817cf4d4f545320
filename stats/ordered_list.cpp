#include "stats/ordered_list.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "stats/key_folding.h"

namespace tallix {

COrderedList::COrderedList() : m_nLimit(10) { m_entries.reserve(static_cast<size_t>(m_nLimit) + 1); }

COrderedList::~COrderedList() = default;

// A value goes above every entry with a strictly lower count and below those
// with an equal one. Only the entries below the new place are searched for the
// value's older entry: with counts that rise by one per play the older entry
// always lies there. Loaded data can break that, and then both stay.
void COrderedList::Update(const CountedValue& value) {
  // A count at the greatest value stays there when it is played again: the
  // play changes no ranking, and the value, already listed, must not be
  // listed twice.
  if (value.nCount == INT32_MAX) {
    for (const CountedValue& entry : m_entries) {
      if (entry.nCount == INT32_MAX && entry.strValue == value.strValue) return;
    }
  }
  // `value` may be one of our own entries, which the insertion moves.
  CountedValue copy = value;
  const int n = GetCount();
  for (int i = 0; i < m_nLimit; ++i) {
    if (i >= n) {
      m_entries.push_back(std::move(copy));
      return;
    }
    if (copy.nCount > m_entries[static_cast<size_t>(i)].nCount) {
      auto inserted = m_entries.insert(m_entries.begin() + i, std::move(copy));
      const CSharedString& text = inserted->strValue;
      for (auto it = inserted + 1; it != m_entries.end(); ++it) {
        if (it->strValue == text) {
          m_entries.erase(it);
          return;
        }
      }
      if (GetCount() > m_nLimit) m_entries.pop_back();
      return;
    }
  }
}

bool COrderedList::Remove(std::u16string_view text) noexcept {
  const auto matches = [text](const CountedValue& entry) { return KeysEqual(entry.strValue.View(), text); };
  const auto removed = std::remove_if(m_entries.begin(), m_entries.end(), matches);
  if (removed == m_entries.end()) return false;
  m_entries.erase(removed, m_entries.end());
  return true;
}

}  // namespace tallix
