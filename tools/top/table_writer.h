// The snapshot as a readable table: each category's title, then its ranked
// values with their play counts.
#pragma once

#include <string>

#include "tools/formats/block_snapshot.h"

namespace tallix {

// The warning shown for a header that differs from the fixed geometry, or an
// empty text when the header is the expected one.
std::u16string HeaderWarning(const BlockSnapshot& snapshot);

std::u16string SnapshotToTable(const BlockSnapshot& snapshot);

}  // namespace tallix
