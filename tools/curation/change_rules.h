// Which change of the counts file the file's state allows, and whether a
// living plug-in object forbids it: the one table that the change pipeline,
// tallix-db's refusals and the window's menus all read. Platform-neutral.
#pragma once

#include "tools/counts_file/counts_file.h"

namespace tallix {

// Every change a program makes of the counts file.
enum class ChangeKind {
  kImport,         // the counts of a CSV file in place of the file's
  kImportLibrary,  // the player's own play counts
  kMerge,          // another database file's counts added
  kRename,         // a value's plays moved to another text
  kRemove,         // values removed with their plays
  kRestore,        // a backup put in place, byte for byte
};

// Why the file as it is allows no such change now; kNone when it does.
enum class ChangeRefusal {
  kNone,
  kPluginRunning,  // a plug-in object lives: it saves its own counts over the file when the player closes
  kFileExists,     // import: a file is there and no replace was asked for
  kHoldsCounts,    // import-library: the file holds counts and no merge was asked for
  kNoFile,         // rename, remove: there is no file
  kNoCounts,       // rename, remove: the file holds no counts
  kDamaged,        // what follows the damage would be lost; only a restore or a replacing import writes it
  kOtherVersion,   // a load keeps nothing of it; the same
  kUnreadable,     // it cannot be read now (held open, no access), so nothing can check what it holds
};

// `bOverCounts`: import's --replace, import-library's --merge; no other
// change reads it.
ChangeRefusal RefusalFor(ChangeKind kind, CountsFileState state, bool bPluginLives, bool bOverCounts = false) noexcept;

}  // namespace tallix
