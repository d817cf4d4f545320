#include "tools/db/database_check.h"

#include "stats/categories.h"
#include "tools/formats/number_text.h"

namespace tallix {

namespace {

constexpr size_t kNameColumn = 14;

// `text` in a column of `width`, at its left or its right.
void AppendColumn(std::u16string& out, std::u16string_view text, size_t width, bool bLeft) {
  const size_t fill = text.size() < width ? width - text.size() : 0;
  if (!bLeft) out.append(fill, u' ');
  out += text;
  if (bLeft) out.append(fill, u' ');
}

long long CountedValues(const CPlayDatabase& db) {
  long long total = 0;
  for (const CountMap& map : db.m_maps) total += map.GetCount();
  return total;
}

std::u16string Values(long long count) { return DecimalText(count) + (count == 1 ? u" value" : u" values"); }

}  // namespace

FileState StateOf(const DatabaseReadReport& report, uint64_t fileSize) {
  if (report.bComplete) return FileState::kComplete;
  if (!report.bVersionRead) return fileSize == 0 ? FileState::kDamaged : FileState::kUnreadable;
  if (report.nVersion != kDatabaseVersion) return FileState::kOtherVersion;
  return FileState::kDamaged;
}

std::u16string DamageSentence(const DatabaseReadReport& report, uint64_t fileSize, const CPlayDatabase& db) {
  switch (StateOf(report, fileSize)) {
    case FileState::kComplete: return {};
    case FileState::kUnreadable: return u"the file cannot be read.";
    case FileState::kOtherVersion:
      return u"the file is of version " + DecimalText(report.nVersion) + u", not " + DecimalText(kDatabaseVersion) +
             u": the plug-in loads nothing from it.";
    case FileState::kDamaged: break;
  }
  if (!report.bVersionRead) return u"the file is empty: a load keeps nothing.";
  return u"the file is damaged from byte " + DecimalText(static_cast<long long>(report.nDamageOffset)) + u" of " +
         DecimalText(static_cast<long long>(fileSize)) + u" on: a load keeps the " + Values(CountedValues(db)) +
         u" before it and drops the rest.";
}

std::u16string CheckText(std::u16string_view path, uint64_t fileSize, const DatabaseReadReport& report,
                         const CPlayDatabase& db) {
  const FileState state = StateOf(report, fileSize);
  std::u16string text = u"file:    " + std::u16string(path) + u"\nsize:    " +
                        DecimalText(static_cast<long long>(fileSize)) + u" bytes\nversion: " +
                        (report.bVersionRead ? DecimalText(report.nVersion) : u"none") + u"\n";
  if (state == FileState::kComplete || state == FileState::kDamaged) {
    text += u"\n";
    AppendColumn(text, u"category", kNameColumn, true);
    text += u"  ranked   counted\n";
    for (int c = 0; c < kCategoryCount; ++c) {
      AppendColumn(text, kCategories[static_cast<size_t>(c)].pszTitle, kNameColumn, true);
      AppendColumn(text, DecimalText(db.m_lists[static_cast<size_t>(c)].GetCount()), 8, false);
      AppendColumn(text, DecimalText(db.m_maps[static_cast<size_t>(c)].GetCount()), 10, false);
      text += u"\n";
    }
    text += u"\n";
  }
  text += state == FileState::kComplete ? std::u16string(u"complete\n") : DamageSentence(report, fileSize, db) + u"\n";
  return text;
}

}  // namespace tallix
