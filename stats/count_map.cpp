#include "stats/count_map.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <new>
#include <utility>

#include "stats/key_folding.h"

namespace tallix {

namespace {

constexpr size_t kMinimumCapacity = 8;

// High bits of the hash pick the slot (a multiply instead of a modulo, so any
// capacity works and the table can grow by half); low bits make the tag.
size_t HomeSlot(uint32_t hash, size_t capacity) noexcept {
  return static_cast<size_t>((static_cast<uint64_t>(hash) * capacity) >> 32);
}

uint8_t TagOf(uint32_t hash) noexcept { return static_cast<uint8_t>(0x80u | (hash & 0x7Fu)); }

// Room for `count` entries at most seven eighths full.
size_t CapacityFor(size_t count) {
  if (count > SIZE_MAX / sizeof(CountedValue) / 2) throw std::bad_alloc();
  return count + count / 7 + 1;
}

uint32_t Mix(uint64_t x) noexcept {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ull;
  x ^= x >> 33;
  return static_cast<uint32_t>(x);
}

// Different for every map and in every run, so that no file written by one
// map comes back in the order of another's slots.
uint32_t NextSeed() noexcept {
  static const uint64_t processSeed =
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      reinterpret_cast<uintptr_t>(&processSeed);
  static std::atomic<uint32_t> counter{0};
  return Mix(processSeed + 0x9e3779b97f4a7c15ull * (counter.fetch_add(1, std::memory_order_relaxed) + 1));
}

}  // namespace

CountMap::CountMap() noexcept : m_nSeed(NextSeed()) {}

size_t CountMap::Probe(std::u16string_view text, uint32_t hash, bool& bFound) const noexcept {
  const size_t capacity = m_tags.size();
  const uint8_t tag = TagOf(hash);
  size_t index = HomeSlot(hash, capacity);
  // The table is never full, so the walk ends at an empty slot.
  for (;;) {
    const uint8_t slotTag = m_tags[index];
    if (slotTag == 0) {
      bFound = false;
      return index;
    }
    if (slotTag == tag && KeysEqual(m_slots[index].strValue.View(), text)) {
      bFound = true;
      return index;
    }
    if (++index == capacity) index = 0;
  }
}

// The new table is built before the old one is touched, so running out of
// memory leaves the map as it was.
void CountMap::Rehash(size_t newCapacity) {
  if (newCapacity > SIZE_MAX / sizeof(CountedValue) / 2) throw std::bad_alloc();
  std::vector<CountedValue> slots(newCapacity);
  std::vector<uint8_t> tags(newCapacity, 0);
  for (size_t i = 0; i < m_tags.size(); ++i) {
    if (m_tags[i] == 0) continue;
    const uint32_t hash = HashKey(m_slots[i].strValue.View(), m_nSeed);
    size_t index = HomeSlot(hash, newCapacity);
    while (tags[index] != 0) {
      if (++index == newCapacity) index = 0;
    }
    tags[index] = TagOf(hash);
    slots[index] = std::move(m_slots[i]);
  }
  m_slots.swap(slots);
  m_tags.swap(tags);
}

// Grows by half once the table would be more than seven eighths full.
void CountMap::GrowIfFull() {
  const size_t capacity = m_tags.size();
  if ((m_nEntries + 1) * 8 <= capacity * 7) return;
  Rehash(std::max(kMinimumCapacity, capacity + capacity / 2));
}

void CountMap::Reserve(size_t count) {
  if (count > m_tags.size() / 8 * 7) Rehash(std::max(kMinimumCapacity, CapacityFor(count)));
}

void CountMap::ShrinkToFit() {
  if (m_nEntries == 0) {
    RemoveAll();
  } else if (m_tags.size() > 2 * CapacityFor(m_nEntries)) {
    Rehash(std::max(kMinimumCapacity, CapacityFor(m_nEntries)));
  }
}

size_t CountMap::FindOrInsert(const CSharedString& text, bool& bNew) {
  const uint32_t hash = HashKey(text.View(), m_nSeed);
  bool bFound = false;
  size_t index = 0;
  if (!m_tags.empty()) {
    index = Probe(text.View(), hash, bFound);
    if (bFound) {
      bNew = false;
      return index;
    }
  }
  // Only a growth moves the empty slot that the probe found.
  const size_t capacity = m_tags.size();
  GrowIfFull();
  if (m_tags.size() != capacity) index = Probe(text.View(), hash, bFound);
  m_tags[index] = TagOf(hash);
  m_slots[index].strValue = text;
  m_slots[index].nCount = 0;
  ++m_nEntries;
  bNew = true;
  return index;
}

CountedValue& CountMap::Increment(const CSharedString& text) {
  bool bNew = false;
  CountedValue& entry = m_slots[FindOrInsert(text, bNew)];
  // A count loaded from a file may already be the greatest there is; wrapping
  // round would drop the most-played value to the bottom.
  if (entry.nCount < INT32_MAX) ++entry.nCount;
  return entry;
}

void CountMap::SetEntry(const CSharedString& text, int32_t count) {
  bool bNew = false;
  CountedValue& entry = m_slots[FindOrInsert(text, bNew)];
  if (!bNew) entry.strValue = text;
  entry.nCount = count;
}

const CountedValue* CountMap::Find(std::u16string_view text) const noexcept {
  if (m_tags.empty()) return nullptr;
  bool bFound = false;
  const size_t index = Probe(text, HashKey(text, m_nSeed), bFound);
  return bFound ? &m_slots[index] : nullptr;
}

void CountMap::RemoveAll() noexcept {
  std::vector<CountedValue>().swap(m_slots);
  std::vector<uint8_t>().swap(m_tags);
  m_nEntries = 0;
}

}  // namespace tallix
