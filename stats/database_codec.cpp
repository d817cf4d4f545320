#include "stats/database_codec.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <utility>

#include "text/text_pool.h"

namespace tallix {

namespace {

constexpr size_t kRecordHeaderSize = 8;
constexpr size_t kSectionHeaderSize = 9;
constexpr size_t kFileHeaderSize = 5;
// A map is made ready for at most this many records of a section at once: the
// count comes from the file, which may be damaged; beyond it the map grows.
constexpr uint32_t kMaxReservedRecords = 1u << 20;

uint32_t GetU32(const uint8_t* p) noexcept {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void PutU32(uint8_t* p, uint32_t value) noexcept {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
  p[2] = static_cast<uint8_t>(value >> 16);
  p[3] = static_cast<uint8_t>(value >> 24);
}

char16_t GetUnit(const uint8_t* p) noexcept { return static_cast<char16_t>(p[0] | p[1] << 8); }

bool ReadRecordFrom(CByteReader& reader, CountedValue& value, CTextArena* pArena) {
  reader.MarkElementStart();
  const uint8_t* pHeader = reader.Take(kRecordHeaderSize);
  if (!pHeader) return false;
  const uint32_t length = GetU32(pHeader);
  const int32_t count = static_cast<int32_t>(GetU32(pHeader + 4));
  if (length > kMaxRecordLength) return false;
  const uint8_t* pText = reader.Take(2 * static_cast<size_t>(length));
  if (!pText) return false;
  // One pass copies the units and stops at a NUL: a search before the copy
  // was a second pass over every text, about a tenth of the load. A NUL comes
  // only in a damaged file; the text is then made again at its shorter length.
  size_t textLength = 0;
  auto fill = [&](char16_t* pUnits) {
    for (; textLength < length; ++textLength) {
      const char16_t unit = GetUnit(pText + 2 * textLength);
      if (unit == 0) break;
      pUnits[textLength] = unit;
    }
  };
  CSharedString text = pArena ? CSharedString::Build(*pArena, length, fill) : CSharedString::Build(length, fill);
  if (textLength < length) text = CSharedString(text.GetData(), textLength);
  value.strValue = std::move(text);
  value.nCount = count;
  return true;
}

bool ReadSection(CByteReader& reader, COrderedList& list, CountMap& map, CTextArena& arena) {
  reader.MarkElementStart();
  const uint8_t* pHeader = reader.Take(kSectionHeaderSize);
  // The index byte is checked but not used: the k-th section fills category k.
  if (!pHeader || pHeader[0] > kMaxCategoryIndex) return false;
  const uint32_t rankedCount = GetU32(pHeader + 1);
  const uint32_t mapCount = GetU32(pHeader + 5);
  CountedValue value;
  for (uint32_t i = 0; i < rankedCount; ++i) {
    if (!ReadRecord(reader, value)) return false;
    list.Update(value);
  }
  // Room made at once spares the map growing record by record, each growth
  // of its index touching every text again (the index keeps room for new
  // values beyond it). Each record takes at least its 8-byte header, so a
  // damaged count reserves no more than the data left can hold; what it
  // reserved in vain goes back. The map's texts come from the arena, one
  // after another in the order of their entries.
  const uint64_t fitting = reader.GetRemainingBound() / kRecordHeaderSize;
  const size_t reserved = static_cast<size_t>(std::min<uint64_t>({mapCount, kMaxReservedRecords, fitting}));
  map.Reserve(static_cast<size_t>(map.GetCount()) + reserved);
  bool bComplete = true;
  for (uint32_t i = 0; i < mapCount && bComplete; ++i) {
    bComplete = ReadRecordFrom(reader, value, &arena);
    if (bComplete) map.SetEntry(value.strValue, value.nCount);
  }
  map.ShrinkToFit();
  return bComplete;
}

bool ReadBody(CByteReader& reader, CPlayDatabase& db) {
  reader.MarkElementStart();
  CTextArena arena;
  const uint8_t* pCount = reader.Take(4);
  if (!pCount) return false;
  const uint32_t sectionCount = GetU32(pCount);
  if (sectionCount > kMaxSectionCount) return false;
  for (uint32_t k = 0; k < sectionCount; ++k) {
    if (!ReadSection(reader, db.m_lists[k], db.m_maps[k], arena)) return false;
  }
  return true;
}

bool WriteSection(CByteWriter& writer, uint8_t index, const COrderedList& list, const CountMap& map) {
  uint8_t* pHeader = writer.Reserve(kSectionHeaderSize);
  if (!pHeader) return false;
  pHeader[0] = index;
  PutU32(pHeader + 1, static_cast<uint32_t>(list.GetCount()));
  PutU32(pHeader + 5, static_cast<uint32_t>(map.GetCount()));
  for (int i = 0; i < list.GetCount(); ++i) {
    if (!WriteRecord(writer, list.GetAt(i))) return false;
  }
  for (const CountedValue& entry : map) {
    if (!WriteRecord(writer, entry)) return false;
  }
  return true;
}

}  // namespace

bool ReadRecord(CByteReader& reader, CountedValue& value) { return ReadRecordFrom(reader, value, nullptr); }

bool WriteRecord(CByteWriter& writer, const CountedValue& value) {
  const size_t length = std::min<size_t>(value.strValue.GetLength(), kMaxRecordLength);
  uint8_t* p = writer.Reserve(kRecordHeaderSize + 2 * length);
  if (!p) return false;
  PutU32(p, static_cast<uint32_t>(length));
  PutU32(p + 4, static_cast<uint32_t>(value.nCount));
  const char16_t* pUnits = value.strValue.GetData();
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p + kRecordHeaderSize, pUnits, 2 * length);
  } else {
    for (size_t i = 0; i < length; ++i) {
      p[kRecordHeaderSize + 2 * i] = static_cast<uint8_t>(pUnits[i]);
      p[kRecordHeaderSize + 2 * i + 1] = static_cast<uint8_t>(pUnits[i] >> 8);
    }
  }
  return true;
}

bool ReadDatabase(IByteSource& source, CPlayDatabase& db, DatabaseReadReport* pReport) noexcept {
  DatabaseReadReport report;
  try {
    CByteReader reader(source);
    try {
      const uint8_t* pVersion = reader.Take(1);
      if (pVersion) {
        db.m_bDirty = false;
        report.bVersionRead = true;
        report.nVersion = *pVersion;
        report.bComplete = *pVersion == kDatabaseVersion && ReadBody(reader, db);
      }
    } catch (...) {
      // Out of memory: keep what was loaded, like any other damage.
    }
    if (report.bVersionRead && report.nVersion == kDatabaseVersion && !report.bComplete)
      report.nDamageOffset = reader.GetElementStart();
  } catch (...) {
    // No memory for the reader's buffer: nothing was read.
  }
  if (pReport) *pReport = report;
  return report.bComplete;
}

bool WriteDatabase(const CPlayDatabase& db, IByteSink& sink, size_t bufferSize) noexcept {
  try {
    CByteWriter writer(sink, bufferSize);
    uint8_t* pHeader = writer.Reserve(kFileHeaderSize);
    if (!pHeader) return false;
    pHeader[0] = kDatabaseVersion;
    PutU32(pHeader + 1, kMaxSectionCount);
    for (size_t a = 0; a < kCategoryCount; ++a) {
      if (!WriteSection(writer, static_cast<uint8_t>(a), db.m_lists[a], db.m_maps[a])) return false;
    }
    return writer.Flush();
  } catch (...) {
    return false;
  }
}

}  // namespace tallix
