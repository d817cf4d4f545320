// The database file's format, over the byte-stream seam. All integers are
// little-endian, with no padding or checksum:
//   file:    version (u8, 1), section count (u32, written 7, read 0 to 7), sections
//   section: category index (u8, at most 6), ranked count R (u32), map count M (u32),
//            R ranked records best first, then M count-map records
//   record:  length L (u32, at most 256), count (i32), L UTF-16 units
#pragma once

#include <cstddef>
#include <cstdint>

#include "stats/byte_reader.h"
#include "stats/byte_stream.h"
#include "stats/byte_writer.h"
#include "stats/counted_value.h"
#include "stats/play_database.h"

namespace tallix {

constexpr uint8_t kDatabaseVersion = 1;
constexpr uint32_t kMaxSectionCount = 7;
constexpr uint8_t kMaxCategoryIndex = 6;
constexpr uint32_t kMaxRecordLength = 256;

// One record into `value`. A text ends at its first NUL unit, though all its
// units are consumed. False on a length above 256 or data that ends early.
bool ReadRecord(CByteReader& reader, CountedValue& value);
// One record; a text longer than 256 units is written as its first 256.
bool WriteRecord(CByteWriter& writer, const CountedValue& value);

// What a load made of a file, for tools that check one.
struct DatabaseReadReport {
  bool bVersionRead = false;  // false: the data ended (or failed) before its first byte
  uint8_t nVersion = 0;
  bool bComplete = false;  // a version 1 file read to its end
  // For a version 1 file that is not complete: where the first element that
  // could not be read (the section count, a section header or a record) starts.
  uint64_t nDamageOffset = 0;
};

// Adds the file's contents to `db`: ranked records through the ranking rule,
// map records through SetEntry. Whatever was read before damage stays. Once
// the first byte is read the store counts as unchanged. True only for a
// complete version 1 file.
bool ReadDatabase(IByteSource& source, CPlayDatabase& db, DatabaseReadReport* pReport = nullptr) noexcept;
// The whole store, then a flush of the buffer. Leaves m_bDirty alone.
bool WriteDatabase(const CPlayDatabase& db, IByteSink& sink,
                   size_t bufferSize = CByteWriter::kDefaultBufferSize) noexcept;

}  // namespace tallix
