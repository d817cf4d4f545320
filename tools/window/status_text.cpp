#include "tools/window/status_text.h"

#include "tools/formats/number_text.h"

namespace tallix {

namespace {

std::u16string TwoDigits(int value) {
  std::u16string text = DecimalText(value);
  return text.size() < 2 ? u"0" + text : text;
}

}  // namespace

std::u16string SavedText(const std::optional<ReportTime>& lastWritten) {
  if (!lastWritten) return u"Not saved yet";
  const ReportTime& t = *lastWritten;
  return u"Saved " + DecimalText(t.nYear) + u"-" + TwoDigits(t.nMonth) + u"-" + TwoDigits(t.nDay) + u" " +
         TwoDigits(t.nHour) + u":" + TwoDigits(t.nMinute);
}

std::u16string StateText(FileKind kind) {
  switch (kind) {
    case FileKind::kMissing:
    case FileKind::kNothingCounted: return u"Nothing counted yet";
    case FileKind::kComplete: return u"Complete";
    case FileKind::kDamaged: return u"Damaged";
    case FileKind::kOtherVersion: return u"Another version";
    case FileKind::kUnreadable: return u"Cannot be read";
  }
  return {};
}

std::u16string NoticeText(const CCountsModel& counts, bool bPluginLives, bool bImportOffered) {
  const std::u16string running =
      u"The player is running: the lists show the counts as saved when the player last closed, and the live "
      u"view shows the current top ten.";
  switch (counts.Kind()) {
    case FileKind::kDamaged:
    case FileKind::kOtherVersion:
      return u"Warning: " + counts.DamageText();
    case FileKind::kUnreadable:
      return u"Warning: the database file cannot be read. It may be in use by another program; press F5 to "
             u"try again.";
    case FileKind::kMissing:
    case FileKind::kNothingCounted:
      if (bPluginLives) return u"Nothing counted yet. " + running;
      if (bImportOffered) {
        return u"Nothing counted yet. Play music in the player with the Tallix plug-in enabled, or start from "
               u"the player's own play counts (File, Start from the Player's Counts).";
      }
      return u"Nothing counted yet. Play music in the player with the Tallix plug-in enabled.";
    case FileKind::kComplete: break;
  }
  return bPluginLives ? running : std::u16string();
}

}  // namespace tallix
