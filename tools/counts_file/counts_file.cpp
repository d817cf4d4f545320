#include "tools/counts_file/counts_file.h"

#include <algorithm>

#include "stats/memory_stream.h"
#include "tools/formats/number_text.h"

namespace tallix {

namespace {

long long KeptValues(const CPlayDatabase& db) {
  long long total = 0;
  for (const CountMap& map : db.m_maps) total += map.GetCount();
  return total;
}

std::u16string Values(long long count) { return DecimalText(count) + (count == 1 ? u" value" : u" values"); }

CountsFileState StateOfBytes(const CountsFile& file) {
  // The plug-in loads nothing from an empty file and writes over it.
  if (file.nSize == 0) return CountsFileState::kNothingCounted;
  if (!file.report.bVersionRead) return CountsFileState::kUnreadable;
  if (file.report.nVersion != kDatabaseVersion) return CountsFileState::kOtherVersion;
  if (!file.report.bComplete) return CountsFileState::kDamaged;
  return HasCounts(file.db) ? CountsFileState::kComplete : CountsFileState::kNothingCounted;
}

}  // namespace

bool HasCounts(const CPlayDatabase& db) noexcept {
  const auto filled = [](const auto& part) { return part.GetCount() != 0; };
  return std::any_of(db.m_maps.begin(), db.m_maps.end(), filled) ||
         std::any_of(db.m_lists.begin(), db.m_lists.end(), filled);
}

void ReadCountsBytes(CountsFile& file, std::string bytes) {
  file.strBytes = std::move(bytes);
  file.nSize = file.strBytes.size();
  file.report = DatabaseReadReport();
  CMemorySource source(file.strBytes.data(), file.strBytes.size());
  ReadDatabase(source, file.db, &file.report);
  file.state = StateOfBytes(file);
}

bool IsComplete(CountsFileState state) noexcept {
  return state == CountsFileState::kComplete || state == CountsFileState::kNothingCounted;
}

bool HasContents(CountsFileState state) noexcept { return IsComplete(state) || state == CountsFileState::kDamaged; }

const char16_t* StateWords(CountsFileState state) noexcept {
  switch (state) {
    case CountsFileState::kMissing:
    case CountsFileState::kNothingCounted: return u"Nothing counted yet";
    case CountsFileState::kComplete: return u"Complete";
    case CountsFileState::kDamaged: return u"Damaged";
    case CountsFileState::kOtherVersion: return u"Another version";
    case CountsFileState::kUnreadable: return u"Cannot be read";
  }
  return u"";
}

std::u16string DamageSentence(const CountsFile& file) {
  switch (file.state) {
    case CountsFileState::kUnreadable: return u"the file cannot be read.";
    case CountsFileState::kOtherVersion:
      return u"the file is of version " + DecimalText(file.report.nVersion) + u", not " +
             DecimalText(kDatabaseVersion) + u": the plug-in loads nothing from it.";
    case CountsFileState::kDamaged:
      return u"the file is damaged from byte " + DecimalText(static_cast<long long>(file.report.nDamageOffset)) +
             u" of " + DecimalText(static_cast<long long>(file.nSize)) + u" on: a load keeps the " +
             Values(KeptValues(file.db)) + u" before it and drops the rest.";
    case CountsFileState::kMissing:
    case CountsFileState::kNothingCounted:
    case CountsFileState::kComplete: break;
  }
  return {};
}

}  // namespace tallix
