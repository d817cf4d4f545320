// A moment as a person reads it on this machine: in the local time that held
// on that day (summer time included), in the user's short date and time
// format, "1/3/2027 9:15 AM" in the United States and "03.01.2027 09:15" in
// Germany. The Vista calls that take a locale name are looked up at run time;
// Windows XP gets the same format through the calls that take a locale id.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace tallix {

// Whether the time of day shows its seconds: a list where several entries
// may fall into one minute needs them.
enum class Seconds { kHidden, kShown };

// A FILETIME's ticks (100 ns since 1601, UTC) as the date and time the user
// reads; empty for 0 or a time that cannot be converted.
std::u16string LocalDateTimeText(uint64_t nFileTicksUtc, Seconds seconds = Seconds::kHidden);

// The same moment's date alone, "1/3/2027" in the United States.
std::u16string LocalDateText(uint64_t nFileTicksUtc);

// A UTC calendar time (SYSTEMTIME's fields) as FILETIME ticks, or nothing
// when it is no valid time.
std::optional<uint64_t> FileTicksOfUtc(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond);

}  // namespace tallix
