#include "tools/library_import/library_counts.h"

#include <algorithm>

namespace tallix {

const char16_t* SkipReasonText(SkipReason reason) noexcept {
  switch (reason) {
    case SkipReason::kNotAudio: return u"not music or other audio";
    case SkipReason::kNoPlays: return u"never played";
    case SkipReason::kNegative: return u"a negative play count";
    case SkipReason::kNotANumber: return u"a play count that is not a number";
    case SkipReason::kCountUnreadable: return u"a play count that cannot be read";
    case SkipReason::kItemUnreadable: return u"an item that cannot be read";
  }
  return u"";
}

std::optional<SkipReason> ParsePlayCount(std::u16string_view text, int32_t& plays) noexcept {
  plays = 0;
  const bool bNegative = !text.empty() && text.front() == u'-';
  const std::u16string_view digits = bNegative ? text.substr(1) : text;
  if (digits.empty()) return SkipReason::kNotANumber;
  int64_t value = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return SkipReason::kNotANumber;
    value = std::min<int64_t>(value * 10 + (c - u'0'), INT32_MAX);
  }
  if (bNegative) return SkipReason::kNegative;
  if (value == 0) return SkipReason::kNoPlays;
  plays = static_cast<int32_t>(value);
  return std::nullopt;
}

void AddLibraryCounts(CPlayDatabase& db, const CPlayDatabase& additions) {
  for (int c = 0; c < kCategoryCount; ++c) {
    const CountMap& map = additions.m_maps[static_cast<size_t>(c)];
    const COrderedList& list = additions.m_lists[static_cast<size_t>(c)];
    auto add = [&](const CountedValue& value) {
      if (!value.strValue.IsEmpty() && value.nCount > 0) db.AddPlays(c, value.strValue, value.nCount);
    };
    // The ranked values first, each with its count in the map.
    for (int i = 0; i < list.GetCount(); ++i) {
      if (const CountedValue* pValue = map.Find(list.GetAt(i).strValue.View())) add(*pValue);
    }
    auto ranked = [&](const CountedValue& value) {
      for (int i = 0; i < list.GetCount(); ++i) {
        if (list.GetAt(i).strValue == value.strValue) return true;
      }
      return false;
    };
    for (const CountedValue& value : map) {
      if (!ranked(value)) add(value);
    }
  }
  db.m_bDirty = true;
}

}  // namespace tallix
