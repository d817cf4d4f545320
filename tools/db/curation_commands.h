// tallix-db's merge, rename, remove, backups and restore: the counts file
// combined with another, corrected by hand, and put back as it was.
#pragma once

#include "text/shared_string.h"
#include "tools/console/console_output.h"
#include "tools/db/db_options.h"

namespace tallix {

// Runs one of those commands on the counts file at `path`; the exit status.
int RunCurationCommand(const DbOptions& options, const CSharedString& path, const ConsoleOutput& out,
                       const ConsoleOutput& err);

}  // namespace tallix
