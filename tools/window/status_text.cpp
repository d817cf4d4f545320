#include "tools/window/status_text.h"

namespace tallix {

std::u16string SavedText(std::u16string_view localTime) {
  if (localTime.empty()) return u"Not saved yet";
  return u"Saved " + std::u16string(localTime);
}

std::u16string HistorySinceText(std::u16string_view localDate) {
  if (localDate.empty()) return {};
  return u"History since " + std::u16string(localDate);
}

std::u16string NoHistoryText(bool bHistoryEnabled) {
  if (bHistoryEnabled) return u"No history yet: it starts when tallix-history runs";
  return u"No history: turn it on in View, Keep a History of My Plays";
}

std::u16string NoticeText(const CCountsModel& counts, bool bPluginLives, bool bImportOffered) {
  const std::u16string running =
      u"The player is running: the lists show the counts as saved when the player last closed, and the live "
      u"view shows the current top ten.";
  switch (counts.Kind()) {
    case CountsFileState::kDamaged:
    case CountsFileState::kOtherVersion:
      return u"Warning: " + counts.DamageText();
    case CountsFileState::kUnreadable:
      return u"Warning: the database file cannot be read. It may be in use by another program; press F5 to "
             u"try again.";
    case CountsFileState::kMissing:
    case CountsFileState::kNothingCounted:
      if (bPluginLives) return u"Nothing counted yet. " + running;
      if (bImportOffered) {
        return u"Nothing counted yet. Play music in the player with the Tallix plug-in enabled, or start from "
               u"the player's own play counts (File, Start from the Player's Counts).";
      }
      return u"Nothing counted yet. Play music in the player with the Tallix plug-in enabled.";
    case CountsFileState::kComplete: break;
  }
  return bPluginLives ? running : std::u16string();
}

}  // namespace tallix
