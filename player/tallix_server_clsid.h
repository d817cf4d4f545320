// The class id of the module's one COM class, CTallixServer.
#pragma once

#include <windows.h>

namespace tallix {

// {56D702B4-8EFD-4FA1-BFDB-22AE2C283AF3}
inline constexpr CLSID CLSID_TallixServer = {
    0x56d702b4, 0x8efd, 0x4fa1, {0xbf, 0xdb, 0x22, 0xae, 0x2c, 0x28, 0x3a, 0xf3}};

}  // namespace tallix
