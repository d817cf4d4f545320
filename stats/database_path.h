// Where the database file lives: TallixDB.dat in the folder Tallix of the
// user's application-data folder.
#pragma once

#include "text/shared_string.h"

namespace tallix {

// The file's full path, or an empty text when the shell cannot report the
// application-data folder. Makes sure the folder Tallix exists.
CSharedString GetDatabasePath();

}  // namespace tallix
