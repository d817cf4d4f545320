#include "tools/window/merge_summary_dialog.h"

#include <commctrl.h>

#include <algorithm>

#include "stats/categories.h"
#include "tools/formats/number_text.h"
#include "tools/window/dialog_layout.h"
#include "tools/window/dialog_procedure.h"
#include "tools/window/list_cells.h"
#include "tools/window/window_ids.h"

namespace tallix {

namespace {

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

struct MergeQuestion {
  std::wstring strSource;
  const MergeSummary& summary;
};

std::wstring Number(int64_t value) { return Wide(DecimalText(static_cast<long long>(value))); }

// A row per category, the numbers in columns wide enough for their titles;
// the category's name takes what they leave.
void FillSummary(HWND hDlg, const MergeSummary& summary) {
  HWND hList = ::GetDlgItem(hDlg, IDC_MERGE_TABLE);
  ::SendMessageW(hList, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  RECT client{};
  ::GetClientRect(hList, &client);
  RECT numbers{0, 0, 66, 0};  // dialog units
  ::MapDialogRect(hDlg, &numbers);
  const int cxNumber = numbers.right;
  AddListColumn(hList, 0, L"Category", LVCFMT_LEFT, std::max<int>(client.right - 3 * cxNumber, cxNumber));
  AddListColumn(hList, 1, L"Values added", LVCFMT_RIGHT, cxNumber);
  AddListColumn(hList, 2, L"Values raised", LVCFMT_RIGHT, cxNumber);
  AddListColumn(hList, 3, L"Plays added", LVCFMT_RIGHT, cxNumber);
  for (int c = 0; c < kCategoryCount; ++c) {
    const CategoryMerge& merge = summary[static_cast<size_t>(c)];
    SetListCell(hList, c, 0, Wide(kCategories[static_cast<size_t>(c)].pszTitle));
    SetListCell(hList, c, 1, Number(merge.nValuesAdded));
    SetListCell(hList, c, 2, Number(merge.nValuesRaised));
    SetListCell(hList, c, 3, Number(merge.nPlaysAdded));
  }
}

INT_PTR HandleMergeMessage(HWND hDlg, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == WM_COMMAND) return EndOnOkOrCancel(hDlg, wParam);
  if (nMessage != WM_INITDIALOG) return FALSE;
  const auto& question = *reinterpret_cast<const MergeQuestion*>(lParam);
  ::SetDlgItemTextW(hDlg, IDC_MERGE_SOURCE, question.strSource.c_str());
  FillSummary(hDlg, question.summary);
  FitListRows(hDlg, IDC_MERGE_TABLE, {IDC_MERGE_QUESTION, IDOK, IDCANCEL});
  ::SetFocus(::GetDlgItem(hDlg, IDOK));
  return FALSE;  // the focus is on Add
}

INT_PTR CALLBACK MergeProc(HWND hDlg, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return GuardDialog(hDlg, [&] { return HandleMergeMessage(hDlg, nMessage, wParam, lParam); });
}

}  // namespace

bool ConfirmMerge(HWND hOwner, const std::u16string& source, const std::u16string& database,
                  const MergeSummary& summary) {
  // A path to a line, so that neither breaks in the middle of the other.
  MergeQuestion question{L"Adding the counts of " + Wide(source) + L"\r\nto " + Wide(database) + L":", summary};
  return RunDialog(hOwner, IDD_MERGE_SUMMARY, MergeProc, reinterpret_cast<LPARAM>(&question)) == IDOK;
}

}  // namespace tallix
