// tallix-db's commands that change the counts file (import, import-library,
// merge, rename, remove, restore), all through the one change workflow, and
// `backups`, the list of what restore can put back.
#pragma once

#include "text/shared_string.h"
#include "tools/console/console_output.h"
#include "tools/db/db_options.h"

namespace tallix {

// Runs one of those commands on the counts file at `path`; the exit status.
int RunChangeCommand(const DbOptions& options, const CSharedString& path, const ConsoleOutput& out,
                     const ConsoleOutput& err);

int ListBackupsCommand(const CSharedString& path, const ConsoleOutput& out);

}  // namespace tallix
