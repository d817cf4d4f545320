#include "tools/history/local_time.h"

#include <windows.h>

#include <cstdio>

namespace tallix {

namespace {

bool ToLocal(HistoryTicks ticks, SYSTEMTIME& local) noexcept {
  FILETIME file;
  file.dwLowDateTime = static_cast<DWORD>(ticks);
  file.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  SYSTEMTIME utc;
  // The zone's rule of that day, not today's: a summer record stays in summer.
  return ::FileTimeToSystemTime(&file, &utc) && ::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
}

}  // namespace

HistoryTicks TicksNow() noexcept {
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  return (static_cast<HistoryTicks>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

LocalDate LocalToday() noexcept {
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay};
}

std::optional<LocalDate> LocalDateOf(HistoryTicks ticks) noexcept {
  SYSTEMTIME local;
  if (!ToLocal(ticks, local)) return std::nullopt;
  return LocalDate{local.wYear, local.wMonth, local.wDay};
}

std::u16string LocalTimeText(HistoryTicks ticks) {
  SYSTEMTIME local;
  if (!ToLocal(ticks, local)) return u"";
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", local.wYear, local.wMonth, local.wDay, local.wHour,
                local.wMinute, local.wSecond);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace tallix
