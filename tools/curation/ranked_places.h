// Keeping a ranked list a top ten of its map when values of the map change
// other than by a play: through the ranking rule of COrderedList::Update.
#pragma once

#include <cstdint>
#include <optional>

#include "stats/count_map.h"
#include "stats/ordered_list.h"

namespace tallix {

// `entry`, a value of the list's map that is new (no `previousCount`) or
// whose count changed from `previousCount`, takes the place that a play
// bringing it there would give it: a new or risen value moves up past every
// lower count and stops below equal ones; a fallen one leaves the list, and
// FillFreePlaces decides whether it comes back.
void PlaceChangedValue(COrderedList& list, const CountedValue& entry, std::optional<int32_t> previousCount);

// Places freed in the list (a value removed, moved to another one, or
// fallen) go to the values of the map not listed, as if each were played to
// its count in the map's order: the most played of them first, and of equal
// counts the one first counted (or first in the file).
void FillFreePlaces(COrderedList& list, const CountMap& map);

}  // namespace tallix
