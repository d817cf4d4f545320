#include "tools/db/library_import_text.h"

#include <algorithm>

#include "tools/formats/number_text.h"

namespace tallix {
namespace {

constexpr int kTopShown = 5;

// `label` then the number, right-aligned at one column for every line.
void AppendLine(std::u16string& text, std::u16string_view label, long long value, size_t indent = 0) {
  constexpr size_t kNumberColumn = 44;
  const std::u16string number = DecimalText(value);
  text.append(indent, u' ');
  text += label;
  const size_t used = indent + label.size() + number.size();
  text.append(used < kNumberColumn ? kNumberColumn - used : 1, u' ');
  text += number;
  text += u'\n';
}

// Plays first, in a column wide enough for the greatest count: values are
// the player's tags, of any length and script.
void AppendTopFive(std::u16string& text, const COrderedList& list) {
  const int nShown = std::min(list.GetCount(), kTopShown);
  if (nShown == 0) {
    text += u"     (none)\n";
    return;
  }
  size_t width = 0;
  for (int i = 0; i < nShown; ++i) width = std::max(width, DecimalText(list.GetAt(i).nCount).size());
  for (int i = 0; i < nShown; ++i) {
    const CountedValue& value = list.GetAt(i);
    const std::u16string plays = DecimalText(value.nCount);
    text += u"  " + DecimalText(i + 1) + u"  ";
    text.append(width - plays.size(), u' ');
    text += plays + u"  ";
    text += value.strValue.View();
    text += u'\n';
  }
}

}  // namespace

std::u16string LibraryImportText(const LibrarySummary& summary, const CPlayDatabase& after) {
  std::u16string text;
  AppendLine(text, u"Library items read", summary.nItemsRead);
  AppendLine(text, u"Items counted", summary.nItemsCounted);
  long long nSkipped = 0;
  for (int64_t n : summary.nSkipped) nSkipped += n;
  AppendLine(text, u"Items skipped", nSkipped);
  for (int r = 0; r < kSkipReasonCount; ++r) {
    const int64_t n = summary.nSkipped[static_cast<size_t>(r)];
    if (n != 0) AppendLine(text, SkipReasonText(static_cast<SkipReason>(r)), n, 2);
  }
  AppendLine(text, u"Plays added", summary.nPlaysAdded);
  text += u"Values added per category\n";
  for (int c = 0; c < kCategoryCount; ++c) {
    AppendLine(text, kCategories[static_cast<size_t>(c)].pszTitle, summary.nValues[static_cast<size_t>(c)], 2);
  }
  text += u"\nThe top five after the import (rank, plays, value)\n";
  for (int c = 0; c < kCategoryCount; ++c) {
    text += kCategories[static_cast<size_t>(c)].pszTitle;
    text += u'\n';
    AppendTopFive(text, after.m_lists[static_cast<size_t>(c)]);
  }
  return text;
}

}  // namespace tallix
