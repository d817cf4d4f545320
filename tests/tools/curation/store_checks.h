// What every change of a store by hand must keep: each ranked list a top
// ten of its map, best first, with the counts the map holds.
#pragma once

#include <string>

#include "stats/play_database.h"

namespace tallix::test {

// Empty when the store keeps it; otherwise what is wrong, for a message.
std::string RankedListFault(const CPlayDatabase& db);

}  // namespace tallix::test
