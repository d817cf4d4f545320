#include "tools/window/curation_actions.h"

#include <commdlg.h>
#include <shlobj.h>

#include <cwchar>
#include <optional>
#include <string>

#include "stats/categories.h"
#include "text/wide_text.h"
#include "tools/backups/backup_folder.h"
#include "tools/counts_file/counts_file_reading.h"
#include "tools/curation/change_words.h"
#include "tools/curation/counts_change.h"
#include "tools/curation/curation_text.h"
#include "tools/formats/number_text.h"
#include "tools/window/backup_list_dialog.h"
#include "tools/window/display_text.h"
#include "tools/window/merge_summary_dialog.h"
#include "tools/window/rename_dialog.h"
#include "tools/window/window_message.h"

namespace tallix {

namespace {

// A confirmation of a removal lists this many values, then how many more.
constexpr size_t kListedRemovals = 10;

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

int Say(const CurationContext& context, const std::u16string& text, UINT nType) {
  return ShowMessage(context.window.hOwner, Wide(text), nType);
}

// True (and says why) when the change cannot run now.
bool Refused(const CurationContext& context, ChangeRefusal refusal) {
  if (refusal == ChangeRefusal::kNone) return false;
  const bool bBroken = refusal == ChangeRefusal::kDamaged || refusal == ChangeRefusal::kOtherVersion ||
                       refusal == ChangeRefusal::kUnreadable;
  Say(context, RefusalWords(refusal, context.window.counts.File(), WordsFor::kWindow),
      MB_OK | (bBroken ? MB_ICONWARNING : MB_ICONINFORMATION));
  return true;
}

std::u16string PlaysText(long long count);
std::u16string CategoryTitle(int category);

// The status line's words on a change written, and the value to select:
// the one that holds the plays after a rename or merge.
ChangeFeedback FeedbackOf(const ChangeRequest& request, const ChangeResult& result) {
  ChangeFeedback feedback;
  switch (request.kind) {
    case ChangeKind::kRename:
      feedback.strDone = RenameText(result.rename, request.nCategory);
      feedback.strSelect = result.rename.kind == RenameKind::kMerge ? std::u16string(result.rename.into.strValue.View())
                                                                    : request.strNewText;
      break;
    case ChangeKind::kRemove:
      if (result.removals.size() == 1) {
        feedback.strDone = RemoveText(result.removals.front(), request.nCategory);
      } else {
        long long plays = 0;
        for (const RemoveResult& removal : result.removals) plays += removal.removed.nCount;
        feedback.strDone = u"Removed " + DecimalText(static_cast<long long>(result.removals.size())) + u" values of " +
                           CategoryTitle(request.nCategory) + u" with their " + PlaysText(plays) + u".";
      }
      break;
    case ChangeKind::kMerge: feedback.strDone = u"Added the counts of " + result.source.strPath + u"."; break;
    case ChangeKind::kRestore: feedback.strDone = u"Restored the backup " + result.source.strPath + u"."; break;
    case ChangeKind::kImport:
    case ChangeKind::kImportLibrary: break;
  }
  return feedback;
}

// A change made: it is undone by its backup. The changes before it can be
// undone in order only when the file held exactly what the last of them
// wrote (no other program wrote it since), and was there (a change of a file
// that did not exist has no backup).
AfterAction Finish(const CurationContext& context, const ChangeRequest& request, const ChangeResult& result) {
  if (IsWritten(result.outcome)) {
    if (!context.undo.empty() && !(context.undo.back().written == StampOfBytes(result.database.strBytes))) {
      context.undo.clear();
    }
    if (result.strBackup.empty()) {
      context.undo.clear();
    } else {
      context.undo.push_back({result.strBackup, result.written, ChangeNote(request)});
    }
    context.feedback = FeedbackOf(request, result);
  }
  if (const std::u16string text = OutcomeWords(request, result, WordsFor::kWindow); !text.empty()) {
    Say(context, text, MB_OK | (result.outcome == ChangeOutcome::kNotWritten ? MB_ICONERROR : MB_ICONWARNING));
  }
  return AfterAction::kReadFileAgain;
}

ChangeHooks Confirming(std::function<bool(const ChangeResult&)> confirm) {
  ChangeHooks hooks;
  hooks.confirm = std::move(confirm);
  return hooks;
}

// The user's Documents folder; empty when it cannot be found.
std::wstring DocumentsFolder() {
  wchar_t szPath[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, szPath))) return {};
  return szPath;
}

std::u16string PlaysText(long long count) { return DecimalText(count) + (count == 1 ? u" play" : u" plays"); }

