// What a merge, a rename and a removal tell the user, in tallix-db's output
// and the Tallix window's confirmations alike.
#pragma once

#include <string>

#include "tools/curation/counts_merge.h"
#include "tools/curation/value_edits.h"

namespace tallix {

// A table: per category the values added, the values raised and the plays added.
std::u16string MergeSummaryText(const MergeSummary& summary);

// One line on what the rename does (or did), e.g. "Artist: "Beatles" (3
// plays) goes into "The Beatles" (5 plays), which then has 8 plays."
std::u16string RenameText(const RenamePlan& plan, int category);
// One line on what the removal does.
std::u16string RemoveText(const RemoveResult& result, int category);

// Why an edit was refused, as a sentence without its end; `text` is the
// value that was looked for.
std::u16string RefusalText(EditRefusal refusal, int category, std::u16string_view text);
// The same as a sentence of its own, for a message: "Artist has no value ...".
std::u16string RefusalSentence(EditRefusal refusal, int category, std::u16string_view text);

}  // namespace tallix
