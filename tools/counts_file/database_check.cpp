#include "tools/counts_file/database_check.h"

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

}  // namespace

std::u16string CheckText(const CountsFile& file) {
  const DatabaseReadReport& report = file.report;
  std::u16string text = u"file:    " + file.strPath + u"\nsize:    " +
                        DecimalText(static_cast<long long>(file.nSize)) + u" bytes\nversion: " +
                        (report.bVersionRead ? DecimalText(report.nVersion) : u"none") + u"\n";
  if (HasContents(file.state)) {
    text += u"\n";
    AppendColumn(text, u"category", kNameColumn, true);
    text += u"  ranked   counted\n";
    for (int c = 0; c < kCategoryCount; ++c) {
      AppendColumn(text, kCategories[static_cast<size_t>(c)].pszTitle, kNameColumn, true);
      AppendColumn(text, DecimalText(file.db.m_lists[static_cast<size_t>(c)].GetCount()), 8, false);
      AppendColumn(text, DecimalText(file.db.m_maps[static_cast<size_t>(c)].GetCount()), 10, false);
      text += u"\n";
    }
    text += u"\n";
  }
  switch (file.state) {
    case CountsFileState::kComplete: text += u"complete\n"; break;
    case CountsFileState::kNothingCounted:
      text += u"complete: nothing counted yet (the plug-in starts from an empty store)\n";
      break;
    case CountsFileState::kMissing:
    case CountsFileState::kDamaged:
    case CountsFileState::kOtherVersion:
    case CountsFileState::kUnreadable: text += DamageSentence(file) + u"\n"; break;
  }
  return text;
}

}  // namespace tallix
