// The new text for a value: a small dialog (IDD_RENAME_VALUE in Tallix.rc)
// whose notice tells, as the text is typed, what the rename would do: a new
// name, a change of case, or a merge into the value the text names, with
// both counts.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "stats/play_database.h"

namespace tallix {

inline constexpr wchar_t kRenameTitle[] = L"Rename or Merge";

// The new text for `value` of `category`, planned against `db`; nothing when
// the user canceled.
std::optional<std::u16string> AskNewText(HWND hOwner, const CPlayDatabase& db, int category,
                                         const std::u16string& value);

}  // namespace tallix
