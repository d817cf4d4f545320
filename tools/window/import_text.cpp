#include "tools/window/import_text.h"

#include "stats/categories.h"
#include "tools/formats/number_text.h"
#include "tools/formats/value_order.h"

namespace tallix {

namespace {

std::u16string Number(int64_t n) { return DecimalText(static_cast<long long>(n)); }

std::u16string Counted(int64_t n, std::u16string_view one, std::u16string_view many) {
  return Number(n) + u" " + std::u16string(n == 1 ? one : many);
}

}  // namespace

std::optional<ImportConfirmation> ConfirmationOf(const LibrarySummary& summary, const CPlayDatabase& additions) {
  if (summary.nItemsCounted == 0 || summary.nPlaysAdded == 0) return std::nullopt;
  ImportConfirmation confirmation;
  int64_t skipped = 0;
  for (int64_t n : summary.nSkipped) skipped += n;
  confirmation.itemLines.push_back(Counted(summary.nItemsRead, u"item", u"items") +
                                   u" read from the player's library");
  confirmation.itemLines.push_back(Number(summary.nItemsCounted) + u" counted");
  confirmation.itemLines.push_back(Number(skipped) + (skipped == 0 ? u" skipped" : u" skipped:"));
  for (int r = 0; r < kSkipReasonCount; ++r) {
    const int64_t n = summary.nSkipped[static_cast<size_t>(r)];
    if (n != 0) confirmation.itemLines.push_back(u"    " + Number(n) + u" " + SkipReasonText(static_cast<SkipReason>(r)));
  }
  for (int c = 0; c < kCategoryCount; ++c) {
    confirmation.categories.push_back({kCategories[static_cast<size_t>(c)].pszTitle,
                                       summary.nValues[static_cast<size_t>(c)], TotalPlays(additions, c)});
  }
  return confirmation;
}

}  // namespace tallix
