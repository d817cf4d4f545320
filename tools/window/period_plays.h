// What the window lists for a period: the plays of the history's records
// whose save falls in it, summed as `tallix-db history` sums them, as a store
// of counts that the list shows in place of the file's.
#pragma once

#include <functional>
#include <optional>

#include "stats/play_database.h"
#include "tools/history/history_periods.h"
#include "tools/history/history_store.h"

namespace tallix {

// The periods in the order the window offers them; All Time is the file's
// own counts, the others come from the history.
inline constexpr NamedPeriod kWindowPeriods[] = {
    NamedPeriod::kAllTime,   NamedPeriod::kThisYear,   NamedPeriod::kLastYear,  NamedPeriod::kThisMonth,
    NamedPeriod::kLastMonth, NamedPeriod::kLast30Days, NamedPeriod::kLast7Days, NamedPeriod::kToday};

// A save's local date; nothing when it cannot be converted (and so falls in no period).
using LocalDateOfTicks = std::function<std::optional<LocalDate>(HistoryTicks)>;

// Plays beyond what a count holds stay at its greatest.
CPlayDatabase PeriodPlays(CHistoryStore& store, const Period& period, const LocalDateOfTicks& localDateOf);

}  // namespace tallix
