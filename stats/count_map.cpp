#include "stats/count_map.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <new>
#include <utility>

#include "stats/key_folding.h"
#include "text/text_pool.h"

namespace tallix {

namespace {

constexpr size_t kMinimumCapacity = 8;
// A slot keeps at least one bit of the hash beside the position.
constexpr size_t kMaximumCapacity = size_t{1} << 30;

// High bits of the hash pick the slot (a multiply instead of a modulo, so any
// capacity works and the index can grow by half); low bits go into the slot.
size_t HomeSlot(uint32_t hash, size_t capacity) noexcept {
  return static_cast<size_t>((static_cast<uint64_t>(hash) * capacity) >> 32);
}

// An index for `count` entries at most seven eighths full.
size_t CapacityFor(size_t count) {
  if (count > kMaximumCapacity / 8 * 7) throw std::bad_alloc();
  return std::max(kMinimumCapacity, count + count / 7 + 1);
}

// Room in the index beyond the entries: the first new values after a load
// then go in without a rebuild, which hashes every text again. The entries
// themselves grow by a plain copy.
size_t IndexRoomFor(size_t count) { return CapacityFor(count + count / 4); }

uint32_t Mix(uint64_t x) noexcept {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ull;
  x ^= x >> 33;
  return static_cast<uint32_t>(x);
}

// Different for every map and in every run.
uint32_t NextSeed() noexcept {
  static const uint64_t processSeed =
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      reinterpret_cast<uintptr_t>(&processSeed);
  static std::atomic<uint32_t> counter{0};
  return Mix(processSeed + 0x9e3779b97f4a7c15ull * (counter.fetch_add(1, std::memory_order_relaxed) + 1));
}

void Prefetch(const void* p) noexcept { __builtin_prefetch(p); }

}  // namespace

CountMap::CountMap() noexcept : m_nSeed(NextSeed()) {}

uint32_t CountMap::HashOf(std::u16string_view text) const noexcept { return HashKey(text, m_nSeed); }

uint32_t CountMap::SlotFor(uint32_t hash, size_t position) const noexcept {
  return (hash << m_nPositionBits) | static_cast<uint32_t>(position + 1);
}

bool CountMap::SlotMatches(uint32_t slot, uint32_t hash) const noexcept {
  return ((slot ^ (hash << m_nPositionBits)) & ~m_nPositionMask) == 0;
}

size_t CountMap::Probe(std::u16string_view text, uint32_t hash, size_t& empty) const noexcept {
  const size_t capacity = m_slots.size();
  size_t index = HomeSlot(hash, capacity);
  // The index is never full, so the walk ends at an empty slot.
  for (;;) {
    const uint32_t slot = m_slots[index];
    if (slot == 0) {
      empty = index;
      return kNoSlot;
    }
    if (SlotMatches(slot, hash) && KeysEqual(m_entries[PositionIn(slot)].strValue.View(), text)) return index;
    if (++index == capacity) index = 0;
  }
}

size_t CountMap::FirstCandidate(uint32_t hash) const noexcept {
  const size_t capacity = m_slots.size();
  if (capacity == 0) return kNoSlot;
  size_t index = HomeSlot(hash, capacity);
  for (;;) {
    const uint32_t slot = m_slots[index];
    if (slot == 0) return kNoSlot;
    if (SlotMatches(slot, hash)) return index;
    if (++index == capacity) index = 0;
  }
}

void CountMap::PrefetchSlot(uint32_t hash) const noexcept {
  if (!m_slots.empty()) Prefetch(&m_slots[HomeSlot(hash, m_slots.size())]);
}

void CountMap::PrefetchEntry(uint32_t hash) const noexcept {
  const size_t index = FirstCandidate(hash);
  if (index != kNoSlot) Prefetch(&m_entries[PositionIn(m_slots[index])]);
}

void CountMap::PrefetchText(uint32_t hash) const noexcept {
  const size_t index = FirstCandidate(hash);
  if (index != kNoSlot) Prefetch(m_entries[PositionIn(m_slots[index])].strValue.GetData());
}

// The new index is built before the old one is touched, so running out of
// memory leaves the map as it was. The entries stay where they are; only
// their hashes are taken again, walking them in order.
void CountMap::Rehash(size_t capacity) {
  if (capacity > kMaximumCapacity) throw std::bad_alloc();
  std::vector<uint32_t> slots(capacity, 0);
  const auto bits = static_cast<uint32_t>(std::bit_width(capacity));
  const uint32_t mask = (uint32_t{1} << bits) - 1;
  for (size_t position = 0; position < m_entries.size(); ++position) {
    const uint32_t hash = HashKey(m_entries[position].strValue.View(), m_nSeed);
    size_t index = HomeSlot(hash, capacity);
    while (slots[index] != 0) {
      if (++index == capacity) index = 0;
    }
    slots[index] = (hash << bits) | static_cast<uint32_t>(position + 1);
  }
  m_slots.swap(slots);
  m_nPositionBits = bits;
  m_nPositionMask = mask;
}

void CountMap::Reserve(size_t count) {
  if (count > m_entries.max_size()) throw std::bad_alloc();
  m_entries.reserve(count);
  if (count > m_slots.size() / 8 * 7) Rehash(IndexRoomFor(count));
}

void CountMap::ShrinkToFit() {
  const size_t count = m_entries.size();
  if (count == 0) {
    RemoveAll();
    return;
  }
  if (m_entries.capacity() > 2 * count) m_entries.shrink_to_fit();
  if (m_slots.size() > 2 * IndexRoomFor(count)) Rehash(IndexRoomFor(count));
}

size_t CountMap::FindOrInsert(const CSharedString& text, uint32_t hash, bool& bNew) {
  size_t empty = 0;
  if (!m_slots.empty()) {
    const size_t found = Probe(text.View(), hash, empty);
    if (found != kNoSlot) {
      bNew = false;
      return PositionIn(m_slots[found]);
    }
  }
  const size_t position = m_entries.size();
  // Growth of the index moves the empty slot that the probe found; growth
  // of the entries keeps a quarter of room, like a load.
  if ((position + 1) * 8 > m_slots.size() * 7) {
    Rehash(std::max(CapacityFor(position + 1), m_slots.size() + m_slots.size() / 2));
    Probe(text.View(), hash, empty);
  }
  if (position == m_entries.capacity()) m_entries.reserve(position + position / 4 + 4);
  m_entries.emplace_back(text, 0);
  m_slots[empty] = SlotFor(hash, position);
  bNew = true;
  return position;
}

CountedValue& CountMap::Add(const CSharedString& text, uint32_t hash, int32_t plays) {
  bool bNew = false;
  CountedValue& entry = m_entries[FindOrInsert(text, hash, bNew)];
  // A count loaded from a file may already be the greatest there is; wrapping
  // round would drop the most-played value to the bottom.
  if (plays >= 0) {
    entry.nCount = entry.nCount < INT32_MAX - plays ? entry.nCount + plays : INT32_MAX;
  } else {
    entry.nCount = entry.nCount > INT32_MIN - plays ? entry.nCount + plays : INT32_MIN;
  }
  return entry;
}

void CountMap::SetEntry(const CSharedString& text, int32_t count) {
  bool bNew = false;
  CountedValue& entry = m_entries[FindOrInsert(text, HashOf(text.View()), bNew)];
  if (!bNew) entry.strValue = text;
  entry.nCount = count;
}

const CountedValue* CountMap::Find(std::u16string_view text) const noexcept {
  if (m_slots.empty()) return nullptr;
  size_t empty = 0;
  const size_t found = Probe(text, HashOf(text), empty);
  return found == kNoSlot ? nullptr : &m_entries[PositionIn(m_slots[found])];
}

// The positions after the removed entry change, so the index is built again;
// a new one is built first, so running out of memory leaves the map whole.
bool CountMap::Remove(std::u16string_view text) {
  if (m_slots.empty()) return false;
  size_t empty = 0;
  const size_t found = Probe(text, HashOf(text), empty);
  if (found == kNoSlot) return false;
  const size_t position = PositionIn(m_slots[found]);
  std::vector<CountedValue> entries;
  entries.reserve(m_entries.size() - 1);
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (i != position) entries.push_back(m_entries[i]);
  }
  std::swap(entries, m_entries);
  try {
    Rehash(m_slots.size());
  } catch (...) {
    std::swap(entries, m_entries);
    throw;
  }
  return true;
}

void CountMap::ReleaseTexts() noexcept {
  CTextBlockBatch batch;
  for (CountedValue& entry : m_entries) entry.strValue.ReleaseInto(batch);
}

void CountMap::RemoveAll() noexcept {
  ReleaseTexts();
  std::vector<CountedValue>().swap(m_entries);
  std::vector<uint32_t>().swap(m_slots);
  m_nPositionBits = 0;
  m_nPositionMask = 0;
}

size_t CountMap::GetLongestRun() const noexcept {
  size_t longest = 0, run = 0;
  // Twice round, so that a run across the end of the index counts whole.
  for (size_t i = 0; i < 2 * m_slots.size(); ++i) {
    run = m_slots[i % m_slots.size()] != 0 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return std::min(longest, m_slots.size());
}

}  // namespace tallix
