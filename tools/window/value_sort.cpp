#include "tools/window/value_sort.h"

#include <algorithm>

namespace tallix {

namespace {

// A row's order packed into three integers, compared in turn: a sort of a
// large category reads no text.
struct SortKey {
  uint32_t nFirst, nSecond, nThird;
  ValueRow row;
};

bool KeyBefore(const SortKey& a, const SortKey& b) noexcept {
  if (a.nFirst != b.nFirst) return a.nFirst < b.nFirst;
  if (a.nSecond != b.nSecond) return a.nSecond < b.nSecond;
  return a.nThird < b.nThird;
}

// Ranked values first, in their place; the unranked after them.
uint32_t RankOrder(int rank) noexcept { return rank == 0 ? 0xFFFF : static_cast<uint32_t>(rank); }

SortKey MakeKey(SortOrder order, const ValueRow& row, const CollationPlace& place) noexcept {
  const uint32_t rank = RankOrder(row.nRank);
  const uint32_t flip = order.bReversed ? UINT32_MAX : 0;
  switch (order.column) {
    case SortColumn::kRank: return {rank ^ flip, place.nPosition, 0, row};
    case SortColumn::kValue: return {place.nGroup ^ flip, rank, place.nPosition, row};
    // Most played first; the reversed order, fewest first.
    case SortColumn::kPlays:
    case SortColumn::kExportOrder: break;
  }
  const auto fewer = static_cast<uint32_t>(INT32_MAX - row.pValue->nCount);
  return {fewer ^ flip, rank, place.nPosition, row};
}

}  // namespace

SortOrder ClickedSort(SortOrder current, SortColumn clicked) noexcept {
  if (clicked == SortColumn::kExportOrder) return {};
  if (current.column == clicked) return {clicked, !current.bReversed};
  return {clicked, false};
}

int CCodePointCollator::Compare(std::u16string_view a, std::u16string_view b) const noexcept {
  return a.compare(b);
}

namespace {

// Every entry's sort key, one after another in one buffer; empty when the
// collator has none.
struct KeyedEntry {
  uint32_t nStart, nLength;  // of the key in the buffer
  const CountedValue* pEntry;
};

std::vector<const CountedValue*> CollatedByKeys(const CountMap& map, const IValueCollator& collator,
                                                std::string& keys, std::vector<KeyedEntry>& keyed) {
  keys.reserve(static_cast<size_t>(map.GetCount()) * 24);
  keyed.reserve(static_cast<size_t>(map.GetCount()));
  for (const CountedValue& entry : map) {
    const size_t start = keys.size();
    if (!collator.AppendSortKey(entry.strValue.View(), keys)) return {};
    keyed.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(keys.size() - start), &entry});
  }
  auto key = [&](const KeyedEntry& k) { return std::string_view(keys.data() + k.nStart, k.nLength); };
  std::sort(keyed.begin(), keyed.end(), [&](const KeyedEntry& a, const KeyedEntry& b) {
    const int order = key(a).compare(key(b));
    return order != 0 ? order < 0 : a.pEntry->strValue.View() < b.pEntry->strValue.View();
  });
  std::vector<const CountedValue*> entries;
  entries.reserve(keyed.size());
  for (const KeyedEntry& k : keyed) entries.push_back(k.pEntry);
  return entries;
}

}  // namespace

std::vector<CollationPlace> CollateValues(const CountMap& map, const IValueCollator& collator) {
  std::vector<CollationPlace> places(static_cast<size_t>(map.GetCount()));
  if (places.empty()) return places;
  std::string keys;
  std::vector<KeyedEntry> keyed;
  std::vector<const CountedValue*> entries = CollatedByKeys(map, collator, keys, keyed);
  const bool bKeyed = !entries.empty();
  if (!bKeyed) {
    for (const CountedValue& entry : map) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [&](const CountedValue* a, const CountedValue* b) {
      const int order = collator.Compare(a->strValue.View(), b->strValue.View());
      return order != 0 ? order < 0 : a->strValue.View() < b->strValue.View();
    });
  }
  // Neighbours the locale sees as equal share a group.
  auto same = [&](size_t i) {
    if (bKeyed) {
      return std::string_view(keys.data() + keyed[i - 1].nStart, keyed[i - 1].nLength) ==
             std::string_view(keys.data() + keyed[i].nStart, keyed[i].nLength);
    }
    return collator.Compare(entries[i - 1]->strValue.View(), entries[i]->strValue.View()) == 0;
  };
  const CountedValue* pFirst = &*map.begin();
  uint32_t group = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0 && !same(i)) ++group;
    places[static_cast<size_t>(entries[i] - pFirst)] = {group, static_cast<uint32_t>(i)};
  }
  return places;
}

std::vector<ValueRow> SortedValues(const CPlayDatabase& db, int category, SortOrder order,
                                   const std::vector<CollationPlace>& places, size_t limit) {
  const CountMap& map = db.m_maps[static_cast<size_t>(category)];
  const CRankLookup ranks(db, category);
  std::vector<SortKey> keys;
  keys.reserve(places.size());
  size_t index = 0;
  for (const CountedValue& entry : map) {
    keys.push_back(MakeKey(order, {&entry, ranks.RankOf(entry)}, places[index]));
    ++index;
  }
  return FirstRows(keys, limit, KeyBefore);
}

}  // namespace tallix
