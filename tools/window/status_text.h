// The texts of the window's status line and of its notice above the list:
// which file, when it was saved, whether it is complete, and what the lists
// show while the player runs.
#pragma once

#include <string>
#include <string_view>

#include "tools/window/counts_model.h"

namespace tallix {

// "Saved 12/24/2026 1:05 PM" for the file's time as the user reads it
// (LocalDateTimeText), or "Not saved yet" without one.
std::u16string SavedText(std::u16string_view localTime);
// "History since 1/3/2027" for the history's start as the user reads it
// (LocalDateText), or empty without one.
std::u16string HistorySinceText(std::u16string_view localDate);
// What the Period control says without a history: how to turn one on, or,
// when it is on, that it starts when its recorder runs.
std::u16string NoHistoryText(bool bHistoryEnabled);
// The file's state: StateWords (counts_file.h).
// The notice above the list: a warning for a damaged file, a pointer to the
// first steps when nothing was counted, what the lists show while the player
// runs; empty when there is nothing to say.
std::u16string NoticeText(const CCountsModel& counts, bool bPluginLives, bool bImportOffered);

}  // namespace tallix
