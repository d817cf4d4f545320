// The database file read the way the window reads it: whole, at once, and
// closed again, shared for reading and for deletion, so that the plug-in's
// save (which replaces the file) never fails because the window looks.
#pragma once

#include "text/shared_string.h"
#include "tools/window/counts_model.h"

namespace tallix {

FileRead ReadDatabaseForWindow(const CSharedString& path);

}  // namespace tallix
