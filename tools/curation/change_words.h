// What every program tells of a change of the counts file that was refused,
// failed, or was written with a warning: the same words in tallix-db and the
// Tallix window. Only the remedy differs where it names a command's option or
// a menu item.
#pragma once

#include <string>

#include "tools/curation/counts_change.h"

namespace tallix {

enum class WordsFor { kCommandLine, kWindow };

// Why the file as it is allows no such change now, ending in what was (or on
// a dry run would be) written. Empty for kNone.
std::u16string RefusalWords(ChangeRefusal refusal, const CountsFile& database, WordsFor audience,
                            bool bDryRun = false);

// What the user is told of the outcome: why nothing was written, or the
// warning of a change written while a player started or whose history could
// not follow it. Empty for a change done as asked, a dry run and a
// confirmation that said no.
std::u16string OutcomeWords(const ChangeRequest& request, const ChangeResult& result, WordsFor audience);

// Which change a backup was made before, as its note records it and lists
// show it after "before": "Rename of Artist "Beatles"".
std::u16string ChangeNote(const ChangeRequest& request);

}  // namespace tallix
