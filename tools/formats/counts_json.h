// The store's counts as one JSON object:
//   {"file":PATH,"complete":true,"categories":[{"name":"Title",
//     "ranked":[{"value":TEXT,"plays":N},...],"values":[{"value":TEXT,"plays":N},...]},...]}
// `ranked` is the ranked list best first, `values` every value of the count
// map in the order of value_order.h. Texts keep every unit: a lone surrogate
// is written as a \uD8XX escape.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "stats/play_database.h"

namespace tallix {

// Every category, or only `category`; ends with a line feed.
std::string CountsToJson(const CPlayDatabase& db, std::u16string_view path, bool bComplete,
                         std::optional<int> category = std::nullopt);

}  // namespace tallix
