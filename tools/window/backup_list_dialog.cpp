#include "tools/window/backup_list_dialog.h"

#include <commctrl.h>

#include "tools/backups/backup_names.h"
#include "tools/formats/number_text.h"
#include "tools/local_time/local_time_text.h"
#include "tools/window/display_text.h"
#include "tools/window/dialog_procedure.h"
#include "tools/window/list_cells.h"
#include "tools/window/window_ids.h"

namespace tallix {

namespace {

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

struct BackupChoice {
  const std::u16string& strDatabase;
  const std::vector<ListedBackup>& backups;
  std::optional<size_t> chosen;
};

// The columns, their widths in dialog units, and a row for each backup.
void FillList(HWND hDlg, const std::vector<ListedBackup>& backups) {
  HWND hList = ::GetDlgItem(hDlg, IDC_BACKUP_LIST);
  ::SendMessageW(hList, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP);
  struct Column {
    const wchar_t* pszTitle;
    int nFormat;
    int cx;  // dialog units
  } const columns[] = {{L"No.", LVCFMT_RIGHT, 18},      {L"Name", LVCFMT_LEFT, 122}, {L"Time", LVCFMT_LEFT, 86},
                       {L"Size", LVCFMT_RIGHT, 52},     {L"Contents", LVCFMT_LEFT, 94},
                       {L"Made before", LVCFMT_LEFT, 140}};
  int index = 0;
  for (const Column& c : columns) {
    RECT width{0, 0, c.cx, 0};
    ::MapDialogRect(hDlg, &width);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM | LVCF_WIDTH;
    column.fmt = c.nFormat;
    column.cx = width.right;
    column.pszText = const_cast<wchar_t*>(c.pszTitle);
    column.iSubItem = index;
    ::SendMessageW(hList, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
    ++index;
  }
  int row = 0;
  for (const ListedBackup& backup : backups) {
    SetListCell(hList, row, 0, Wide(DecimalText(static_cast<long long>(row + 1))));
    SetListCell(hList, row, 1, Wide(backup.file.strName));
    SetListCell(hList, row, 2, Wide(BackupLocalTime(backup.file)));
    SetListCell(hList, row, 3, Wide(DecimalText(static_cast<long long>(backup.file.nSize)) + u" bytes"));
    SetListCell(hList, row, 4, Wide(backup.strContents));
    SetListCell(hList, row, 5, Wide(DisplayText(backup.file.strNote)));
    ++row;
  }
  // The newest is chosen until another is.
  LVITEMW first{};
  first.state = first.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageW(hList, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&first));
}

void Choose(HWND hDlg, BackupChoice& choice) {
  const auto selected = static_cast<int>(
      ::SendDlgItemMessageW(hDlg, IDC_BACKUP_LIST, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  if (selected < 0 || static_cast<size_t>(selected) >= choice.backups.size()) return;
  choice.chosen = static_cast<size_t>(selected);
  ::EndDialog(hDlg, IDOK);
}

INT_PTR HandleBackupListMessage(HWND hDlg, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  auto* pChoice = reinterpret_cast<BackupChoice*>(::GetWindowLongPtrW(hDlg, DWLP_USER));
  switch (nMessage) {
    case WM_INITDIALOG: {
      pChoice = reinterpret_cast<BackupChoice*>(lParam);
      ::SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
      const std::u16string folder = u"Backups of " + pChoice->strDatabase + u", newest first, in " +
                                    BackupFolderOf(pChoice->strDatabase) + u":";
      ::SetDlgItemTextW(hDlg, IDC_BACKUP_FOLDER, Wide(folder).c_str());
      FillList(hDlg, pChoice->backups);
      ::SetFocus(::GetDlgItem(hDlg, IDC_BACKUP_LIST));
      return FALSE;  // the focus is in the list
    }
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      if (pChoice && header.idFrom == IDC_BACKUP_LIST && header.code == NM_DBLCLK) Choose(hDlg, *pChoice);
      return FALSE;
    }
    case WM_COMMAND:
      // OK ends the dialog only with a backup chosen.
      if (LOWORD(wParam) == IDOK) {
        if (pChoice) Choose(hDlg, *pChoice);
        return TRUE;
      }
      return EndOnOkOrCancel(hDlg, wParam);
    default: return FALSE;
  }
}

INT_PTR CALLBACK BackupListProc(HWND hDlg, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return GuardDialog(hDlg, [&] { return HandleBackupListMessage(hDlg, nMessage, wParam, lParam); });
}

}  // namespace

std::u16string BackupLocalTime(const BackupFile& backup) {
  const BackupTime& time = backup.name.time;
  const std::optional<uint64_t> ticks =
      FileTicksOfUtc(time.nYear, time.nMonth, time.nDay, time.nHour, time.nMinute, time.nSecond);
  return ticks ? LocalDateTimeText(*ticks, Seconds::kShown) : BackupTimeText(time);
}

std::optional<size_t> ChooseBackup(HWND hOwner, const std::u16string& database,
                                   const std::vector<ListedBackup>& backups) {
  BackupChoice choice{database, backups, std::nullopt};
  if (RunDialog(hOwner, IDD_RESTORE_BACKUP, BackupListProc, reinterpret_cast<LPARAM>(&choice)) == kDialogFailed) {
    return std::nullopt;
  }
  return choice.chosen;
}

}  // namespace tallix
