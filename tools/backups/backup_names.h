// The names of the counts file's backups: "TallixDB-YYYYMMDD-HHMMSS.dat" at
// the time (UTC) it was made, "TallixDB-YYYYMMDD-HHMMSS-2.dat", "-3" ... when
// that name is taken. The name tells the order, newest first, so a backup
// copied elsewhere and back keeps its place.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallix {

struct BackupTime {
  int nYear = 0, nMonth = 0, nDay = 0, nHour = 0, nMinute = 0, nSecond = 0;
  friend bool operator==(const BackupTime&, const BackupTime&) = default;
};

// The 20 newest backups stay; a new backup deletes the older ones.
constexpr size_t kBackupsKept = 20;

struct BackupName {
  BackupTime time;
  int nNumber = 1;  // 1: no "-N"
};

// `number` 1 gives the name without "-N".
std::u16string BackupFileName(const BackupTime& time, int number = 1);
// A name of that form (A to Z in either case, as Windows matches names), or nothing.
std::optional<BackupName> ParseBackupFileName(std::u16string_view name);

// Whether `a` was made after `b` (or, in the same second, numbered after it).
bool IsNewer(const BackupName& a, const BackupName& b) noexcept;

// The name for a backup made at `time`, of those not in `existing`.
std::u16string FreeBackupName(const BackupTime& time, const std::vector<std::u16string>& existing);

// The backups among `names` (other names are left out), newest first.
std::vector<std::u16string> NewestFirst(const std::vector<std::u16string>& names);
// The backups among `names` to delete once `made` was made: `made` stays
// whatever its time (the clock may have been set back, or backups copied in
// from another PC), and so do the `kept` - 1 newest of the others.
std::vector<std::u16string> BackupsBeyond(const std::vector<std::u16string>& names, std::u16string_view made,
                                          size_t kept = kBackupsKept);

// "2026-12-25 10:28:05 UTC", for lists.
std::u16string BackupTimeText(const BackupTime& time);

}  // namespace tallix
