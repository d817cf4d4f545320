// The orders of the window's list besides the export's: by a click on the
// Rank, Value or Plays header, as in Explorer's details view. A second click
// on the same header reverses the order. Ties go by rank (ranked values
// first, in their place), then A to Z in the user's locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stats/play_database.h"
#include "tools/formats/value_order.h"

namespace tallix {

enum class SortColumn {
  kExportOrder,  // the order of `tallix-db export`, which the window starts in
  kRank,
  kValue,
  kPlays,
};

struct SortOrder {
  SortColumn column = SortColumn::kExportOrder;
  // Rank 10 to 1, Z to A, fewest plays first: the second click's order.
  bool bReversed = false;
  bool operator==(const SortOrder&) const = default;
};

// The order after a click on `clicked`'s header.
SortOrder ClickedSort(SortOrder current, SortColumn clicked) noexcept;

// Compares texts as the user's locale orders them: below 0 when `a` comes
// first, 0 when the locale sees no difference.
class IValueCollator {
 public:
  virtual int Compare(std::u16string_view a, std::u16string_view b) const noexcept = 0;
  // Appends the text's sort key, whose bytes compare as Compare() compares
  // the texts, and gives true; false where the collator has no keys. A
  // collation of many texts makes one key each instead of comparing texts
  // again and again.
  virtual bool AppendSortKey(std::u16string_view text, std::string& keys) const {
    (void)text;
    (void)keys;
    return false;
  }

 protected:
  ~IValueCollator() = default;
};

// UTF-16 code unit by code unit: where the system has no locale order.
class CCodePointCollator final : public IValueCollator {
 public:
  int Compare(std::u16string_view a, std::u16string_view b) const noexcept override;
};

// A map entry's place among its category's values in the locale's order.
struct CollationPlace {
  uint32_t nGroup;     // equal for values the locale sees as equal
  uint32_t nPosition;  // unique: the group's members by code unit
};

// The place of each entry of the category's map, in the map's own order.
std::vector<CollationPlace> CollateValues(const CountMap& map, const IValueCollator& collator);

// The first `limit` values of the category in `order` (not the export's),
// from the places CollateValues gave.
std::vector<ValueRow> SortedValues(const CPlayDatabase& db, int category, SortOrder order,
                                   const std::vector<CollationPlace>& places, size_t limit = SIZE_MAX);

}  // namespace tallix
