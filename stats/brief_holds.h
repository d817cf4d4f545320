// Virus scanners, indexers, backup or sync tools, and another save putting
// its file in place, hold the database file for a moment. Reading and
// replacing it wait for such a holder for about a second, then give up.
#pragma once

#include <windows.h>

namespace tallix {

// The pauses between the tries.
inline constexpr DWORD kBriefHoldPausesMs[] = {50, 100, 150, 200, 250, 250};

}  // namespace tallix
