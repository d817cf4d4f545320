#include "tools/window/rename_dialog.h"

#include <string_view>

#include "stats/categories.h"
#include "text/wide_text.h"
#include "tools/curation/curation_text.h"
#include "tools/curation/value_edits.h"
#include "tools/formats/number_text.h"
#include "tools/window/dialog_procedure.h"
#include "tools/window/display_text.h"
#include "tools/window/window_ids.h"

namespace tallix {

namespace {

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

struct RenameRequest {
  const CPlayDatabase& db;
  int nCategory;
  const std::u16string& strValue;
  std::u16string strNewText;
};

std::u16string EditText(HWND hEdit) {
  const int length = ::GetWindowTextLengthW(hEdit);
  std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
  const int copied = ::GetWindowTextW(hEdit, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return std::u16string(AsView(text.data(), text.size()));
}

// The notice and the default button for the text as it is now: a refusal
// disables the button, a merge names it so.
void ShowPlan(HWND hDlg, RenameRequest& request) {
  request.strNewText = EditText(::GetDlgItem(hDlg, IDC_RENAME_TEXT));
  const RenamePlan plan = PlanRename(request.db, request.nCategory, request.strValue, request.strNewText);
  std::u16string notice;
  if (plan.refusal != EditRefusal::kNone) {
    notice = RefusalSentence(plan.refusal, request.nCategory, request.strValue);
  } else if (request.strNewText != request.strValue) {
    notice = DisplayText(RenameText(plan, request.nCategory));
  }
  ::SetDlgItemTextW(hDlg, IDC_RENAME_NOTICE, Wide(notice).c_str());
  const bool bCanRun = plan.refusal == EditRefusal::kNone && request.strNewText != request.strValue;
  ::EnableWindow(::GetDlgItem(hDlg, IDOK), bCanRun);
  ::SetDlgItemTextW(hDlg, IDOK, plan.refusal == EditRefusal::kNone && plan.kind == RenameKind::kMerge ? L"Merge"
                                                                                                     : L"Rename");
}

INT_PTR HandleRenameMessage(HWND hDlg, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  auto* pRequest = reinterpret_cast<RenameRequest*>(::GetWindowLongPtrW(hDlg, DWLP_USER));
  switch (nMessage) {
    case WM_INITDIALOG: {
      pRequest = reinterpret_cast<RenameRequest*>(lParam);
      ::SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
      const CountMap& map = pRequest->db.m_maps[static_cast<size_t>(pRequest->nCategory)];
      const CountedValue* pValue = map.Find(pRequest->strValue);
      const int32_t plays = pValue ? pValue->nCount : 0;
      const std::u16string prompt = std::u16string(kCategories[static_cast<size_t>(pRequest->nCategory)].pszTitle) +
                                    u": \"" + DisplayText(pRequest->strValue) + u"\" (" + DecimalText(plays) +
                                    (plays == 1 ? u" play" : u" plays") +
                                    u"). The new text, or the text of a value to merge it into:";
      ::SetDlgItemTextW(hDlg, IDC_RENAME_PROMPT, Wide(prompt).c_str());
      HWND hEdit = ::GetDlgItem(hDlg, IDC_RENAME_TEXT);
      ::SendMessageW(hEdit, EM_LIMITTEXT, kMaxValueLength, 0);
      ::SetWindowTextW(hEdit, Wide(pRequest->strValue).c_str());
      ShowPlan(hDlg, *pRequest);
      ::SetFocus(hEdit);
      ::SendMessageW(hEdit, EM_SETSEL, 0, -1);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_RENAME_TEXT && HIWORD(wParam) == EN_CHANGE && pRequest) {
        ShowPlan(hDlg, *pRequest);
        return TRUE;
      }
      // Enter with a text that cannot be used does nothing.
      if (LOWORD(wParam) == IDOK && !::IsWindowEnabled(::GetDlgItem(hDlg, IDOK))) return TRUE;
      return EndOnOkOrCancel(hDlg, wParam);
    default: return FALSE;
  }
}

INT_PTR CALLBACK RenameProc(HWND hDlg, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return GuardDialog(hDlg, [&] { return HandleRenameMessage(hDlg, nMessage, wParam, lParam); });
}

}  // namespace

std::optional<std::u16string> AskNewText(HWND hOwner, const CPlayDatabase& db, int category,
                                         const std::u16string& value) {
  RenameRequest request{db, category, value, value};
  const INT_PTR answer = RunDialog(hOwner, IDD_RENAME_VALUE, RenameProc, reinterpret_cast<LPARAM>(&request));
  if (answer != IDOK) return std::nullopt;
  return request.strNewText;
}

}  // namespace tallix
