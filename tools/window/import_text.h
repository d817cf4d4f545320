// What the window says about starting Tallix's counts from the player's own:
// the confirmation after the library was read: what the reading found (as
// `tallix-db import-library --dry-run` tells it), and what it would add.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stats/play_database.h"
#include "tools/library_import/library_counts.h"

namespace tallix {

inline constexpr char16_t kImportQuestion[] = u"Start Tallix's counts with these plays?";
// The same when the file holds counts already.
inline constexpr char16_t kAddImportQuestion[] = u"Add these plays to Tallix's counts?";

struct CategoryAddition {
  std::u16string strCategory;  // "Title"
  int64_t nValues = 0;
  int64_t nPlays = 0;  // the plays its values would start with
};

struct ImportConfirmation {
  // "18 items read from the player's library", "10 counted", "8 skipped:",
  // then one indented line per reason met ("  5 not music or other audio").
  std::vector<std::u16string> itemLines;
  std::vector<CategoryAddition> categories;  // every category, in their order
  std::u16string strQuestion = kImportQuestion;
};

// Nothing when the reading found no plays to add.
std::optional<ImportConfirmation> ConfirmationOf(const LibrarySummary& summary, const CPlayDatabase& additions);

}  // namespace tallix
