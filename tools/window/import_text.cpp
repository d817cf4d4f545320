#include "tools/window/import_text.h"

#include "stats/categories.h"
#include "tools/formats/number_text.h"

namespace tallix {

namespace {

std::u16string Counted(int64_t n, std::u16string_view one, std::u16string_view many) {
  return DecimalText(static_cast<long long>(n)) + u" " + std::u16string(n == 1 ? one : many);
}

}  // namespace

std::u16string ImportConfirmationText(const LibrarySummary& summary) {
  if (summary.nItemsCounted == 0 || summary.nPlaysAdded == 0) return {};
  std::u16string text = u"The player's library holds " + Counted(summary.nItemsRead, u"item", u"items") + u", " +
                        Counted(summary.nItemsCounted, u"of them", u"of them") + u" played.\n\nTallix would start with " +
                        Counted(summary.nPlaysAdded, u"play", u"plays") + u" of these values:\n";
  for (int c = 0; c < kCategoryCount; ++c) {
    text += u"    ";
    text += kCategories[static_cast<size_t>(c)].pszTitle;
    text += u": " + DecimalText(static_cast<long long>(summary.nValues[static_cast<size_t>(c)])) + u"\n";
  }
  text += u"\nStart the counts from the player's?";
  return text;
}

}  // namespace tallix
