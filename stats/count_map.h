// The count map of one category: every value ever counted, with its play
// count, keyed by the value's own text under the rule of key_folding.h.
//
// The entries lie in one dense array in the order they were first counted or
// loaded; iteration, saving and freeing walk it once from start to end, so the
// same store always saves the same bytes, and a loaded file keeps its order.
// A separate index of 32-bit slots finds them: open addressing with linear
// probing, each slot holding the entry's position and, in the bits that the
// position leaves free, bits of the hash, so a probe touches an entry only
// when those bits match.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "stats/counted_value.h"

namespace tallix {

class CountMap {
 public:
  using const_iterator = std::vector<CountedValue>::const_iterator;

  CountMap() noexcept;
  // A map hashing with the given seed (tests of what one seed allows).
  explicit CountMap(uint32_t seed) noexcept : m_nSeed(seed) {}
  CountMap(const CountMap&) = default;
  CountMap(CountMap&&) noexcept = default;
  CountMap& operator=(const CountMap&) = default;
  CountMap& operator=(CountMap&&) noexcept = default;
  ~CountMap() { ReleaseTexts(); }

  // Counts one play of `text`. A new entry keeps `text` and the count 1; an
  // existing one keeps the text it was first counted with. The reference is
  // valid until the next change of the map.
  CountedValue& Increment(const CSharedString& text) { return Increment(text, HashOf(text.View())); }
  // The same with the text's hash taken beforehand (HashOf).
  CountedValue& Increment(const CSharedString& text, uint32_t hash) { return Add(text, hash, 1); }
  // Counts `plays` plays (1 or more) at once, as many Increments would; a
  // count stops at the greatest there is. Adding counts of another file, a
  // count may also be 0 or below, and then stops at the lowest.
  CountedValue& Add(const CSharedString& text, uint32_t hash, int32_t plays);
  // Loading only: the entry matching `text` gets this text and this count.
  void SetEntry(const CSharedString& text, int32_t count);

  const CountedValue* Find(std::u16string_view text) const noexcept;
  // Removes the entry matching `text`, keeping the others in their order.
  // False when there is none. Takes a walk of the whole map.
  bool Remove(std::u16string_view text);
  int GetCount() const noexcept { return static_cast<int>(m_entries.size()); }
  const_iterator begin() const noexcept { return m_entries.begin(); }
  const_iterator end() const noexcept { return m_entries.end(); }

  // Looking up several texts at once: take every hash, then start each step
  // for all of them before any waits for memory (see RecordValues).
  uint32_t HashOf(std::u16string_view text) const noexcept;
  // Step 1: the text's home slot. Step 2: the entry that the first slot with
  // matching hash bits names. Step 3: that entry's text.
  void PrefetchSlot(uint32_t hash) const noexcept;
  void PrefetchEntry(uint32_t hash) const noexcept;
  void PrefetchText(uint32_t hash) const noexcept;

  // Makes room for `count` entries in all, so that they go in without growth.
  void Reserve(size_t count);
  // Gives back what a reservation left unused, once most of the room is empty.
  void ShrinkToFit();
  // Empties the map and gives its memory back.
  void RemoveAll() noexcept;

  // The longest run of occupied slots, for tests that keys never pile up.
  size_t GetLongestRun() const noexcept;

 private:
  static constexpr size_t kNoSlot = SIZE_MAX;

  // The slot naming `text`'s entry, or kNoSlot with `empty` set to the empty
  // slot where it belongs.
  size_t Probe(std::u16string_view text, uint32_t hash, size_t& empty) const noexcept;
  // The first slot from the home slot whose hash bits match, or kNoSlot.
  size_t FirstCandidate(uint32_t hash) const noexcept;
  // The position of `text`'s entry, added with the count 0 when new (bNew).
  size_t FindOrInsert(const CSharedString& text, uint32_t hash, bool& bNew);
  uint32_t SlotFor(uint32_t hash, size_t position) const noexcept;
  bool SlotMatches(uint32_t slot, uint32_t hash) const noexcept;
  size_t PositionIn(uint32_t slot) const noexcept { return (slot & m_nPositionMask) - 1; }
  // Builds an index of `capacity` slots for the entries there are.
  void Rehash(size_t capacity);
  // Lets go of every entry's text, in the order of the entries (and so of
  // the memory of loaded texts), freeing them in batches.
  void ReleaseTexts() noexcept;

  std::vector<CountedValue> m_entries;
  std::vector<uint32_t> m_slots;  // 0: empty; else hash bits, then position + 1
  uint32_t m_nPositionBits = 0;
  uint32_t m_nPositionMask = 0;
  // Each map hashes with its own seed, so that no file, however its records
  // were ordered or chosen, can pile keys into one cluster of every map.
  uint32_t m_nSeed;
};

}  // namespace tallix
