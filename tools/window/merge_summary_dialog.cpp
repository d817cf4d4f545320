#include "tools/window/merge_summary_dialog.h"

#include "tools/window/dialog_procedure.h"
#include "tools/window/window_ids.h"
#include "win32/unique_handle.h"

namespace tallix {

namespace {

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

struct MergeQuestion {
  std::wstring strSource;
  std::wstring strTable;  // lines end in "\r\n", as an edit control breaks them
  UniqueGdiObject tableFont;
};

// The dialog's own font, fixed-pitch at the same height: the table's
// columns are aligned with spaces.
UniqueGdiObject FixedPitchFontLike(HWND hDlg) {
  LOGFONTW font{};
  ::GetObjectW(reinterpret_cast<HGDIOBJ>(::SendMessageW(hDlg, WM_GETFONT, 0, 0)), sizeof font, &font);
  font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  ::lstrcpynW(font.lfFaceName, L"Courier New", LF_FACESIZE);
  return UniqueGdiObject(::CreateFontIndirectW(&font));
}

INT_PTR HandleMergeMessage(HWND hDlg, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == WM_COMMAND) return EndOnOkOrCancel(hDlg, wParam);
  if (nMessage != WM_INITDIALOG) return FALSE;
  auto& question = *reinterpret_cast<MergeQuestion*>(lParam);
  ::SetDlgItemTextW(hDlg, IDC_MERGE_SOURCE, question.strSource.c_str());
  question.tableFont = FixedPitchFontLike(hDlg);
  HWND hTable = ::GetDlgItem(hDlg, IDC_MERGE_TABLE);
  if (question.tableFont) ::SendMessageW(hTable, WM_SETFONT, reinterpret_cast<WPARAM>(question.tableFont.get()), FALSE);
  ::SetWindowTextW(hTable, question.strTable.c_str());
  ::SetFocus(::GetDlgItem(hDlg, IDOK));
  return FALSE;  // the focus is on Add, not in the table with its text selected
}

INT_PTR CALLBACK MergeProc(HWND hDlg, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return GuardDialog(hDlg, [&] { return HandleMergeMessage(hDlg, nMessage, wParam, lParam); });
}

}  // namespace

bool ConfirmMerge(HWND hOwner, const std::u16string& source, const std::u16string& database,
                  const std::u16string& summary) {
  MergeQuestion question;
  question.strSource = L"Adding the counts of " + Wide(source) + L" to " + Wide(database) + L":";
  for (char16_t unit : summary) {
    if (unit == u'\n') question.strTable += L'\r';
    question.strTable += static_cast<wchar_t>(unit);
  }
  // The table stays while the dialog does; its font goes after it.
  const INT_PTR answer = RunDialog(hOwner, IDD_MERGE_SUMMARY, MergeProc, reinterpret_cast<LPARAM>(&question));
  return answer == IDOK;
}

}  // namespace tallix
