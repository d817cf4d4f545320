// Writes and removes the keys of one parsed root block in the registry.
#pragma once

#include <windows.h>

#include "com/registrar_script.h"

namespace tallix {

// Registration mode for one block. Stops at the first refused write and
// returns it as an HRESULT; undoing is the caller's part.
HRESULT RegisterBlock(const RegistryScriptBlock& block) noexcept;

// Removal mode for one block. Returns the first refused deletion, after
// having removed all it could.
HRESULT UnregisterBlock(const RegistryScriptBlock& block) noexcept;

}  // namespace tallix
