// The database file read the way the window reads it: opened, read through
// once by the plug-in's reader and closed again, shared for reading and for
// deletion, so that the plug-in's save (which replaces the file) can go
// ahead even while the window reads.
#pragma once

#include "text/shared_string.h"
#include "tools/window/counts_model.h"

namespace tallix {

void LoadDatabaseIntoModel(CCountsModel& model, const CSharedString& path);

}  // namespace tallix
