// Correcting a store by hand: a value renamed (its plays moved to another
// name, maybe an existing value) or removed with its plays.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "stats/play_database.h"

namespace tallix {

// The longest text a value may have: what the file keeps of a record.
constexpr size_t kMaxValueLength = 256;

enum class EditRefusal {
  kNone,
  kNoSuchCategory,
  kNoSuchValue,     // the value to rename or remove is not counted
  kNewTextEmpty,
  kNewTextTooLong,  // longer than kMaxValueLength
};

enum class RenameKind {
  kCaseFix,  // the new text names the same value: only its text changes
  kNewName,  // the plays go to a new value, which takes the old one's place
  kMerge,    // the plays go to an existing value, which keeps its text
};

// What a rename would do, before it is done (the window shows it as the new
// text is typed; a dry run tells it).
struct RenamePlan {
  EditRefusal refusal = EditRefusal::kNone;
  RenameKind kind = RenameKind::kNewName;
  CountedValue from;  // the value renamed, with its text and count
  CountedValue into;  // kMerge: the existing value, with its count before
  int32_t nCountAfter = 0;  // the count of the value that holds the plays
  std::u16string strNewText;  // the new text, as given
};

// OLD is matched as the count map matches (A to Z folded).
RenamePlan PlanRename(const CPlayDatabase& db, int category, std::u16string_view oldText,
                      std::u16string_view newText);
// Does what PlanRename tells; a refusal changes nothing.
RenamePlan RenameValue(CPlayDatabase& db, int category, std::u16string_view oldText, std::u16string_view newText);

struct RemoveResult {
  EditRefusal refusal = EditRefusal::kNone;
  CountedValue removed;  // the value with its text and count
};

// The value and its plays go; the place it held in the ranked list goes to
// the most played value not listed (see FillFreePlaces).
RemoveResult RemoveValue(CPlayDatabase& db, int category, std::u16string_view text);

}  // namespace tallix
