// The platform-neutral part of the import of the player's own play counts:
// the reading of an item's play count, the summary of a reading, and the
// adding of the library's counts to the file's. library_import.h is the
// whole interface.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "stats/categories.h"
#include "stats/play_database.h"

namespace tallix {

// Why an item of the library adds nothing.
enum class SkipReason {
  kNotAudio,         // neither music nor other audio: a video, a picture, a playlist
  kNoPlays,          // its play count is 0
  kNegative,         // its play count is a minus sign and digits
  kNotANumber,       // its play count is not decimal digits alone
  kCountUnreadable,  // its play count could not be read
  kItemUnreadable,   // the list gave no item, or one without IWMPMedia3
};
inline constexpr int kSkipReasonCount = 6;

// A few words on the reason, as a summary lists it ("not music or other audio").
const char16_t* SkipReasonText(SkipReason reason) noexcept;

struct LibrarySummary {
  int64_t nItemsRead = 0;     // items taken from the library's list
  int64_t nItemsCounted = 0;  // items whose values gained their plays
  std::array<int64_t, kSkipReasonCount> nSkipped{};  // by SkipReason
  int64_t nPlaysAdded = 0;    // the counted items' play counts added up
  std::array<int64_t, kCategoryCount> nValues{};     // values each category of the additions holds
};

// The play count of an item from the text of its "UserPlayCount", already
// trimmed of white space: decimal digits alone, nothing else (a sign, a
// point, a blank text make it no number). Sets `plays` (1 or more; a count
// beyond the greatest the store keeps is that greatest) and gives nothing
// when the item counts, or the reason why it does not.
std::optional<SkipReason> ParsePlayCount(std::u16string_view text, int32_t& plays) noexcept;

// Adds every value of `additions` with its plays to `db` (the file's counts,
// or an empty store), through the store's own counting: a count saturates at
// the greatest there is, and the ranked lists follow the ranking rule. The
// values that `additions` ranks go first, in their order, so that an empty
// `db` ends with the same ranked lists. Marks `db` changed. Throws
// std::bad_alloc.
void AddLibraryCounts(CPlayDatabase& db, const CPlayDatabase& additions);

}  // namespace tallix
