// The question before the window adds another file's counts to the
// database file: a small dialog (IDD_MERGE_SUMMARY in Tallix.rc) with the
// summary of tallix-db merge, per category the values added, the values
// raised and the plays added, and Add and Cancel.
#pragma once

#include <windows.h>

#include <string>

namespace tallix {

inline constexpr wchar_t kAddFromFileTitle[] = L"Add Counts from Another File";

// True when the user chose Add. `summary` is MergeSummaryText's table.
bool ConfirmMerge(HWND hOwner, const std::u16string& source, const std::u16string& database,
                  const std::u16string& summary);

}  // namespace tallix
