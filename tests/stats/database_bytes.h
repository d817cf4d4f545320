// Builds database files byte by byte, for tests of the reader and writer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "stats/play_database.h"

namespace tallix::test {

class DatabaseBytes {
 public:
  DatabaseBytes& U8(uint8_t value) {
    m_bytes.push_back(value);
    return *this;
  }
  DatabaseBytes& U32(uint32_t value) {
    for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return *this;
  }
  DatabaseBytes& Header(uint32_t sectionCount, uint8_t version = 1) { return U8(version).U32(sectionCount); }
  DatabaseBytes& Section(uint8_t index, uint32_t rankedCount, uint32_t mapCount) {
    return U8(index).U32(rankedCount).U32(mapCount);
  }
  // A record whose length field says `text.size()` units.
  DatabaseBytes& Record(std::u16string_view text, int32_t count) {
    return RecordWithLength(static_cast<uint32_t>(text.size()), text, count);
  }
  DatabaseBytes& RecordWithLength(uint32_t length, std::u16string_view units, int32_t count) {
    U32(length).U32(static_cast<uint32_t>(count));
    for (char16_t unit : units) {
      m_bytes.push_back(static_cast<uint8_t>(unit));
      m_bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return *this;
  }

  const std::vector<uint8_t>& Bytes() const { return m_bytes; }
  size_t Size() const { return m_bytes.size(); }

 private:
  std::vector<uint8_t> m_bytes;
};

// The store's contents as plain values, so that tests compare whole stores.
struct StoreContents {
  using Entries = std::vector<std::pair<std::u16string, int32_t>>;
  std::vector<Entries> lists;
  std::vector<Entries> maps;  // sorted: the map's order is its own
  friend bool operator==(const StoreContents&, const StoreContents&) = default;
};

StoreContents ContentsOf(const CPlayDatabase& db);

}  // namespace tallix::test
