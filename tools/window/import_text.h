// What the window says before it starts the counts from the player's own:
// what the reading of the library would add, for the confirmation.
#pragma once

#include <string>

#include "tools/library_import/library_counts.h"

namespace tallix {

// Empty when the reading found nothing to add.
std::u16string ImportConfirmationText(const LibrarySummary& summary);

}  // namespace tallix
