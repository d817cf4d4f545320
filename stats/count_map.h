// The count map of one category: every value ever counted, with its play
// count, keyed by the value's own text under the rule of key_folding.h.
//
// Open addressing with linear probing over compact slots (a text pointer and a
// count) beside one tag byte per slot holding seven bits of the hash, so a probe
// reads the tags and touches a slot only when its tag matches. A heavy user's
// library fits in little more memory than its texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "stats/counted_value.h"

namespace tallix {

class CountMap {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = CountedValue;
    using difference_type = std::ptrdiff_t;
    using pointer = const CountedValue*;
    using reference = const CountedValue&;

    const_iterator() noexcept = default;
    reference operator*() const noexcept { return m_pMap->m_slots[m_nIndex]; }
    pointer operator->() const noexcept { return &m_pMap->m_slots[m_nIndex]; }
    const_iterator& operator++() noexcept {
      ++m_nIndex;
      SkipEmpty();
      return *this;
    }
    const_iterator operator++(int) noexcept {
      const_iterator old = *this;
      ++*this;
      return old;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) noexcept {
      return a.m_nIndex == b.m_nIndex;
    }
    friend bool operator!=(const const_iterator& a, const const_iterator& b) noexcept { return !(a == b); }

   private:
    friend class CountMap;
    const_iterator(const CountMap* pMap, size_t index) noexcept : m_pMap(pMap), m_nIndex(index) { SkipEmpty(); }
    void SkipEmpty() noexcept {
      while (m_nIndex < m_pMap->m_tags.size() && m_pMap->m_tags[m_nIndex] == 0) ++m_nIndex;
    }

    const CountMap* m_pMap = nullptr;
    size_t m_nIndex = 0;
  };

  CountMap() noexcept;

  // Counts one play of `text`. A new entry keeps `text` and the count 1; an
  // existing one keeps the text it was first counted with. The reference is
  // valid until the next change of the map.
  CountedValue& Increment(const CSharedString& text);
  // Loading only: the entry matching `text` gets this text and this count.
  void SetEntry(const CSharedString& text, int32_t count);

  const CountedValue* Find(std::u16string_view text) const noexcept;
  int GetCount() const noexcept { return static_cast<int>(m_nEntries); }
  const_iterator begin() const noexcept { return const_iterator(this, 0); }
  const_iterator end() const noexcept { return const_iterator(this, m_tags.size()); }
  // Makes room for `count` entries in all, so that they go in without growth.
  void Reserve(size_t count);
  // Gives back what a reservation left unused, once most of the room is empty.
  void ShrinkToFit();
  // Empties the map and gives its memory back.
  void RemoveAll() noexcept;

 private:
  // The slot holding `text`'s entry, or the empty slot where it belongs.
  size_t Probe(std::u16string_view text, uint32_t hash, bool& bFound) const noexcept;
  // The slot for `text`, made room for and tagged when new (bNew then true).
  size_t FindOrInsert(const CSharedString& text, bool& bNew);
  void GrowIfFull();
  // Moves every entry into a table of `capacity` slots.
  void Rehash(size_t capacity);

  std::vector<CountedValue> m_slots;
  std::vector<uint8_t> m_tags;  // 0 for an empty slot
  size_t m_nEntries = 0;
  // Each map hashes with its own seed. Iteration follows the slots, that is
  // the hash; a map filled in another map's iteration order (loading what
  // was saved) would, with the same hash, pile every key into one cluster
  // while it grows.
  uint32_t m_nSeed;
};

}  // namespace tallix
