// Registration of a module from the registry script it carries as a resource
// of type "REGISTRY", with "%MODULE%" standing for the module's full path.
#pragma once

#include <windows.h>

namespace tallix {

// Processes the script in registration or removal mode. A module path that
// does not fit in MAX_PATH characters fails with
// HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER) before anything is written.
HRESULT UpdateRegistryFromResource(HINSTANCE hInstance, UINT nResourceId, bool bRegister) noexcept;

}  // namespace tallix