// What the database file holds now, for a confirmation.
std::u16string HoldsText(const CountsFile& file) {
  if (file.state == CountsFileState::kMissing) return u"There is no database file now.";
  if (IsComplete(file.state)) return u"The database file as it is now (" + ContentsText(file) + u") is backed up first.";
  return u"The database file as it is now (" + std::u16string(StateWords(file.state)) + u") is backed up first.";
}

std::u16string CategoryTitle(int category) { return kCategories[static_cast<size_t>(category)].pszTitle; }

}  // namespace

AfterAction RenameOrMergeValue(const CurationContext& context) {
  if (Refused(context, context.window.offered.editCounts)) return AfterAction::kNothing;
  if (context.selected.size() != 1) {
    Say(context, u"Select one value to rename or merge.", MB_OK | MB_ICONINFORMATION);
    return AfterAction::kNothing;
  }
  const CCountsModel& counts = context.window.counts;
  const std::optional<std::u16string> newText =
      AskNewText(context.window.hOwner, counts.Database(), counts.Category(), context.selected.front());
  if (!newText) return AfterAction::kNothing;
  ChangeRequest request;
  request.kind = ChangeKind::kRename;
  request.strDatabase = context.window.strPath;
  request.nCategory = counts.Category();
  request.strValue = context.selected.front();
  request.strNewText = *newText;
  // What the dialog said it does, from the counts it showed. When the file
  // as read now gives another change (a save made the new text a value, so
  // the rename became a merge), it is asked again.
  const std::u16string planned = RenameText(PlanRename(counts.Database(), request.nCategory, request.strValue,
                                                       request.strNewText),
                                            request.nCategory);
  const auto confirm = [&](const ChangeResult& change) {
    const std::u16string now = RenameText(change.rename, request.nCategory);
    if (now == planned) return true;
    return Say(context,
               u"The counts changed while the dialog was open (the player or another program saved them). Now:\n\n" +
                   DisplayText(now) + u"\n\nGo ahead?",
               MB_YESNO | MB_ICONQUESTION) == IDYES;
  };
  return Finish(context, request, RunCountsChange(request, Confirming(confirm)));
}

AfterAction RemoveValues(const CurationContext& context) {
  if (Refused(context, context.window.offered.editCounts)) return AfterAction::kNothing;
  if (context.selected.empty()) return AfterAction::kNothing;
  ChangeRequest request;
  request.kind = ChangeKind::kRemove;
  request.strDatabase = context.window.strPath;
  request.nCategory = context.window.counts.Category();
  request.strValue = context.selected.front();
  request.moreValues.assign(context.selected.begin() + 1, context.selected.end());
  const auto confirm = [&](const ChangeResult& change) {
    const size_t count = change.removals.size();
    long long plays = 0;
    for (const RemoveResult& removal : change.removals) plays += removal.removed.nCount;
    std::u16string text = count == 1 ? u"Remove this value with its plays?\n"
                                     : u"Remove these " + DecimalText(static_cast<long long>(count)) + u" values of " +
                                           CategoryTitle(request.nCategory) + u" with their " + PlaysText(plays) +
                                           u"?\n";
    for (size_t i = 0; i < count && i < kListedRemovals; ++i) {
      text += u'\n';
      text += DisplayText(RemoveText(change.removals[i], request.nCategory));
    }
    if (count > kListedRemovals) {
      text += u"\n... and " + DecimalText(static_cast<long long>(count - kListedRemovals)) + u" more.";
    }
    text += u"\n\nThe file as it is now is backed up first: Undo (Ctrl+Z) puts it back.";
    return Say(context, text, MB_YESNO | MB_ICONQUESTION) == IDYES;
  };
  return Finish(context, request, RunCountsChange(request, Confirming(confirm)));
}

