// The question before the window adds another file's counts to the
// database file: a small dialog (IDD_MERGE_SUMMARY in Tallix.rc) with the
// summary of tallix-db merge as a list, per category the values added, the
// values raised and the plays added, and Add and Cancel.
#pragma once

#include <windows.h>

#include <string>

#include "tools/curation/counts_merge.h"

namespace tallix {

inline constexpr wchar_t kAddFromFileTitle[] = L"Add Counts from Another File";

// True when the user chose Add.
bool ConfirmMerge(HWND hOwner, const std::u16string& source, const std::u16string& database,
                  const MergeSummary& summary);

}  // namespace tallix
