#include "tools/curation/change_rules.h"

namespace tallix {

namespace {

// What a broken file refuses to every change that keeps any of its counts.
ChangeRefusal BrokenRefusal(CountsFileState state) noexcept {
  switch (state) {
    case CountsFileState::kDamaged: return ChangeRefusal::kDamaged;
    case CountsFileState::kOtherVersion: return ChangeRefusal::kOtherVersion;
    case CountsFileState::kUnreadable: return ChangeRefusal::kUnreadable;
    case CountsFileState::kMissing:
    case CountsFileState::kNothingCounted:
    case CountsFileState::kComplete: break;
  }
  return ChangeRefusal::kNone;
}

}  // namespace

ChangeRefusal RefusalFor(ChangeKind kind, CountsFileState state, bool bPluginLives, bool bOverCounts) noexcept {
  if (bPluginLives) return ChangeRefusal::kPluginRunning;
  const bool bMissing = state == CountsFileState::kMissing;
  switch (kind) {
    case ChangeKind::kImport:
      // The import replaces the whole file, whatever a load keeps of it, but
      // only when asked to; a file that cannot be read cannot be checked at
      // the replace either.
      if (bMissing) return ChangeRefusal::kNone;
      if (!bOverCounts) return ChangeRefusal::kFileExists;
      return state == CountsFileState::kUnreadable ? ChangeRefusal::kUnreadable : ChangeRefusal::kNone;
    case ChangeKind::kImportLibrary:
      if (state == CountsFileState::kComplete && !bOverCounts) return ChangeRefusal::kHoldsCounts;
      return BrokenRefusal(state);
    case ChangeKind::kMerge: return BrokenRefusal(state);
    case ChangeKind::kRename:
    case ChangeKind::kRemove:
      if (bMissing) return ChangeRefusal::kNoFile;
      if (state == CountsFileState::kNothingCounted) return ChangeRefusal::kNoCounts;
      return BrokenRefusal(state);
    case ChangeKind::kRestore:
      // A restore backs up whatever the file holds and is how a damaged file
      // is put right; one that cannot be read cannot be backed up.
      return state == CountsFileState::kUnreadable ? ChangeRefusal::kUnreadable : ChangeRefusal::kNone;
  }
  return ChangeRefusal::kUnreadable;
}

}  // namespace tallix
