#include "tools/window/window_actions.h"

#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>

#include "module/version.h"
#include "text/wide_text.h"
#include "tools/counts_file/database_export.h"
#include "tools/counts_file/report_source.h"
#include "tools/counts_file/whole_file.h"
#include "tools/formats/number_text.h"
#include "tools/curation/change_words.h"
#include "tools/curation/counts_change.h"
#include "tools/library_import/library_import.h"
#include "tools/report/html_report.h"
#include "tools/window/import_confirmation_dialog.h"
#include "tools/window/import_text.h"
#include "tools/window/library_reading_window.h"
#include "tools/window/status_text.h"
#include "tools/window/window_message.h"
#include "ui/property_dialog_ids.h"

namespace tallix {

namespace {

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

void Say(const ActionContext& context, const std::wstring& text, UINT nType) {
  ShowMessage(context.hOwner, text, nType);
}

std::wstring ErrorText() { return Wide(DecimalText(static_cast<long long>(::GetLastError()))); }

// The shell may hand a file to its handler through COM; the window's thread
// is in a single-threaded apartment.
bool OpenInShell(HWND hWnd, const std::wstring& target) {
  const auto result = reinterpret_cast<INT_PTR>(
      ::ShellExecuteW(hWnd, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

// The export and the report need counts, or a file that says there are
// none; otherwise they say what the file is. True when refused.
bool RefusedWithoutCounts(const ActionContext& context, const wchar_t* pszAction) {
  if (context.offered.bExport) return false;
  Say(context,
      std::wstring(L"There are no counts to ") + pszAction + L": " + Wide(StateWords(context.counts.Kind())) + L".",
      MB_OK | MB_ICONINFORMATION);
  return true;
}

}  // namespace

std::wstring AboutTitle() { return L"Tallix " TEXT(TALLIX_VERSION_DOTTED); }

AfterAction ExportCountsToFile(const ActionContext& context) {
  const CCountsModel& counts = context.counts;
  if (RefusedWithoutCounts(context, L"export")) return AfterAction::kNothing;
  std::wstring file(32768, L'\0');
  const wchar_t kDefault[] = L"tallix-counts.csv";
  std::copy(std::begin(kDefault), std::end(kDefault), file.begin());
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = context.hOwner;
  dialog.lpstrFilter = L"CSV, for spreadsheets (*.csv)\0*.csv\0JSON (*.json)\0*.json\0";
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrTitle = L"Export Counts";
  dialog.lpstrDefExt = L"csv";
  dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!::GetSaveFileNameW(&dialog)) return AfterAction::kNothing;
  file.resize(std::wcslen(file.c_str()));

  const std::wstring extension = file.size() >= 5 ? file.substr(file.size() - 5) : std::wstring();
  ExportRequest request;
  request.bJson = dialog.nFilterIndex == 2 || ::lstrcmpiW(extension.c_str(), L".json") == 0;
  request.bToFile = true;
  const ExportBytes exported = ExportCounts(counts.File(), request);
  if (!WriteWholeFile(FromWide(file.c_str()), exported.strBytes)) {
    Say(context, L"The counts could not be written to " + file + L" (error " + ErrorText() + L").",
        MB_OK | MB_ICONERROR);
    return AfterAction::kNothing;
  }
  if (exported.nReplacedValues != 0) {
    Say(context,
        Wide(DecimalText(static_cast<long long>(exported.nReplacedValues))) +
            L" values hold a broken character (a lone surrogate), which a CSV file cannot hold: it was written as "
            L"U+FFFD. Export as JSON to keep it.",
        MB_OK | MB_ICONINFORMATION);
  }
  return AfterAction::kNothing;
}

AfterAction OpenListeningReport(const ActionContext& context) {
  const CCountsModel& counts = context.counts;
  if (RefusedWithoutCounts(context, L"report")) return AfterAction::kNothing;
  wchar_t szTemp[MAX_PATH + 1] = {};
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, szTemp);
  if (length == 0 || length > MAX_PATH) {
    Say(context, L"The temporary folder cannot be found.", MB_OK | MB_ICONERROR);
    return AfterAction::kNothing;
  }
  const std::wstring page = std::wstring(szTemp, length) + L"tallix-report.html";
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  const ReportSource source = MakeReportSource(counts.File(), {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute});
  if (!WriteWholeFile(FromWide(page.c_str()), HtmlReport(counts.Database(), source, kDefaultReportBars))) {
    Say(context, L"The report could not be written to " + page + L" (error " + ErrorText() + L").",
        MB_OK | MB_ICONERROR);
    return AfterAction::kNothing;
  }
  if (!OpenInShell(context.hOwner, page)) {
    Say(context, L"The report " + page + L" could not be opened.", MB_OK | MB_ICONERROR);
  }
  return AfterAction::kNothing;
}

// The one change workflow (counts_change.h) as import-library, with the
// window's progress dialog for the reading and its confirmation. A file that
// holds counts is added to only once the user has been told that a play
// counted by both would count twice.
AfterAction StartFromPlayerCounts(const ActionContext& context) {
  const auto say = [&](const std::u16string& text, UINT nType) { Say(context, Wide(text), nType); };
  // What the window shows may be a moment old: the workflow looks at the
  // player and the file again.
  const ChangeRefusal refusal = context.offered.startFromPlayer;
  ChangeRequest request;
  request.kind = ChangeKind::kImportLibrary;
  request.strDatabase = context.strPath;
  if (refusal == ChangeRefusal::kHoldsCounts) {
    const std::u16string question =
        u"The database file already holds counts (" + ContentsText(context.counts.File()) +
        u"). The player's play counts probably include the plays that Tallix has counted since it was installed: "
        u"a play counted by both would then count twice.\n\nAdd the player's counts to these anyway? What would "
        u"be added is shown before anything is written, and the file as it is now is backed up first.";
    if (ShowMessage(context.hOwner, Wide(question), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
      return AfterAction::kNothing;
    }
    request.bOverCounts = true;
  } else if (refusal != ChangeRefusal::kNone) {
    say(RefusalWords(refusal, context.counts.File(), WordsFor::kWindow),
        MB_OK | (refusal == ChangeRefusal::kPluginRunning ? MB_ICONINFORMATION : MB_ICONWARNING));
    return AfterAction::kReadFileAgain;
  }

  ChangeHooks hooks;
  bool bReadingStarted = true;
  hooks.readLibrary = [&](LibraryReading& reading, const LibraryProgress&) {
    std::unique_ptr<LibraryReading> read = ReadLibraryWithProgress(context.hOwner);
    if (read) {
      reading = std::move(*read);
      return;
    }
    bReadingStarted = false;
    reading.outcome = ReadOutcome::kFailed;
  };
  bool bNothingToAdd = false;
  hooks.confirm = [&](const ChangeResult& change) {
    std::optional<ImportConfirmation> confirmation = ConfirmationOf(change.reading.summary, change.reading.additions);
    bNothingToAdd = !confirmation;
    if (!confirmation) return false;
    if (request.bOverCounts) confirmation->strQuestion = kAddImportQuestion;
    return ConfirmImport(context.hOwner, *confirmation);
  };
  const ChangeResult result = RunCountsChange(request, hooks);
  if (result.outcome == ChangeOutcome::kLibraryFailed && !bReadingStarted) {
    say(u"The player's library could not be read. Nothing was written.", MB_OK | MB_ICONERROR);
  } else if (result.outcome == ChangeOutcome::kDeclined && bNothingToAdd) {
    say(u"The player's library holds no plays of music or other audio. Nothing was written.",
        MB_OK | MB_ICONINFORMATION);
  } else if (const std::u16string words = OutcomeWords(request, result, WordsFor::kWindow); !words.empty()) {
    const bool bError = result.outcome == ChangeOutcome::kNotWritten || result.outcome == ChangeOutcome::kLibraryFailed;
    const bool bInformation = result.outcome == ChangeOutcome::kCancelled || result.outcome == ChangeOutcome::kFileChanged;
    say(words, MB_OK | (bError ? MB_ICONERROR : bInformation ? MB_ICONINFORMATION : MB_ICONWARNING));
  }
  return AfterAction::kReadFileAgain;
}

AfterAction OpenDatabaseFolder(const ActionContext& context) {
  std::wstring folder = Wide(context.counts.Path());
  const size_t slash = folder.find_last_of(L'\\');
  if (slash != std::wstring::npos) folder.resize(slash);
  if (folder.empty() || !OpenInShell(context.hOwner, folder)) {
    Say(context, L"The folder " + folder + L" could not be opened.", MB_OK | MB_ICONERROR);
  }
  return AfterAction::kNothing;
}

AfterAction OpenWebSite(const ActionContext& context) {
  if (!OpenInShell(context.hOwner, TEXT(TALLIX_WEB_ADDRESS))) {
    Say(context, L"The web site " TEXT(TALLIX_WEB_ADDRESS) L" could not be opened.", MB_OK | MB_ICONERROR);
  }
  return AfterAction::kNothing;
}

}  // namespace tallix
