// The number of kernel handles this process holds, to show that a long run
// gives back every handle it opened.
#pragma once

#include <windows.h>

namespace tallix {

// 0 when the count cannot be read.
DWORD CountProcessHandles();

}  // namespace tallix
