#include "tools/local_time/local_time_text.h"


#include "text/wide_text.h"

namespace tallix {

namespace {

using GetDateFormatExFn = int(WINAPI*)(LPCWSTR, DWORD, const SYSTEMTIME*, LPCWSTR, LPWSTR, int, LPCWSTR);
using GetTimeFormatExFn = int(WINAPI*)(LPCWSTR, DWORD, const SYSTEMTIME*, LPCWSTR, LPWSTR, int);

// LOCALE_NAME_USER_DEFAULT, which the XP headers lack.
constexpr LPCWSTR kUserLocale = nullptr;

template <typename Fn>
Fn Kernel32Function(const char* pszName) noexcept {
  const HMODULE kernel32 = ::GetModuleHandleW(L"kernel32.dll");
  return kernel32 ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(kernel32, pszName))) : nullptr;
}

// The text a Get...Format call writes: asked for its length first, so that
// no user's format is cut.
template <typename Format>
std::u16string FormattedText(Format&& format) {
  const int length = format(nullptr, 0);
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length), L'\0');
  const int written = format(text.data(), length);
  if (written <= 0) return {};
  text.resize(static_cast<size_t>(written - 1));  // without the terminator
  return std::u16string(AsView(text.data(), text.size()));
}

std::u16string DateText(const SYSTEMTIME& local) {
  static const auto getDateFormatEx = Kernel32Function<GetDateFormatExFn>("GetDateFormatEx");
  return FormattedText([&](wchar_t* pBuffer, int nCapacity) {
    return getDateFormatEx
               ? getDateFormatEx(kUserLocale, DATE_SHORTDATE, &local, nullptr, pBuffer, nCapacity, nullptr)
               : ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &local, nullptr, pBuffer, nCapacity);
  });
}

std::u16string TimeText(const SYSTEMTIME& local, Seconds seconds) {
  static const auto getTimeFormatEx = Kernel32Function<GetTimeFormatExFn>("GetTimeFormatEx");
  const DWORD flags = seconds == Seconds::kHidden ? TIME_NOSECONDS : 0;
  return FormattedText([&](wchar_t* pBuffer, int nCapacity) {
    return getTimeFormatEx ? getTimeFormatEx(kUserLocale, flags, &local, nullptr, pBuffer, nCapacity)
                           : ::GetTimeFormatW(LOCALE_USER_DEFAULT, flags, &local, nullptr, pBuffer, nCapacity);
  });
}

// The zone's rule for that day, not today's bias: a time of July read in
// January keeps its summer hour.
bool LocalTimeOf(uint64_t nFileTicksUtc, SYSTEMTIME& local) {
  if (nFileTicksUtc == 0) return false;
  FILETIME utc{static_cast<DWORD>(nFileTicksUtc), static_cast<DWORD>(nFileTicksUtc >> 32)};
  SYSTEMTIME universal{};
  return ::FileTimeToSystemTime(&utc, &universal) && ::SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local);
}

}  // namespace

std::u16string LocalDateText(uint64_t nFileTicksUtc) {
  SYSTEMTIME local{};
  return LocalTimeOf(nFileTicksUtc, local) ? DateText(local) : std::u16string();
}

std::u16string LocalDateTimeText(uint64_t nFileTicksUtc, Seconds seconds) {
  SYSTEMTIME local{};
  if (!LocalTimeOf(nFileTicksUtc, local)) return {};
  const std::u16string date = DateText(local);
  const std::u16string time = TimeText(local, seconds);
  if (date.empty() || time.empty()) return {};
  return date + u" " + time;
}

std::optional<uint64_t> FileTicksOfUtc(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond) {
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(nYear);
  time.wMonth = static_cast<WORD>(nMonth);
  time.wDay = static_cast<WORD>(nDay);
  time.wHour = static_cast<WORD>(nHour);
  time.wMinute = static_cast<WORD>(nMinute);
  time.wSecond = static_cast<WORD>(nSecond);
  FILETIME ticks{};
  if (nYear < 1601 || nYear > 30827 || !::SystemTimeToFileTime(&time, &ticks)) return std::nullopt;
  return (static_cast<uint64_t>(ticks.dwHighDateTime) << 32) | ticks.dwLowDateTime;
}

}  // namespace tallix