AfterAction UndoLastChange(const CurationContext& context) {
  if (Refused(context, context.window.offered.restoreBackup)) return AfterAction::kNothing;
  if (context.undo.empty()) {
    Say(context, u"There is no change of this window to undo.", MB_OK | MB_ICONINFORMATION);
    return AfterAction::kNothing;
  }
  const UndoStep step = context.undo.back();
  ChangeRequest request;
  request.kind = ChangeKind::kRestore;
  request.strDatabase = context.window.strPath;
  request.strSource = CSharedString(step.strBackup);
  // Another program's write since the change (the player's save, say) would
  // be lost without a word. The file as the workflow read it must hold the
  // very bytes the change wrote; the write checks that it still does then.
  bool bWrittenSince = false;
  const auto unchanged = [&](const ChangeResult& change) {
    bWrittenSince = !(StampOfBytes(change.database.strBytes) == step.written);
    return !bWrittenSince;
  };
  const ChangeResult result = RunCountsChange(request, Confirming(unchanged));
  switch (result.outcome) {
    case ChangeOutcome::kDone:
    case ChangeOutcome::kDonePlayerStarted:
      // The backup the restore made is no change to undo. The file holds
      // what the change before left, written anew.
      context.feedback = {u"Undid " + step.strNote + u".", {}};
      context.undo.pop_back();
      if (!context.undo.empty()) context.undo.back().written = result.written;
      if (result.outcome == ChangeOutcome::kDone) return AfterAction::kReadFileAgain;
      break;
    case ChangeOutcome::kDeclined:
      if (bWrittenSince) {
        context.undo.clear();
        Say(context,
            u"The database file was written since this window's last change (the player or another program saved "
            u"it), and undoing the change would lose what was written. Nothing was written. Restore a Backup (File "
            u"menu) puts any backup back.",
            MB_OK | MB_ICONWARNING);
      }
      return AfterAction::kReadFileAgain;
    case ChangeOutcome::kSourceUnusable:
    case ChangeOutcome::kSourceOtherVersion:
      // Gone with the oldest backups, or damaged: the changes before it cannot be undone in order either.
      context.undo.clear();
      break;
    default: break;
  }
  if (const std::u16string text = OutcomeWords(request, result, WordsFor::kWindow); !text.empty()) {
    Say(context, text, MB_OK | (result.outcome == ChangeOutcome::kNotWritten ? MB_ICONERROR : MB_ICONWARNING));
  }
  return AfterAction::kReadFileAgain;
}

AfterAction AddCountsFromFile(const CurationContext& context) {
  if (Refused(context, context.window.offered.addFromFile)) return AfterAction::kNothing;
  std::wstring file(32768, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = context.window.hOwner;
  dialog.lpstrFilter = L"Tallix database files (*.dat)\0*.dat\0All files (*.*)\0*.*\0";
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrTitle = kAddFromFileTitle;
  dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  // The user's Documents the first time, then the folder used last.
  static std::wstring s_lastFolder;
  const std::wstring startFolder = s_lastFolder.empty() ? DocumentsFolder() : s_lastFolder;
  dialog.lpstrInitialDir = startFolder.empty() ? nullptr : startFolder.c_str();
  if (!::GetOpenFileNameW(&dialog)) return AfterAction::kNothing;
  file.resize(std::wcslen(file.c_str()));
  if (const size_t slash = file.find_last_of(L'\\'); slash != std::wstring::npos) s_lastFolder = file.substr(0, slash);
  ChangeRequest request;
  request.kind = ChangeKind::kMerge;
  request.strDatabase = context.window.strPath;
  request.strSource = FromWide(file.c_str());
  const auto confirm = [&](const ChangeResult& change) {
    return ConfirmMerge(context.window.hOwner, change.source.strPath, change.database.strPath, change.merge);
  };
  return Finish(context, request, RunCountsChange(request, Confirming(confirm)));
}

AfterAction RestoreABackup(const CurationContext& context) {
  if (Refused(context, context.window.offered.restoreBackup)) return AfterAction::kNothing;
  const std::u16string& database = context.window.counts.Path();
  std::vector<ListedBackup> backups;
  for (BackupFile& backup : ListBackups(database)) {
    std::u16string contents = ContentsText(ReadCountsFile(CSharedString(backup.strPath)));
    backups.push_back({std::move(backup), std::move(contents)});
  }
  if (backups.empty()) {
    Say(context, u"There are no backups in " + BackupFolderOf(database) + u".", MB_OK | MB_ICONINFORMATION);
    return AfterAction::kNothing;
  }
  const std::optional<size_t> chosen = ChooseBackup(context.window.hOwner, database, backups);
  if (!chosen) return AfterAction::kNothing;
  const ListedBackup& backup = backups[*chosen];
  ChangeRequest request;
  request.kind = ChangeKind::kRestore;
  request.strDatabase = context.window.strPath;
  request.strSource = CSharedString(backup.file.strPath);
  const auto confirm = [&](const ChangeResult& change) {
    std::u16string made = u"The backup of " + BackupLocalTime(backup.file);
    if (!backup.file.strNote.empty()) made += u", made before the " + DisplayText(backup.file.strNote);
    const std::u16string text = u"Restore the counts from this backup?\n\n" + made + u":\n" + backup.file.strName +
                                u", " + ContentsText(change.source) + u"\n\n" + HoldsText(change.database);
    return Say(context, text, MB_YESNO | MB_ICONQUESTION) == IDYES;
  };
  return Finish(context, request, RunCountsChange(request, Confirming(confirm)));
}

}  // namespace tallix
