// The values of one play: one array of texts per category, in category order.
// An array may be empty, hold empty texts, or hold the same text twice.
#pragma once

#include <array>
#include <vector>

#include "stats/categories.h"
#include "text/shared_string.h"

namespace tallix {

using CategoryValues = std::array<std::vector<CSharedString>, kCategoryCount>;

}  // namespace tallix
