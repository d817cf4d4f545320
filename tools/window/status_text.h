// The texts of the window's status line and of its notice above the list:
// which file, when it was saved, whether it is complete, and what the lists
// show while the player runs.
#pragma once

#include <optional>
#include <string>

#include "tools/report/html_report.h"
#include "tools/window/counts_model.h"

namespace tallix {

// "Saved 2026-12-24 13:05", or "Not saved yet" without a file.
std::u16string SavedText(const std::optional<ReportTime>& lastWritten);
// The file's state: StateWords (counts_file.h).
// The notice above the list: a warning for a damaged file, a pointer to the
// first steps when nothing was counted, what the lists show while the player
// runs; empty when there is nothing to say.
std::u16string NoticeText(const CCountsModel& counts, bool bPluginLives, bool bImportOffered);

}  // namespace tallix
