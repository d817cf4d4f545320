#include "tools/curation/change_rules.h"

#include <gtest/gtest.h>

namespace tallix {
namespace {

using R = ChangeRefusal;
using S = CountsFileState;

// One row per state of the file: what each change meets with no plug-in
// object alive. Import and import-library have two columns: without and with
// their --replace or --merge.
struct RuleRow {
  S state;
  R import, importReplace, library, libraryMerge, merge, edit, restore;
};

TEST(ChangeRules, FollowTheFileAndThePlayer) {
  const RuleRow rows[] = {
      {S::kMissing, R::kNone, R::kNone, R::kNone, R::kNone, R::kNone, R::kNoFile, R::kNone},
      {S::kNothingCounted, R::kFileExists, R::kNone, R::kNone, R::kNone, R::kNone, R::kNoCounts, R::kNone},
      {S::kComplete, R::kFileExists, R::kNone, R::kHoldsCounts, R::kNone, R::kNone, R::kNone, R::kNone},
      // Only what replaces the whole file writes over a broken one.
      {S::kDamaged, R::kFileExists, R::kNone, R::kDamaged, R::kDamaged, R::kDamaged, R::kDamaged, R::kNone},
      {S::kOtherVersion, R::kFileExists, R::kNone, R::kOtherVersion, R::kOtherVersion, R::kOtherVersion,
       R::kOtherVersion, R::kNone},
      // What cannot be read cannot be checked or backed up at the replace.
      {S::kUnreadable, R::kFileExists, R::kUnreadable, R::kUnreadable, R::kUnreadable, R::kUnreadable,
       R::kUnreadable, R::kUnreadable},
  };
  for (const RuleRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(row.state));
    EXPECT_EQ(RefusalFor(ChangeKind::kImport, row.state, false, false), row.import);
    EXPECT_EQ(RefusalFor(ChangeKind::kImport, row.state, false, true), row.importReplace);
    EXPECT_EQ(RefusalFor(ChangeKind::kImportLibrary, row.state, false, false), row.library);
    EXPECT_EQ(RefusalFor(ChangeKind::kImportLibrary, row.state, false, true), row.libraryMerge);
    EXPECT_EQ(RefusalFor(ChangeKind::kMerge, row.state, false), row.merge);
    EXPECT_EQ(RefusalFor(ChangeKind::kRename, row.state, false), row.edit);
    EXPECT_EQ(RefusalFor(ChangeKind::kRemove, row.state, false), row.edit);
    EXPECT_EQ(RefusalFor(ChangeKind::kRestore, row.state, false), row.restore);
    // A living plug-in object refuses every change, whatever the file.
    for (ChangeKind kind : {ChangeKind::kImport, ChangeKind::kImportLibrary, ChangeKind::kMerge, ChangeKind::kRename,
                            ChangeKind::kRemove, ChangeKind::kRestore}) {
      EXPECT_EQ(RefusalFor(kind, row.state, true, true), R::kPluginRunning);
    }
  }
}

}  // namespace
}  // namespace tallix
