// The import workflow: refusals, the reading, the adding and the replace.
#include "tools/block/plugin_presence.h"
#include "tools/counts_file/counts_file_reading.h"
#include "tools/counts_file/counts_file_writing.h"
#include "tools/library_import/library_import.h"

namespace tallix {

namespace {

// What the file as loaded lets an import do.
std::optional<LibraryImportOutcome> RefusalOf(const CountsFile& file, const LibraryImportRequest& request) {
  switch (file.state) {
    case CountsFileState::kMissing:
    case CountsFileState::kNothingCounted: return std::nullopt;
    case CountsFileState::kComplete:
      if (request.bMerge) return std::nullopt;
      return LibraryImportOutcome::kHoldsCounts;
    case CountsFileState::kDamaged: return LibraryImportOutcome::kDamaged;
    case CountsFileState::kUnreadable: return LibraryImportOutcome::kUnreadable;
    case CountsFileState::kOtherVersion: return LibraryImportOutcome::kOtherVersion;
  }
  return LibraryImportOutcome::kUnreadable;
}

}  // namespace

LibraryImportResult RunLibraryImport(const CSharedString& path, const LibraryImportRequest& request,
                                     const LibraryImportHooks& hooks) {
  LibraryImportResult result;
  if (PluginObjectLives()) {
    result.outcome = LibraryImportOutcome::kPluginRunning;
    return result;
  }
  result.file = ReadCountsFile(path);
  if (const std::optional<LibraryImportOutcome> refusal = RefusalOf(result.file, request)) {
    result.outcome = *refusal;
    return result;
  }

  if (hooks.readLibrary) {
    hooks.readLibrary(result.reading, hooks.progress);
  } else {
    ReadPlayerLibrary(result.reading, hooks.progress);
  }
  switch (result.reading.outcome) {
    case ReadOutcome::kRead: break;
    case ReadOutcome::kCancelled: result.outcome = LibraryImportOutcome::kCancelled; return result;
    case ReadOutcome::kFailed: result.outcome = LibraryImportOutcome::kLibraryFailed; return result;
  }
  result.bLibraryRead = true;
  // The store that was read stays in `file` for the check before the replace.
  CPlayDatabase& after = result.file.db;
  AddLibraryCounts(after, result.reading.additions);
  if (request.bDryRun) {
    result.outcome = LibraryImportOutcome::kDryRun;
    return result;
  }
  if (hooks.confirm && !hooks.confirm(result.reading.summary, after)) {
    result.outcome = LibraryImportOutcome::kDeclined;
    return result;
  }
  const CountsWriteResult written = ReplaceCountsFile(result.file, after);
  result.dwError = written.dwError;
  switch (written.outcome) {
    case CountsWriteOutcome::kDone: result.outcome = LibraryImportOutcome::kDone; break;
    case CountsWriteOutcome::kPluginAlive: result.outcome = LibraryImportOutcome::kPluginRunning; break;
    case CountsWriteOutcome::kFileChanged: result.outcome = LibraryImportOutcome::kFileChanged; break;
    case CountsWriteOutcome::kNotWritten: result.outcome = LibraryImportOutcome::kNotWritten; break;
  }
  return result;
}

}  // namespace tallix
