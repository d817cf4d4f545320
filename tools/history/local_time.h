// The history's times on this PC: file times (UTC ticks) as local dates and
// texts, and the time it is now.
#pragma once

#include <string>

#include "tools/history/history_periods.h"
#include "tools/history/history_store.h"

namespace tallix {

HistoryTicks TicksNow() noexcept;
LocalDate LocalToday() noexcept;
// The local date of a UTC time; nothing when Windows cannot convert it.
std::optional<LocalDate> LocalDateOf(HistoryTicks ticks) noexcept;
// YYYY-MM-DD HH:MM:SS in local time (empty when it cannot be converted).
std::u16string LocalTimeText(HistoryTicks ticks);

}  // namespace tallix
