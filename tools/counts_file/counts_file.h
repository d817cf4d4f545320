// The database file as a program around the plug-in sees it: where it is,
// its size and last write, what a load as the plug-in loads makes of it, and
// one state that every program shows in the same words. Platform-neutral;
// counts_file_reading.h opens the file, counts_file_writing.h replaces it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "stats/database_codec.h"
#include "stats/play_database.h"
#include "tools/report/html_report.h"

namespace tallix {

enum class CountsFileState {
  kMissing,         // no file yet
  // An empty (0-byte) file, or a complete file without values. The plug-in
  // loads nothing from either and starts from an empty store, as without a
  // file; its next save replaces the file, and nothing is lost by writing over it.
  kNothingCounted,
  kComplete,        // a complete file with values
  kDamaged,         // a load keeps what precedes the damage and drops the rest
  kOtherVersion,    // a load keeps nothing
  kUnreadable,      // the file exists but cannot be opened or read
};

// The last write as Windows keeps it: 100-nanosecond ticks since 1601 (UTC).
using FileTicks = uint64_t;

struct CountsFile {
  std::u16string strPath;  // the full path, for messages and reports
  CountsFileState state = CountsFileState::kMissing;
  uint64_t nSize = 0;
  FileTicks nLastWrite = 0;               // 0 when unknown
  std::optional<ReportTime> lastWritten;  // the same in local time, for display
  DatabaseReadReport report;
  // What a load keeps: the whole store, what precedes the damage, or nothing.
  CPlayDatabase db;
  // The bytes the store was read from: a program that replaces the file
  // first makes sure that it still holds exactly these.
  std::string strBytes;
};

// True when the store holds at least one value (counted or ranked): the one
// rule for whether a file holds counts.
bool HasCounts(const CPlayDatabase& db) noexcept;

// Reads `bytes`, the whole file, into `file` as the plug-in loads it, and
// sets its size and state. `file.db` starts empty.
void ReadCountsBytes(CountsFile& file, std::string bytes);

// Whether export, check and report call the file complete: a file that holds
// all it ever held (kComplete, kNothingCounted).
bool IsComplete(CountsFileState state) noexcept;
// Whether there is something to show or export: a complete file, with or
// without values, or what a load keeps of a damaged one.
bool HasContents(CountsFileState state) noexcept;

// A few words on the state, as the window's status line and messages show
// it: "Complete", "Nothing counted yet", "Damaged"...
const char16_t* StateWords(CountsFileState state) noexcept;

// One sentence on a file that is damaged, of another version or unreadable,
// for every program that reads one: where the damage starts and what a load
// keeps. Empty for the other states.
std::u16string DamageSentence(const CountsFile& file);

}  // namespace tallix
